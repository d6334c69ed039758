// The page as a class uses it: several tabs of one student's browser on one
// disk (on localhost, where Web Locks exist, and on plain http from a
// school server's name, where they do not), the class's models changing
// between two visits.
//
// Environment: WV_WEB_SITE (the built page folder), WIREVIEW (the desktop
// program), CHROMIUM (optional browser path).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { openProfile } from './lib/browser.mjs';
import { serve } from './lib/server.mjs';
import { WebRun } from './lib/wvpage.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const DATA = path.join(HERE, 'data');
const SAMPLES = path.join(HERE, '..', '..', 'samples');
const SITE = process.env.WV_WEB_SITE;
const TIMEOUT = 600000;
// The name the school's server has in the tests (plain http, no Web Locks).
const SCHOOL_HOST = 'wireview.school.test';

const TAKEN_JA = '別のウィンドウの wireview が使用中です！';
const TAKEN_EN = 'Another wireview window uses the files!';

// The save keyboard: the first column holds ｱ ｲ ｳ ｴ from the top, ＯＫ is
// below the last row (one UP from the top row wraps to it).
const NAMES = ['ｱ', 'ｲ', 'ｳ', 'ｴ'];
function saveKeys(name) {
  const k = NAMES.indexOf(name);
  return ['F10', ...Array(k).fill('DOWN'), 'RET', ...Array(k + 1).fill('UP'), 'RET'];
}

let server;

before(async () => {
  assert.ok(SITE && fs.existsSync(path.join(SITE, 'index.html')),
    `no built page in WV_WEB_SITE=${SITE}`);
  server = await serve(SITE);
});

after(async () => {
  if (server) await server.close();
});

// Where the page is served from: localhost, and the school's name on plain
// http (Chromium maps it to 127.0.0.1).
const ORIGINS = [
  { label: 'localhost', flags: [], url: () => server.url, locks: true },
  {
    label: 'plain http',
    flags: [`--host-resolver-rules=MAP ${SCHOOL_HOST} 127.0.0.1`],
    url: () => `http://${SCHOOL_HOST}:${server.port}/`,
    locks: false,
  },
];

async function openTab(context, base, options = {}) {
  const page = await context.newPage();
  const run = new WebRun(page, base);
  await run.load(options.args, options.lang, options.query);
  return run;
}

const held = (run) => run.hook('storageHeld');
const stored = (run) => run.hook('storedNames');
const shown = (run) => run.hook('screenText');

// Waits until exactly the tab owner holds the storage.
async function settleOwner(tabs, owner) {
  for (const tab of tabs) {
    const want = tab === owner;
    await tab.waitFor(`storage ${want ? '' : 'not '}held`,
      (w) => window.wireview.storageHeld() === w, want);
  }
}

async function pressAll(run, steps) {
  for (const step of steps) await run.press(step);
}

// A save on a tab that does not hold the storage: f10 shows the box of
// the disk error (the probe of the file screen is refused); any key goes
// back to the main screen.
async function refusedFileScreen(run, key, message) {
  await run.press(key);
  const text = await shown(run);
  assert.ok(text.includes(message), `no message of the taken storage after ${key}:\n${text}`);
  await run.press('ESC');
  assert.ok(!(await shown(run)).includes(message));
}

