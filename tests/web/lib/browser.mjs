// Starts the system's Chromium (never a downloaded one) headless through
// playwright-core: each profile a fresh context of its own.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after } from 'node:test';
import { chromium } from 'playwright-core';

export const CHROMIUM_FLAGS = [
  '--headless',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

// The browser binary: $CHROMIUM, else chromium or chromium-browser on PATH.
export function findChromium() {
  if (process.env.CHROMIUM) {
    return fs.existsSync(process.env.CHROMIUM) ? process.env.CHROMIUM : null;
  }
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  return null;
}

// Under node --test one Chromium per set of flags serves every test of the
// file: each profile is a context of its own in it (storage, workers and
// caches apart, as in a fresh profile), and the browsers end after the
// file's last test. Elsewhere (the measuring scripts), and with
// WV_WEB_OWN_PROFILES=1 (a test that installs the page: Chromium installs
// nothing from a context without a profile folder), each profile starts a
// browser of its own on a fresh user-data-dir.
const UNDER_TEST_RUNNER = Boolean(process.env.NODE_TEST_CONTEXT) && !process.env.WV_WEB_OWN_PROFILES;
const shared = new Map();
if (UNDER_TEST_RUNNER) after(closeSharedBrowsers);

function sharedBrowser(executablePath, args) {
  const key = JSON.stringify(args);
  if (!shared.has(key)) {
    shared.set(key, chromium.launch({ executablePath, headless: true, args: [...CHROMIUM_FLAGS, ...args] }));
  }
  return shared.get(key);
}

async function closeSharedBrowsers() {
  const browsers = [...shared.values()];
  shared.clear();
  await Promise.all(browsers.map(async (launched) => (await launched).close()));
}

const CONTEXT_OPTIONS = {
  acceptDownloads: true,
  viewport: { width: 1400, height: 1000 },
};

// A browser profile: the context plus its folder (null for a context of a
// shared browser). close() ends the context, or the browser and removes the
// folder. args: more Chromium flags (e.g. a --host-resolver-rules that gives
// 127.0.0.1 a school server's name).
export async function openProfile({ args = [] } = {}) {
  const executablePath = findChromium();
  if (!executablePath) throw new Error('no Chromium found (set CHROMIUM)');
  if (UNDER_TEST_RUNNER) {
    const browser = await sharedBrowser(executablePath, args);
    const context = await browser.newContext(CONTEXT_OPTIONS);
    return {
      context,
      dir: null,
      async close() {
        await context.close();
      },
    };
  }
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'wv-web-profile-'));
  const context = await chromium.launchPersistentContext(dir, {
    executablePath,
    headless: true,
    args: [...CHROMIUM_FLAGS, ...args],
    ...CONTEXT_OPTIONS,
  });
  return {
    context,
    dir,
    async close() {
      await context.close();
      fs.rmSync(dir, { recursive: true, force: true });
    },
  };
}
