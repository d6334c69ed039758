// Figures of the class's models (not a test): how long the page takes to
// be ready on a class site of COUNT models, on the first visit (every model
// copied) and on the next one (every copy checked against the server's).
//
//   node measure-class-models.mjs [COUNT] [SITE]
//
// (default 10000 models; the site $WV_WEB_SITE, else build-web/site). Needs
// `npm ci` in this folder first; CHROMIUM names the browser.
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

const root = fs.mkdtempSync(path.join(os.tmpdir(), 'wv-class-bench-'));
for (const entry of fs.readdirSync(SITE)) {
  if (entry !== 'models') fs.symlinkSync(path.resolve(SITE, entry), path.join(root, entry));
}
fs.mkdirSync(path.join(root, 'models'));
const names = [];
for (let i = 0; i < COUNT; ++i) {
  const name = `M${String(i).padStart(5, '0')}`;
  names.push(name);
  fs.writeFileSync(path.join(root, 'models', name), model(i));
}
fs.writeFileSync(path.join(root, 'models', 'index.txt'), names.join('\n') + '\n');

const site = await serve(root);
const profile = await openProfile();
try {
  const page = await profile.context.newPage();
  for (const visit of ['first visit', 'next visit']) {
    const start = Date.now();
    await page.goto(site.url);
    await page.waitForFunction(() => window.wireview && window.wireview.ready, null,
      { timeout: READY_MS });
    await page.evaluate(() => window.wireview.ready.then(() => true));
    const ms = Date.now() - start;
    const files = await page.evaluate(() => window.wireview.files().then((f) => f.length));
    console.log(`${visit}: ${COUNT} class models, ready in ${(ms / 1000).toFixed(2)} s ` +
      `(${files} files in the directory)`);
  }
} finally {
  await profile.close();
  await site.close();
  fs.rmSync(root, { recursive: true, force: true });
}
