// The page around the program (page/web_backend.cpp calls it as
// Module.wvPage): the canvas, the keyboard and the key bar, the beeper, the
// browser's storage for the program's directory, imports and downloads,
// and the test hooks on window.wireview. Nothing leaves the machine.
'use strict';

(function () {
  // --- early starts ---------------------------------------------------------
  // What the program needs before its first frame starts here, while the
  // rest of the page and wireview.js load: the program's code is fetched
  // (index.html preloads it) and compiled, and the browser storage is
  // opened. The program still starts only once both are there.
  const PROGRAM_WASM = 'wireview.wasm';
  const programCode = compileProgram();
  programCode.catch(() => {});  // told when the program asks for it
  if (window.WireviewDisk) window.WireviewDisk.prepare();

  // The compiled program; from its bytes when the server does not send it
  // as application/wasm (streaming compilation needs that type).
  async function compileProgram() {
    const response = fetch(PROGRAM_WASM, { credentials: 'same-origin' });
    if (typeof WebAssembly.compileStreaming === 'function') {
      try {
        return await WebAssembly.compileStreaming(response);
      } catch (e) {
        // the type, or a failed load: once more from the bytes
      }
    }
    const again = await fetch(PROGRAM_WASM, { credentials: 'same-origin' });
    if (!again.ok) throw new Error(`${PROGRAM_WASM}: ${again.status}`);
    return WebAssembly.compile(await again.arrayBuffer());
  }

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
      keys: 'キー',
      f1: 'f･1 拡大', f2: 'f･2 縮小', f3: 'f･3 正面', f4: 'f･4 平面',
      f5: 'f･5 右側面', f6: 'f･6 等角図', f7: 'f･7 三角法', f8: 'f･8 作図',
      f9: 'f･9 呼出', f10: 'f10 保存（SHIFT で削除）', stop: 'STOP 終了',
      stopQuestion: '終了しますか？',
      shift: '次に押すキーを SHIFT 付きにします',
      kana: 'カナ入力（Scroll Lock か Insert で切り替え）',
      kanaLamp: 'カナ',
      import: 'ファイルの読み込み',
      zUp: '上を Z とする (Z-up)',
      zUpTitle: 'Z を上とする CAD の図面を、平面図が上から見た形になるように回します（dxf2wire --z-up）',
      fit: '原点へ寄せる (fit)',
      fitTitle: '図面を原点へ移し、大きさを入れたときはその大きさ（mm）に縮めます（dxf2wire --fit=大きさ）',
      fitSize: '大きさ',
      saved: '保存されたモデル',
      download: 'ダウンロード',
      drawing: '印刷用の図面',
      drawingTitle: '表示中のモデルの三面図（A4、実尺）を作ります',
      drawingThree: '三面図のみ',
      drawingThreeTitle: '等角図を入れず、正面図・平面図・右側面図だけにします（課題の用紙）',
      drawingSave: '図面を保存（SVG）',
      drawingPrint: '印刷',
      drawingFailed: '図面を作れませんでした。',
      drawingMade: (name) => '図面「' + name + '」を作りました。',
      classModels: (names) => '課題のモデルを取り込みました：' + names.join('、'),
      classUpdated: (names) => '課題のモデルを先生の新しい版にしました：' + names.join('、'),
      classRemoved: (names) => '先生が外した課題のモデルを片付けました：' + names.join('、'),
      classKept: (names) => names.join('、') + ' は先生の新しい版と違うので残しました',
      more: (n) => 'ほか ' + n + ' 個',
      language: '画面の言語',
      noStorage: 'この環境ではブラウザーの保存領域を使えません。ファイルはページを閉じると消えます。',
      loading: '読み込んでいます…',
      otherPage: 'wireview が別のページで開かれました。そちらを閉じるまで、このページでは保存できません。',
      regained: 'このページでまた保存できます。ファイルを読み直しました。',
      importTaken: (name) => '「' + name + '」は読み込めません。wireview が別のページで開かれています。',
      storageFailed: 'ブラウザーの保存領域に書き込めませんでした。',
      unreadable: (name) => '「' + name + '」を読めませんでした。',
      gone: (name) => '「' + name + '」はもうありません。',
      failed: 'エラーで止まりました。ページを再読み込みすると、もう一度始まります。',
      ended: '終了しました。ページを再読み込みすると、もう一度始まります。',
      handedIn: '提出しました',
      reportRefused: (why) => '提出できませんでした：' + why,
    },
    en: {
      screen: 'The screen of wireview (worked with the keyboard)',
      keybar: 'Function keys',
      keys: 'Keys',
      f1: 'f･1 zoom in', f2: 'f･2 zoom out', f3: 'f･3 front view',
      f4: 'f･4 plan view', f5: 'f･5 right side view', f6: 'f･6 isometric view',
      f7: 'f･7 third-angle drawing', f8: 'f･8 drawing mode', f9: 'f･9 load',
      f10: 'f10 save (with SHIFT: delete)', stop: 'STOP quit',
      stopQuestion: 'Quit wireview?',
      shift: 'Holds SHIFT for the next key pressed',
      kana: 'Kana input (Scroll Lock or Insert switches it)',
      kanaLamp: 'Kana',
      import: 'Load files',
      zUp: 'Z is up (Z-up)',
      zUpTitle: 'Turns a Z-up CAD drawing so that its plan view shows it from above (dxf2wire --z-up)',
      fit: 'To the origin (fit)',
      fitTitle: 'Moves the drawing to the origin and, with a size, scales it to that size in mm (dxf2wire --fit=SIZE)',
      fitSize: 'Size',
      saved: 'Saved models',
      download: 'Download',
      drawing: 'Printable drawing',
      drawingTitle: 'Makes the three views of the model shown (A4, full size)',
      drawingThree: 'Three views only',
      drawingThreeTitle: 'Front, plan and right side without the isometric view (a task sheet)',
      drawingSave: 'Save the drawing (SVG)',
      drawingPrint: 'Print',
      drawingFailed: 'The drawing could not be made.',
      drawingMade: (name) => 'The drawing "' + name + '" was made.',
      classModels: (names) => 'The class models were brought in: ' + names.join(', '),
      classUpdated: (names) => 'The class models were updated to the teacher\'s new version: ' +
          names.join(', '),
      classRemoved: (names) => 'The class models the teacher took away were removed: ' +
          names.join(', '),
      classKept: (names) => names.join(', ') + (names.length === 1
        ? ' was kept: it differs from the teacher\'s new version'
        : ' were kept: they differ from the teacher\'s new versions'),
      more: (n) => 'and ' + n + ' more',
      language: 'Language',
      noStorage: 'The browser storage cannot be used here: the files are gone when the page is closed.',
      loading: 'Loading…',
      otherPage: 'wireview was opened in another page: this page cannot save until that one is closed.',
      regained: 'This page can save again; its files were read afresh.',
      importTaken: (name) => '"' + name + '" cannot be loaded: wireview is open in another page.',
      storageFailed: 'The browser storage could not be written.',
      unreadable: (name) => '"' + name + '" could not be read.',
      gone: (name) => '"' + name + '" is no longer there.',
      failed: 'Stopped by an error. Reload the page to start again.',
      ended: 'Ended. Reload the page to start again.',
      handedIn: 'Handed in',
      reportRefused: (why) => 'Not handed in: ' + why,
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
    languageChoice = choice;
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
  let languageChoice = null;
  applyTexts();

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  const image = context.createImageData(SCREEN_WIDTH, SCREEN_HEIGHT);
  const statusText = document.getElementById('status');
  const storageMessage = document.getElementById('storage-message');
  const classModelsMessage = document.getElementById('class-models');
  const classReportMessage = document.getElementById('class-report');
  const importInput = document.getElementById('import-file');
  const downloadName = document.getElementById('download-name');
  const downloadButton = document.getElementById('download');
  const shiftButton = document.getElementById('key-shift');
  const shiftButton2 = document.getElementById('key-shift2');
  const tabletBar = document.getElementById('keybar2');
  const tabletButtons = Array.from(document.querySelectorAll('#keybar2 [data-code]'));
  const kanaLamp = document.getElementById('kana');
  const keyButtons = Array.from(document.querySelectorAll('#keybar [data-key]'));

  // --- state shown to the hooks ---------------------------------------------
  let frameCount = 0;
  let idleCount = 0;
  const keyLog = [];
  let storageOk = false;
  // The text plane as shown, one line a row (for the tests).
  let shownText = '';
  let ended = false;
  let resolveReady;
  const ready = new Promise((resolve) => { resolveReady = resolve; });
  // The first frame, or the end of the program before it.
  let resolveStarted;
  const started = new Promise((resolve) => { resolveStarted = resolve; });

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
  // The page's lists (the language, the saved models) take the keys only
  // while they are open: on a closed list a key of the program goes back to
  // the screen instead of choosing another entry (which for the language
  // would start the page again).
  const LIST_KEYS = new Set(['Enter', ' ', 'Tab', 'Escape']);
  function giveBackKeys(list) {
    list.addEventListener('keydown', (e) => {
      if (LIST_KEYS.has(e.key) || e.altKey) return;
      e.preventDefault();
      e.stopPropagation();
      canvas.focus();
      if (ended || e.isComposing || e.key === 'Shift') return;
      startAudio();
      post(['K', e.code, e.key, keyFlags(e)]);
    });
    list.addEventListener('change', () => canvas.focus());
  }

  window.addEventListener('keyup', (e) => {
    physicalShift = e.key === 'Shift' ? false : e.shiftKey;
  });
  window.addEventListener('blur', () => { physicalShift = false; });

  // --- the key bar ----------------------------------------------------------
  function setShiftToggle(on) {
    for (const b of [shiftButton, shiftButton2]) b.setAttribute('aria-pressed', on ? 'true' : 'false');
  }

  function shiftToggled() {
    return shiftButton.getAttribute('aria-pressed') === 'true';
  }

  // The tablet's row: on touch screens, and with ?keys=all.
  const touchScreen = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  const allKeys = new URLSearchParams(window.location.search).get('keys') === 'all';
  tabletBar.hidden = !(touchScreen || allKeys);
  document.body.classList.toggle('tablet-keys', !tabletBar.hidden);

  for (const button of [...keyButtons, shiftButton, ...tabletButtons, shiftButton2]) {
    // The buttons never keep the focus: the keyboard stays the program's.
    button.tabIndex = -1;
    button.addEventListener('mousedown', (e) => e.preventDefault());
  }
  // STOP ends the program at once; its button sits among the others, so a
  // slip of the finger is asked about first (the STOP key itself is not).
  const STOP_KEY = '30';

  for (const button of keyButtons) {
    button.addEventListener('click', () => {
      if (ended) return;
      if (button.dataset.key === STOP_KEY && !window.confirm(texts.stopQuestion)) {
        canvas.focus();
        return;
      }
      startAudio();
      const shifted = shiftToggled();
      post(['B', button.dataset.key, shifted ? '1' : '0']);
      if (shifted) setShiftToggle(false);
      canvas.focus();
    });
  }
  for (const b of [shiftButton, shiftButton2]) {
    b.addEventListener('click', () => {
      startAudio();
      setShiftToggle(!shiftToggled());
      canvas.focus();
    });
  }
  // A key of the tablet's row: the record the keyboard's key makes.
  for (const button of tabletButtons) {
    button.addEventListener('click', () => {
      if (ended) return;
      startAudio();
      const shifted = shiftToggled();
      let key = button.dataset.char;
      if (shifted && key.length === 1) key = key.toUpperCase();
      post(['K', button.dataset.code, key, shifted ? 's' : '']);
      if (shifted) setShiftToggle(false);
      canvas.focus();
    });
  }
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
  document.body.classList.toggle('fit', fitMode);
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
      : document.getElementById('keybar').offsetHeight + tabletBar.offsetHeight +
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
  // In fit mode the rest of the page may grow (a message, a second row of
  // controls): the screen makes room for it, so the whole page stays in
  // the window.
  if (fitMode && typeof ResizeObserver !== 'undefined') {
    const others = new ResizeObserver(() => fitScreen());
    for (const id of ['keybar', 'keybar2', 'files', 'storage-message', 'class-models', 'class-report', 'status']) {
      others.observe(document.getElementById(id));
    }
  }

  // --- the program's directory ----------------------------------------------
  // The directory lives in the memory file system and is kept in the
  // browser's storage file by file by one window at a time
  // (wireview-disk.js).
  let fs = null;
  let modelNameOk = () => true;
  let disk = null;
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

  function path(name) {
    return directory + '/' + name;
  }

  function storageLost() {
    dirty = false;
    settleWaiters();
    setStatus(texts.otherPage);
  }

  function storageRegained() {
    setStatus(texts.regained);
    refreshDownloads();
  }

  // --- the class's models ---------------------------------------------------
  // The model files a teacher put in the site's models/ folder, listed one
  // name a line in models/index.txt (so a static server suffices; an empty
  // or missing list means no class models), are copied into the directory
  // at start. The page remembers what it copied of each (a content hash,
  // apart from the student's files): a copy the student has not changed
  // follows the teacher's newer version and goes when the teacher takes
  // the model off the list; a file the student changed or made under that
  // name stays, and the page says so.
  const CLASS_MODELS = 'models/';
  // Class models fetched at a time.
  const CLASS_FETCHES = 12;
  // Names a message lists before it counts the rest.
  const NAMES_SHOWN = 10;

  function asciiUpper(name) {
    return name.replace(/[a-z]/g, (c) => c.toUpperCase());
  }

  async function fetchBytes(url) {
    const response = await fetch(url, { cache: 'no-store' });
    if (!response.ok) throw new Error(url + ': ' + response.status);
    return new Uint8Array(await response.arrayBuffer());
  }

  async function eachAtMost(items, count, work) {
    let next = 0;
    const worker = async () => {
      while (next < items.length) {
        const i = next++;
        await work(items[i], i);
      }
    };
    await Promise.all(Array.from({ length: Math.min(count, items.length) }, worker));
  }

  function listed(names) {
    const shown = names.slice(0, NAMES_SHOWN);
    if (names.length > NAMES_SHOWN) shown.push(texts.more(names.length - NAMES_SHOWN));
    return shown;
  }

  // The list is asked for as the page starts; a later start asks anew.
  const CLASS_LIST = CLASS_MODELS + 'index.txt';
  let earlyClassList = fetch(CLASS_LIST, { cache: 'no-store' });
  earlyClassList.catch(() => {});  // as no list (below)

  // The list: one name a line; a line starting with "#" is a comment, and
  // "#pack FILE" names a file of the folder that holds every listed model
  // (tools/build-web.sh writes one, so a class of thousands of models takes
  // one request instead of one each).
  async function classList() {
    const list = { names: [], pack: null };
    try {
      const asked = earlyClassList || fetch(CLASS_LIST, { cache: 'no-store' });
      earlyClassList = null;
      const response = await asked;
      if (!response.ok) return list;
      const seen = new Set();
      for (const line of (await response.text()).split(/\r?\n/)) {
        const name = line.trim();
        const pack = /^#pack\s+([^\/\\]+)$/.exec(name);
        if (pack) list.pack = pack[1].trim();
        // The import's rules: a model file's name the program can use.
        if (name === '' || name.startsWith('#') || seen.has(asciiUpper(name)) ||
            !modelNameOk(name)) continue;
        seen.add(asciiUpper(name));
        list.names.push(name);
      }
    } catch (e) {
      // no class models on this site
    }
    return list;
  }

  // The models of a pack: records of the name, a line end, the length in
  // decimal, a line end and the bytes.
  async function packedModels(file) {
    const models = new Map();
    if (!file) return models;
    let bytes;
    try {
      bytes = await fetchBytes(CLASS_MODELS + encodeURIComponent(file));
    } catch (e) {
      console.warn('wireview: the class models\' pack cannot be read:', e);
      return models;
    }
    const decoder = new TextDecoder();
    const line = (from) => {
      const end = bytes.indexOf(10, from);
      return end < 0 ? null : [decoder.decode(bytes.subarray(from, end)), end + 1];
    };
    let at = 0;
    while (at < bytes.length) {
      const name = line(at);
      const size = name && line(name[1]);
      if (!size || !/^\d+$/.test(size[0])) break;
      const end = size[1] + Number(size[0]);
      if (end > bytes.length) break;
      models.set(name[0], bytes.slice(size[1], end));
      at = end;
    }
    return models;
  }

  async function bringInClassModels() {
    const { contentHash } = window.WireviewDisk;
    const { names, pack } = await classList();
    const packed = await packedModels(pack);
    const copies = disk && disk.held ? await disk.classCopies() : new Map();
    if (names.length === 0 && copies.size === 0) return;
    // The directory, read once: upper-case name -> the name on the disk.
    const present = new Map();
    for (const entry of fs.readdir(directory)) present.set(asciiUpper(entry), entry);
    const localHash = (host) => contentHash(fs.readFile(path(host)));
    const brought = [], updated = [], kept = [], removed = [];
    const changes = [];
    await eachAtMost(names, CLASS_FETCHES, async (name, i) => {
      let bytes;
      try {
        bytes = packed.get(name) || await fetchBytes(CLASS_MODELS + encodeURIComponent(name));
      } catch (e) {
        console.warn('wireview: class model not brought in:', e);
        return;
      }
      const hash = contentHash(bytes);
      const copy = copies.get(name);
      const host = present.get(asciiUpper(name));
      if (!host) {
        fs.writeFile(path(name), bytes);
        present.set(asciiUpper(name), name);
        brought.push([i, name]);
        changes.push([name, { hash, offered: hash }]);
        return;
      }
      const local = localHash(host);
      if (copy && local === copy.hash) {
        if (hash === copy.hash) return;
        fs.writeFile(path(host), bytes);
        updated.push([i, host]);
        changes.push([name, { hash, offered: hash }]);
      } else if (local === hash) {
        // the teacher's version already: a class copy from now on
        if (!copy || copy.hash !== hash) changes.push([name, { hash, offered: hash }]);
      } else if (!copy || copy.offered !== hash) {
        // The student's own version, told once for each new version.
        kept.push([i, host]);
        changes.push([name, { hash: copy ? copy.hash : null, offered: hash }]);
      }
    });
    const onList = new Set(names.map(asciiUpper));
    for (const [name, copy] of copies) {
      if (onList.has(asciiUpper(name))) continue;
      changes.push([name, null]);
      const host = present.get(asciiUpper(name));
      if (host && copy.hash && localHash(host) === copy.hash) {
        fs.unlink(path(host));
        removed.push([0, host]);
      }
    }
    if (changes.length > 0 && disk && disk.held) await disk.setClassCopies(changes);
    const lines = [];
    const say = (list, text) => {
      if (list.length === 0) return;
      list.sort((a, b) => a[0] - b[0] || (a[1] < b[1] ? -1 : 1));
      lines.push(text(listed(list.map(([, name]) => name))));
    };
    say(brought, texts.classModels);
    say(updated, texts.classUpdated);
    say(kept, texts.classKept);
    say(removed, texts.classRemoved);
    if (lines.length === 0) return;
    classModelsMessage.textContent = lines.join('\n');
    classModelsMessage.hidden = false;
  }

  async function openStorage(where) {
    directory = where;
    try {
      fs.mkdir(directory);
    } catch (e) {
      // already there
    }
    if (indexedDbAvailable() && window.WireviewDisk) {
      try {
        disk = window.WireviewDisk.createDisk(fs, directory,
            { lost: storageLost, regained: storageRegained });
        storageOk = await disk.open();
      } catch (e) {
        console.warn('wireview: no browser storage:', e);
        disk = null;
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
        if (fs.isFile(fs.stat(path(name)).mode)) names.push(name);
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
  giveBackKeys(downloadName);
  giveBackKeys(languageChoice);

  // Writing back: a change marks the directory dirty; it is written at the
  // program's next idle moment, or after SYNC_DELAY_MS at a wait. A save
  // and a deletion are written at once (commitFiles).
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

  function written(result) {
    if (result === window.WireviewDisk.FAILED && !syncFailureShown) {
      syncFailureShown = true;
      setStatus(texts.storageFailed);
    }
    return result;
  }

  function commitFiles() {
    if (!disk) return Promise.resolve(0);
    dirty = false;
    return disk.commit().then(written);
  }

  function syncNow() {
    if (!disk || syncing || !dirty) return;
    dirty = false;
    syncing = true;
    disk.commit().then(written).finally(() => {
      syncing = false;
      if (dirty) syncNow();
      settleWaiters();
    });
  }

  function sync(idle) {
    if (!dirty) return;
    if (idle || performance.now() - dirtySince >= SYNC_DELAY_MS) syncNow();
  }

  window.addEventListener('pagehide', syncNow);

  // Leaving the page with segments not saved since the last load or save
  // asks first (the program tells, see page/page_main.cpp).
  function unsaved() {
    return !ended && !!window.Module && typeof window.Module._wv_unsaved_segments === 'function' &&
        window.Module._wv_unsaved_segments() !== 0;
  }
  window.addEventListener('beforeunload', (e) => {
    if (!unsaved()) return;
    e.preventDefault();
    e.returnValue = '';
  });
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') syncNow();
  });

  // --- import and download --------------------------------------------------
  let uploads = 0;

  // The conversion's options beside the import (dxf2wire --z-up and
  // --fit[=SIZE]), remembered in the browser's storage.
  const IMPORT_STORAGE_KEY = 'wireview-import';
  const zUpInput = document.getElementById('import-z-up');
  const fitInput = document.getElementById('import-fit');
  const fitSizeInput = document.getElementById('import-fit-size');
  try {
    const kept = JSON.parse(window.localStorage.getItem(IMPORT_STORAGE_KEY) || '{}');
    zUpInput.checked = kept.zUp === true;
    fitInput.checked = kept.fit === true;
    if (typeof kept.size === 'string') fitSizeInput.value = kept.size;
  } catch (e) {
    // nothing remembered
  }
  for (const input of [zUpInput, fitInput, fitSizeInput]) {
    input.addEventListener('change', () => {
      try {
        window.localStorage.setItem(IMPORT_STORAGE_KEY, JSON.stringify(
            { zUp: zUpInput.checked, fit: fitInput.checked, size: fitSizeInput.value }));
      } catch (e) {
        // not remembered
      }
      if (input !== fitSizeInput) canvas.focus();
    });
  }

  function importOptions() {
    const size = Number(fitSizeInput.value);
    return [zUpInput.checked ? '1' : '0', fitInput.checked ? '1' : '0',
      fitSizeInput.value !== '' && Number.isFinite(size) && size > 0 ? String(size) : ''];
  }

  // The messages of one choice of files, one line each.
  let importMessages = [];

  importInput.addEventListener('change', async () => {
    const chosen = Array.from(importInput.files || []);
    importInput.value = '';
    importMessages = [];
    await attached;
    for (const file of chosen) {
      if (disk && disk.taken) {
        imported(texts.importTaken(file.name), false);
        continue;
      }
      try {
        const bytes = new Uint8Array(await file.arrayBuffer());
        const path = '/tmp/wireview-import-' + (++uploads);
        fs.writeFile(path, bytes);
        // The separators of the records cannot be part of a name.
        post(['I', path, file.name.replace(/[\x1e\x1f]/g, '?'), ...importOptions()]);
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
      bytes = fs.readFile(path(name));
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

  const drawingThree = document.getElementById('drawing-three');

  drawingButton.addEventListener('click', () => {
    post(['D', drawingThree.checked ? 'three' : 'all']);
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

  // --- the class server ------------------------------------------------------
  // The server's answer to a hand-in, one line below the screen; checks
  // show nothing new (the program's screen shows the counts).
  if (window.wireviewClass) {
    window.wireviewClass.onAnswer((report, status, answer) => {
      if (report.kind !== 'hand-in') return;
      classReportMessage.textContent =
        status === 200 ? texts.handedIn : texts.reportRefused(answer.error || String(status));
      classReportMessage.hidden = false;
    });
  }

  // --- the tools, loaded when first used -------------------------------------
  // The DXF converter and the printable drawing are a program of their own
  // (wireview-tools.js and .wasm), fetched at the first import of a drawing
  // or the first drawing, so that the page starts with less to load; the
  // service worker keeps them for offline use with the rest of the page.
  let toolsLoading = null;

  function loadTools() {
    if (!toolsLoading) {
      toolsLoading = new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = 'wireview-tools.js';
        script.onload = () => {
          window.WireviewTools({
            print: (text) => console.log(text),
            printErr: (text) => console.warn(text),
          }).then(resolve, reject);
        };
        script.onerror = () => reject(new Error('wireview-tools.js could not be loaded'));
        document.head.appendChild(script);
      });
      // Not loaded (offline before the page was kept): the next use tries
      // again.
      toolsLoading.catch(() => {
        toolsLoading = null;
      });
    }
    return toolsLoading;
  }

  // The answer's bytes to the request's bytes for job (page/tool_requests.h);
  // null when the tools cannot be loaded or fail.
  async function runTool(job, request) {
    let tools;
    try {
      tools = await loadTools();
    } catch (e) {
      console.warn(`the page's tools: ${e}`);
      return null;
    }
    let input = 0;
    let sizeAt = 0;
    let output = 0;
    try {
      input = tools._malloc(Math.max(1, request.length));
      sizeAt = tools._malloc(4);
      if (!input || !sizeAt) return null;
      tools.HEAPU8.set(request, input);
      output = tools._wv_tools_run(job, input, request.length, sizeAt);
      const size = tools.HEAP32[sizeAt >> 2];
      return output ? tools.HEAPU8.slice(output, output + size) : null;
    } catch (e) {
      console.warn(`the page's tools: ${e}`);
      return null;
    } finally {
      if (output) tools._free(output);
      if (sizeAt) tools._free(sizeAt);
      if (input) tools._free(input);
    }
  }

  // --- what the program calls -----------------------------------------------
  const page = {
    attach(FS, nameOk) {
      fs = FS;
      modelNameOk = nameOk;
      resolveAttached();
    },
    openStorage,
    storageTaken() {
      return !!disk && disk.taken;
    },
    commitFiles,
    commandTail() {
      return new URLSearchParams(window.location.search).get('args') || '';
    },
    language() {
      return lang;
    },
    // ?task=NAME: the task of exercise mode, whatever its name holds (the
    // class server's join page links to it so; /Q in args takes one word).
    taskName() {
      return new URLSearchParams(window.location.search).get('task') || '';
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
    shownText(text) {
      shownText = text;
    },
    menuKeys,
    firstFrame() {
      // For the benchmarks (bench/page_load.mjs): when the first picture was
      // on the canvas, from the start of the navigation.
      performance.mark('wireview-first-frame');
      resolveReady();
      resolveStarted();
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
    runTool,
    // A K or H of exercise mode: to the class server, when there is one
    // (wireview-class.js).
    exerciseReport(kind, bytes) {
      if (window.wireviewClass) window.wireviewClass.report(kind, bytes);
    },
    ended(status, failed) {
      ended = true;
      menuKeys(0);
      for (const button of [...keyButtons, shiftButton, ...tabletButtons, shiftButton2]) {
        button.disabled = true;
      }
      setStatus(failed ? texts.failed : texts.ended);
      syncNow();
      resolveStarted();
    },
  };

  window.Module = {
    wvPage: page,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: programFailed,
    // The program's code as compiled early (above).
    instantiateWasm(imports, receive) {
      programCode.then((code) => WebAssembly.instantiate(code, imports).then((instance) => [instance, code]))
          .then(([instance, code]) => receive(instance, code), (e) => {
            console.warn(`wireview: ${PROGRAM_WASM}: ${e}`);
            programFailed();
          });
      return {};
    },
  };

  function programFailed() {
    ended = true;
    setStatus(texts.failed);
    resolveStarted();
  }

  // --- offline use ------------------------------------------------------------
  // The service worker (sw.js) keeps the page, its script and the program
  // so that the page also opens without the server. Browsers allow it on
  // https and localhost pages only; elsewhere the page simply needs the
  // server each time.
  // It is registered once the page has loaded and the program has shown
  // its first frame (or ended): its install fetches the whole site again,
  // which the first frame need not wait for.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    const loaded = new Promise((resolve) => {
      if (document.readyState === 'complete') resolve();
      else window.addEventListener('load', resolve);
    });
    Promise.all([loaded, started]).then(() => {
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
    synced: () => (disk ? disk.commit().then(() => undefined) : Promise.resolve()),
    get storageOk() {
      return storageOk;
    },
    storageHeld: () => !!disk && disk.held,
    unsaved,
    storedNames: () => (disk ? disk.storedNames() : Promise.resolve([])),
    screenText: () => shownText,
    ended: () => ended,
    lang,
  };

  canvas.focus();
})();