for (const origin of ORIGINS) {
  test(`two tabs (${origin.label}): the newer tab writes, the older one refuses and then takes over`,
    { timeout: TIMEOUT }, async () => {
      const profile = await openProfile({ args: origin.flags });
      try {
        const base = origin.url();
        const a = await openTab(profile.context, base);
        assert.equal(await a.page.evaluate(() => !!navigator.locks), origin.locks);
        const b = await openTab(profile.context, base);
        await settleOwner([a, b], b);
        await pressAll(b, saveKeys('ｱ'));
        assert.deepEqual(await stored(b), ['ｱ']);
        // A saves: refused in its own screen, nothing written.
        await refusedFileScreen(a, 'F10', TAKEN_JA);
        assert.match(await a.page.textContent('#status'), /別のページで開かれました/);
        assert.deepEqual(await a.files(), []);
        assert.deepEqual(await stored(b), ['ｱ']);
        // Nor does a deletion or an import get through.
        await refusedFileScreen(a, 'S-F10', TAKEN_JA);
        await a.page.setInputFiles('#import-file', { name: 'PYRAMID', mimeType: 'application/octet-stream',
          buffer: fs.readFileSync(path.join(DATA, 'PYRAMID')) });
        await a.waitFor('the import refused',
          () => document.getElementById('status').textContent.includes('読み込めません'));
        assert.deepEqual(await stored(b), ['ｱ']);
        // B closes: A gets the storage with B's files and can save.
        await b.page.close();
        await a.waitFor('the storage back', () => window.wireview.storageHeld());
        assert.deepEqual(await a.files(), ['ｱ']);
        assert.match(await a.page.textContent('#status'), /また保存できます/);
        await pressAll(a, saveKeys('ｲ'));
        assert.ok(!(await shown(a)).includes(TAKEN_JA));
        assert.deepEqual(await stored(a), ['ｱ', 'ｲ']);
        await a.reload();
        assert.deepEqual(await a.files(), ['ｱ', 'ｲ']);
        assert.deepEqual(a.errors, []);
        assert.deepEqual(b.errors, []);
      } finally {
        await profile.close();
      }
    });
}

test('the message of the taken storage in English', { timeout: TIMEOUT }, async () => {
  const profile = await openProfile();
  try {
    const a = await openTab(profile.context, server.url, { lang: 'en' });
    const b = await openTab(profile.context, server.url, { lang: 'en' });
    await settleOwner([a, b], b);
    await refusedFileScreen(a, 'F10', TAKEN_EN);
    assert.match(await a.page.textContent('#status'), /cannot save until that one is closed/);
  } finally {
    await profile.close();
  }
});

// A small deterministic random source (mulberry32).
function random(seed) {
  let t = seed >>> 0;
  return () => {
    t = (t + 0x6d2b79f5) >>> 0;
    let r = Math.imul(t ^ (t >>> 15), 1 | t);
    r = (r + Math.imul(r ^ (r >>> 7), 61 | r)) ^ r;
    return ((r ^ (r >>> 14)) >>> 0) / 4294967296;
  };
}

// Deletes the site's storage from a page of the origin that does not run
// the program.
async function clearStorage(context, base) {
  const page = await context.newPage();
  await page.goto(`${base}manifest.webmanifest`);
  await page.evaluate(() => new Promise((resolve, reject) => {
    const r = indexedDB.deleteDatabase('wireview-disk');
    r.onsuccess = resolve;
    r.onerror = () => reject(r.error);
    r.onblocked = () => reject(new Error('blocked'));
  }));
  await page.close();
}

const INTERLEAVINGS_PER_ORIGIN = 10;
const STEPS = 6;

