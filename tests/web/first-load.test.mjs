// The page's first load: the page fetches and compiles the program itself
// while it loads (index.html preloads it), so the program must still start
// and show the desktop program's first picture whatever type the server
// gives wireview.wasm, and a server that gives the right one sends it
// once.
//
// Environment: WV_WEB_SITE (the built page folder), WIREVIEW (the desktop
// program), CHROMIUM (optional browser path).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { openProfile } from './lib/browser.mjs';
import { assertSamePicture } from './lib/compare.mjs';
import { runWireview } from './lib/headless.mjs';
import { serve } from './lib/server.mjs';
import { WebRun } from './lib/wvpage.mjs';

const SITE = process.env.WV_WEB_SITE;
const TIMEOUT = 240000;

// [type of wireview.wasm, times the page asks for it]: a type other than
// application/wasm fails the streaming compilation, and the page asks
// again for the bytes (how often is the browser's business then).
const CASES = [
  ['application/wasm', 1],
  ['application/octet-stream', null],
];

for (const [type, fetches] of CASES) {
  test(`the program starts with wireview.wasm sent as ${type}`, { timeout: TIMEOUT }, async () => {
    assert.ok(SITE && fs.existsSync(path.join(SITE, 'index.html')), `no built page in WV_WEB_SITE=${SITE}`);
    const server = await serve(SITE, { types: { '.wasm': type } });
    const profile = await openProfile();
    try {
      const run = await WebRun.open(profile.context, server.url);
      await run.checkpoint('start');
      const reference = runWireview(await run.script());
      assertSamePicture(run.checkpoints[0].picture, reference.image('start'), `start (${type})`);
      assert.equal(await run.page.evaluate(() => window.wireview.ended()), false);
      if (fetches !== null) {
        // The page's own requests: the service worker's install, once the
        // program runs, fetches the site again.
        const worker = server.requests.indexOf('/sw.js');
        const page = worker < 0 ? server.requests : server.requests.slice(0, worker);
        assert.equal(page.filter((p) => p === '/wireview.wasm').length, fetches, page.join(' '));
      }
      assert.deepEqual(run.errors, [], 'errors thrown in the page');
    } finally {
      await profile.close();
      await server.close();
    }
  });
}
