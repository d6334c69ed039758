// The outbox of a student's reports: every check and hand-in is kept in
// IndexedDB under its own id until the class server has answered it, so a
// report made while the server is unreachable is sent when it is back, and
// each is stored once (the server keeps the first answer of an id).
'use strict';

const wireviewClassOutbox = (() => {
  const DB_NAME = 'wireview-class';
  const STORE = 'outbox';
  const RETRY_MS = 3000;
  let sending = null;
  let retryTimer = 0;
  const listeners = [];

  function open() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open(DB_NAME, 1);
      request.onupgradeneeded = () => request.result.createObjectStore(STORE, { keyPath: 'id' });
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }

  async function withStore(mode, body) {
    const db = await open();
    try {
      return await new Promise((resolve, reject) => {
        const tx = db.transaction(STORE, mode);
        const result = body(tx.objectStore(STORE));
        tx.oncomplete = () => resolve(result && 'result' in result ? result.result : undefined);
        tx.onerror = () => reject(tx.error);
      });
    } finally {
      db.close();
    }
  }

  function base64(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text);
  }

  // A fresh report id. crypto.randomUUID exists in secure contexts only,
  // and a school's server is plain http on the LAN.
  function newId() {
    if (crypto.randomUUID) return crypto.randomUUID();
    const bytes = crypto.getRandomValues(new Uint8Array(16));
    return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
  }

  // Kept first (committed to IndexedDB), then sent.
  async function add(token, task, kind, bytes) {
    const report = {
      id: newId(), token, task, kind, model: base64(bytes), made: Date.now(),
    };
    await withStore('readwrite', (s) => s.put(report));
    flush();
    return report.id;
  }

  function pending() {
    return withStore('readonly', (s) => s.getAll());
  }

  async function sendOne(report) {
    let res;
    try {
      res = await fetch('/api/reports', {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', Authorization: 'Bearer ' + report.token },
        body: JSON.stringify({ id: report.id, task: report.task, kind: report.kind, model: report.model }),
      });
    } catch (e) {
      return false;  // unreachable: keep it
    }
    // 5xx (a full disk, a restart), 429 and 401 (a token the server does not
    // know yet or any more): later; any other answer is final.
    if (res.status >= 500 || res.status === 429 || res.status === 401) return false;
    const answer = await res.json().catch(() => ({}));
    await withStore('readwrite', (s) => s.delete(report.id));
    for (const listener of listeners) listener(report, res.status, answer);
    return true;
  }

  // One sender at a time, oldest report first.
  function flush() {
    if (sending) return sending;
    sending = (async () => {
      try {
        const all = (await pending()).sort((a, b) => a.made - b.made);
        for (const report of all) {
          if (!(await sendOne(report))) {
            clearTimeout(retryTimer);
            retryTimer = setTimeout(flush, RETRY_MS);
            break;
          }
        }
      } finally {
        sending = null;
      }
    })();
    return sending;
  }

  window.addEventListener('online', () => flush());
  return { add, flush, pending, onAnswer: (f) => listeners.push(f) };
})();
