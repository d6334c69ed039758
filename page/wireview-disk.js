// The student's disk in the browser: the program's directory lives in the
// page's memory file system and is kept in IndexedDB file by file. Only one
// window (tab) of the site writes it at a time, on https and plain http
// alike:
//
// - The storage has one lease record, {owner, beat}. A window takes it at
//   start (the window opened last takes the storage over, as the student
//   expects of the tab in front of them). Every write is a transaction over
//   the files and the lease that first reads the lease and writes nothing
//   when the window is no longer its owner: a window that lost the storage
//   can never write, whatever it still thinks.
// - Who waits for the storage: with Web Locks (https and localhost) a
//   window holds the lock "wireview-storage" while it owns the lease, the
//   next window steals it, and a window that lost it queues for it again;
//   when the owner closes, the queued window gets the lock and takes the
//   lease. Without Web Locks (plain http on a school network) the owner
//   renews the lease every HEARTBEAT_MS, announces its take-over on a
//   BroadcastChannel and gives the lease back when it closes; a waiting
//   window takes it when it is given back or has not been renewed for
//   STALE_MS.
// - A window that gets the storage (back) loads the files afresh from
//   IndexedDB; it never writes the copy it had.
// - A change is written as the files added, replaced or removed since the
//   last write (by name, identity, time and size in the memory file
//   system), never as the whole folder: a file is removed from IndexedDB
//   only when this window removed it.
'use strict';

