// The wireview page reporting to the real wireview-class on 127.0.0.1, in
// Chromium: a student joins on the join page, opens ｶﾀﾞｲ1 from its link,
// presses K twice and H; the teacher's grid shows two checks and the
// hand-in, and the page says it was handed in. Then with the server
// stopped: K and H wait in the outbox; once the server is back each
// arrives once.
//
// Environment: WIREVIEW_CLASS (the program), WV_WEB_SITE (the built page),
// SAMPLES (the shipped models), CHROMIUM (optional).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { openProfile } from '../web/lib/browser.mjs';
import { PROGRAM, startServer as startClassServer, stopServer } from './server.mjs';
import { WebRun } from '../web/lib/wvpage.mjs';

const SITE = process.env.WV_WEB_SITE;
const SAMPLES = process.env.SAMPLES;
const PASSWORD = 'teacher-secret-2';
const TASK = 'ｶﾀﾞｲ1';
const TIMEOUT = 300000;
const data = fs.mkdtempSync(path.join(os.tmpdir(), 'wvclass-page-'));
after(() => fs.rmSync(data, { recursive: true, force: true }));

const noPage = !SITE || !fs.existsSync(path.join(SITE, 'wireview.wasm'));

const startServer = (listen) => startClassServer(['--data=' + data, '--site=' + SITE], listen);

// K shows its result until the next key, which does nothing else.
async function check(run) {
  await run.press('k');
  await run.press('ESC');
}

test('the page reports K and H of exercise mode to the class server',
  { timeout: TIMEOUT, skip: noPage && 'no built page (WV_WEB_SITE)' }, async () => {
    assert.equal(spawnSync(PROGRAM, ['--data=' + data, '--set-password'], { input: PASSWORD + '\n' }).status, 0);
    let server = await startServer('127.0.0.1:0');
    const base = `http://127.0.0.1:${server.port}`;
    let res = await fetch(base + '/api/teacher/login', { method: 'POST', body: JSON.stringify({ password: PASSWORD }) });
    const teacher = { Cookie: res.headers.get('set-cookie').split(';')[0], 'X-CSRF-Token': (await res.json()).csrf };
    res = await fetch(base + '/api/classes', { method: 'POST', headers: teacher, body: JSON.stringify({ name: '2-B' }) });
    const { code } = await res.json();
    res = await fetch(`${base}/api/classes/${code}/tasks/${encodeURIComponent(TASK)}`,
      { method: 'PUT', headers: teacher, body: fs.readFileSync(path.join(SAMPLES, TASK)) });
    assert.equal(res.status, 201);
    const taskSegments = (await res.json()).segments;
    const history = async () => (await (await fetch(`${base}/api/classes/${code}/students/` +
      `${encodeURIComponent('佐藤')}/tasks/${encodeURIComponent(TASK)}/history`, { headers: teacher })).json())
      .map((h) => h.kind);

    const profile = await openProfile();
    try {
      const join = await profile.context.newPage();
      await join.goto(base + '/');
      await join.fill('#code', code);
      await join.fill('#name', '佐藤');
      await join.fill('#pin', '4321');
      await join.click('#join button');
      const link = join.locator('#task-list a');
      await link.waitFor();
      const href = await link.getAttribute('href');

      // The page from the join page's link, in exercise mode with the task.
      const run = new WebRun(join, base + '/');
      await join.goto(base + href);
      await run.settled();
      assert.ok(await join.evaluate(() => window.wireviewClass.active()));
      await check(run);
      await check(run);
      await run.press('h');
      await join.waitForFunction(() => document.getElementById('class-report').textContent === '提出しました',
        null, { timeout: 30000 });
      assert.deepEqual(await history(), ['check', 'check', 'hand-in']);
      res = await fetch(`${base}/api/classes/${code}/grid`, { headers: teacher });
      const cell = (await res.json()).cells.find((c) => c.student === '佐藤' && c.task === TASK);
      // The student's model at the start of the task has none of its edges.
      assert.equal(cell.state, 'handed in');
      assert.equal(cell.checks, 2);
      assert.equal(cell.missing, taskSegments);
      assert.equal(cell.correct, false);
      assert.ok(cell.handed_in_at);
      await join.screenshot({ path: path.join(os.tmpdir(), 'wvclass-page.png') });

      // The server goes away: a K and an H (ｸ in kana mode) wait in the outbox.
      await stopServer(server);
      await check(run);
      // Kana mode (Scroll Lock) is no key for the program: the key H gives ｸ.
      await join.keyboard.press('ScrollLock');
      await join.locator('#kana').waitFor({ state: 'visible' });
      await join.keyboard.press('h');
      await join.waitForFunction(async () => (await window.wireviewClass.pending()).length === 2, null,
        { timeout: 30000 });
      server = await startServer(`127.0.0.1:${server.port}`);
      await join.waitForFunction(async () => (await window.wireviewClass.pending()).length === 0, null,
        { timeout: 30000 });
      // Sent again by hand: nothing is left, nothing new is stored.
      await join.evaluate(() => wireviewClassOutbox.flush());
      assert.deepEqual(await history(), ['check', 'check', 'hand-in', 'check', 'hand-in']);
      res = await fetch(`${base}/api/classes/${code}/grid`, { headers: teacher });
      assert.equal((await res.json()).cells.find((c) => c.student === '佐藤').checks, 3);
      assert.deepEqual(run.errors, []);
    } finally {
      await profile.close();
      await stopServer(server);
    }
  });

