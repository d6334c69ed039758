// The wireview page in the system's Chromium, held against the desktop
// program: every picture the page shows after a run of keys must equal,
// pixel by pixel, the dump of the headless program given the same key
// script, and the files it keeps must be the desktop program's bytes.
//
// Environment: WV_WEB_SITE (the built page folder), WIREVIEW and DXF2WIRE
// (the desktop programs), CHROMIUM (optional browser path).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { openProfile } from './lib/browser.mjs';
import { assertSamePicture } from './lib/compare.mjs';
import { convertDxf, runWireview } from './lib/headless.mjs';
import { serve } from './lib/server.mjs';
import { WebRun } from './lib/wvpage.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const DATA = path.join(HERE, 'data');
const SITE = process.env.WV_WEB_SITE;
const TIMEOUT = 240000;

// The name ｱｲ composed on the save keyboard: ｱ, down to ｲ, up twice to ＯＫ.
const SAVE_AS_AI = ['F10', 'RET', 'DOWN', 'RET', 'UP', 'UP', 'RET'];
// One segment drawn from (20, 0, 0) to (20, 40, 0) and the model saved as ｱ
// (the letter keys as a keyboard gives them: the X key alone types x).
const DRAW_AND_SAVE_AS_A = ['F8', 'x', 'RET', 'y', 'y', 'RET', 'F10', 'RET', 'UP', 'RET'];

let server;

before(async () => {
  assert.ok(SITE && fs.existsSync(path.join(SITE, 'index.html')),
    `no built page in WV_WEB_SITE=${SITE}`);
  server = await serve(SITE);
});

after(async () => {
  if (server) await server.close();
});

// Runs body(run, profile) on the page in a fresh browser profile.
async function onPage(body, options = {}) {
  const profile = await openProfile();
  try {
    const run = await WebRun.open(profile.context, server.url, options);
    await body(run, profile);
    assert.deepEqual(run.errors, [], 'errors thrown in the page');
  } finally {
    await profile.close();
  }
}

// Replays the page's run headless and compares every checkpoint picture.
async function assertSameAsHeadless(run, label, { args = [], files = {}, workdir } = {}) {
  const steps = await run.script();
  const reference = runWireview(steps, { args, files, workdir });
  const failures = [];
  for (const { name, picture } of run.checkpoints) {
    try {
      assertSamePicture(picture, reference.image(name), `${label}.${name}`);
    } catch (e) {
      failures.push(e.message);
    }
  }
  assert.deepEqual(failures, [], `script: ${steps.join(' | ')}`);
  return reference;
}

async function pressAll(run, steps) {
  for (const step of steps) await run.press(step);
}

async function download(run, name) {
  await run.page.selectOption('#download-name', name);
  let file;
  try {
    [file] = await Promise.all([
      run.page.waitForEvent('download', { timeout: 10000 }),
      run.page.click('#download'),
    ]);
  } catch (e) {
    const status = await run.page.textContent('#status');
    throw new Error(`no download of ${name} (status: ${status}): ${e.message.split('\n')[0]}`);
  }
  return fs.readFileSync(await file.path());
}

async function importFile(run, name, buffer) {
  await run.page.setInputFiles('#import-file',
    { name, mimeType: 'application/octet-stream', buffer });
}

