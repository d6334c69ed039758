// The page as an installable web app that works offline: after the first
// visit its service worker has the page, its script and the program, so
// the page opens and runs with the server stopped; a new build of the site
// replaces that copy.
//
// Environment: WV_WEB_SITE (the built page folder), WIREVIEW (the desktop
// program, for the pictures), CHROMIUM (optional browser path).
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { openProfile } from './lib/browser.mjs';
import { assertSamePicture } from './lib/compare.mjs';
import { runWireview } from './lib/headless.mjs';
import { serve } from './lib/server.mjs';
import { WebRun } from './lib/wvpage.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const ROOT = path.resolve(HERE, '..', '..');
const SITE = process.env.WV_WEB_SITE;
const TIMEOUT = 240000;
const WAIT_MS = 60000;

const scratch = [];
after(() => {
  for (const dir of scratch) fs.rmSync(dir, { recursive: true, force: true });
});

// A copy of the built site that a test may change as a new build would.
function siteCopy() {
  assert.ok(SITE && fs.existsSync(path.join(SITE, 'sw.js')), `no built page in WV_WEB_SITE=${SITE}`);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'wv-web-site-'));
  scratch.push(dir);
  fs.cpSync(SITE, dir, { recursive: true });
  return dir;
}

// The build id as tools/build-web.sh makes it: a hash of every file of the
// site but the worker, in the order of their names.
function buildId(site) {
  const hash = crypto.createHash('sha256');
  for (const name of fs.readdirSync(site).filter((n) => n !== 'sw.js').sort()) {
    if (fs.statSync(path.join(site, name)).isFile()) hash.update(fs.readFileSync(path.join(site, name)));
  }
  return hash.digest('hex').slice(0, 16);
}

// Rewrites the site's worker as a build with the site's present files would.
function writeWorker(site) {
  const template = fs.readFileSync(path.join(ROOT, 'page/sw.js'), 'utf8');
  fs.writeFileSync(path.join(site, 'sw.js'), template.replace('@BUILD_ID@', buildId(site)));
}

