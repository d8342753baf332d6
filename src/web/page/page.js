// The page around the game: the canvas, the keyboard and the on-screen keypad, the stored game,
// the page's parameters and, for a headless run, its results. The game itself (conquest.js and
// conquest.wasm) calls in through Module.page.
'use strict';

(function () {
  const width = 640;
  const height = 350;
  const storageKey = 'conquest.keys';

  // --- The page's parameters -------------------------------------------------------------------

  // keys= and run= as the contract gives them: percent-encoded, so a '+' stays a '+'.
  function parameters() {
    const found = {};
    for (const part of window.location.search.replace(/^\?/, '').split('&')) {
      if (part === '') continue;
      const equals = part.indexOf('=');
      const name = equals < 0 ? part : part.slice(0, equals);
      const value = equals < 0 ? '' : part.slice(equals + 1);
      try {
        found[decodeURIComponent(name)] = decodeURIComponent(value);
      } catch (error) {
        found.malformed = name;
      }
    }
    return found;
  }

  const given = parameters();
  const game = document.getElementById('screen');
  const confirmNew = document.getElementById('confirm-new');

  function focusGame() {
    game.focus({ preventScroll: true });
  }
  const headless = given.run === 'headless';
  // seed=N opens the game of seed N at its speed question: a link's game, as keys= N and Enter
  // (the game's code checks the seed: web/seed_link.cpp).
  const seeded = Object.prototype.hasOwnProperty.call(given, 'seed');
  const scripted = Object.prototype.hasOwnProperty.call(given, 'keys') || seeded;
  // A game started from keys= is the link's game: it is neither stored nor resumed.
  const storing = !headless && !scripted && storageWorks();

  function storageWorks() {
    try {
      const probe = storageKey + '.probe';
      window.localStorage.setItem(probe, '1');
      window.localStorage.removeItem(probe);
      return true;
    } catch (error) {
      return false;
    }
  }

  function storedKeys() {
    return storing ? window.localStorage.getItem(storageKey) || '' : '';
  }

  // --- Messages of the page itself -------------------------------------------------------------

  function refuse(message) {
    const shown = document.getElementById('conquest-message');
    shown.textContent = message;
    shown.hidden = false;
    document.getElementById('question').textContent = '';
    if (storing) {
      document.getElementById('panel').hidden = false;
    }
  }

  // --- The picture -----------------------------------------------------------------------------

  // The cursor blinks as the window's does, a phase of 267 ms on and one off: a timer that wakes at
  // each edge only, so that a page waiting at a question does no work in between.
  const cursor = document.getElementById('cursor');
  const blinkPhase = 267;
  let blinkTimer = null;
  function blink(shown) {
    if (shown && blinkTimer === null) {
      cursor.classList.remove('off');
      blinkTimer = window.setInterval(function () { cursor.classList.toggle('off'); }, blinkPhase);
    } else if (!shown && blinkTimer !== null) {
      window.clearInterval(blinkTimer);
      blinkTimer = null;
    }
  }

  const canvas = document.getElementById('picture');
  const enlarged = document.createElement('canvas');
  let firstPictureTime = null;

  // A picture of 640 x 350 pixels and its text cursor: the game's, and the replay viewer's, which
  // is shown in its place while the viewer is open.
  function layer() {
    const source = document.createElement('canvas');
    source.width = width;
    source.height = height;
    const context = source.getContext('2d');
    return { source: source, context: context, image: context.createImageData(width, height),
             cursor: null, shown: false };
  }
  const gameLayer = layer();
  const viewerLayer = layer();
  let shownLayer = gameLayer;

  // The picture is enlarged by whole factors with no smoothing to at least the canvas's size, then
  // shrunk smoothly to it, as the window does: sharp edges and even rows at any size.
  function render() {
    if (!shownLayer.shown) return;
    const ratio = window.devicePixelRatio || 1;
    const box = canvas.getBoundingClientRect();
    const outWidth = Math.max(1, Math.round(box.width * ratio));
    const outHeight = Math.max(1, Math.round(box.height * ratio));
    if (canvas.width !== outWidth || canvas.height !== outHeight) {
      canvas.width = outWidth;
      canvas.height = outHeight;
    }
    const factorX = Math.max(1, Math.ceil(outWidth / width));
    const factorY = Math.max(1, Math.ceil(outHeight / height));
    if (enlarged.width !== width * factorX || enlarged.height !== height * factorY) {
      enlarged.width = width * factorX;
      enlarged.height = height * factorY;
    }
    const big = enlarged.getContext('2d');
    big.imageSmoothingEnabled = false;
    big.drawImage(shownLayer.source, 0, 0, enlarged.width, enlarged.height);
    const out = canvas.getContext('2d');
    out.imageSmoothingEnabled = true;
    out.imageSmoothingQuality = 'high';
    out.drawImage(enlarged, 0, 0, outWidth, outHeight);
  }

  // The shown layer's cursor: the game's blinks, the viewer's stays on, as in the window.
  function showCursor() {
    const box = shownLayer.cursor;
    cursor.hidden = box === null;
    blink(box !== null && shownLayer === gameLayer);
    if (box === null) return;
    if (shownLayer !== gameLayer) cursor.classList.remove('off');
    cursor.style.left = (box[0] * 100 / width) + '%';
    cursor.style.top = (box[1] * 100 / height) + '%';
    cursor.style.width = (box[2] * 100 / width) + '%';
    cursor.style.height = (box[3] * 100 / height) + '%';
  }

  // A layer's pixels, and the text cursor's box in picture pixels (no cursor: width 0).
  function paint(into, pixels, cursorX, cursorY, cursorWidth, cursorHeight) {
    into.image.data.set(Module.HEAPU8.subarray(pixels, pixels + width * height * 4));
    into.context.putImageData(into.image, 0, 0);
    into.shown = true;
    into.cursor = cursorWidth === 0 ? null : [cursorX, cursorY, cursorWidth, cursorHeight];
    if (into !== shownLayer) return;
    render();
    showCursor();
  }

  function showPicture(pixels, cursorX, cursorY, cursorWidth, cursorHeight) {
    paint(gameLayer, pixels, cursorX, cursorY, cursorWidth, cursorHeight);
    page.pictureShown();
    if (firstPictureTime === null) {
      firstPictureTime = performance.now();
      document.documentElement.dataset.firstPicture = String(Math.round(firstPictureTime));
    }
  }

  // The viewer's picture in place of the game's (true), or the game's again (false).
  function showViewer(shown) {
    shownLayer = shown ? viewerLayer : gameLayer;
    render();
    showCursor();
  }

  window.addEventListener('resize', render);
  // The canvas's box changes with the view and with the map's zoom (map_zoom.js).
  if (window.ResizeObserver) new ResizeObserver(render).observe(canvas);

  function pictureShown() {
    return shownLayer.shown;
  }

  // --- Keys ------------------------------------------------------------------------------------

  const queue = [];
  let wake = null;

  // A key for the game; none reaches it while the replay viewer is open (the keypad, a click on
  // the map).
  function typeKey(code, scan) {
    if (headless || page.viewing || page.writerElsewhere || queue.length >= 64) return;
    page.started = true;
    queue.push(code | (scan << 8));
    if (wake !== null) {
      const resolve = wake;
      wake = null;
      resolve();
    }
  }

  // The keys of one action go in whole or not at all: part of a country's number would name
  // another country.
  function typeKeys(keys) {
    if (queue.length + keys.length > 64) return;
    for (const [code, scan] of keys) typeKey(code, scan);
  }

  // What the mid-end answered, carried out: the page decides none of it.
  function carryOut(answer) {
    const actions = typeof answer === 'string' ? JSON.parse(answer) : answer;
    for (const action of actions) {
      if (action.kind === 'typeKeys') typeKeys(action.keys);
      else if (action.kind === 'newGame') askNewGame();
      else if (action.kind === 'openViewer') page.watchGame(action.atEnd);
      else if (action.kind === 'continueWith') page.viewerContinue(action.script);
      else if (action.kind === 'closeViewer') page.viewerClose();
    }
    return actions.length > 0;
  }

  // A key of the panel, the keypad or an offer, pressed: the mid-end says what it does.
  function press(code, scan) {
    if (!page.ready) return;
    carryOut(Module.UTF8ToString(Module._conquest_pressed(code, scan, queue.length)));
  }

  // A call of the game's code with a text argument, the text in the game's memory for the call.
  function withText(text, call) {
    const size = Module.lengthBytesUTF8(text) + 1;
    const pointer = Module._malloc(size);
    Module.stringToUTF8(text, pointer, size);
    try {
      return call(pointer);
    } finally {
      Module._free(pointer);
    }
  }

  // A key typed, by the name the browser gives it: the game's key for it, if it has one, or -1.
  function keyNamed(name) {
    return withText(name, function (text) { return Module._conquest_key_named(text); });
  }

  // Keys typed before the game's code is loaded wait by their names, and go on once it is.
  const early = [];
  function typed(name) {
    if (page.writerElsewhere) return true;  // another tab keeps the stored game: no key here
    if (!page.ready) {
      if (early.length < 64) early.push(name);
      return true;
    }
    const key = keyNamed(name);
    if (key < 0) return false;
    const code = key & 0xFF;
    const scan = key >> 8;
    // The viewer's keys are its own.
    if (page.viewing) page.viewerKey(code, scan);
    else carryOut(Module.UTF8ToString(Module._conquest_typed(code, scan, queue.length)));
    return true;
  }
  function runtimeReady() {
    page.ready = true;
    for (const name of early.splice(0)) typed(name);
  }

  // The keyboard as in the window: what each key is for the game, the game's code says (a
  // printable character as typed, Caps Lock and the layout respected; Enter, Backspace, Escape,
  // the navigation and the function keys). Keys with Ctrl, Alt or Meta, F11 and F12, and every
  // key the game has no use for stay the browser's.
  function onKeyDown(event) {
    if (event.ctrlKey || event.altKey || event.metaKey || event.isComposing) return;
    if (document.querySelector('dialog[open]')) return;  // the question of the page's own dialog
    const target = event.target;
    if (target && (target.tagName === 'INPUT' || target.tagName === 'TEXTAREA')) return;
    // A button reached with Tab is the player's choice: Enter and Space press it (and the game
    // has the focus back at once, below).
    if (target && target.tagName === 'BUTTON' && (event.key === 'Enter' || event.key === ' ')) {
      return;
    }
    if (typed(event.key)) event.preventDefault();
  }

  function takeKey() {
    return queue.length > 0 ? queue.shift() : -1;
  }

  function keyArrives() {
    if (queue.length > 0) return Promise.resolve();
    return new Promise(function (resolve) { wake = resolve; });
  }

  // A key the game took, appended to the stored game. When the storage refuses it (full, or
  // denied), false: the game stores no more keys, so the stored game stays a prefix of this one.
  function storeKey(text) {
    try {
      window.localStorage.setItem(storageKey, storedKeys() + text);
      return true;
    } catch (error) {
      const shown = document.getElementById('conquest-message');
      shown.textContent = 'The browser refused to store more of this game: a reload resumes it ' +
        'only up to here.';
      shown.hidden = false;
      return false;
    }
  }

  // --- Resuming: the stored game (or keys=) played through -------------------------------------

  // Resuming draws nothing and gives the browser its thread back now and then (resumeYield);
  // past 200 ms the page shows how far it has come, and when it ends the panel shows once what
  // resuming left (dataset.replayed tells a test when it has).
  const progress = document.getElementById('progress');
  const yielded = new MessageChannel();
  let resumeStart = null;
  let resumeWake = null;
  yielded.port1.onmessage = function () {
    const resolve = resumeWake;
    resumeWake = null;
    if (resolve !== null) resolve();
  };

  function resuming(running) {
    page.isResuming = running;
    if (running) {
      resumeStart = performance.now();
    } else {
      progress.hidden = true;
      document.documentElement.dataset.replayed = String(Math.round(performance.now()));
    }
    page.resumeChanged(running);
  }

  // A message through a channel, not a timer: it is neither clamped nor slowed in a background tab.
  function resumeYield(done, total) {
    if (performance.now() - resumeStart >= 200 && total > 0) {
      progress.hidden = false;
      progress.querySelector('progress').value = done / total;
      progress.querySelector('span').textContent = Math.floor(done * 100 / total) + ' %';
    }
    return new Promise(function (resolve) {
      resumeWake = resolve;
      yielded.port2.postMessage(0);
    });
  }

  // --- The end of a run ------------------------------------------------------------------------

  function writeResult(id, text) {
    let element = document.getElementById(id);
    if (element === null) {
      element = document.createElement('pre');
      element.id = id;
      element.hidden = true;
      document.body.appendChild(element);
    }
    element.textContent = text;
  }

  // `stopped`: why the run stopped short of an end (the cycle limit), or empty.
  function finished(dump, transcript, stopped) {
    // A run can stop inside its script (the cycle limit): resuming ends with it.
    if (page.isResuming) resuming(false);
    if (headless) {
      writeResult('conquest-dump', dump);
      writeResult('conquest-transcript', transcript);
    }
    document.documentElement.dataset.finished = '1';
    page.over = true;
    page.gameOver(dump, stopped);
  }

  // --- Start -----------------------------------------------------------------------------------

  const page = {
    headless: headless,
    withText: withText,
    storing: storing,
    // max-cycles= as given (null: none), checked by the game as the command line checks it.
    maxCyclesText: Object.prototype.hasOwnProperty.call(given, 'max-cycles')
      ? given['max-cycles'] : null,
    // A phone or a tablet: a touch screen with no fine pointer (the keypad is shown at once).
    narrow: navigator.maxTouchPoints > 0 && !!window.matchMedia &&
      !window.matchMedia('(any-pointer: fine)').matches,
    keyScript: function () {
      const script = !scripted ? storedKeys() : seeded ? given.seed + '\n' : given.keys;
      if (script !== '') page.started = true;
      return script;
    },
    showPicture: showPicture,
    takeKey: takeKey,
    keyArrives: keyArrives,
    storeKey: storeKey,
    refused: refuse,
    finished: finished,
    resuming: resuming,
    resumeYield: resumeYield,
    isResuming: false,
    started: false,  // a game is under way: keys typed, a stored game or keys=
    over: false,     // the run has ended
    focusGame: focusGame,
    typeKey: typeKey,
    // Another tab keeps the stored game (one_writer.js): no key reaches this tab's game, and
    // those waiting are dropped.
    writerElsewhere: false,
    dropKeys: function () {
      queue.length = 0;
      early.length = 0;
    },
    ready: false,  // the game's code is loaded (runtimeReady)
    runtimeReady: runtimeReady,
    press: press,
    carryOut: carryOut,
    keysQueued: function () { return queue.length; },
    // Filled in by the panel (panel.js) where it is loaded.
    gameOver: function () {},
    resumeChanged: function () {},
    view: function () {},
    // The replay viewer (viewer.js): replay='s script, whether it is open and its keys, and
    // whether the game is held meanwhile (and when it may go on).
    replayScript: function () { return given.replay || ''; },
    replayGiven: Object.prototype.hasOwnProperty.call(given, 'replay'),
    viewing: false,
    viewerKey: function () {},
    watchGame: function () {},
    viewerContinue: function () {},
    viewerClose: function () {},
    held: false,
    released: function () { return Promise.resolve(); },
    showViewer: showViewer,
    viewerPicture: function (pixels, x, y, w, h) { paint(viewerLayer, pixels, x, y, w, h); },
    seedText: seeded ? given.seed : null,
    storageKey: storageKey,
    storageWorks: storageWorks,
    scripted: scripted,
    // Told of each description after the panel drew it, for what else the page adds.
    viewChanged: function () {},
    // Says a text through the page's live regions (speech.js).
    say: function () {},
    pictureShown: function () {},
  };

  if (given.malformed !== undefined) {
    refuse('conquest: the page address: ' + given.malformed + '= is not percent-encoded');
    return;
  }
  if (given.run !== undefined && given.run !== 'headless') {
    refuse("conquest: run=" + given.run + ": the only run is 'headless'");
    return;
  }
  if (seeded && Object.prototype.hasOwnProperty.call(given, 'keys')) {
    refuse('conquest: seed= and keys= both give the first keys of the game: give one');
    return;
  }
  if (headless && page.replayGiven) {
    refuse('conquest: replay= opens the replay viewer, which run=headless does not show');
    return;
  }

  // Typing mode: the game is one focusable element (role application), focused from the start,
  // and it keeps the focus. The page's buttons never take it from a click or a tap, and give it
  // back at once when pressed from the keyboard, so no key meant for the game presses a button
  // again and the focus never falls to the page's body when the buttons are rebuilt.
  document.addEventListener('mousedown', function (event) {
    const control = event.target.closest && event.target.closest('button, a');
    if (control !== null && control.closest('dialog') === null) event.preventDefault();
  });
  document.addEventListener('click', function (event) {
    const control = event.target.closest && event.target.closest('button, a');
    if (control !== null && !document.querySelector('dialog[open]')) focusGame();
  });
  // Focus that falls to the page's body (a click on the panel's text, an element removed under it)
  // goes back to the game; focus the player moves elsewhere (Tab, the dialog) stays there.
  game.addEventListener('focusout', function () {
    window.setTimeout(function () {
      if (document.hasFocus() && (document.activeElement === null ||
                                  document.activeElement === document.body)) {
        focusGame();
      }
    }, 0);
  });
  if (!headless) focusGame();

  // A browser that keeps nothing for this page is told so once, at the start.
  if (!headless && !scripted && !storing) {
    const note = document.getElementById('storage-note');
    note.textContent = 'This browser keeps no data for this page: the game will not be kept ' +
      'for a reload.';
    note.hidden = false;
  }

  window.Module = {
    page: page,
    // Once main has begun the game (it runs right after this) and made its mid-end.
    onRuntimeInitialized: function () { window.setTimeout(runtimeReady, 0); },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
  };
  if (!headless) {
    document.addEventListener('keydown', onKeyDown);
    if (window.conquestPanel) window.conquestPanel(page);
    if (window.conquestSpeech) window.conquestSpeech(page);
    // What the page adds around the game: the tints layer, the map's zoom and the end's offers.
    if (window.conquestTints) window.conquestTints(page);
    if (window.conquestMapZoom) window.conquestMapZoom(page);
    if (window.conquestEndOffers) window.conquestEndOffers(page);
    if (window.conquestViewer) window.conquestViewer(page);
    if (window.conquestHistory) window.conquestHistory(page);
    if (window.conquestAdvice) window.conquestAdvice(page);
    if (window.conquestStatistics) window.conquestStatistics(page);
  }
  // "New game" asks first while a game is under way. From a page opened with keys= it starts a
  // new stored game too, rather than reopening the one the browser keeps.
  function newGame() {
    // The game under way is kept in the history first.
    if (page.fileAndForgetGame) page.fileAndForgetGame();
    try {
      window.localStorage.removeItem(storageKey);
    } catch (error) {
      // No storage: nothing kept to forget.
    }
    window.location.search = '';
  }
  function askNewGame() {
    if (!page.started || page.over) {
      newGame();
      return;
    }
    const keptToo = scripted && storageWorks() && window.localStorage.getItem(storageKey);
    document.getElementById('confirm-new-text').textContent = keptToo
      ? 'Start a new game? This game will be lost; the one this browser keeps stays in the history.'
      : storing ? 'Start a new game? This game stays in the history.'
        : 'Start a new game? This game will be lost.';
    confirmNew.showModal();
    document.getElementById('confirm-new-no').focus();
  }
  document.getElementById('new-game').addEventListener('click', askNewGame);
  document.getElementById('confirm-new-yes').addEventListener('click', newGame);
  document.getElementById('confirm-new-no').addEventListener('click', function () {
    confirmNew.close();
  });
  confirmNew.addEventListener('close', focusGame);
  // The picture as shown, at its own 640 x 350 pixels.
  // The game's and the viewer's link (each in its own panel) save the picture shown.
  for (const link of document.querySelectorAll('a.save-picture')) {
    link.addEventListener('click', function (event) {
      if (!pictureShown()) {
        event.preventDefault();
        return;
      }
      event.currentTarget.href = shownLayer.source.toDataURL('image/png');
    });
  }
  window.conquestPage = page;

  function startGame() {
    const script = document.createElement('script');
    script.src = 'conquest.js';
    document.body.appendChild(script);
  }
  // A stored game has one writer among the browser's tabs: it starts once this tab is it.
  if (storing && window.conquestOneWriter) window.conquestOneWriter(page, startGame);
  else startGame();
})();
