// Pixel-by-pixel comparison of two pictures. On a difference both are
// written to the artifacts folder ($WV_WEB_ARTIFACTS, else a temporary one)
// and the message tells where they differ.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { encodePng } from './png.mjs';

let artifacts = null;

function artifactDir() {
  if (!artifacts) {
    artifacts = process.env.WV_WEB_ARTIFACTS ||
      fs.mkdtempSync(path.join(os.tmpdir(), 'wv-web-artifacts-'));
    fs.mkdirSync(artifacts, { recursive: true });
  }
  return artifacts;
}

function hex(rgb, i) {
  return '#' + [rgb[i], rgb[i + 1], rgb[i + 2]].map((v) => v.toString(16).padStart(2, '0')).join('');
}

// Describes the differences, or returns null when the pictures are equal.
export function pictureDifference(actual, expected) {
  if (actual.width !== expected.width || actual.height !== expected.height) {
    return `size ${actual.width}x${actual.height}, expected ${expected.width}x${expected.height}`;
  }
  let count = 0, x0 = Infinity, y0 = Infinity, x1 = -1, y1 = -1;
  const samples = [];
  for (let y = 0; y < actual.height; y++) {
    for (let x = 0; x < actual.width; x++) {
      const i = (y * actual.width + x) * 3;
      if (actual.rgb[i] === expected.rgb[i] && actual.rgb[i + 1] === expected.rgb[i + 1] &&
          actual.rgb[i + 2] === expected.rgb[i + 2]) continue;
      count++;
      x0 = Math.min(x0, x); y0 = Math.min(y0, y);
      x1 = Math.max(x1, x); y1 = Math.max(y1, y);
      if (samples.length < 5) {
        samples.push(`(${x},${y}) ${hex(actual.rgb, i)} not ${hex(expected.rgb, i)}`);
      }
    }
  }
  if (count === 0) return null;
  return `${count} pixels differ within (${x0},${y0})-(${x1},${y1}), ` +
    `text cells rows ${Math.floor(y0 / 16) + 1}-${Math.floor(y1 / 16) + 1} ` +
    `columns ${Math.floor(x0 / 8) + 1}-${Math.floor(x1 / 8) + 1}; ${samples.join(', ')}`;
}

export function assertSamePicture(actual, expected, label) {
  const difference = pictureDifference(actual, expected);
  if (!difference) return;
  const dir = artifactDir();
  const safe = label.replace(/[^A-Za-z0-9_.-]+/g, '_');
  fs.writeFileSync(path.join(dir, `${safe}.web.png`), encodePng(actual));
  if (expected.width === 640) {
    fs.writeFileSync(path.join(dir, `${safe}.headless.png`), encodePng(expected));
  }
  throw new Error(`${label}: the page's picture is not the desktop program's: ${difference} ` +
    `(pictures in ${dir})`);
}