// Polled from here: waitForFunction takes the promise files() returns for
// a true answer at once.
async function waitForFile(run, name) {
  const deadline = Date.now() + 60000;
  while (!(await run.files()).includes(name)) {
    if (Date.now() > deadline) throw new Error(`file ${name} in the directory: not there`);
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
}

test('the page loads and shows the default solid', { timeout: TIMEOUT }, async () => {
  await onPage(async (run) => {
    await run.checkpoint('start');
    await assertSameAsHeadless(run, 'start');
    // The backing store is the screen itself; it is shown scaled by a
    // whole factor, pixels kept square and sharp.
    const canvas = await run.page.evaluate(() => {
      const s = document.getElementById('screen');
      const scale = s.clientWidth / 640;
      return {
        size: [s.width, s.height],
        wholeScale: Number.isInteger(scale) && scale >= 1 && s.clientHeight === 400 * scale,
        rendering: getComputedStyle(s).imageRendering,
      };
    });
    assert.deepEqual(canvas, { size: [640, 400], wholeScale: true, rendering: 'pixelated' });
    assert.equal(await run.page.evaluate(() => window.wireview.storageOk), true);
    assert.equal(await run.page.isVisible('#storage-message'), false);
    const foreign = run.requests.filter((u) => !u.startsWith(server.url) && !/^(data|blob):/.test(u));
    assert.deepEqual(foreign, [], 'the page fetched from elsewhere');
    // The converter and the drawing come when first used.
    assert.deepEqual(run.requests.filter((u) => /wireview-tools\./.test(u)), [],
      'the page loaded its tools at the start');
  });
});

test('with ?scale=fit the screen fills the room at any factor, sharp', { timeout: TIMEOUT }, async () => {
  await onPage(async (run) => {
    for (const [width, height] of [[1024, 768], [1366, 768], [1920, 1080], [1400, 1000]]) {
      await run.page.setViewportSize({ width, height });
      // The resize event comes before the next frames are drawn.
      await run.page.waitForFunction(([w, h]) => window.innerWidth === w &&
        window.innerHeight === h, [width, height]);
      await run.page.evaluate(() => new Promise((resolve) =>
        requestAnimationFrame(() => requestAnimationFrame(resolve))));
      const shown = await run.page.waitForFunction(() => {
        const s = document.getElementById('screen');
        // The room: the window less the rest of the page.
        const below = document.querySelector('main').offsetHeight - s.offsetHeight;
        return {
          w: s.clientWidth, h: s.clientHeight, store: [s.width, s.height],
          room: [document.documentElement.clientWidth - 16, window.innerHeight - below],
          scrolls: document.documentElement.scrollHeight > window.innerHeight,
          rendering: getComputedStyle(s).imageRendering,
        };
      }).then((handle) => handle.jsonValue());
      const label = `${width} x ${height}: ${JSON.stringify(shown)}`;
      // The room's width or height, the picture's shape kept.
      const factor = Math.min(shown.room[0] / 640, shown.room[1] / 400);
      assert.ok(Math.abs(shown.w - 640 * factor) <= 1 && Math.abs(shown.h - 400 * factor) <= 1, label);
      assert.ok(shown.w === shown.room[0] || shown.h === shown.room[1], label);
      assert.equal(shown.scrolls, false, label);
      // A fractional factor: the picture prescaled to the next whole
      // factor and filtered down; a whole one: pixelated as it is.
      const whole = Number.isInteger(factor);
      const next = whole ? 1 : Math.ceil(factor);
      assert.deepEqual(shown.store, [640 * next, 400 * next], label);
      assert.equal(shown.rendering, whole ? 'pixelated' : 'auto', label);
      // Every pixel of the picture is a next x next square of its colour.
      const differing = await run.page.evaluate((k) => {
        const store = document.getElementById('screen').getContext('2d')
          .getImageData(0, 0, 640 * k, 400 * k).data;
        const picture = window.wireview.screenCanvas().getContext('2d')
          .getImageData(0, 0, 640, 400).data;
        let bad = 0;
        for (let y = 0; y < 400 * k; y += 1) {
          for (let x = 0; x < 640 * k; x += 1) {
            const a = (y * 640 * k + x) * 4;
            const b = (Math.floor(y / k) * 640 + Math.floor(x / k)) * 4;
            if (store[a] !== picture[b] || store[a + 1] !== picture[b + 1] ||
                store[a + 2] !== picture[b + 2]) bad += 1;
          }
        }
        return bad;
      }, next);
      assert.equal(differing, 0, label);
    }
    // The picture is still the program's own.
    await run.press('F3');
    await run.checkpoint('front');
    await assertSameAsHeadless(run, 'fit');
  }, { query: 'scale=fit' });
});

test('keys pressed on the page give the pictures of the same key script', { timeout: TIMEOUT }, async () => {
  await onPage(async (run) => {
    await run.press('F3');
    await run.checkpoint('front');
    await run.press('SPACE', { idle: false });
    await run.waitFrames(12);
    await run.press('ESC');
    await run.checkpoint('spun');
    for (const step of ['F8', 'x', 'RET', 'y', 'y', 'RET']) await run.press(step);
    await run.checkpoint('segment');
    for (const step of ['S-X', 'RIGHT', 'F6']) await run.press(step);
    await run.checkpoint('turned');
    const steps = (await run.keyLog()).map((k) => k.step);
    assert.deepEqual(steps, ['F3', 'SPACE', 'ESC', 'F8', 'x', 'RET', 'y', 'y', 'RET',
      'S-X', 'RIGHT', 'F6']);
    const script = await run.script();
    assert.match(script[script.indexOf('dump front') + 2], /^@\d+ ESC$/,
      'ESC came during the spin');
    const reference = await assertSameAsHeadless(run, 'keys');
    assert.equal(reference.state('segment').segment_count, 16);
  });
});

test('the on-screen key buttons act as their keys', { timeout: TIMEOUT }, async () => {
  await onPage(async (run) => {
    await run.click('#key-f3', 'F3');
    await run.checkpoint('f3');
    await run.page.click('#key-shift');
    assert.equal(await run.page.getAttribute('#key-shift', 'aria-pressed'), 'true');
    await run.click('#key-f8', 'S-F8');
    assert.equal(await run.page.getAttribute('#key-shift', 'aria-pressed'), 'false');
    await run.checkpoint('guides');
    await run.click('#key-f1', 'F1');
    await run.checkpoint('zoomed');
    // The STOP button asks first: declined, nothing happens; accepted, STOP
    // ends the program and the page then takes no more keys.
    const questions = [];
    run.page.once('dialog', (d) => {
      questions.push(d.message());
      d.dismiss();
    });
    await run.page.click('#key-stop');
    await run.page.waitForFunction(() => document.activeElement.id === 'screen');
    assert.deepEqual(questions, ['終了しますか？']);
    assert.equal(await run.page.evaluate(() => window.wireview.ended()), false);
    run.page.once('dialog', (d) => d.accept());
    await run.click('#key-stop', 'STOP', { idle: false });
    await run.waitFor('the end', () => window.wireview.ended());
    await run.checkpoint('final');
    await assertSameAsHeadless(run, 'buttons');
    const buttons = await run.page.$$eval('#keybar button', (all) => all.map((b) => b.disabled));
    assert.ok(buttons.length >= 12 && buttons.every((d) => d), 'key buttons disabled at the end');
    assert.notEqual((await run.page.textContent('#status')).trim(), '');
  });
  // A switch that takes a function key away disables its button only, in
  // either language of the screens (the buttons follow the labels shown).
  const cases = [[undefined, null], ['/F3', 'f3'], ['/T', 'f7'], ['/F10', 'f10']];
  for (const lang of ['ja', 'en']) {
    for (const [args, taken] of cases) {
      await onPage(async (run) => {
        const disabled = await run.page.evaluate(() => Array.from({ length: 10 }, (_, i) =>
          document.getElementById(`key-f${i + 1}`).hasAttribute('disabled')));
        const expected = Array.from({ length: 10 }, (_, i) => `f${i + 1}` === taken);
        assert.deepEqual(disabled, expected, `disabled buttons with ${args} in ${lang}`);
      }, { args, lang });
    }
  }
  // In English the buttons work as their keys.
  await onPage(async (run) => {
    await run.click('#key-f3', 'F3');
    await run.click('#key-f8', 'F8');
    await run.checkpoint('drawing');
    // The drawing mode's menu keeps f･8, and f･1 still zooms.
    assert.equal(await run.page.isDisabled('#key-f8'), false);
    await run.click('#key-f1', 'F1');
    await run.checkpoint('zoomed');
    await assertSameAsHeadless(run, 'buttons-en', { args: ['--lang=en'] });
  }, { lang: 'en' });
});

test('a model saved with f10 is listed by f9 after a reload', { timeout: TIMEOUT }, async () => {
  await onPage(async (run) => {
    await pressAll(run, SAVE_AS_AI);
    await run.checkpoint('saved');
    const saved = await assertSameAsHeadless(run, 'save');
    assert.deepEqual(saved.files(), ['ｱｲ']);
    assert.deepEqual(await run.files(), ['ｱｲ']);
    await run.synced();
    await run.reload();
    assert.deepEqual(await run.files(), ['ｱｲ']);
    await run.press('F9');
    await run.checkpoint('list');
    await run.press('RET');
    await run.checkpoint('loaded');
    const again = await assertSameAsHeadless(run, 'reload', { workdir: saved.workdir });
    assert.equal(again.state('loaded').model_name, 'ｱｲ');
  });
});

test('an imported file loads as the desktop program loads it', { timeout: TIMEOUT }, async () => {
  const pyramid = fs.readFileSync(path.join(DATA, 'PYRAMID'));
  const house = fs.readFileSync(path.join(DATA, 'house.dxf'));
  const cases = [
    { upload: 'PYRAMID', content: pyramid, stored: 'PYRAMID', bytes: pyramid, segments: 8 },
    { upload: 'house.dxf', content: house, stored: 'house', bytes: convertDxf(house, 'house'),
      segments: 10 },
  ];
  for (const { upload, content, stored, bytes, segments } of cases) {
    await onPage(async (run) => {
      await importFile(run, upload, content);
      await waitForFile(run, stored);
      assert.deepEqual(await run.files(), [stored], upload);
      await run.synced();
      await run.press('F9');
      await run.press('RET');
      await run.checkpoint('loaded');
      const reference = await assertSameAsHeadless(run, `import-${stored}`,
        { files: { [stored]: bytes } });
      assert.equal(reference.state('loaded').segment_count, segments, upload);
      assert.deepEqual(await download(run, stored), bytes, `${upload} as stored`);
      // A second import under the same name in another case is refused and
      // leaves the stored model as it was.
      await importFile(run, upload.toLowerCase(), Buffer.from('0\r\n'));
      await run.waitFor('the refusal of the second import',
        () => document.getElementById('status').textContent.includes('先に削除してください'));
      assert.deepEqual(await run.files(), [stored], `${upload} imported twice`);
      assert.deepEqual(await download(run, stored), bytes, `${upload} after the refusal`);
    });
  }
});

test('a drawing import converts every edge, says so and gives the keys back', { timeout: TIMEOUT }, async () => {
  // Two 3DFACEs sharing an edge and a TEXT: 7 edges, 1 shared, 1 passed over.
  const groups = [[0, 'SECTION'], [2, 'ENTITIES'],
    [0, '3DFACE'], [8, '0'], [10, 0], [20, 0], [30, 0], [11, 10], [21, 0], [31, 0],
    [12, 10], [22, 10], [32, 0], [13, 0], [23, 10], [33, 0],
    [0, '3DFACE'], [8, '0'], [10, 10], [20, 0], [30, 0], [11, 20], [21, 0], [31, 0],
    [12, 20], [22, 10], [32, 0], [13, 10], [23, 10], [33, 0],
    [0, 'TEXT'], [8, '0'], [10, 0], [20, 0], [30, 0], [40, 1], [1, 'A'],
    [0, 'ENDSEC'], [0, 'EOF']];
  const text = groups.map(([code, value]) => `${code}\n${value}\n`).join('');
  await onPage(async (run) => {
    await importFile(run, 'faces.dxf', Buffer.from(text));
    await waitForFile(run, 'faces');
    await run.waitFor('the summary of the conversion',
      () => document.getElementById('status').textContent.includes('線分 7 本'));
    const status = await run.page.textContent('#status');
    assert.match(status, /重なる線 1 本を除く/);
    assert.match(status, /変換しない要素 1 個/);
    assert.equal(await run.page.evaluate(() => document.activeElement.id), 'screen');
  });
});

test('a downloaded model file is what the desktop program writes', { timeout: TIMEOUT }, async () => {
  await onPage(async (run) => {
    await pressAll(run, DRAW_AND_SAVE_AS_A);
    await run.synced();
    const reference = runWireview(await run.script());
    assert.equal(reference.state().segment_count, 16);
    assert.deepEqual(reference.files(), ['ｱ']);
    assert.deepEqual(await download(run, 'ｱ'), reference.file('ｱ'));
  });
});

test('the button 印刷用の図面 gives the drawing the desktop program exports', { timeout: TIMEOUT }, async () => {
  await onPage(async (run) => {
    await run.page.click('#drawing');
    await run.page.waitForSelector('#drawing-links:not([hidden])', { timeout: 10000 });
    const [file] = await Promise.all([
      run.page.waitForEvent('download', { timeout: 10000 }),
      run.page.click('#drawing-save'),
    ]);
    assert.equal(file.suggestedFilename(), 'wireview.svg');
    const svg = fs.readFileSync(await file.path(), 'utf8');
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'wv-drawing-'));
    try {
      const desktop = spawnSync(process.env.WIREVIEW, ['--export=x.svg'], { cwd: dir });
      assert.equal(desktop.status, 0, String(desktop.stderr));
      assert.equal(svg, fs.readFileSync(path.join(dir, 'x.svg'), 'utf8'));
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
    assert.match(svg, /<line /);
  });
});