test('a task whose name holds blanks opens from its link and reports under that name',
  { timeout: TIMEOUT, skip: noPage && 'no built page (WV_WEB_SITE)' }, async () => {
    const server = await startServer('127.0.0.1:0');
    const base = `http://127.0.0.1:${server.port}`;
    const NAME = 'step  block 2';  // two blanks in a row, and a second word
    let res = await fetch(base + '/api/teacher/login', { method: 'POST', body: JSON.stringify({ password: PASSWORD }) });
    const teacher = { Cookie: res.headers.get('set-cookie').split(';')[0], 'X-CSRF-Token': (await res.json()).csrf };
    res = await fetch(base + '/api/classes', { method: 'POST', headers: teacher, body: JSON.stringify({ name: '3-C' }) });
    const { code } = await res.json();
    res = await fetch(`${base}/api/classes/${code}/tasks/${encodeURIComponent(NAME)}`,
      { method: 'PUT', headers: teacher, body: fs.readFileSync(path.join(SAMPLES, TASK)) });
    assert.equal(res.status, 201);
    await fetch(`${base}/api/classes/${code}/tasks/${encodeURIComponent(NAME)}`,
      { method: 'PATCH', headers: teacher, body: JSON.stringify({ level: 1 }) });
    const profile = await openProfile();
    try {
      const join = await profile.context.newPage();
      await join.goto(base + '/');
      await join.fill('#code', code);
      await join.fill('#name', 'Sora');
      await join.fill('#pin', '9876');
      await join.click('#join button');
      const link = join.locator('#task-list a');
      await link.waitFor();
      // The whole name in a parameter of its own, the level in the command line.
      const href = await link.getAttribute('href');
      const params = new URL(href, base).searchParams;
      assert.equal(params.get('task'), NAME);
      assert.equal(params.get('args'), '/K1');
      const run = new WebRun(join, base + '/');
      await join.goto(base + href);
      await run.settled();
      await check(run);
      await run.press('h');
      await join.waitForFunction(() => document.getElementById('class-report').textContent === '提出しました',
        null, { timeout: 30000 });
      res = await fetch(`${base}/api/classes/${code}/students/Sora/tasks/${encodeURIComponent(NAME)}/history`,
        { headers: teacher });
      assert.deepEqual((await res.json()).map((h) => [h.kind, h.level]), [['check', 1], ['hand-in', 1]]);
      assert.deepEqual(run.errors, []);
    } finally {
      await profile.close();
      await stopServer(server);
    }
  });

test('without a class server H does nothing and nothing is sent',
  { timeout: TIMEOUT, skip: noPage && 'no built page (WV_WEB_SITE)' }, async () => {
    // The page served by the class server, but opened without a join: no
    // token, so no outbox is loaded and no report is made.
    const server = await startServer('127.0.0.1:0');
    const profile = await openProfile();
    try {
      const run = await WebRun.open(profile.context, `http://127.0.0.1:${server.port}/`,
        { args: `/Q ${TASK} /K3` });
      await run.press('h');
      await check(run);
      assert.equal(await run.page.evaluate(() => window.wireviewClass.active()), false);
      assert.deepEqual(run.requests.filter((u) => u.includes('/class/') || u.includes('/api/')), []);
      assert.equal(await run.page.isHidden('#class-report'), true);
    } finally {
      await profile.close();
      await stopServer(server);
    }
  });
