// Runs the desktop program headless with a key script in a scratch folder,
// the reference every browser run is held against. $WIREVIEW and $DXF2WIRE
// name the programs of the normal build.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { decodePng } from './png.mjs';

export const WIREVIEW = process.env.WIREVIEW || 'wireview';
export const DXF2WIRE = process.env.DXF2WIRE || 'dxf2wire';

const scratchDirs = [];
process.on('exit', () => {
  if (process.env.WV_WEB_KEEP) return;
  for (const dir of scratchDirs) fs.rmSync(dir, { recursive: true, force: true });
});

export function scratch(prefix) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `wv-web-${prefix}-`));
  scratchDirs.push(dir);
  return dir;
}

function writeFiles(dir, files) {
  for (const [name, content] of Object.entries(files)) {
    fs.writeFileSync(path.join(dir, name), content);
  }
}

// steps: key script lines; args: the program's command words; files:
// {name: Buffer} put into the folder first; workdir: run in that folder.
export function runWireview(steps, { args = [], files = {}, workdir } = {}) {
  const dir = workdir || scratch('disk');
  writeFiles(dir, files);
  const dumps = scratch('dump');
  const script = path.join(dumps, 'script.txt');
  fs.writeFileSync(script, steps.join('\n') + '\n');
  const proc = spawnSync(WIREVIEW,
    ['--headless', `--script=${script}`, `--dump=${dumps}`, ...args],
    { cwd: dir, encoding: 'utf-8', timeout: 120000 });
  if (proc.error) throw proc.error;
  if (proc.status !== 0) {
    throw new Error(`wireview ended with ${proc.status}: ${proc.stderr.slice(-2000)}`);
  }
  return {
    workdir: dir,
    dumpdir: dumps,
    script: steps,
    image: (name = 'final') => decodePng(fs.readFileSync(path.join(dumps, `${name}.png`))),
    imagePath: (name = 'final') => path.join(dumps, `${name}.png`),
    state: (name = 'final') =>
      JSON.parse(fs.readFileSync(path.join(dumps, `${name}.state.json`), 'utf-8')),
    file: (name) => fs.readFileSync(path.join(dir, name)),
    files: () => fs.readdirSync(dir).sort(),
  };
}

// Converts a DXF drawing with the console converter into a model file;
// returns the model file's bytes.
// flags: more of its options (e.g. --all-entities).
export function convertDxf(dxfText, modelName, flags = []) {
  const dir = scratch('dxf');
  fs.writeFileSync(path.join(dir, 'source.dxf'), dxfText);
  const proc = spawnSync(DXF2WIRE, [...flags, 'source.dxf', modelName],
    { cwd: dir, encoding: 'utf-8', timeout: 60000 });
  if (proc.error) throw proc.error;
  if (proc.status !== 0) {
    throw new Error(`dxf2wire ended with ${proc.status}: ${proc.stderr.slice(-2000)}`);
  }
  return fs.readFileSync(path.join(dir, modelName));
}
