// The teacher's live grid: students × tasks, updated by the server's events.
'use strict';

let csrf = '';
let current = null;   // the open class's code
let events = null;    // its EventSource
let refreshTimer = null;

const $ = (id) => document.getElementById(id);

const SHOWN = { login: ['login'], classes: ['classes'], class: ['classes', 'class'] };

function show(section) {
  for (const id of ['login', 'classes', 'class']) $(id).hidden = !SHOWN[section].includes(id);
  $('logout').hidden = section === 'login';
}

async function api(method, path, body, type) {
  const headers = {};
  if (method !== 'GET') headers['X-CSRF-Token'] = csrf;
  let data = body;
  if (body !== undefined && type === undefined) {
    headers['Content-Type'] = 'application/json';
    data = JSON.stringify(body);
  } else if (type) {
    headers['Content-Type'] = type;
  }
  const res = await fetch(path, { method, headers, body: data, credentials: 'same-origin' });
  const isJson = (res.headers.get('Content-Type') || '').startsWith('application/json');
  const answer = isJson ? await res.json() : await res.text();
  if (!res.ok) throw new Error((answer && answer.error) || res.status);
  return answer;
}

const enc = encodeURIComponent;

async function start() {
  try {
    csrf = (await api('GET', '/api/teacher/session')).csrf;
    await listClasses();
  } catch (e) {
    show('login');
  }
}

async function listClasses() {
  const list = $('class-list');
  list.replaceChildren();
  for (const c of await api('GET', '/api/classes')) {
    const li = document.createElement('li');
    const a = document.createElement('a');
    a.href = '#' + c.code;
    a.textContent = `${c.name} — ${c.code}`;
    a.addEventListener('click', () => openClass(c));
    li.append(a);
    list.append(li);
  }
  show(current ? 'class' : 'classes');
}

function openClass(c) {
  current = c.code;
  $('class-title').textContent = `${c.name} — ${c.code}`;
  $('csv').href = `/api/classes/${enc(c.code)}/grid.csv`;
  $('zip').href = `/api/classes/${enc(c.code)}/hand-ins.zip`;
  show('class');
  if (events) events.close();
  events = new EventSource(`/api/classes/${enc(c.code)}/events`);
  events.addEventListener('report', () => scheduleRefresh());
  events.onopen = () => { $('status').textContent = '接続中 / live'; scheduleRefresh(); };
  events.onerror = () => { $('status').textContent = '再接続中 / reconnecting'; };
  refresh();
}

// Events come in bursts: one refresh of the grid per burst.
function scheduleRefresh() {
  if (refreshTimer) return;
  refreshTimer = setTimeout(() => { refreshTimer = null; refresh(); }, 100);
}

function cellText(cell) {
  if (cell.state === 'not started') return '—';
  const counts = `${cell.matched}/${cell.missing}/${cell.extra}`;
  if (cell.state === 'handed in') return `${cell.correct ? '✔' : '✘'} ${counts}`;
  return `${counts} (${cell.checks})`;
}

async function refresh() {
  if (!current) return;
  const code = current;
  const grid = await api('GET', `/api/classes/${enc(code)}/grid`);
  if (code !== current) return;
  const head = document.createElement('tr');
  head.append(document.createElement('th'));
  for (const t of grid.tasks) head.append(taskHeader(t));
  $('grid').tHead.replaceChildren(head);
  const byKey = new Map(grid.cells.map((c) => [c.student + '\u0000' + c.task, c]));
  const rows = grid.students.map((s) => {
    const tr = document.createElement('tr');
    const th = document.createElement('th');
    th.textContent = s;
    tr.append(th);
    for (const t of grid.tasks) {
      const cell = byKey.get(s + '\u0000' + t.name);
      const td = document.createElement('td');
      td.className = 'cell ' + cell.state.replace(' ', '-') + (cell.correct ? ' correct' : '');
      td.textContent = cellText(cell);
      td.title = cell.handed_in_at || '';
      td.addEventListener('click', () => openCell(s, t.name));
      tr.append(td);
    }
    return tr;
  });
  $('grid').tBodies[0].replaceChildren(...rows);
}

function taskHeader(t) {
  const th = document.createElement('th');
  th.className = 'task';
  const name = document.createElement('a');
  name.href = '#';
  name.textContent = t.name;
  name.addEventListener('click', (e) => { e.preventDefault(); openClassView(t.name); });
  const level = document.createElement('select');
  for (let n = 0; n <= 3; n++) level.add(new Option('K ' + n, n, false, n === t.level));
  level.addEventListener('change', () => patchTask(t.name, { level: Number(level.value) }));
  const open = document.createElement('input');
  open.type = 'checkbox';
  open.checked = t.open;
  open.title = '公開 / open';
  open.addEventListener('change', () => patchTask(t.name, { open: open.checked }));
  const del = document.createElement('button');
  del.textContent = '削除';
  del.addEventListener('click', async () => {
    if (confirm(t.name)) { await api('DELETE', taskPath(t.name)); refresh(); }
  });
  th.append(name, document.createElement('br'), level, open, del);
  return th;
}

const taskPath = (name) => `/api/classes/${enc(current)}/tasks/${enc(name)}`;

async function patchTask(name, fields) {
  await api('PATCH', taskPath(name), fields);
  refresh();
}

async function openCell(student, task) {
  const base = `/api/classes/${enc(current)}/students/${enc(student)}/tasks/${enc(task)}`;
  $('detail-title').textContent = `${student} — ${task}`;
  $('detail-svg').src = base + '/views.svg?' + Date.now();
  const list = $('detail-history');
  list.replaceChildren();
  for (const r of await api('GET', base + '/history')) {
    const li = document.createElement('li');
    li.textContent = `${r.at} ${r.kind} ${r.matched}/${r.missing}/${r.extra}${r.correct ? ' ✔' : ''}`;
    list.append(li);
  }
  $('detail').hidden = false;
}

function openClassView(task) {
  $('detail-title').textContent = task;
  $('detail-svg').src = `/api/classes/${enc(current)}/tasks/${enc(task)}/class.svg?` + Date.now();
  $('detail-history').replaceChildren();
  $('detail').hidden = false;
}

$('login-form').addEventListener('submit', async (e) => {
  e.preventDefault();
  try {
    csrf = (await api('POST', '/api/teacher/login', { password: $('password').value })).csrf;
    $('password').value = '';
    await listClasses();
  } catch (err) {
    $('status').textContent = err.message;
  }
});
$('logout').addEventListener('click', async () => {
  await api('POST', '/api/teacher/logout', {});
  if (events) events.close();
  current = null;
  show('login');
});
$('class-form').addEventListener('submit', async (e) => {
  e.preventDefault();
  await api('POST', '/api/classes', { name: $('class-name').value });
  $('class-name').value = '';
  listClasses();
});
$('task-form').addEventListener('submit', async (e) => {
  e.preventDefault();
  const file = $('task-file').files[0];
  const dxf = /\.dxf$/i.test(file.name);
  try {
    await api('PUT', taskPath($('task-name').value), await file.arrayBuffer(),
      dxf ? 'image/vnd.dxf' : 'application/octet-stream');
    refresh();
  } catch (err) {
    $('status').textContent = err.message;
  }
});
$('detail-close').addEventListener('click', () => { $('detail').hidden = true; });

start();