for (const origin of ORIGINS) {
  test(`random saves, deletions and reloads in two and three tabs (${origin.label})`,
    { timeout: TIMEOUT }, async () => {
      const profile = await openProfile({ args: origin.flags });
      const base = origin.url();
      try {
        for (let run = 0; run < INTERLEAVINGS_PER_ORIGIN; ++run) {
          const seed = 1000 + run + (origin.locks ? 0 : 100);
          const next = random(seed);
          const log = [];
          const context = profile.context;
          await clearStorage(context, base);
          const count = 2 + (run % 2);
          const tabs = [];
          for (let i = 0; i < count; ++i) tabs.push(await openTab(context, base));
          let owner = tabs[count - 1];
          await settleOwner(tabs, owner);
          // What the storage must hold: every save the owner made, less
          // what it deleted.
          const expected = new Set();
          try {
            for (let step = 0; step < STEPS; ++step) {
              const t = Math.floor(next() * count);
              const tab = tabs[t];
              let kind = ['save', 'save', 'delete', 'reload'][Math.floor(next() * 4)];
              if (kind === 'save' && tab === owner && expected.size === NAMES.length) kind = 'delete';
              if (kind === 'delete' && tab === owner && expected.size === 0) kind = 'save';
              log.push(`${kind} in tab ${t}${tab === owner ? ' (owner)' : ''}`);
              if (kind === 'reload') {
                await tab.reload();
                owner = tab;
                await settleOwner(tabs, owner);
                assert.deepEqual(await tab.files(), [...expected].sort());
              } else if (tab !== owner) {
                await refusedFileScreen(tab, kind === 'save' ? 'F10' : 'S-F10', TAKEN_JA);
              } else if (kind === 'save') {
                const name = NAMES.find((n) => !expected.has(n));
                await pressAll(tab, saveKeys(name));
                assert.ok(!(await shown(tab)).includes(TAKEN_JA));
                expected.add(name);
              } else {
                // The first model of the list goes.
                const before = await stored(tab);
                await pressAll(tab, ['S-F10', 'RET', 'y', 'ESC']);
                const afterwards = await stored(tab);
                const removed = before.filter((n) => !afterwards.includes(n));
                assert.equal(removed.length, 1, `deleted ${JSON.stringify(removed)}`);
                expected.delete(removed[0]);
              }
              assert.deepEqual(await stored(owner), [...expected].sort(), log.join(', '));
            }
            assert.deepEqual(await owner.files(), [...expected].sort(), log.join(', '));
            for (const tab of tabs) assert.deepEqual(tab.errors, [], log.join(', '));
          } catch (e) {
            e.message = `interleaving ${seed} (${log.join(', ')}): ${e.message}`;
            throw e;
          } finally {
            for (const tab of tabs) await tab.page.close();
          }
        }
      } finally {
        await profile.close();
      }
    });
}

// A class site: the built page with the teacher's model files in models/.
function classSite(models) {
  const root = fs.mkdtempSync(path.join(SITE, '..', 'class-site-'));
  for (const entry of fs.readdirSync(SITE)) {
    if (entry === 'models') continue;
    fs.symlinkSync(path.join(SITE, entry), path.join(root, entry));
  }
  setClassModels(root, models);
  return root;
}

function setClassModels(root, models, extraLines = []) {
  const folder = path.join(root, 'models');
  fs.rmSync(folder, { recursive: true, force: true });
  fs.mkdirSync(folder, { recursive: true });
  for (const [name, bytes] of Object.entries(models)) {
    fs.writeFileSync(path.join(folder, name), bytes);
  }
  fs.writeFileSync(path.join(folder, 'index.txt'),
    [...Object.keys(models), ...extraLines].join('\n') + '\n');
}

async function download(run, name) {
  await run.page.selectOption('#download-name', name);
  const [file] = await Promise.all([
    run.page.waitForEvent('download', { timeout: 10000 }),
    run.page.click('#download'),
  ]);
  return fs.readFileSync(await file.path());
}

