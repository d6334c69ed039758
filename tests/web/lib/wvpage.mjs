// Drives the wireview page: opens it, presses keys with real keyboard
// events, waits for the program to be idle, reads the canvas and turns the
// page's key log into the key script that replays the same run headless.
import { decodePng } from './png.mjs';

const WAIT_MS = 60000;

// Key script step -> the key name page.keyboard.press takes.
const KEY_NAMES = {
  SPACE: 'Space', ESC: 'Escape', RET: 'Enter', BS: 'Backspace',
  UP: 'ArrowUp', DOWN: 'ArrowDown', LEFT: 'ArrowLeft', RIGHT: 'ArrowRight',
  STOP: 'Pause',
};

export function keyName(step) {
  if (step.startsWith('S-')) return `Shift+${keyName(step.slice(2))}`;
  if (/^F([1-9]|10)$/.test(step)) return step;
  if (step in KEY_NAMES) return KEY_NAMES[step];
  if ([...step].length === 1) return step;
  throw new Error(`no key for the step ${step}`);
}

export class WebRun {
  constructor(page, base) {
    this.page = page;
    this.base = base;
    this.errors = [];
    this.requests = [];
    // What the test gave the program, in order: {step, atIdle, rests}, and the
    // dump points of the matching headless script: {name, after, picture}.
    this.given = [];
    this.checkpoints = [];
    page.on('pageerror', (e) => this.errors.push(String(e)));
    page.on('request', (r) => this.requests.push(r.url()));
  }

  static async open(context, base, { args, lang, query } = {}) {
    const page = context.pages()[0] || (await context.newPage());
    const run = new WebRun(page, base);
    await run.load(args, lang, query);
    return run;
  }

  // (Re)loads the page with the program's command tail in ?args= and the
  // language in ?lang= and the page's own parameters (query, e.g.
  // 'scale=fit').
  async load(args, lang, query) {
    const params = new URLSearchParams();
    if (args !== undefined) params.set('args', args);
    if (lang !== undefined) params.set('lang', lang);
    const parts = [...params].length === 0 ? [] : [String(params)];
    if (query !== undefined) parts.push(query);
    const url = parts.length === 0 ? this.base : `${this.base}index.html?${parts.join('&')}`;
    await this.page.goto(url);
    await this.settled();
  }

  // After the page has loaded (again): a fresh run, up and idle.
  async settled() {
    this.given = [];
    this.checkpoints = [];
    await this.page.waitForFunction(() => window.wireview && window.wireview.ready,
      null, { timeout: WAIT_MS });
    await this.page.evaluate(() => window.wireview.ready.then(() => true));
    await this.idle();
  }

  async reload() {
    this.given = [];
    this.checkpoints = [];
    await this.page.reload();
    await this.page.waitForFunction(() => window.wireview && window.wireview.ready,
      null, { timeout: WAIT_MS });
    await this.page.evaluate(() => window.wireview.ready.then(() => true));
    await this.idle();
  }

  hook(name, ...args) {
    return this.page.evaluate(([n, a]) => window.wireview[n](...a), [name, args]);
  }

  frames() { return this.hook('frames'); }
  idleCount() { return this.hook('idleCount'); }
  keyLog() { return this.hook('keyLog'); }
  files() { return this.hook('files'); }
  synced() { return this.hook('synced'); }

  async waitFor(what, fn, arg) {
    try {
      await this.page.waitForFunction(fn, arg, { polling: 10, timeout: WAIT_MS });
    } catch (e) {
      const log = await this.keyLog().catch(() => '?');
      throw new Error(`${what}: ${e.message.split('\n')[0]}; keyLog ${JSON.stringify(log)}`);
    }
  }

  // Waits until every key given was delivered and the program then came
  // to rest: its idle count moved on twice after the last delivery.
  async idle() {
    const n = this.given.length;
    await this.waitFor(`key ${n} delivered`, (k) => window.wireview.keyLog().length >= k, n);
    const count = await this.idleCount();
    await this.waitFor('idle', (c) => window.wireview.idleCount() >= c + 2, count);
  }

  async waitFrames(count) {
    const target = (await this.frames()) + count;
    await this.waitFor(`frame ${target}`, (t) => window.wireview.frames() >= t, target);
  }

  // Presses the key of a script step. With idle (the default) the program
  // must then come to rest; without, the next key may come during an
  // animation, and the script gives it as an @N step.
  async press(step, { idle = true } = {}) {
    await this.deliver(step, idle, () => this.page.keyboard.press(keyName(step)));
  }

  // Clicks a button of the page that gives the key of a script step.
  async click(selector, step, { idle = true } = {}) {
    await this.deliver(step, idle, () => this.page.click(selector));
  }

  async deliver(step, rests, act) {
    const last = this.given[this.given.length - 1];
    this.given.push({ step, atIdle: !last || last.rests, rests });
    await act();
    const n = this.given.length;
    await this.waitFor(`${step} delivered`, (k) => window.wireview.keyLog().length >= k, n);
    const log = await this.keyLog();
    if (log.length !== n || log[n - 1].step !== step) {
      throw new Error(`gave ${step}, the page logged ${JSON.stringify(log.slice(n - 1))}`);
    }
    if (rests) await this.idle();
  }

  // The canvas backing store as a picture.
  async screen() {
    const url = await this.page.evaluate(() => {
      // The picture itself: in fit mode the canvas may hold it prescaled.
      const screen = window.wireview.screenCanvas
        ? window.wireview.screenCanvas() : document.getElementById('screen');
      const copy = document.createElement('canvas');
      copy.width = screen.width;
      copy.height = screen.height;
      const g = copy.getContext('2d');
      g.imageSmoothingEnabled = false;
      g.drawImage(screen, 0, 0);
      return copy.toDataURL('image/png');
    });
    return decodePng(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
  }

  // Takes the picture now and notes a dump of the same name at this point
  // of the headless script.
  async checkpoint(name) {
    this.checkpoints.push({ name, after: this.given.length, picture: await this.screen() });
  }

  // The key script of this run from the page's key log: a key that came
  // while the program was busy is released after as many frames as the
  // page had shown since the key before it.
  async script() {
    const log = await this.keyLog();
    const steps = [];
    const dumpsAt = (i) => {
      for (const c of this.checkpoints) if (c.after === i) steps.push(`dump ${c.name}`);
    };
    dumpsAt(0);
    log.forEach((entry, i) => {
      const atIdle = i >= this.given.length || this.given[i].atIdle;
      steps.push(atIdle ? entry.step : `@${entry.frame - log[i - 1].frame} ${entry.step}`);
      dumpsAt(i + 1);
    });
    return steps;
  }
}
