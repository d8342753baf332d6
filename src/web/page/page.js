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
  const headless = given.run === 'headless';
  const scripted = Object.prototype.hasOwnProperty.call(given, 'keys');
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
    document.getElementById('hint-text').textContent = '';
    if (storing) {
      document.getElementById('panel').hidden = false;
    }
  }

  // --- The picture -----------------------------------------------------------------------------

  const canvas = document.getElementById('picture');
  const source = document.createElement('canvas');
  source.width = width;
  source.height = height;
  const sourceContext = source.getContext('2d');
  const image = sourceContext.createImageData(width, height);
  const enlarged = document.createElement('canvas');
  let pictureShown = false;
  let firstPictureTime = null;

  // The picture is enlarged by whole factors with no smoothing to at least the canvas's size, then
  // shrunk smoothly to it, as the window does: sharp edges and even rows at any size.
  function render() {
    if (!pictureShown) return;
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
    big.drawImage(source, 0, 0, enlarged.width, enlarged.height);
    const out = canvas.getContext('2d');
    out.imageSmoothingEnabled = true;
    out.imageSmoothingQuality = 'high';
    out.drawImage(enlarged, 0, 0, outWidth, outHeight);
  }

  // The picture's pixels, and the text cursor's box in picture pixels (no cursor: width 0).
  function showPicture(pixels, cursorX, cursorY, cursorWidth, cursorHeight) {
    image.data.set(Module.HEAPU8.subarray(pixels, pixels + width * height * 4));
    sourceContext.putImageData(image, 0, 0);
    pictureShown = true;
    render();
    page.pictureShown();
    if (firstPictureTime === null) {
      firstPictureTime = performance.now();
      document.documentElement.dataset.firstPicture = String(Math.round(firstPictureTime));
    }
    const cursor = document.getElementById('cursor');
    cursor.hidden = cursorWidth === 0;
    if (cursorWidth !== 0) {
      cursor.style.left = (cursorX * 100 / width) + '%';
      cursor.style.top = (cursorY * 100 / height) + '%';
      cursor.style.width = (cursorWidth * 100 / width) + '%';
      cursor.style.height = (cursorHeight * 100 / height) + '%';
    }
  }

  window.addEventListener('resize', render);

  // --- Keys ------------------------------------------------------------------------------------

  const queue = [];
  let wake = null;

  function typeKey(code, scan) {
    if (headless || queue.length >= 64) return;
    queue.push(code | (scan << 8));
    if (wake !== null) {
      const resolve = wake;
      wake = null;
      resolve();
    }
  }

  // A country's number goes in whole or not at all: part of it would name another country.
  function typeText(text) {
    if (queue.length + text.length > 64) return;
    for (const c of text) typeKey(c.charCodeAt(0), 0);
  }

  const namedKeys = {
    Enter: [13, 0], Backspace: [8, 0], Escape: [27, 0],
    ArrowUp: [0, 72], ArrowDown: [0, 80], ArrowLeft: [0, 75], ArrowRight: [0, 77],
    Home: [0, 71], End: [0, 79], PageUp: [0, 73], PageDown: [0, 81], Insert: [0, 82],
    Delete: [0, 83],
    F1: [0, 59], F2: [0, 60], F3: [0, 61], F4: [0, 62], F5: [0, 63],
    F6: [0, 64], F7: [0, 65], F8: [0, 66], F9: [0, 67], F10: [0, 68],
  };

  // The keyboard as in the window: printable ASCII as typed (Caps Lock and the layout respected),
  // Enter, Backspace and Escape with their codes, the navigation and function keys with their PC
  // scan codes. Keys with Ctrl, Alt or Meta, and F11 and F12, stay the browser's.
  function onKeyDown(event) {
    if (event.ctrlKey || event.altKey || event.metaKey || event.isComposing) return;
    const target = event.target;
    if (target && (target.tagName === 'INPUT' || target.tagName === 'TEXTAREA')) return;
    if (target && target.tagName === 'BUTTON' && (event.key === 'Enter' || event.key === ' ')) {
      return;
    }
    let key = null;
    if (event.key.length === 1) {
      const code = event.key.charCodeAt(0);
      if (code >= 32 && code <= 126) key = [code, 0];
    } else if (Object.prototype.hasOwnProperty.call(namedKeys, event.key)) {
      key = namedKeys[event.key];
    }
    if (key === null) return;
    event.preventDefault();
    typeKey(key[0], key[1]);
    if (key[0] >= 97 && key[0] <= 122) page.lowercaseTyped();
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

  function finished(dump, transcript) {
    if (headless) {
      writeResult('conquest-dump', dump);
      writeResult('conquest-transcript', transcript);
    }
    document.documentElement.dataset.finished = '1';
    page.gameOver(dump);
  }

  // --- Start -----------------------------------------------------------------------------------

  const page = {
    headless: headless,
    storing: storing,
    maxCycles: 0,  // none given: the headless limit for run=headless, no limit for play
    keyScript: function () { return scripted ? given.keys : storedKeys(); },
    showPicture: showPicture,
    takeKey: takeKey,
    keyArrives: keyArrives,
    storeKey: storeKey,
    refused: refuse,
    finished: finished,
    typeKey: typeKey,
    typeText: typeText,
    // Filled in by the panel (panel.js) where it is loaded.
    lowercaseTyped: function () {},
    gameOver: function () {},
    pictureShown: function () {},
    report: function () {},
    world: function () {},
  };

  if (Object.prototype.hasOwnProperty.call(given, 'max-cycles')) {
    const cycles = given['max-cycles'];
    if (!/^[0-9]{1,10}$/.test(cycles) || Number(cycles) < 1 || Number(cycles) > 2147483647) {
      refuse("conquest: --max-cycles: '" + cycles + "' is not a whole number from 1 up");
      return;
    }
    page.maxCycles = Number(cycles);
  }
  if (given.malformed !== undefined) {
    refuse('conquest: the page address: ' + given.malformed + '= is not percent-encoded');
    return;
  }
  if (given.run !== undefined && given.run !== 'headless') {
    refuse("conquest: run=" + given.run + ": the only run is 'headless'");
    return;
  }

  window.Module = {
    page: page,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
  };
  if (!headless) {
    document.addEventListener('keydown', onKeyDown);
    if (window.conquestPanel) window.conquestPanel(page);
    // What the page adds around the game: the tints layer and the end's offers.
    if (window.conquestTints) window.conquestTints(page);
    if (window.conquestEndOffers) window.conquestEndOffers(page);
  }
  document.getElementById('new-game').addEventListener('click', function () {
    if (storing) window.localStorage.removeItem(storageKey);
    window.location.search = '';
  });
  // The picture as shown, at its own 640 x 350 pixels.
  document.getElementById('save-picture').addEventListener('click', function (event) {
    if (!pictureShown) {
      event.preventDefault();
      return;
    }
    event.currentTarget.href = source.toDataURL('image/png');
  });
  window.conquestPage = page;

  const script = document.createElement('script');
  script.src = 'conquest.js';
  document.body.appendChild(script);
})();
