// The page's reports to its class server (wireview-class): when the page
// was started from the class's join page (it stored the student's token in
// this origin's localStorage and links to index.html?args=/Q TASK /Kn),
// every K of exercise mode goes to the server as a check and every H as a
// hand-in, through the join page's outbox (/class/outbox.js, served by the
// class server only): each report is kept in IndexedDB until the server
// has answered it, so one made while the server is unreachable is sent
// when it is back, and each is stored once.
//
// Without a token, a task or the server's outbox nothing is loaded and the
// program's reports go nowhere.
'use strict';

window.wireviewClass = (() => {
  // The join page's names (classroom/pages/class/join.js).
  const TOKEN_KEY = 'wireview-class-token';
  const OUTBOX_SCRIPT = '/class/outbox.js';

  // The task of the address: ?task=NAME (the join page's links; any name,
  // blanks too), else the word after /Q of the command line.
  function taskOfAddress() {
    const params = new URLSearchParams(window.location.search);
    if (params.get('task')) return params.get('task');
    const args = params.get('args') || '';
    const words = args.split(' ').filter((w) => w !== '');
    const at = words.findIndex((w) => w.toUpperCase() === '/Q');
    return at >= 0 && at + 1 < words.length ? words[at + 1] : '';
  }

  function storedToken() {
    try {
      return localStorage.getItem(TOKEN_KEY) || '';
    } catch (e) {
      return '';  // no storage: no class
    }
  }

  const task = taskOfAddress();
  const listeners = [];

  // The outbox of the server's join page, once it has loaded.
  const outbox = !task || !storedToken() ? Promise.resolve(null) : new Promise((resolve) => {
    const script = document.createElement('script');
    script.src = OUTBOX_SCRIPT;
    script.onload = () => {
      // eslint-disable-next-line no-undef
      const box = typeof wireviewClassOutbox === 'object' ? wireviewClassOutbox : null;
      if (box) {
        box.onAnswer((report, status, answer) => {
          for (const listener of listeners) listener(report, status, answer);
        });
        box.flush();  // what an earlier visit left
      }
      resolve(box);
    };
    script.onerror = () => resolve(null);  // a page without a class server
    document.head.appendChild(script);
  });

  // kind: "check" or "hand-in"; bytes: the model file.
  async function report(kind, bytes) {
    const box = await outbox;
    const token = storedToken();
    if (!box || !token) return null;
    return box.add(token, task, kind, bytes);
  }

  return {
    report,
    // Whether the page reports to a class server.
    active: () => outbox.then((box) => !!box),
    pending: () => outbox.then((box) => (box ? box.pending() : [])),
    onAnswer: (f) => listeners.push(f),
  };
})();