test('三面図のみ beside the button gives the drawing of --views=three', { timeout: TIMEOUT }, async () => {
  await onPage(async (run) => {
    await run.page.check('#drawing-three');
    await run.page.click('#drawing');
    await run.page.waitForSelector('#drawing-links:not([hidden])', { timeout: 10000 });
    const [file] = await Promise.all([
      run.page.waitForEvent('download', { timeout: 10000 }),
      run.page.click('#drawing-save'),
    ]);
    const svg = fs.readFileSync(await file.path(), 'utf8');
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'wv-drawing-'));
    try {
      const desktop = spawnSync(process.env.WIREVIEW, ['--export=x.svg', '--views=three'], { cwd: dir });
      assert.equal(desktop.status, 0, String(desktop.stderr));
      assert.equal(svg, fs.readFileSync(path.join(dir, 'x.svg'), 'utf8'));
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
    assert.doesNotMatch(svg, /等角図/);
    assert.match(svg, /正面図/);
  });
});

// A class site: the built page with the teacher's model files in models/,
// listed in models/index.txt.
function classSite(models) {
  const root = fs.mkdtempSync(path.join(SITE, '..', 'class-site-'));
  for (const entry of fs.readdirSync(SITE)) {
    if (entry === 'models') continue;
    fs.symlinkSync(path.join(SITE, entry), path.join(root, entry));
  }
  setClassModels(root, models);
  return root;
}