test('class models follow the teacher: unchanged copies replaced or removed, changed ones kept and said',
  { timeout: TIMEOUT }, async () => {
    const task = fs.readFileSync(path.join(SAMPLES, 'ｶﾀﾞｲ1'));
    const second = fs.readFileSync(path.join(SAMPLES, 'ｶﾀﾞｲ2'));
    const third = fs.readFileSync(path.join(SAMPLES, 'ｶﾀﾞｲ3'));
    const pyramid = fs.readFileSync(path.join(DATA, 'PYRAMID'));
    // The teacher's correction of a task: another model under its name.
    const corrected = second;
    // Names the import refuses are not copied either.
    const refused = ['x.dxf', 'index.txt', 'STAR*', 'Q?', 'A\u200bB', '白紙'];
    const root = classSite({ 'ｶﾀﾞｲ1': task, 'ｶﾀﾞｲ2': second, 'ｶﾀﾞｲ3': third });
    fs.writeFileSync(path.join(root, 'models', 'x.dxf'), task);
    fs.appendFileSync(path.join(root, 'models', 'index.txt'), refused.join('\n') + '\n');
    const site = await serve(root);
    const profile = await openProfile();
    try {
      // First visit: all three copied.
      const run = await openTab(profile.context, site.url);
      assert.deepEqual(await run.files(), ['ｶﾀﾞｲ1', 'ｶﾀﾞｲ2', 'ｶﾀﾞｲ3']);
      assert.equal(await run.page.textContent('#class-models'),
        '課題のモデルを取り込みました：ｶﾀﾞｲ1、ｶﾀﾞｲ2、ｶﾀﾞｲ3');
      // The student changes ｶﾀﾞｲ3 (deletes it and imports their own).
      await pressAll(run, ['S-F10', 'RIGHT', 'RIGHT', 'RET', 'y', 'ESC']);
      assert.deepEqual(await run.files(), ['ｶﾀﾞｲ1', 'ｶﾀﾞｲ2']);
      await run.page.setInputFiles('#import-file',
        { name: 'ｶﾀﾞｲ3', mimeType: 'application/octet-stream', buffer: pyramid });
      await run.waitFor('the import', () => window.wireview.files().then((f) => f.includes('ｶﾀﾞｲ3')));
      await run.synced();
      // The teacher corrects ｶﾀﾞｲ1 and ｶﾀﾞｲ3 and takes ｶﾀﾞｲ2 away.
      setClassModels(root, { 'ｶﾀﾞｲ1': corrected, 'ｶﾀﾞｲ3': task });
      await run.load();
      assert.deepEqual(await run.files(), ['ｶﾀﾞｲ1', 'ｶﾀﾞｲ3']);
      assert.deepEqual(await download(run, 'ｶﾀﾞｲ1'), corrected);
      assert.deepEqual(await download(run, 'ｶﾀﾞｲ3'), pyramid);
      assert.equal(await run.page.textContent('#class-models'), [
        '課題のモデルを先生の新しい版にしました：ｶﾀﾞｲ1',
        'ｶﾀﾞｲ3 は先生の新しい版と違うので残しました',
        '先生が外した課題のモデルを片付けました：ｶﾀﾞｲ2',
      ].join('\n'));
      assert.deepEqual(await run.hook('storedNames'), ['ｶﾀﾞｲ1', 'ｶﾀﾞｲ3']);
      // A third visit with nothing new says nothing.
      await run.load();
      assert.equal(await run.page.isVisible('#class-models'), false);
      // In English.
      setClassModels(root, { 'ｶﾀﾞｲ1': corrected, 'ｶﾀﾞｲ3': second });
      await run.load(undefined, 'en');
      assert.equal(await run.page.textContent('#class-models'),
        'ｶﾀﾞｲ3 was kept: it differs from the teacher\'s new version');
      assert.deepEqual(run.errors, []);
      assert.deepEqual(site.statuses.filter((s) => s.status !== 200), []);
    } finally {
      await profile.close();
      await site.close();
      fs.rmSync(root, { recursive: true, force: true });
    }
  });

test('a site without class models asks for nothing that is missing and says nothing',
  { timeout: TIMEOUT }, async () => {
    assert.equal(fs.readFileSync(path.join(SITE, 'models', 'index.txt'), 'utf8'), '');
    const site = await serve(SITE);
    const profile = await openProfile();
    try {
      const run = await openTab(profile.context, site.url);
      assert.equal(await run.page.isVisible('#class-models'), false);
      assert.deepEqual(await run.files(), []);
      assert.ok(site.statuses.some((s) => s.path === '/models/index.txt'));
      assert.deepEqual(site.statuses.filter((s) => s.status !== 200), []);
    } finally {
      await profile.close();
      await site.close();
    }
  });

