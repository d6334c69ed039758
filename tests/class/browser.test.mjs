// The class server's pages in Chromium against the real wireview-class on
// 127.0.0.1: a student joins on the join page, sees the class's open task
// with the address that starts the page in exercise mode, hands in while
// the server is stopped (the outbox keeps the reports) and each report
// arrives once when the server is back; the teacher's grid shows it and
// follows another student's check live.
//
// Environment: WIREVIEW_CLASS (the program), CHROMIUM (optional).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { openProfile } from '../web/lib/browser.mjs';
import { PROGRAM, startServer as startClassServer, stopServer } from './server.mjs';

const PASSWORD = 'teacher-secret-1';
const TIMEOUT = 180000;
const data = fs.mkdtempSync(path.join(os.tmpdir(), 'wvclass-browser-'));
after(() => fs.rmSync(data, { recursive: true, force: true }));

// The 12 edges of a 10 mm cube as a model file.
function cubeModel() {
  const lines = [];
  const c = [];
  for (const x of [0, 10]) for (const y of [0, 10]) for (const z of [0, 10]) c.push([x, y, z]);
  for (let i = 0; i < c.length; i++) {
    for (let j = i + 1; j < c.length; j++) {
      if (c[i].filter((v, k) => v !== c[j][k]).length === 1) lines.push([...c[i], ...c[j]].join(' '));
    }
  }
  return Buffer.from(['0 0 0 ' + lines.length, ...lines, 'test', ''].join('\r\n'));
}

const startServer = (listen) => startClassServer(['--data=' + data], listen);

test('a student joins, hands in through the outbox, the grid shows it', { timeout: TIMEOUT }, async () => {
  assert.equal(spawnSync(PROGRAM, ['--data=' + data, '--set-password'], { input: PASSWORD + '\n' }).status, 0);
  let server = await startServer('127.0.0.1:0');
  const base = `http://127.0.0.1:${server.port}`;
  // The teacher's set-up through the interface.
  let res = await fetch(base + '/api/teacher/login', { method: 'POST', body: JSON.stringify({ password: PASSWORD }) });
  const cookie = res.headers.get('set-cookie').split(';')[0];
  const { csrf } = await res.json();
  const teacher = { Cookie: cookie, 'X-CSRF-Token': csrf };
  res = await fetch(base + '/api/classes', { method: 'POST', headers: teacher, body: JSON.stringify({ name: '1-A' }) });
  const { code } = await res.json();
  res = await fetch(`${base}/api/classes/${code}/tasks/cube`, { method: 'PUT', headers: teacher, body: cubeModel() });
  assert.equal(res.status, 201);

  const profile = await openProfile();
  try {
    const page = await profile.context.newPage();
    await page.goto(base + '/');
    await page.fill('#code', code.toLowerCase());
    await page.fill('#name', '山田');
    await page.fill('#pin', '1234');
    await page.click('#join button');
    const link = page.locator('#task-list a');
    await link.waitFor();
    assert.equal(await link.textContent(), 'cube');
    assert.equal(await link.getAttribute('href'), '/index.html?task=cube&args=' + encodeURIComponent('/K3'));

    // The server goes away; two hand-ins wait in the outbox.
    await stopServer(server);
    const input = page.locator('#task-list input[type=file]');
    for (const name of ['a', 'b']) {
      await input.setInputFiles({ name, mimeType: 'application/octet-stream', buffer: cubeModel() });
      await page.waitForFunction(async (n) => (await wireviewClassOutbox.pending()).length === n,
        name === 'a' ? 1 : 2);
    }
    server = await startServer(`127.0.0.1:${server.port}`);
    await page.waitForFunction(async () => (await wireviewClassOutbox.pending()).length === 0, null,
      { timeout: 30000 });
    // Sent again by hand: nothing is left to send, nothing new is stored.
    await page.evaluate(() => wireviewClassOutbox.flush());
    res = await fetch(`${base}/api/classes/${code}/students/${encodeURIComponent('山田')}/tasks/cube/history`,
      { headers: teacher });
    const history = await res.json();
    assert.deepEqual(history.map((h) => [h.kind, h.matched, h.correct]), [['hand-in', 12, true], ['hand-in', 12, true]]);

    // The teacher's grid in the browser, and a live check.
    const grid = await profile.context.newPage();
    await grid.goto(base + '/teacher/');
    await grid.fill('#password', PASSWORD);
    await grid.click('#login-form button');
    await grid.click(`#class-list a >> text=${code}`);
    const cell = grid.locator('#grid tbody td.cell');
    await cell.waitFor();
    assert.equal((await cell.textContent()).trim(), '✔ 12/0/0');
    await grid.waitForFunction(() => document.getElementById('status').textContent.includes('live'));
    res = await fetch(base + '/api/join', { method: 'POST', body: JSON.stringify({ class: code, name: 'Ben', pin: '5555' }) });
    const { token } = await res.json();
    const partial = cubeModel().toString().split('\r\n');
    partial.splice(1, 2);  // two edges fewer
    partial[0] = '0 0 0 10';
    const sent = Date.now();
    res = await fetch(base + '/api/reports', {
      method: 'POST',
      headers: { Authorization: 'Bearer ' + token },
      body: JSON.stringify({ id: 'k1', task: 'cube', kind: 'check', model: Buffer.from(partial.join('\r\n')).toString('base64') }),
    });
    assert.equal(res.status, 200);
    await grid.waitForFunction(() => [...document.querySelectorAll('#grid tbody td.cell')]
      .some((td) => td.textContent === '10/2/0 (1)'), null, { timeout: 5000 });
    assert.ok(Date.now() - sent < 2000 + 500, `the grid took ${Date.now() - sent} ms`);
    await grid.screenshot({ path: path.join(os.tmpdir(), 'wvclass-grid.png') });
  } finally {
    await profile.close();
    await stopServer(server);
  }
});