function setClassModels(root, models) {
  const folder = path.join(root, 'models');
  fs.mkdirSync(folder, { recursive: true });
  for (const [name, bytes] of Object.entries(models)) {
    fs.writeFileSync(path.join(folder, name), bytes);
  }
  fs.writeFileSync(path.join(folder, 'index.txt'),
    Object.keys(models).join('\n') + '\n');
}

test('a class from the site: ?args=/Q with a task from models/', { timeout: TIMEOUT }, async () => {
  const samples = path.join(HERE, '..', '..', 'samples');
  const task = fs.readFileSync(path.join(samples, 'ｶﾀﾞｲ1'));
  const second = fs.readFileSync(path.join(samples, 'ｶﾀﾞｲ2'));
  const own = fs.readFileSync(path.join(DATA, 'PYRAMID'));
  const root = classSite({ 'ｶﾀﾞｲ1': task, 'ｶﾀﾞｲ2': second });
  const site = await serve(root);
  const profile = await openProfile();
  try {
    const run = await WebRun.open(profile.context, site.url, { args: '/Q ｶﾀﾞｲ1' });
    assert.deepEqual(await run.files(), ['ｶﾀﾞｲ1', 'ｶﾀﾞｲ2']);
    assert.equal(await run.page.isVisible('#class-models'), true);
    assert.equal(await run.page.textContent('#class-models'),
      '課題のモデルを取り込みました：ｶﾀﾞｲ1、ｶﾀﾞｲ2');
    await run.checkpoint('start');
    await run.press('k');
    await run.checkpoint('check');
    const reference = await assertSameAsHeadless(run, 'class',
      { args: ['/Q', 'ｶﾀﾞｲ1'], files: { 'ｶﾀﾞｲ1': task, 'ｶﾀﾞｲ2': second } });
    assert.equal(reference.state('start').task_name, 'ｶﾀﾞｲ1');
    assert.equal(reference.state('check').check_missing, 12);
    // The task's name as a Japanese input method types it (full width).
    await run.load('/Q カダイ1');
    await run.checkpoint('typed');
    const typed = await assertSameAsHeadless(run, 'class-typed',
      { args: ['/Q', 'ｶﾀﾞｲ1'], files: { 'ｶﾀﾞｲ1': task, 'ｶﾀﾞｲ2': second } });
    assert.equal(typed.state('typed').task_name, 'ｶﾀﾞｲ1');

    // The student has a file of a name the teacher adds later: it stays,
    // and the page says so; the copy the teacher took off the list goes.
    await importFile(run, 'ｶﾀﾞｲ3', own);
    await waitForFile(run, 'ｶﾀﾞｲ3');
    await run.synced();
    setClassModels(root, { 'ｶﾀﾞｲ1': task, 'ｶﾀﾞｲ3': second });
    await run.load('/Q ｶﾀﾞｲ1');
    assert.deepEqual(await run.files(), ['ｶﾀﾞｲ1', 'ｶﾀﾞｲ3']);
    assert.deepEqual(await download(run, 'ｶﾀﾞｲ3'), own);
    assert.equal(await run.page.textContent('#class-models'),
      'ｶﾀﾞｲ3 は先生の新しい版と違うので残しました\n先生が外した課題のモデルを片付けました：ｶﾀﾞｲ2');
    assert.deepEqual(run.errors, [], 'errors thrown in the page');
  } finally {
    await profile.close();
    await site.close();
    fs.rmSync(root, { recursive: true, force: true });
  }
});