test('with ?scale=fit the whole page stays in a laptop\'s or a projector\'s window', { timeout: TIMEOUT }, async () => {
  const task = fs.readFileSync(path.join(SAMPLES, 'ｶﾀﾞｲ1'));
  const models = {};
  for (let i = 1; i <= 14; ++i) models[`ｶﾀﾞｲ${i}`] = task;
  const root = classSite(models);
  const site = await serve(root);
  const profile = await openProfile();
  const shots = fs.mkdtempSync(path.join(SITE, '..', 'layout-shots-'));
  try {
    for (const query of ['scale=fit', 'scale=fit&keys=all']) {
      for (const [width, height] of [[1366, 768], [1920, 1080]]) {
        const page = await profile.context.newPage();
        await page.setViewportSize({ width, height });
        const run = new WebRun(page, site.url);
        await run.load(undefined, undefined, query);
        // A class message and an import message are shown.
        await run.page.setInputFiles('#import-file',
          { name: 'ｶﾀﾞｲ1', mimeType: 'application/octet-stream', buffer: task });
        await run.waitFor('the import message',
          () => document.getElementById('status').textContent !== '');
        await run.page.evaluate(() => new Promise((resolve) =>
          requestAnimationFrame(() => requestAnimationFrame(resolve))));
        const label = `${width} x ${height} ?${query}`;
        // The tablet's row only where asked for (the browser here has a mouse).
        assert.equal(await run.page.isVisible('#keybar2'), query.includes('keys=all'), label);
        const layout = await run.page.evaluate(() => {
          const outside = [];
          for (const e of document.querySelectorAll('canvas, button, select, input, label, #status, #class-models')) {
            const r = e.getBoundingClientRect();
            if (r.width === 0 && r.height === 0) continue;  // not shown
            if (r.left < 0 || r.top < 0 || r.right > window.innerWidth || r.bottom > window.innerHeight) {
              outside.push(`${e.id || e.tagName} ${JSON.stringify([r.left, r.top, r.right, r.bottom])}`);
            }
          }
          return {
            outside,
            scrolls: document.documentElement.scrollHeight > window.innerHeight ||
              document.documentElement.scrollWidth > window.innerWidth,
            screen: document.getElementById('screen').clientWidth,
          };
        });
        await run.page.screenshot({ path: path.join(shots, `${width}x${height}-${query.replace(/[=&]/g, '_')}.png`) });
        assert.deepEqual(layout.outside, [], label);
        assert.equal(layout.scrolls, false, label);
        // The screen still takes most of the window.
        assert.ok(layout.screen >= width * 0.5 || layout.screen >= 640, `${label}: screen ${layout.screen}`);
        await page.close();
      }
    }
  } finally {
    await profile.close();
    await site.close();
    fs.rmSync(root, { recursive: true, force: true });
    if (!process.env.WV_WEB_KEEP) fs.rmSync(shots, { recursive: true, force: true });
  }
});

