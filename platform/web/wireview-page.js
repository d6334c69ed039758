// The page around the program (platform/web/web_backend.cpp calls it as
// Module.wvPage): the canvas, the keyboard and the key bar, the beeper, the
// browser's storage for the program's directory, imports and downloads,
// and the test hooks on window.wireview. Nothing leaves the machine.
'use strict';

(function () {
  const SCREEN_WIDTH = 640;
  const SCREEN_HEIGHT = 400;
  // Separators of the event records the program takes (see take_record).
  const FIELD = '\x1f';
  const RECORD = '\x1e';
  // The beeper's loudness (a full-scale square wave is painfully loud).
  const VOLUME = 0.15;
  // A change waits at most this long for an idle moment of the program
  // before it is written to the storage anyway.
  const SYNC_DELAY_MS = 500;
  // Keys whose browser meaning (help, reload, scrolling, going back, focus
  // moves) is kept from the browser while the program has the keyboard.
  const PROGRAM_KEYS = new Set([
    'F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9', 'F10',
    'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Backspace', ' ',
    'Escape', 'Tab', 'Enter', 'Pause', 'End', 'Insert', 'ScrollLock',
    'KanaMode',
  ]);

  // --- the language -----------------------------------------------------------
  // The page's own texts in both languages; the program's are in its text
  // tables (texts/). ?lang=ja|en chooses for one visit; the choice on the
  // page is remembered in the browser's storage; Japanese otherwise,
  // whatever the browser's language.
  const LANG_STORAGE_KEY = 'wireview-lang';
  const PAGE_TEXTS = {
    ja: {
      screen: 'wireview の画面（キーボードで操作します）',
      keybar: 'ファンクションキー',
      f1: 'f･1 拡大', f2: 'f･2 縮小', f3: 'f･3 正面', f4: 'f･4 平面',
      f5: 'f･5 右側面', f6: 'f･6 等角図', f7: 'f･7 三角法', f8: 'f･8 作図',
      f9: 'f･9 呼出', f10: 'f10 保存（SHIFT で削除）', stop: 'STOP 終了',
      shift: '次に押すキーを SHIFT 付きにします',
      kana: 'カナ入力（Scroll Lock か Insert で切り替え）',
      kanaLamp: 'カナ',
      import: 'ファイルの読み込み',
      saved: '保存されたモデル',
      download: 'ダウンロード',
      drawing: '印刷用の図面',
      drawingTitle: '表示中のモデルの三面図（A4、実尺）を作ります',
      drawingSave: '図面を保存（SVG）',
      drawingPrint: '印刷',
      drawingFailed: '図面を作れませんでした。',
      drawingMade: (name) => '図面「' + name + '」を作りました。',
      classModels: (names) => '課題のモデルを取り込みました：' + names.join('、'),
      language: '画面の言語',
      noStorage: 'この環境ではブラウザーの保存領域を使えません。ファイルはページを閉じると消えます。',
      loading: '読み込んでいます…',
      otherPage: 'wireview が別のページで開かれました。このページでの変更はもう保存されません。',
      storageFailed: 'ブラウザーの保存領域に書き込めませんでした。',
      unreadable: (name) => '「' + name + '」を読めませんでした。',
      gone: (name) => '「' + name + '」はもうありません。',
      failed: 'エラーで止まりました。ページを再読み込みすると、もう一度始まります。',
      ended: '終了しました。ページを再読み込みすると、もう一度始まります。',
    },
    en: {
      screen: 'The screen of wireview (worked with the keyboard)',
      keybar: 'Function keys',
      f1: 'f･1 zoom in', f2: 'f･2 zoom out', f3: 'f･3 front view',
      f4: 'f･4 plan view', f5: 'f･5 right side view', f6: 'f･6 isometric view',
      f7: 'f･7 third-angle drawing', f8: 'f･8 drawing mode', f9: 'f･9 load',
      f10: 'f10 save (with SHIFT: delete)', stop: 'STOP quit',
      shift: 'Holds SHIFT for the next key pressed',
      kana: 'Kana input (Scroll Lock or Insert switches it)',
      kanaLamp: 'Kana',
      import: 'Load files',
      saved: 'Saved models',
      download: 'Download',
      drawing: 'Printable drawing',
      drawingTitle: 'Makes the three views of the model shown (A4, full size)',
      drawingSave: 'Save the drawing (SVG)',
      drawingPrint: 'Print',
      drawingFailed: 'The drawing could not be made.',
      drawingMade: (name) => 'The drawing "' + name + '" was made.',
      classModels: (names) => 'The class models were brought in: ' + names.join(', '),
      language: 'Language',
      noStorage: 'The browser storage cannot be used here: the files are gone when the page is closed.',
      loading: 'Loading…',
      otherPage: 'wireview was opened in another page: changes made in this page are no longer kept.',
      storageFailed: 'The browser storage could not be written.',
      unreadable: (name) => '"' + name + '" could not be read.',
      gone: (name) => '"' + name + '" is no longer there.',
      failed: 'Stopped by an error. Reload the page to start again.',
      ended: 'Ended. Reload the page to start again.',
    },
  };

  function storedLanguage() {
    try {
      return window.localStorage.getItem(LANG_STORAGE_KEY);
    } catch (e) {
      return null;  // storage switched off: no remembered choice
    }
  }

  function chooseLanguage() {
    const asked = new URLSearchParams(window.location.search).get('lang');
    if (asked in PAGE_TEXTS) return asked;
    const kept = storedLanguage();
    return kept in PAGE_TEXTS ? kept : 'ja';
  }

  const lang = chooseLanguage();
  const texts = PAGE_TEXTS[lang];

  function applyTexts() {
    document.documentElement.lang = lang;
    for (const e of document.querySelectorAll('[data-text]')) e.textContent = texts[e.dataset.text];
    for (const e of document.querySelectorAll('[data-title]')) e.title = texts[e.dataset.title];
    for (const e of document.querySelectorAll('[data-label]')) {
      e.setAttribute('aria-label', texts[e.dataset.label]);
    }
    const choice = document.getElementById('lang');
    choice.value = lang;
    // The program takes its language at start: a new choice starts the page
    // again (the directory is written to the storage as the page goes).
    choice.addEventListener('change', () => {
      try {
        window.localStorage.setItem(LANG_STORAGE_KEY, choice.value);
      } catch (e) {
        // not remembered; the address below still carries it
      }
      const url = new URL(window.location.href);
      if (url.searchParams.has('lang') || storedLanguage() !== choice.value) {
        url.searchParams.set('lang', choice.value);
      }
      window.location.assign(url.toString());
    });
  }
  applyTexts();

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  const image = context.createImageData(SCREEN_WIDTH, SCREEN_HEIGHT);
  const statusText = document.getElementById('status');
  const storageMessage = document.getElementById('storage-message');
  const classModelsMessage = document.getElementById('class-models');
  const importInput = document.getElementById('import-file');
  const downloadName = document.getElementById('download-name');
  const downloadButton = document.getElementById('download');
  const shiftButton = document.getElementById('key-shift');
  const kanaLamp = document.getElementById('kana');
  const keyButtons = Array.from(document.querySelectorAll('#keybar [data-key]'));

  // --- state shown to the hooks ---------------------------------------------
  let frameCount = 0;
  let idleCount = 0;
  const keyLog = [];
  let storageOk = false;
  let ended = false;
  let resolveReady;
  const ready = new Promise((resolve) => { resolveReady = resolve; });

  // --- events for the program -----------------------------------------------
  const events = [];
  let wakeProgram = null;

  function post(fields) {
    events.push(fields.join(FIELD));
    if (wakeProgram) wakeProgram();
  }

  function setStatus(text) {
    statusText.textContent = text;
  }

  // --- the beeper -----------------------------------------------------------
  // One square-wave oscillator for the whole run; notes switch its frequency
  // and its gain at exact times, one after another, like the beeper's queue.
  let audio = null;
  let oscillator = null;
  let gain = null;
  let soundEnd = 0;

  function startAudio() {
    try {
      if (!audio) {
        const AudioContextType = window.AudioContext || window.webkitAudioContext;
        if (!AudioContextType) return;
        audio = new AudioContextType();
        oscillator = audio.createOscillator();
        oscillator.type = 'square';
        gain = audio.createGain();
        gain.gain.value = 0;
        oscillator.connect(gain).connect(audio.destination);
        oscillator.start();
      }
      if (audio.state === 'suspended') audio.resume();
    } catch (e) {
      console.warn('wireview: no sound:', e);
      audio = null;
    }
  }

  function playNote(frequencyHz, durationS) {
    // Before the first key or click the browser allows no sound: the
    // notes of that time are not heard.
    if (!audio || audio.state !== 'running') return;
    const start = Math.max(audio.currentTime, soundEnd);
    if (frequencyHz > 0) oscillator.frequency.setValueAtTime(frequencyHz, start);
    gain.gain.setValueAtTime(frequencyHz > 0 ? VOLUME : 0, start);
    soundEnd = start + durationS;
    gain.gain.setValueAtTime(0, soundEnd);
  }

  function queuedSound() {
    if (!audio || audio.state !== 'running') return 0;
    return Math.max(0, soundEnd - audio.currentTime);
  }

  // --- keyboard -------------------------------------------------------------
  let physicalShift = false;

  // Keys typed into the page's own controls (the file controls) are theirs.
  function forProgram(target) {
    return !(target instanceof HTMLElement) || target === canvas ||
        target === document.body || target === document.documentElement ||
        target.closest('#keybar') !== null;
  }

  function keyFlags(e) {
    let flags = '';
    if (e.shiftKey) flags += 's';
    if (e.getModifierState && e.getModifierState('CapsLock')) flags += 'c';
    if (e.ctrlKey) flags += 'C';
    if (e.altKey) flags += 'a';
    if (e.metaKey) flags += 'm';
    if (e.getModifierState && e.getModifierState('AltGraph')) flags += 'g';
    if (e.repeat) flags += 'r';
    return flags;
  }

  window.addEventListener('keydown', (e) => {
    physicalShift = e.shiftKey || e.key === 'Shift';
    if (ended || !forProgram(e.target)) return;
    if (e.isComposing || e.keyCode === 229) return;
    startAudio();
    if (e.key === 'Shift' || e.key === 'Control' || e.key === 'Alt' ||
        e.key === 'Meta' || e.key === 'AltGraph' || e.key === 'CapsLock') {
      return;
    }
    const plainCharacter = e.key.length === 1 && !e.ctrlKey && !e.metaKey;
    if (PROGRAM_KEYS.has(e.key) || plainCharacter) e.preventDefault();
    post(['K', e.code, e.key, keyFlags(e)]);
  });
  window.addEventListener('keyup', (e) => {
    physicalShift = e.key === 'Shift' ? false : e.shiftKey;
  });
  window.addEventListener('blur', () => { physicalShift = false; });

  // --- the key bar ----------------------------------------------------------
  function setShiftToggle(on) {
    shiftButton.setAttribute('aria-pressed', on ? 'true' : 'false');
  }

  for (const button of [...keyButtons, shiftButton]) {
    // The buttons never keep the focus: the keyboard stays the program's.
    button.tabIndex = -1;
    button.addEventListener('mousedown', (e) => e.preventDefault());
  }
  for (const button of keyButtons) {
    button.addEventListener('click', () => {
      if (ended) return;
      startAudio();
      const shifted = shiftButton.getAttribute('aria-pressed') === 'true';
      post(['B', button.dataset.key, shifted ? '1' : '0']);
      if (shifted) setShiftToggle(false);
      canvas.focus();
    });
  }
  shiftButton.addEventListener('click', () => {
    startAudio();
    setShiftToggle(shiftButton.getAttribute('aria-pressed') !== 'true');
    canvas.focus();
  });
  canvas.addEventListener('pointerdown', () => {
    startAudio();
    canvas.focus();
  });

  // Bit n of keys set: the label of f･n is on the screen.
  function menuKeys(keys) {
    for (const button of keyButtons) {
      const n = Number(button.dataset.key);
      if (n >= 1 && n <= 10) button.disabled = ended || (keys & (1 << n)) === 0;
    }
  }

  // --- the screen -----------------------------------------------------------
  const LOADING = statusText.textContent;

  // Fit mode (index.html?scale=fit): the screen as large as the window
  // allows, whole factor or not. A fractional factor is drawn sharp: the
  // canvas holds the picture at the next whole factor above (each pixel a
  // square of that many, nearest neighbour) and the browser filters that
  // down to the shown size, so only the edges between pixels are blended
  // and every pixel keeps its width. The picture itself is kept in
  // `source`. Without it the screen goes by whole factors, as always.
  const fitMode = new URLSearchParams(window.location.search).get('scale') === 'fit';
  const source = document.createElement('canvas');
  source.width = SCREEN_WIDTH;
  source.height = SCREEN_HEIGHT;
  const sourceContext = source.getContext('2d');
  let prescale = 1;

  function drawScreen() {
    if (prescale === 1) {
      context.putImageData(image, 0, 0);
      return;
    }
    sourceContext.putImageData(image, 0, 0);
    context.imageSmoothingEnabled = false;
    context.drawImage(source, 0, 0, SCREEN_WIDTH * prescale, SCREEN_HEIGHT * prescale);
  }

  function showScreen(rgba) {
    image.data.set(rgba);
    drawScreen();
    if (statusText.textContent === LOADING) setStatus('');
  }

  // The largest whole factor of device pixels that fits the window (in fit
  // mode: the largest factor).
  function fitScreen() {
    const ratio = window.devicePixelRatio || 1;
    // Fit mode takes all the height the rest of the page leaves (the key
    // bar, the file controls, the status line and the gaps between them).
    const below = fitMode
      ? document.querySelector('main').offsetHeight - canvas.offsetHeight
      : document.getElementById('keybar').offsetHeight +
          document.getElementById('files').offsetHeight + 80;
    const width = document.documentElement.clientWidth - 16;
    const height = window.innerHeight - below;
    const most = Math.min(width * ratio / SCREEN_WIDTH, height * ratio / SCREEN_HEIGHT);
    let factor = Math.max(1, Math.floor(most));
    let next = 1;
    if (fitMode && most > 0) {
      // Fills the room's width or height, rounded to whole device pixels.
      factor = most;
      const whole = Math.abs(most - Math.round(most)) < 1e-9;
      next = whole ? 1 : Math.max(1, Math.ceil(most));
    }
    canvas.classList.toggle('fitted', next > 1 || (fitMode && factor < 1));
    if (next !== prescale) {
      prescale = next;
      canvas.width = SCREEN_WIDTH * prescale;
      canvas.height = SCREEN_HEIGHT * prescale;
      drawScreen();
    }
    canvas.style.width = (Math.round(SCREEN_WIDTH * factor) / ratio) + 'px';
    canvas.style.height = (Math.round(SCREEN_HEIGHT * factor) / ratio) + 'px';
  }
  window.addEventListener('resize', fitScreen);
  fitScreen();

  // --- the program's directory ----------------------------------------------
  let fs = null;
  let idbfs = null;
  let directory = '/wireview';
  let resolveAttached;
  const attached = new Promise((resolve) => { resolveAttached = resolve; });

  function indexedDbAvailable() {
    try {
      return typeof indexedDB !== 'undefined' && !!indexedDB;
    } catch (e) {
      return false;  // a sandboxed page may not even look
    }
  }

  function syncfs(populate) {
    return new Promise((resolve) => {
      try {
        fs.syncfs(populate, (error) => resolve(error || null));
      } catch (e) {
        resolve(e);
      }
    });
  }

  // One page at a time writes the site's storage: a page writes its whole
  // directory back, so a second open page would remove the files the other
  // one saved. The page opened last takes the storage over; the one before
  // goes on in memory.
  function claimStorage() {
    if (!navigator.locks) return Promise.resolve(true);
    return new Promise((resolve) => {
      navigator.locks.request('wireview-storage', { steal: true }, () => {
        resolve(true);
        return new Promise(() => {});  // held while the page is open
      }).catch(() => {
        resolve(false);
        if (!storageOk) return;
        storageOk = false;
        dirty = false;
        settleWaiters();
        setStatus(texts.otherPage);
      });
    });
  }

  // --- the class's models ---------------------------------------------------
  // The model files a teacher put in the site's models/ folder, listed one
  // name a line in models/index.txt (so a static server suffices), are
  // copied into the directory at start. A name the directory holds already
  // (in any case, as the program's disk compares names) is left alone: the
  // student's own file is never replaced.
  const CLASS_MODELS = 'models/';

  function plainFileName(name) {
    return name !== '' && name !== '.' && name !== '..' &&
        !/[\/\\\x00-\x1f\x7f]/.test(name);
  }

  function asciiUpper(name) {
    return name.replace(/[a-z]/g, (c) => c.toUpperCase());
  }

  function directoryHas(name) {
    const wanted = asciiUpper(name);
    return fs.readdir(directory).some((entry) => asciiUpper(entry) === wanted);
  }

  async function fetchBytes(url) {
    const response = await fetch(url, { cache: 'no-store' });
    if (!response.ok) throw new Error(url + ': ' + response.status);
    return new Uint8Array(await response.arrayBuffer());
  }

  async function bringInClassModels() {
    let list;
    try {
      list = new TextDecoder().decode(await fetchBytes(CLASS_MODELS + 'index.txt'));
    } catch (e) {
      return;  // no class models on this site
    }
    const brought = [];
    for (const line of list.split(/\r?\n/)) {
      const name = line.trim();
      if (!plainFileName(name) || directoryHas(name)) continue;
      try {
        const bytes = await fetchBytes(CLASS_MODELS + encodeURIComponent(name));
        if (directoryHas(name)) continue;
        fs.writeFile(directory + '/' + name, bytes);
        brought.push(name);
      } catch (e) {
        console.warn('wireview: class model not brought in:', e);
      }
    }
    if (brought.length === 0) return;
    classModelsMessage.textContent = texts.classModels(brought);
    classModelsMessage.hidden = false;
    filesChanged();
  }

  async function openStorage(path) {
    directory = path;
    try {
      fs.mkdir(directory);
    } catch (e) {
      // already there
    }
    if (idbfs && indexedDbAvailable() && await claimStorage()) {
      try {
        fs.mount(idbfs, {}, directory);
        const error = await syncfs(true);
        if (error) throw error;
        storageOk = true;
      } catch (e) {
        console.warn('wireview: no browser storage:', e);
        try {
          fs.unmount(directory);
        } catch (ignored) {
          // was not mounted
        }
      }
    }
    if (!storageOk) storageMessage.hidden = false;
    await bringInClassModels();
    fs.chdir(directory);
    refreshDownloads();
    return storageOk;
  }

  function fileNames() {
    if (!fs) return [];
    const names = [];
    for (const name of fs.readdir(directory)) {
      if (name === '.' || name === '..') continue;
      try {
        if (fs.isFile(fs.stat(directory + '/' + name).mode)) names.push(name);
      } catch (e) {
        // gone meanwhile
      }
    }
    return names.sort();
  }

  // Model files: names without an extension (and not hidden).
  function refreshDownloads() {
    const chosen = downloadName.value;
    const names = fileNames().filter((name) => !name.includes('.'));
    downloadName.replaceChildren(...names.map((name) => {
      const option = document.createElement('option');
      option.value = name;
      option.textContent = name;
      return option;
    }));
    if (names.includes(chosen)) downloadName.value = chosen;
    downloadButton.disabled = names.length === 0;
  }
  downloadName.addEventListener('focus', refreshDownloads);

  // Writing back: a change marks the directory dirty; it is written at the
  // program's next idle moment, or after SYNC_DELAY_MS at a wait.
  let dirty = false;
  let dirtySince = 0;
  let syncing = false;
  let syncFailureShown = false;
  let syncWaiters = [];
  let downloadsDue = false;

  function filesChanged() {
    if (!downloadsDue) {
      downloadsDue = true;
      setTimeout(() => {
        downloadsDue = false;
        refreshDownloads();
      }, 0);
    }
    if (!storageOk) return;
    if (!dirty) dirtySince = performance.now();
    dirty = true;
  }

  function settleWaiters() {
    if (dirty || syncing) return;
    const waiters = syncWaiters;
    syncWaiters = [];
    for (const resolve of waiters) resolve();
  }

  function syncNow() {
    if (!storageOk || syncing || !dirty) return;
    dirty = false;
    syncing = true;
    fs.syncfs(false, (error) => {
      syncing = false;
      if (error) {
        console.warn('wireview: cannot write the browser storage:', error);
        if (!syncFailureShown) {
          syncFailureShown = true;
          setStatus(texts.storageFailed);
        }
      }
      if (dirty) syncNow();
      settleWaiters();
    });
  }

  function sync(idle) {
    if (!dirty) return;
    if (idle || performance.now() - dirtySince >= SYNC_DELAY_MS) syncNow();
  }

  window.addEventListener('pagehide', syncNow);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') syncNow();
  });

  // --- import and download --------------------------------------------------
  let uploads = 0;

  // The messages of one choice of files, one line each.
  let importMessages = [];

  importInput.addEventListener('change', async () => {
    const chosen = Array.from(importInput.files || []);
    importInput.value = '';
    importMessages = [];
    await attached;
    for (const file of chosen) {
      try {
        const bytes = new Uint8Array(await file.arrayBuffer());
        const path = '/tmp/wireview-import-' + (++uploads);
        fs.writeFile(path, bytes);
        // The separators of the records cannot be part of a name.
        post(['I', path, file.name.replace(/[\x1e\x1f]/g, '?')]);
      } catch (e) {
        imported(texts.unreadable(file.name), false);
      }
    }
  });

  function imported(message, stored) {
    importMessages.push(message);
    setStatus(importMessages.join('\n'));
    if (stored) refreshDownloads();
    // The keyboard goes back to the program after an import.
    canvas.focus();
  }

  downloadButton.addEventListener('click', () => {
    const name = downloadName.value;
    if (!fs || !name) return;
    let bytes;
    try {
      bytes = fs.readFile(directory + '/' + name);
    } catch (e) {
      setStatus(texts.gone(name));
      refreshDownloads();
      return;
    }
    const url = URL.createObjectURL(
        new Blob([bytes], { type: 'application/octet-stream' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    canvas.focus();
  });

  // --- the printable drawing ------------------------------------------------
  // The button asks the program for the SVG of the model in memory; it
  // comes back through drawing(), then it can be saved or printed (the
  // print dialog also saves it as PDF).
  const drawingButton = document.getElementById('drawing');
  const drawingLinks = document.getElementById('drawing-links');
  const drawingSave = document.getElementById('drawing-save');
  const drawingPrint = document.getElementById('drawing-print');
  let drawingUrl = null;
  let drawingSvg = '';

  drawingButton.addEventListener('click', () => {
    post(['D']);
    canvas.focus();
  });

  function drawing(svg, name) {
    if (!svg) {
      setStatus(texts.drawingFailed);
      return;
    }
    drawingSvg = svg;
    if (drawingUrl) URL.revokeObjectURL(drawingUrl);
    drawingUrl = URL.createObjectURL(
        new Blob([svg], { type: 'image/svg+xml' }));
    drawingSave.href = drawingUrl;
    drawingSave.download = name;
    drawingLinks.hidden = false;
    setStatus(texts.drawingMade(name));
  }

  drawingPrint.addEventListener('click', () => {
    if (!drawingSvg) return;
    // A frame of its own holding only the sheet, printed A4 landscape at
    // 100 %.
    const frame = document.createElement('iframe');
    frame.style.position = 'fixed';
    frame.style.width = '0';
    frame.style.height = '0';
    frame.style.border = '0';
    frame.srcdoc = '<!DOCTYPE html><html><head><meta charset="utf-8">' +
        '<style>@page { size: A4 landscape; margin: 0 } ' +
        'html, body { margin: 0 } svg { display: block }</style></head>' +
        '<body>' + drawingSvg.replace(/^<\?xml[^>]*>\s*/, '') +
        '</body></html>';
    frame.addEventListener('load', () => {
      frame.contentWindow.focus();
      frame.contentWindow.print();
      setTimeout(() => frame.remove(), 60000);
    });
    document.body.appendChild(frame);
  });

  // --- what the program calls -----------------------------------------------
  const page = {
    attach(FS, IDBFS) {
      fs = FS;
      idbfs = IDBFS;
      resolveAttached();
    },
    openStorage,
    commandTail() {
      return new URLSearchParams(window.location.search).get('args') || '';
    },
    language() {
      return lang;
    },
    // ?hidden=1: the hidden edges dashed on the screen (--hidden-lines).
    hiddenLines() {
      return new URLSearchParams(window.location.search).get('hidden') === '1' ? '1' : '';
    },
    takeEvents() {
      const text = events.join(RECORD);
      events.length = 0;
      return text;
    },
    // The browser's turn: for ms, or (wakeOnInput) until news arrives.
    wait(ms, wakeOnInput) {
      return new Promise((resolve) => {
        let timer = 0;
        const done = () => {
          clearTimeout(timer);
          if (wakeProgram === done) wakeProgram = null;
          resolve();
        };
        if (wakeOnInput && events.length > 0) {
          timer = setTimeout(done, 0);
          return;
        }
        timer = setTimeout(done, Math.ceil(ms));
        if (wakeOnInput) wakeProgram = done;
      });
    },
    shiftHeld() {
      return physicalShift;
    },
    showScreen,
    menuKeys,
    firstFrame() {
      resolveReady();
    },
    frames(n) {
      frameCount = n;
    },
    idled() {
      ++idleCount;
    },
    keyDelivered(step, frame) {
      keyLog.push({ step, frame });
    },
    title(text, kana) {
      document.title = text;
      kanaLamp.hidden = !kana;
    },
    playNote,
    queuedSound,
    filesChanged,
    sync,
    imported,
    drawing,
    ended(status, failed) {
      ended = true;
      menuKeys(0);
      for (const button of [...keyButtons, shiftButton]) button.disabled = true;
      setStatus(failed ? texts.failed : texts.ended);
      syncNow();
    },
  };

  window.Module = {
    wvPage: page,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: () => {
      ended = true;
      setStatus(texts.failed);
    },
  };

  // --- offline use ------------------------------------------------------------
  // The service worker (sw.js) keeps the page, its script and the program
  // so that the page also opens without the server. Browsers allow it on
  // https and localhost pages only; elsewhere the page simply needs the
  // server each time.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((e) => {
        console.warn(`the page cannot be kept for offline use: ${e}`);
      });
    });
  }

  // --- the test hooks -------------------------------------------------------
  window.wireview = {
    ready,
    // The picture itself (in fit mode the canvas may hold it prescaled).
    screenCanvas: () => (prescale === 1 ? canvas : source),
    frames: () => frameCount,
    idleCount: () => idleCount,
    keyLog: () => keyLog.map((entry) => ({ ...entry })),
    files: () => attached.then(() => fileNames()),
    synced: () => {
      if (!storageOk || (!dirty && !syncing)) return Promise.resolve();
      const settled = new Promise((resolve) => syncWaiters.push(resolve));
      // A change that waits for an idle moment is written now.
      syncNow();
      return settled;
    },
    get storageOk() {
      return storageOk;
    },
    ended: () => ended,
    lang,
  };

  canvas.focus();
})();