// The name AB composed on the English keyboard: A, down to B, up twice to OK.
const SAVE_AS_AB = ['F10', 'RET', 'DOWN', 'RET', 'UP', 'UP', 'RET'];
const ENGLISH = ['--lang=en'];

async function pageTexts(run) {
  return run.page.evaluate(() => ({
    lang: document.documentElement.lang,
    program: window.wireview.lang,
    choice: document.getElementById('lang').value,
    download: document.getElementById('download').textContent,
    f10: document.getElementById('key-f10').title,
  }));
}

test('the page in English through ?lang=en', { timeout: TIMEOUT }, async () => {
  await onPage(async (run) => {
    assert.deepEqual(await pageTexts(run), { lang: 'en', program: 'en', choice: 'en',
      download: 'Download', f10: 'f10 save (with SHIFT: delete)' });
    await run.checkpoint('start');
    await run.press('F8');
    await run.checkpoint('drawing');
    await run.press('F8');
    await pressAll(run, SAVE_AS_AB);
    await run.checkpoint('saved');
    await run.press('S-F10');
    await run.press('RET');
    await run.checkpoint('question');
    // A letter key alone types the small letter: not Y, nothing deleted.
    await run.press('n');
    await run.press('ESC');
    const reference = await assertSameAsHeadless(run, 'english', { args: ENGLISH });
    assert.equal(reference.state('saved').lang, 'en');
    assert.deepEqual(reference.files(), ['AB']);
    await run.synced();
    assert.deepEqual(await run.files(), ['AB']);
    assert.deepEqual(await download(run, 'AB'), reference.file('AB'));
    // The import messages are English too.
    await importFile(run, 'ab', Buffer.from('0\r\n'));
    await run.waitFor('the English refusal of the import',
      () => document.getElementById('status').textContent.includes('Delete it first'));
  }, { lang: 'en' });
});