// Waits until the page is controlled by its worker and the caches are
// exactly the one of build id.
async function waitForOfflineCopy(page, id) {
  const want = JSON.stringify([`wireview-${id}`]);
  const deadline = Date.now() + WAIT_MS;
  let seen;
  for (;;) {
    seen = await page.evaluate(async () => JSON.stringify({
      controlled: navigator.serviceWorker.controller !== null,
      caches: await caches.keys(),
    }));
    const { controlled, caches } = JSON.parse(seen);
    if (controlled && JSON.stringify(caches) === want) return;
    if (Date.now() > deadline) throw new Error(`no offline copy of build ${id}: ${seen}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

async function assertSameAsHeadless(run, label) {
  const steps = await run.script();
  const reference = runWireview(steps);
  for (const { name, picture } of run.checkpoints) {
    assertSamePicture(picture, reference.image(name), `${label}.${name}`);
  }
}

test('the built worker names the build of the files beside it', () => {
  const worker = fs.readFileSync(path.join(SITE, 'sw.js'), 'utf8');
  assert.match(worker, new RegExp(`const BUILD_ID = '${buildId(SITE)}';`));
  const manifest = JSON.parse(fs.readFileSync(path.join(SITE, 'manifest.webmanifest'), 'utf8'));
  for (const icon of manifest.icons) assert.ok(fs.existsSync(path.join(SITE, icon.src)), icon.src);
  // Every file the worker keeps is part of the site.
  const files = JSON.parse(worker.match(/const FILES = (\[[^\]]*\])/)[1].replace(/'/g, '"').replace(/,\s*\]/, ']'));
  for (const file of files.filter((f) => f !== './')) {
    assert.ok(fs.existsSync(path.join(SITE, file)), file);
  }
});

test('after the first visit the page opens and runs with the server stopped', { timeout: TIMEOUT }, async () => {
  const site = siteCopy();
  const server = await serve(site);
  const profile = await openProfile();
  try {
    const run = await WebRun.open(profile.context, server.url);
    await waitForOfflineCopy(run.page, buildId(site));
    // Chromium sees an installable web app.
    const cdp = await profile.context.newCDPSession(run.page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);

    await server.close();
    const served = server.requests.length;
    for (const args of [undefined, '/U10']) {
      await run.load(args);
      await run.checkpoint('start');
      for (const step of ['F8', 'x', 'RET', 'y', 'RET']) await run.press(step);
      await run.checkpoint('drawn');
      const steps = await run.script();
      const reference = runWireview(steps, { args: args ? [args] : [] });
      for (const { name, picture } of run.checkpoints) {
        assertSamePicture(picture, reference.image(name), `offline ${args}.${name}`);
      }
    }
    assert.equal(server.requests.length, served, 'the stopped server was reached');
    assert.deepEqual(run.errors, [], 'errors thrown in the page');
  } finally {
    await profile.close();
    await server.close();
  }
});

test('a new build of the site replaces the offline copy', { timeout: TIMEOUT }, async () => {
  const site = siteCopy();
  let server = await serve(site);
  const profile = await openProfile();
  try {
    const run = await WebRun.open(profile.context, server.url);
    const first = buildId(site);
    await waitForOfflineCopy(run.page, first);

    // The new build: another page text, so another id.
    const index = path.join(site, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<title>wireview</title>',
      '<title>wireview</title><meta name="wv-build" content="second">'));
    writeWorker(site);
    const second = buildId(site);
    assert.notEqual(second, first);

    await run.load();
    await waitForOfflineCopy(run.page, second);
    await server.close();
    await run.load();
    assert.equal(await run.page.evaluate(
      () => document.querySelector('meta[name="wv-build"]')?.content), 'second');
    await run.checkpoint('start');
    await assertSameAsHeadless(run, 'second build');
    assert.deepEqual(run.errors, [], 'errors thrown in the page');
  } finally {
    await profile.close();
    await server.close();
  }
});

// The converter and the drawing are loaded only when first used; the
// worker keeps them with the rest, so they work offline though the page
// never asked for them while online.
test('offline the page converts a drawing and makes the printable drawing with the tools it kept',
  { timeout: TIMEOUT }, async () => {
    const site = siteCopy();
    const server = await serve(site);
    const profile = await openProfile();
    try {
      const run = await WebRun.open(profile.context, server.url);
      await waitForOfflineCopy(run.page, buildId(site));
      const tools = (list) => list.filter((u) => /wireview-tools\./.test(u));
      assert.deepEqual(tools(run.requests), [], 'the page loaded its tools before they were used');
      await server.close();
      const served = server.requests.length;
      await run.load();
      await run.checkpoint('start');

      const groups = [[0, 'SECTION'], [2, 'ENTITIES'],
        [0, 'LINE'], [8, '0'], [10, 0], [20, 0], [30, 0], [11, 10], [21, 0], [31, 0],
        [0, 'LINE'], [8, '0'], [10, 10], [20, 0], [30, 0], [11, 10], [21, 10], [31, 0],
        [0, 'ENDSEC'], [0, 'EOF']];
      const text = groups.map(([code, value]) => `${code}\n${value}\n`).join('');
      await run.page.setInputFiles('#import-file',
        { name: 'corner.dxf', mimeType: 'application/octet-stream', buffer: Buffer.from(text) });
      await run.waitFor('the drawing converted offline',
        () => document.getElementById('status').textContent.includes('線分 2 本'));
      assert.ok((await run.page.evaluate(() => window.wireview.files())).includes('corner'));

      await run.page.click('#drawing');
      await run.page.waitForSelector('#drawing-links:not([hidden])', { timeout: 10000 });
      assert.equal(server.requests.length, served, 'the stopped server was reached');
      assert.ok(tools(run.requests).length > 0, 'the tools were not loaded on their first use');
      assert.deepEqual(run.errors, [], 'errors thrown in the page');
    } finally {
      await profile.close();
      await server.close();
    }
  });

// Tools that cannot be loaded (a site without them, or offline before the
// worker kept them) are no conversion and no drawing, said so; the next
// use tries again.
test('without its tools the page says a drawing cannot be converted, and the next try loads them',
  { timeout: TIMEOUT }, async () => {
    const site = siteCopy();
    const aside = path.join(site, 'tools-aside.js');
    fs.renameSync(path.join(site, 'wireview-tools.js'), aside);
    const server = await serve(site);
    const profile = await openProfile();
    try {
      const run = await WebRun.open(profile.context, server.url);
      const text = [[0, 'SECTION'], [2, 'ENTITIES'],
        [0, 'LINE'], [8, '0'], [10, 0], [20, 0], [30, 0], [11, 10], [21, 0], [31, 0],
        [0, 'ENDSEC'], [0, 'EOF']].map(([code, value]) => `${code}\n${value}\n`).join('');
      const upload = () => run.page.setInputFiles('#import-file',
        { name: 'line.dxf', mimeType: 'application/octet-stream', buffer: Buffer.from(text) });
      await upload();
      await run.waitFor('the refusal without the tools',
        () => document.getElementById('status').textContent.includes('「line.dxf」を変換できませんでした。'));
      assert.deepEqual(await run.page.evaluate(() => window.wireview.files()), []);
      await run.page.click('#drawing');
      await run.waitFor('no drawing without the tools',
        () => document.getElementById('status').textContent.includes('図面を作れませんでした。'));

      fs.renameSync(aside, path.join(site, 'wireview-tools.js'));
      await upload();
      await run.waitFor('the conversion once the tools are there',
        () => document.getElementById('status').textContent.includes('線分 1 本'));
      assert.deepEqual(await run.page.evaluate(() => window.wireview.files()), ['line']);
      assert.deepEqual(run.errors, [], 'errors thrown in the page');
    } finally {
      await profile.close();
      await server.close();
    }
  });