test('the files an earlier page kept (its whole-folder storage) are taken over once', { timeout: TIMEOUT }, async () => {
  const profile = await openProfile();
  try {
    const pyramid = fs.readFileSync(path.join(DATA, 'PYRAMID'));
    // The earlier page's storage: Emscripten's IDBFS database named after
    // the directory, one record per path.
    const page = await profile.context.newPage();
    await page.goto(`${server.url}manifest.webmanifest`);
    await page.evaluate((bytes) => new Promise((resolve, reject) => {
      const r = indexedDB.open('/wireview', 21);
      r.onupgradeneeded = () => {
        r.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
      };
      r.onerror = () => reject(r.error);
      r.onsuccess = () => {
        const tx = r.result.transaction(['FILE_DATA'], 'readwrite');
        const store = tx.objectStore('FILE_DATA');
        store.put({ timestamp: new Date(), mode: 16877 }, '/wireview');
        store.put({ timestamp: new Date(), mode: 33188, contents: new Uint8Array(bytes) }, '/wireview/ｵﾙﾄﾞ');
        tx.oncomplete = () => {
          r.result.close();
          resolve();
        };
      };
    }), [...pyramid]);
    await page.close();
    const run = await openTab(profile.context, server.url);
    assert.deepEqual(await run.files(), ['ｵﾙﾄﾞ']);
    assert.deepEqual(await stored(run), ['ｵﾙﾄﾞ']);
    // Deleted in the new page, it does not come back from the old storage.
    await pressAll(run, ['S-F10', 'RET', 'y', 'ESC']);
    assert.deepEqual(await stored(run), []);
    await run.reload();
    assert.deepEqual(await run.files(), []);
    assert.deepEqual(run.errors, []);
  } finally {
    await profile.close();
  }
});

test('a class site written by tools/web-class-models.sh takes one request for all its models',
  { timeout: TIMEOUT }, async () => {
    const folder = fs.mkdtempSync(path.join(SITE, '..', 'class-folder-'));
    const root = classSite({});
    try {
      const names = ['ｶﾀﾞｲ1', 'ｶﾀﾞｲ2', 'ｶﾀﾞｲ3'];
      for (const name of names) fs.copyFileSync(path.join(SAMPLES, name), path.join(folder, name));
      fs.writeFileSync(path.join(folder, 'notes.txt'), 'not a model');
      const tool = spawnSync(path.join(HERE, '..', '..', 'tools', 'web-class-models.sh'), [root, folder],
        { encoding: 'utf8' });
      assert.equal(tool.status, 0, tool.stderr);
      const site = await serve(root);
      const profile = await openProfile();
      try {
        const run = await openTab(profile.context, site.url);
        assert.deepEqual(await run.files(), names);
        for (const name of names) {
          assert.deepEqual(await download(run, name), fs.readFileSync(path.join(SAMPLES, name)), name);
        }
        const asked = site.statuses.filter((s) => s.path.startsWith('/models/'));
        assert.deepEqual(asked, [{ path: '/models/index.txt', status: 200 },
          { path: '/models/models.pack', status: 200 }]);
        assert.deepEqual(run.errors, []);
      } finally {
        await profile.close();
        await site.close();
      }
    } finally {
      fs.rmSync(root, { recursive: true, force: true });
      fs.rmSync(folder, { recursive: true, force: true });
    }
  });

for (const origin of ORIGINS) {
  test(`a save of a tab that has not yet heard that it lost the storage is refused (${origin.label})`,
    { timeout: TIMEOUT }, async () => {
      const profile = await openProfile({ args: origin.flags });
      try {
        const run = await openTab(profile.context, origin.url());
        await pressAll(run, saveKeys('ｱ'));
        // Another window's take-over as the storage records it, with no
        // message to this tab: only its next write can find out.
        await run.page.evaluate(() => new Promise((resolve, reject) => {
          const r = indexedDB.open('wireview-disk');
          r.onerror = () => reject(r.error);
          r.onsuccess = () => {
            const tx = r.result.transaction(['meta'], 'readwrite');
            tx.objectStore('meta').put({ owner: 'another window', beat: Date.now() + 60000 }, 'lease');
            tx.oncomplete = () => {
              r.result.close();
              resolve();
            };
          };
        }));
        await pressAll(run, saveKeys('ｲ'));
        assert.ok((await shown(run)).includes(TAKEN_JA), await shown(run));
        await run.press('ESC');
        assert.deepEqual(await stored(run), ['ｱ']);
        assert.deepEqual(await run.files(), ['ｱ']);
        assert.equal(await held(run), false);
        assert.match(await run.page.textContent('#status'), /別のページで開かれました/);
        assert.deepEqual(run.errors, []);
      } finally {
        await profile.close();
      }
    });
}