test('the language chosen on the page is remembered', { timeout: TIMEOUT }, async () => {
  await onPage(async (run) => {
    assert.equal((await pageTexts(run)).program, 'ja');
    await Promise.all([
      run.page.waitForNavigation(),
      run.page.selectOption('#lang', 'en'),
    ]);
    await run.settled();
    assert.equal((await pageTexts(run)).program, 'en');
    await run.checkpoint('chosen');
    await assertSameAsHeadless(run, 'chosen', { args: ENGLISH });
    // A later visit without ?lang= is English; ?lang=ja is Japanese for
    // that visit and leaves the choice as it was.
    await run.load();
    assert.equal((await pageTexts(run)).program, 'en');
    await run.load(undefined, 'ja');
    const ja = await pageTexts(run);
    assert.deepEqual([ja.program, ja.lang, ja.download], ['ja', 'ja', 'ダウンロード']);
    await run.checkpoint('japanese');
    await assertSameAsHeadless(run, 'japanese');
    await run.load();
    assert.equal((await pageTexts(run)).program, 'en');
  });
});

test('leaving the page with unsaved segments asks; after the save it does not', { timeout: TIMEOUT }, async () => {
  await onPage(async (run, profile) => {
    const asked = [];
    const answer = (d) => {
      asked.push(d.type());
      d.dismiss();
    };
    run.page.on('dialog', answer);
    // The built-in solid as it came: nothing to lose.
    assert.equal(await run.hook('unsaved'), false);
    for (const step of ['F8', 'x', 'RET', 'y', 'y', 'RET']) await run.press(step);
    assert.equal(await run.hook('unsaved'), true);
    const question = new Promise((resolve) => run.page.once('dialog', resolve));
    await run.page.close({ runBeforeUnload: true });
    await question;
    assert.deepEqual(asked, ['beforeunload']);
    assert.equal(run.page.isClosed(), false);
    for (const step of ['F10', 'RET', 'UP', 'RET']) await run.press(step);
    assert.equal(await run.hook('unsaved'), false);
    const closed = new Promise((resolve) => run.page.once('close', resolve));
    await run.page.close({ runBeforeUnload: true });
    await closed;
    assert.deepEqual(asked, ['beforeunload']);
    // A page for onPage's own look at the errors.
    run.page = await profile.context.newPage();
  });
});

