// The page's first load: what it fetches before its first frame (bytes
// raw and gzip -9) and the time from the start of the navigation to the
// first frame (the performance mark wireview-first-frame), each load in a
// fresh browser profile (nothing cached, no service worker yet), against
// the same for a minimal Emscripten page (bench/minimal_page.c: one
// 640x400 frame put on a canvas), in turn, several runs each.
//
//   node bench/page_load.mjs [--runs N] [SITE]   (default build-web/site)
//
// Needs the page built (tools/build-web.sh), Debian's emscripten (emcc)
// for the anchor, Chromium, and `npm ci` in tests/web (playwright-core).
// Prints the median and the best of each and the ratio of the medians.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';
import { openProfile } from '../tests/web/lib/browser.mjs';
import { serve } from '../tests/web/lib/server.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const MARK = 'wireview-first-frame';
const WAIT_MS = 60000;

function options() {
  const args = process.argv.slice(2);
  let runs = 7;
  let site = path.join(HERE, '..', 'build-web', 'site');
  for (let i = 0; i < args.length; i++) {
    if (args[i] === '--runs') runs = Number(args[++i]);
    else site = args[i];
  }
  if (!(runs >= 1)) throw new Error('--runs needs a number of at least 1');
  if (!fs.existsSync(path.join(site, 'index.html'))) throw new Error(`no built page in ${site}`);
  return { runs, site: path.resolve(site) };
}

// The anchor page in a scratch folder.
function buildAnchor(dir) {
  execFileSync('emcc', ['-O2', path.join(HERE, 'minimal_page.c'), '-o', path.join(dir, 'minimal.js')], {
    stdio: 'inherit',
    env: { ...process.env, NODE_PATH: process.env.NODE_PATH || '/usr/share/nodejs' },
  });
  fs.writeFileSync(path.join(dir, 'index.html'), '<!DOCTYPE html>\n<html><head><meta charset="utf-8">' +
    '<title>minimal</title></head><body><canvas id="screen" width="640" height="400"></canvas>' +
    '<script src="minimal.js" async></script></body></html>\n');
}

// One load in a fresh profile: milliseconds to the first frame and the
// paths the page asked for until then.
async function load(url) {
  const profile = await openProfile();
  try {
    const page = await profile.context.newPage();
    const paths = [];
    page.on('request', (r) => {
      const u = new URL(r.url());
      if (u.origin === new URL(url).origin) paths.push(u.pathname);
    });
    await page.goto(url);
    await page.waitForFunction((mark) => performance.getEntriesByName(mark).length > 0, MARK,
      { timeout: WAIT_MS, polling: 5 });
    const ms = await page.evaluate((mark) => performance.getEntriesByName(mark)[0].startTime, MARK);
    return { ms, paths: [...paths] };
  } finally {
    await profile.close();
  }
}

function loadedBytes(site, paths) {
  let raw = 0;
  let gzip = 0;
  const files = [];
  for (const p of new Set(paths)) {
    const file = path.join(site, p === '/' ? 'index.html' : decodeURIComponent(p));
    if (!fs.existsSync(file) || !fs.statSync(file).isFile()) continue;
    const data = fs.readFileSync(file);
    const gz = zlib.gzipSync(data, { level: 9 }).length;
    raw += data.length;
    gzip += gz;
    files.push(`${path.basename(file)} ${data.length} / ${gz}`);
  }
  return { raw, gzip, files };
}

const median = (values) => {
  const s = [...values].sort((a, b) => a - b);
  const m = Math.floor(s.length / 2);
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};

async function main() {
  const { runs, site } = options();
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'wv-page-load-'));
  const servers = [];
  try {
    buildAnchor(scratch);
    const pageServer = await serve(site);
    const anchorServer = await serve(scratch);
    servers.push(pageServer, anchorServer);
    const times = { page: [], anchor: [] };
    let first = null;
    for (let i = 0; i < runs; i++) {
      // In turn, the order changing each run.
      const order = i % 2 ? ['anchor', 'page'] : ['page', 'anchor'];
      for (const which of order) {
        const result = await load(which === 'page' ? pageServer.url : anchorServer.url);
        times[which].push(result.ms);
        if (which === 'page' && !first) first = result;
      }
    }
    const bytes = loadedBytes(site, first.paths);
    console.log('the page\'s first load (bytes raw / gzip -9):');
    for (const line of bytes.files) console.log(`  ${line}`);
    console.log(`  total ${bytes.raw} / ${bytes.gzip} (${(bytes.gzip / 1024).toFixed(0)} KiB gzipped)`);
    const show = (name, list) => `${name}: median ${median(list).toFixed(0)} ms, best ` +
      `${Math.min(...list).toFixed(0)} ms (${list.map((t) => t.toFixed(0)).join(' ')})`;
    console.log(`navigation -> first frame, ${runs} runs each, fresh profiles, load ${os.loadavg()[0].toFixed(1)}:`);
    console.log(`  ${show('wireview page', times.page)}`);
    console.log(`  ${show('minimal Emscripten page', times.anchor)}`);
    console.log(`  ratio of the medians ${(median(times.page) / median(times.anchor)).toFixed(2)}`);
  } finally {
    for (const s of servers) await s.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