(function () {
  const DB_NAME = 'wireview-disk';
  const DB_VERSION = 1;
  const FILES = 'files';  // name -> {data: Uint8Array}
  const META = 'meta';    // 'lease' -> {owner, beat}
  const CLASS = 'class';  // name -> {hash, offered}: the class's copies
  const LEASE = 'lease';
  const LOCK_NAME = 'wireview-storage';
  const CHANNEL_NAME = 'wireview-storage';
  const HEARTBEAT_MS = 1000;
  const STALE_MS = 5000;
  // The save's temporary files are the program's business only.
  const TEMPORARY = /^\.wvsave-/i;

  // The storage of earlier builds of the page (Emscripten's IDBFS, which
  // wrote the whole folder back): its files are taken over once.
  const OLD_STORE = 'FILE_DATA';
  const MIGRATED = 'migrated';

  // Outcomes of a commit, as the program's disk reads them.
  const COMMITTED = 0;
  const TAKEN = 1;
  const FAILED = 2;

  function request(r) {
    return new Promise((resolve, reject) => {
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
  }

  function finished(tx) {
    return new Promise((resolve, reject) => {
      tx.oncomplete = () => resolve(true);
      tx.onabort = () => resolve(false);
      tx.onerror = (e) => {
        e.preventDefault();
        reject(tx.error);
      };
    });
  }

  function openDatabase() {
    return new Promise((resolve, reject) => {
      const r = indexedDB.open(DB_NAME, DB_VERSION);
      r.onupgradeneeded = () => {
        const db = r.result;
        for (const name of [FILES, META, CLASS]) {
          if (!db.objectStoreNames.contains(name)) db.createObjectStore(name);
        }
      };
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
      r.onblocked = () => reject(new Error('the storage is blocked'));
    });
  }

  // The database as opened by prepare(), before the program asks for its
  // disk: the first open of a profile takes a while.
  let prepared = null;

  function prepare() {
    try {
      if (!prepared && typeof indexedDB !== 'undefined' && indexedDB) {
        prepared = openDatabase();
        prepared.catch(() => {});  // the disk's open() tells
      }
    } catch (e) {
      prepared = null;  // a sandboxed page may not even look
    }
  }

  // The prepared database once, else a new one.
  function database() {
    const early = prepared;
    prepared = null;
    return early || openDatabase();
  }

  function randomId() {
    const bytes = new Uint8Array(12);
    crypto.getRandomValues(bytes);
    return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
  }

  // A content hash of a file (53 bits of two 32-bit multiplicative hashes,
  // and the length): crypto.subtle is missing on plain http.
  function contentHash(bytes) {
    let h1 = 0xdeadbeef;
    let h2 = 0x41c6ce57;
    for (let i = 0; i < bytes.length; ++i) {
      const b = bytes[i];
      h1 = Math.imul(h1 ^ b, 2654435761);
      h2 = Math.imul(h2 ^ b, 1597334677);
    }
    h1 = Math.imul(h1 ^ (h1 >>> 16), 2246822507) ^ Math.imul(h2 ^ (h2 >>> 13), 3266489909);
    h2 = Math.imul(h2 ^ (h2 >>> 16), 2246822507) ^ Math.imul(h1 ^ (h1 >>> 13), 3266489909);
    return bytes.length.toString(16) + ':' +
        (4294967296 * (2097151 & h2) + (h1 >>> 0)).toString(16);
  }

  // The files of the earlier storage of directory: [name, bytes] pairs.
  async function oldFiles(directory) {
    if (indexedDB.databases) {
      const all = await indexedDB.databases();
      if (!all.some((d) => d.name === directory)) return [];
    }
    const old = await new Promise((resolve, reject) => {
      const r = indexedDB.open(directory);
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
    try {
      if (!old.objectStoreNames.contains(OLD_STORE)) return [];
      const store = old.transaction([OLD_STORE], 'readonly').objectStore(OLD_STORE);
      const [paths, entries] = await Promise.all(
          [request(store.getAllKeys()), request(store.getAll())]);
      const prefix = directory + '/';
      const files = [];
      paths.forEach((p, i) => {
        const name = String(p).startsWith(prefix) ? String(p).slice(prefix.length) : '';
        const contents = entries[i] && entries[i].contents;
        if (name !== '' && !name.includes('/') && contents && !TEMPORARY.test(name)) {
          files.push([name, new Uint8Array(contents)]);
        }
      });
      return files;
    } finally {
      old.close();
    }
  }

  // Takes the earlier storage's files over once (names the new storage
  // holds already stay as they are).
  async function migrate(db, directory) {
    {
      const tx = db.transaction([META], 'readonly');
      if (await request(tx.objectStore(META).get(MIGRATED))) return;
    }
    let files = [];
    try {
      files = await oldFiles(directory);
    } catch (e) {
      console.warn('wireview: the earlier storage cannot be read:', e);
    }
    const tx = db.transaction([META, FILES], 'readwrite');
    const done = finished(tx);
    const meta = tx.objectStore(META);
    if (await request(meta.get(MIGRATED))) {
      tx.abort();
      await done;
      return;
    }
    const store = tx.objectStore(FILES);
    const have = new Set(await request(store.getAllKeys()));
    for (const [name, data] of files) if (!have.has(name)) store.put({ data }, name);
    meta.put(true, MIGRATED);
    await done;
  }

  // events: lost() when another window took the storage, regained() when
  // this one got it back and its files were loaded afresh.
  function createDisk(fs, directory, events) {
    const id = randomId();
    let db = null;
    let held = false;
    let taken = false;  // held once, lost to another window since
    // What IndexedDB holds as this window last wrote or read it: name ->
    // stamp of the file in the memory file system.
    let known = new Map();
    let chain = Promise.resolve(COMMITTED);
    let channel = null;
    let heartbeat = 0;

    function path(name) {
      return directory + '/' + name;
    }

    function stamp(st) {
      return st.ino + ':' + new Date(st.mtime).getTime() + ':' + st.size;
    }

    // The files of the directory now: name -> stamp.
    function scan() {
      const now = new Map();
      for (const name of fs.readdir(directory)) {
        if (name === '.' || name === '..' || TEMPORARY.test(name)) continue;
        try {
          const st = fs.stat(path(name));
          if (fs.isFile(st.mode)) now.set(name, stamp(st));
        } catch (e) {
          // gone meanwhile
        }
      }
      return now;
    }

    // Takes the lease (always, or only when it is free or stale) and reads
    // every file in the same transaction; null when it was not free.
    async function takeLease(always) {
      const tx = db.transaction([META, FILES, CLASS], 'readwrite');
      const done = finished(tx);
      const meta = tx.objectStore(META);
      const lease = await request(meta.get(LEASE));
      const free = !lease || !lease.owner || Date.now() - lease.beat > STALE_MS ||
          lease.owner === id;
      if (!always && !free) {
        tx.abort();
        await done;
        return null;
      }
      meta.put({ owner: id, beat: Date.now() }, LEASE);
      const store = tx.objectStore(FILES);
      const [names, records] = await Promise.all(
          [request(store.getAllKeys()), request(store.getAll())]);
      if (!(await done)) return null;
      return names.map((name, i) => [name, records[i].data]);
    }

    // The directory becomes what the storage holds.
    function load(files) {
      for (const name of fs.readdir(directory)) {
        if (name === '.' || name === '..') continue;
        try {
          if (fs.isFile(fs.stat(path(name)).mode)) fs.unlink(path(name));
        } catch (e) {
          // gone meanwhile
        }
      }
      known = new Map();
      for (const [name, data] of files) {
        try {
          fs.writeFile(path(name), data);
          known.set(name, stamp(fs.stat(path(name))));
        } catch (e) {
          console.warn('wireview: a stored file cannot be restored:', name, e);
        }
      }
    }

    function lose() {
      if (!held) return;
      held = false;
      taken = true;
      events.lost();
    }

    async function gain(always) {
      const files = await takeLease(always);
      if (!files) return false;
      load(files);
      const again = taken;
      held = true;
      taken = false;
      if (channel) channel.postMessage({ kind: 'taken', id });
      if (again) events.regained();
      return true;
    }

    // Writes what changed since the last write, in one transaction that
    // checks the lease first.
    async function write() {
      if (!held) return taken ? TAKEN : COMMITTED;
      const now = scan();
      const puts = [];
      for (const [name, s] of now) if (known.get(name) !== s) puts.push([name, s]);
      const removed = [];
      for (const name of known.keys()) if (!now.has(name)) removed.push(name);
      if (puts.length === 0 && removed.length === 0) return COMMITTED;
      const tx = db.transaction([META, FILES], 'readwrite');
      const done = finished(tx);
      try {
        const lease = await request(tx.objectStore(META).get(LEASE));
        if (!lease || lease.owner !== id) {
          tx.abort();
          await done;
          lose();
          return TAKEN;
        }
        const files = tx.objectStore(FILES);
        const written = [];
        for (const [name, s] of puts) {
          let data;
          try {
            data = fs.readFile(path(name));
          } catch (e) {
            continue;  // gone meanwhile: the next write removes it
          }
          files.put({ data }, name);
          written.push([name, s]);
        }
        for (const name of removed) files.delete(name);
        if (!(await done)) return FAILED;
        for (const [name, s] of written) known.set(name, s);
        for (const name of removed) known.delete(name);
        return COMMITTED;
      } catch (e) {
        console.warn('wireview: cannot write the browser storage:', e);
        try {
          tx.abort();
        } catch (ignored) {
          // already over
        }
        return FAILED;
      }
    }

    // Writes are done one after another.
    function commit() {
      chain = chain.then(write, write);
      return chain;
    }

    // --- waiting for the storage ------------------------------------------
    function holdLock(steal) {
      return new Promise((resolve) => {
        navigator.locks.request(LOCK_NAME, { steal }, async () => {
          let ok = false;
          try {
            ok = await gain(true);
          } catch (e) {
            console.warn('wireview: the storage cannot be taken:', e);
          }
          resolve(ok);
          if (!ok) return undefined;
          return new Promise(() => {});  // held while the page is open
        }).catch(() => {
          // Another window stole the lock: the storage is its own now.
          resolve(false);
          lose();
          holdLock(false);
        });
      });
    }

    async function beat() {
      try {
        if (held) {
          const tx = db.transaction([META], 'readwrite');
          const done = finished(tx);
          const meta = tx.objectStore(META);
          const lease = await request(meta.get(LEASE));
          if (!lease || lease.owner !== id) {
            tx.abort();
            await done;
            lose();
            return;
          }
          meta.put({ owner: id, beat: Date.now() }, LEASE);
          await done;
        } else if (taken) {
          await gain(false);
        }
      } catch (e) {
        console.warn('wireview: the storage lease cannot be renewed:', e);
      }
    }

    function leaseWithoutLocks() {
      if (typeof BroadcastChannel !== 'undefined') {
        channel = new BroadcastChannel(CHANNEL_NAME);
        channel.onmessage = (e) => {
          const message = e.data || {};
          if (message.id === id) return;
          if (message.kind === 'taken' && held) beat();
          if (message.kind === 'released' && taken) beat();
        };
      }
      heartbeat = setInterval(beat, HEARTBEAT_MS);
      // Closing, the window gives the lease back after its last write (if
      // the browser ends it first, the lease goes stale instead).
      window.addEventListener('pagehide', () => {
        if (!held) return;
        commit().then(() => {
          if (!held) return;
          held = false;
          const tx = db.transaction([META], 'readwrite');
          const meta = tx.objectStore(META);
          request(meta.get(LEASE)).then((lease) => {
            if (lease && lease.owner === id) meta.put({ owner: null, beat: 0 }, LEASE);
          });
          tx.oncomplete = () => {
            if (channel) channel.postMessage({ kind: 'released', id });
          };
        }).catch(() => {});
      });
    }

    return {
      // Opens the storage and takes it; false when it cannot be used.
      async open() {
        db = await database();
        await migrate(db, directory);
        if (navigator.locks && navigator.locks.request) return holdLock(true);
        leaseWithoutLocks();
        return gain(true);
      },
      get held() {
        return held;
      },
      get taken() {
        return taken;
      },
      commit,
      // The class's copies: name -> {hash, offered}.
      async classCopies() {
        const tx = db.transaction([CLASS], 'readonly');
        const store = tx.objectStore(CLASS);
        const [names, records] = await Promise.all(
            [request(store.getAllKeys()), request(store.getAll())]);
        return new Map(names.map((name, i) => [name, records[i]]));
      },
      // Records the class's copies (null removes one) after the files
      // are written; false when the storage is another window's.
      async setClassCopies(changes) {
        if ((await commit()) !== COMMITTED) return false;
        const tx = db.transaction([META, CLASS], 'readwrite');
        const done = finished(tx);
        const lease = await request(tx.objectStore(META).get(LEASE));
        if (!lease || lease.owner !== id) {
          tx.abort();
          await done;
          return false;
        }
        const store = tx.objectStore(CLASS);
        for (const [name, record] of changes) {
          if (record) {
            store.put(record, name);
          } else {
            store.delete(name);
          }
        }
        return done;
      },
      // For the tests: the names IndexedDB holds.
      async storedNames() {
        const tx = db.transaction([FILES], 'readonly');
        return (await request(tx.objectStore(FILES).getAllKeys())).sort();
      },
      stop() {
        clearInterval(heartbeat);
      },
    };
  }

  window.WireviewDisk = { prepare, createDisk, contentHash, COMMITTED, TAKEN, FAILED };
})();