test('the language choice and the model list give the keyboard back to the screen', { timeout: TIMEOUT }, async () => {
  await onPage(async (run) => {
    const address = run.page.url();
    // Each key pressed on a closed list reaches the program.
    for (const [list, step] of [['#lang', 'DOWN'], ['#download-name', 'RIGHT'], ['#lang', 'F3']]) {
      await run.page.focus(list);
      await run.press(step);
      assert.equal(await run.page.evaluate(() => document.activeElement.id), 'screen', list);
      assert.equal(run.page.url(), address, `${list} took ${step}`);
    }
    await run.checkpoint('keys');
    await assertSameAsHeadless(run, 'lists');
  });
});

test('the tablet key bar draws a segment and saves a model with taps only', { timeout: TIMEOUT }, async () => {
  await onPage(async (run) => {
    assert.equal(await run.page.isVisible('#keybar2'), true);
    const small = await run.page.$$eval('#keybar button, #keybar2 button', (all) => all
      .map((b) => [b.textContent, b.getBoundingClientRect()])
      .filter(([, r]) => r.width < 40 || r.height < 40).map(([t]) => t));
    assert.deepEqual(small, [], 'buttons smaller than 40 x 40 CSS px');
    const key = (label) => `#keybar2 button:text-is("${label}")`;
    await run.click('#key-f8', 'F8');
    await run.click(key('X'), 'x');
    await run.click(key('RETURN'), 'RET');
    await run.click(key('Y'), 'y');
    await run.click(key('Y'), 'y');
    await run.click(key('RETURN'), 'RET');
    await run.checkpoint('segment');
    // SHIFT of the row gives SHIFT+X as the keyboard does.
    await run.page.click('#key-shift2');
    await run.click(key('X'), 'S-X');
    await run.click(key('X'), 'x');
    await run.click('#key-f10', 'F10');
    await run.click(key('RETURN'), 'RET');
    await run.click(key('↑'), 'UP');
    await run.click(key('RETURN'), 'RET');
    await run.checkpoint('saved');
    const reference = await assertSameAsHeadless(run, 'tablet');
    assert.equal(reference.state('segment').segment_count, 16);
    assert.deepEqual(reference.files(), ['ｱ']);
    await run.synced();
    assert.deepEqual(await download(run, 'ｱ'), reference.file('ｱ'));
  }, { query: 'keys=all' });
});

