// Figures of the web page (not a test): time from page load to the first
// frame, frames per second of a spin, and the sizes of the page's files.
//
//   node measure.mjs [SITE]      (default $WV_WEB_SITE, else build-web/site)
//
// Needs `npm ci` in this folder first; CHROMIUM names the browser.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';
import { openProfile } from './lib/browser.mjs';
import { serve } from './lib/server.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const SITE = process.argv[2] || process.env.WV_WEB_SITE ||
  path.join(HERE, '..', '..', 'build-web', 'site');
const LOADS = 5;
const SPIN_SECONDS = 5;
const REVOLUTION_FRAMES = 72;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function sizes() {
  console.log('files (bytes raw / gzip -9):');
  for (const name of fs.readdirSync(SITE).sort()) {
    const file = path.join(SITE, name);
    if (!fs.statSync(file).isFile()) continue;
    const data = fs.readFileSync(file);
    const gz = zlib.gzipSync(data, { level: 9 }).length;
    console.log(`  ${name.padEnd(24)} ${String(data.length).padStart(9)} / ${String(gz).padStart(9)}`);
  }
}

// Milliseconds from the start of the navigation to the first frame and to
// the first idle point.
async function load(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.wireview && window.wireview.ready);
  return page.evaluate(async () => {
    await window.wireview.ready;
    const frame = performance.now();
    const start = window.wireview.idleCount();
    while (window.wireview.idleCount() < start + 1) {
      await new Promise((resolve) => setTimeout(resolve, 1));
    }
    return { frame, idle: performance.now() };
  });
}

async function main() {
  if (!fs.existsSync(path.join(SITE, 'index.html'))) {
    throw new Error(`no built page in ${SITE}`);
  }
  sizes();
  const server = await serve(SITE);
  const profile = await openProfile();
  try {
    const page = profile.context.pages()[0] || (await profile.context.newPage());
    const loads = [];
    for (let i = 0; i < LOADS; i++) loads.push(await load(page, server.url));
    const first = loads[0];
    console.log(`page load -> first frame: ${first.frame.toFixed(0)} ms on the first load, ` +
      `median ${median(loads.map((l) => l.frame)).toFixed(0)} ms of ${LOADS}`);
    console.log(`page load -> first idle:  ${first.idle.toFixed(0)} ms on the first load, ` +
      `median ${median(loads.map((l) => l.idle)).toFixed(0)} ms of ${LOADS}`);

    await page.keyboard.press('Space');
    await sleep(500);
    const frames = () => page.evaluate(() => window.wireview.frames());
    const before = await frames();
    const t0 = Date.now();
    await sleep(SPIN_SECONDS * 1000);
    const spun = (await frames()) - before;
    const seconds = (Date.now() - t0) / 1000;
    await page.keyboard.press('Escape');
    const fps = spun / seconds;
    console.log(`spin: ${fps.toFixed(1)} frames/s over ${seconds.toFixed(1)} s ` +
      `(one revolution of ${REVOLUTION_FRAMES} frames in ${(REVOLUTION_FRAMES / fps).toFixed(2)} s)`);
  } finally {
    await profile.close();
    await server.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
