// Figures of the class's models (not a test): how long the page takes to
// be ready on a class site of COUNT models, on the first visit (every model
// copied) and on the next one (every copy checked against the server's),
// for a site written by tools/web-class-models.sh (one pack of all models)
// and for one whose list was written by hand (a request per model).
//
//   node measure-class-models.mjs [COUNT] [SITE]
//
// (default 10000 models; the site $WV_WEB_SITE, else build-web/site). Needs
// `npm ci` in this folder first; CHROMIUM names the browser.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openProfile } from './lib/browser.mjs';
import { serve } from './lib/server.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const COUNT = Number(process.argv[2] || 10000);
const SITE = process.argv[3] || process.env.WV_WEB_SITE ||
  path.join(HERE, '..', '..', 'build-web', 'site');
const READY_MS = 600000;

// One segment a model, each a little different.
function model(i) {
  return `0 0 0 1\r\n0 0 0 ${i % 200} 10 0\r\nwireview\r\n`;
}

// The teacher's folder, and two sites of it: one written by
// tools/web-class-models.sh (with its pack), one with a list by hand.
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'wv-class-bench-'));
const folder = path.join(scratch, 'models');
fs.mkdirSync(folder);
for (let i = 0; i < COUNT; ++i) {
  fs.writeFileSync(path.join(folder, `M${String(i).padStart(5, '0')}`), model(i));
}
function site(name) {
  const root = path.join(scratch, name);
  fs.mkdirSync(root);
  for (const entry of fs.readdirSync(SITE)) {
    if (entry !== 'models') fs.symlinkSync(path.resolve(SITE, entry), path.join(root, entry));
  }
  const tool = spawnSync(path.join(HERE, '..', '..', 'tools', 'web-class-models.sh'), [root, folder]);
  if (tool.status !== 0) throw new Error(String(tool.stderr));
  return root;
}
const packed = site('packed');
const byHand = site('by-hand');
const list = path.join(byHand, 'models', 'index.txt');
fs.writeFileSync(list, fs.readFileSync(list, 'utf8').replace(/^#pack .*\n/, ''));
fs.rmSync(path.join(byHand, 'models', 'models.pack'));

try {
  for (const [label, root] of [['tools/web-class-models.sh', packed], ['a list by hand', byHand]]) {
    const server = await serve(root);
    const profile = await openProfile();
    try {
      const page = await profile.context.newPage();
      for (const visit of ['first visit', 'next visit']) {
        const start = Date.now();
        await page.goto(server.url);
        await page.waitForFunction(() => window.wireview && window.wireview.ready, null,
          { timeout: READY_MS });
        await page.evaluate(() => window.wireview.ready.then(() => true));
        const ms = Date.now() - start;
        const files = await page.evaluate(() => window.wireview.files().then((f) => f.length));
        console.log(`${label}, ${visit}: ${COUNT} class models, ready in ${(ms / 1000).toFixed(2)} s ` +
          `(${files} files in the directory)`);
      }
    } finally {
      await profile.close();
      await server.close();
    }
  }
} finally {
  fs.rmSync(scratch, { recursive: true, force: true });
}