test('the import options Z-up and fit give the model dxf2wire --all-entities --z-up --fit=100 makes',
  { timeout: TIMEOUT }, async () => {
    const dxf = (lines) => [[0, 'SECTION'], [2, 'ENTITIES'],
      ...lines.flatMap(([a, b]) => [[0, 'LINE'], [8, '0'], [10, a[0]], [20, a[1]], [30, a[2]],
        [11, b[0]], [21, b[1]], [31, b[2]]]),
      [0, 'ENDSEC'], [0, 'EOF']].map(([code, value]) => `${code}\n${value}\n`).join('');
    // A site plan in national grid coordinates, and a part drawn Z-up (a
    // box 40 wide, 20 deep, 10 high).
    const drawings = {
      'site.dxf': dxf([[[512345, 4120000, 0], [512395, 4120000, 0]],
        [[512395, 4120000, 0], [512395, 4120030, 0]], [[512395, 4120030, 0], [512345, 4120000, 0]]]),
      'part.dxf': dxf([[[0, 0, 0], [40, 0, 0]], [[40, 0, 0], [40, 20, 0]], [[40, 20, 0], [0, 0, 0]],
        [[0, 0, 0], [0, 0, 10]], [[40, 0, 0], [40, 0, 10]], [[40, 20, 0], [40, 20, 10]]]),
    };
    await onPage(async (run) => {
      await run.page.check('#import-z-up');
      await run.page.check('#import-fit');
      await run.page.fill('#import-fit-size', '100');
      await run.page.dispatchEvent('#import-fit-size', 'change');
      for (const [name, text] of Object.entries(drawings)) {
        const model = name.replace('.dxf', '');
        await importFile(run, name, Buffer.from(text));
        await waitForFile(run, model);
        assert.deepEqual(await download(run, model),
          convertDxf(text, model, ['--all-entities', '--z-up', '--fit=100']), name);
      }
      // The options are remembered for the next visit.
      await run.reload();
      assert.deepEqual(await run.page.evaluate(() => [document.getElementById('import-z-up').checked,
        document.getElementById('import-fit').checked, document.getElementById('import-fit-size').value]),
      [true, true, '100']);
    });
  });

test('f･7 in the page points to the drawing button, not to a PDF of P', { timeout: TIMEOUT }, async () => {
  for (const [lang, hint, desktop] of [['ja', '図面:ﾎﾞﾀﾝ  SHIFT+P:第一角法/第三角法', 'P:図面PDF'],
    ['en', 'Drawing:button SHIFT+P:1st/3rd angle', 'P:drawing PDF']]) {
    await onPage(async (run) => {
      await run.press('F7');
      const bottom = (await run.hook('screenText')).split('\n')[24];
      assert.ok(bottom.includes(hint), `${lang}: ${bottom}`);
      assert.ok(!bottom.includes(desktop), `${lang}: ${bottom}`);
      await run.press('ESC');
    }, { lang });
  }
});

// ?hidden=1 is the page's --hidden-lines: the plate with a hole through it
// (data/PLATE, 20 thick along z) in the plan view, its walls dashed.
test('?hidden=1 dashes the hidden edges as --hidden-lines does', { timeout: TIMEOUT }, async () => {
  const plate = fs.readFileSync(path.join(DATA, 'PLATE'));
  await onPage(async (run) => {
    await importFile(run, 'PLATE', plate);
    await waitForFile(run, 'PLATE');
    await run.synced();
    await pressAll(run, ['F9', 'RET', 'F4']);
    await run.checkpoint('plan');
    const files = { PLATE: plate };
    await assertSameAsHeadless(run, 'hidden', { args: ['--hidden-lines'], files });
    // Not the picture without the option.
    const plain = runWireview(await run.script(), { files });
    assert.notDeepEqual(run.checkpoints[0].picture, plain.image('plan'));
  }, { query: 'hidden=1' });
});
