// The students' page of the class server: join with the class code, a
// name and a PIN; then the class's open tasks, each starting the wireview
// page in exercise mode with it. A file can be handed in from here too.
'use strict';

const TOKEN_KEY = 'wireview-class-token';
const $ = (id) => document.getElementById(id);

function show(joined) {
  $('join').hidden = joined;
  $('tasks').hidden = !joined;
}

async function api(method, path, body) {
  const headers = {};
  const token = localStorage.getItem(TOKEN_KEY);
  if (token) headers.Authorization = 'Bearer ' + token;
  if (body !== undefined) headers['Content-Type'] = 'application/json';
  const res = await fetch(path, { method, headers, body: body === undefined ? undefined : JSON.stringify(body) });
  const answer = await res.json().catch(() => ({}));
  if (!res.ok) {
    const error = new Error(answer.error || String(res.status));
    error.status = res.status;
    throw error;
  }
  return answer;
}

// The page in exercise mode with the task at its check level. The task goes
// by its own parameter: a word after /Q of the command line ends at a
// blank, and a task's name may hold blanks.
function pageAddress(task) {
  return '/index.html?task=' + encodeURIComponent(task.name) + '&args=' +
    encodeURIComponent(`/K${task.level}`);
}

async function showPending() {
  const n = (await wireviewClassOutbox.pending()).length;
  $('pending').textContent = n ? `未送信 ${n} / ${n} waiting to be sent` : '';
}

async function listTasks() {
  const me = await api('GET', '/api/me');
  $('who').textContent = `${me.name} — ${me.class}`;
  const list = $('task-list');
  list.replaceChildren();
  for (const task of await api('GET', '/api/tasks')) {
    const li = document.createElement('li');
    const a = document.createElement('a');
    a.href = pageAddress(task);
    a.textContent = task.name;
    const file = document.createElement('input');
    file.type = 'file';
    file.title = '提出 / hand in a file';
    file.addEventListener('change', async () => {
      const bytes = new Uint8Array(await file.files[0].arrayBuffer());
      await wireviewClassOutbox.add(localStorage.getItem(TOKEN_KEY), task.name, 'hand-in', bytes);
      file.value = '';
      showPending();
    });
    li.append(a, file);
    list.append(li);
  }
  show(true);
  showPending();
}

wireviewClassOutbox.onAnswer((report, status, answer) => {
  $('status').textContent = status === 200 ? `${report.task}: 提出しました / handed in` : answer.error || status;
  showPending();
});

$('join').addEventListener('submit', async (e) => {
  e.preventDefault();
  try {
    const answer = await api('POST', '/api/join', { class: $('code').value, name: $('name').value, pin: $('pin').value });
    localStorage.setItem(TOKEN_KEY, answer.token);
    $('status').textContent = '';
    await listTasks();
  } catch (err) {
    $('status').textContent = err.message;
  }
});

$('leave').addEventListener('click', () => {
  localStorage.removeItem(TOKEN_KEY);
  show(false);
});

(async () => {
  if (!localStorage.getItem(TOKEN_KEY)) {
    show(false);
    return;
  }
  try {
    await listTasks();
    wireviewClassOutbox.flush();
  } catch (err) {
    if (err.status === 401) localStorage.removeItem(TOKEN_KEY);
    $('status').textContent = err.message;
    show(false);
  }
})();
