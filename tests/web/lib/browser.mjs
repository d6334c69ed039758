// Starts the system's Chromium (never a downloaded one) headless through
// playwright-core, each profile in a fresh user-data-dir of its own.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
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

// A browser profile: the context plus its folder. close() ends the browser
// and removes the folder. args: more Chromium flags (e.g. a
// --host-resolver-rules that gives 127.0.0.1 a school server's name).
export async function openProfile({ args = [] } = {}) {
  const executablePath = findChromium();
  if (!executablePath) throw new Error('no Chromium found (set CHROMIUM)');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'wv-web-profile-'));
  const context = await chromium.launchPersistentContext(dir, {
    executablePath,
    headless: true,
    args: [...CHROMIUM_FLAGS, ...args],
    acceptDownloads: true,
    viewport: { width: 1400, height: 1000 },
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
