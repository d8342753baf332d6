// The replay viewer of the page: a played game shown at any point, in place of the game's picture
// and panel, opened by "Watch this game" on the page's own game or by a replay= link on its key
// script. What it shows and what its keys do come from the game's code (web/page_viewer.cpp, the
// replay's description in view/replay_view): this script hands it the viewer's keys, buttons and
// slider and the clock, wakes it when its next frame is due, and puts the picture and the
// description into the page. While it is open the game is held where it is and gets no keys.
'use strict';

window.conquestViewer = function (page) {
  const viewer = document.getElementById('viewer');
  const panel = document.getElementById('panel');
  const keypad = document.getElementById('keypad');
  const screen = document.getElementById('screen');
  const highlights = document.getElementById('highlights');
  const state = document.getElementById('viewer-state');
  const position = document.getElementById('viewer-position');
  const seek = document.getElementById('viewer-seek');
  const sides = document.getElementById('viewer-sides');
  const log = document.getElementById('viewer-log');
  const logLines = document.getElementById('viewer-log-lines');
  const confirm = document.getElementById('confirm-continue');
  const places = {
    step: document.getElementById('viewer-steps'),
    speed: document.getElementById('viewer-speeds'),
    leave: document.getElementById('viewer-leave'),
  };

  let ready = false;  // the game's code is loaded
  let open = false;
  let timer = null;
  let waiting = [];   // the game's pauses held until the viewer is left
  let before = null;  // what the viewer hid, shown again when it is left

  function setText(element, text) {
    if (element.textContent !== text) element.textContent = text;
  }

  // --- The clock: the replay moves on when its next frame is due, by a timer ------------------

  function schedule() {
    if (timer !== null) window.clearTimeout(timer);
    timer = null;
    if (!open) return;
    const due = Module._conquest_viewer_advance(performance.now());
    if (due >= 0) timer = window.setTimeout(schedule, Math.max(0, due - performance.now()));
  }

  function stop() {
    if (timer !== null) window.clearTimeout(timer);
    timer = null;
  }

  // --- Opening and leaving ----------------------------------------------------------------------

  // `source`: 0 the page's game, 1 replay='s script; at its start, or at its end. A script that
  // is no key script is refused in one line (viewerRefused) and the game stays.
  function openViewer(source, atEnd) {
    if (!ready || open) return;
    if (Module._conquest_viewer_open(source, atEnd ? 1 : 0) === 0) return;
    open = true;
    page.viewing = true;
    page.held = true;
    before = { panel: panel.hidden, keypad: keypad.hidden,
               label: screen.getAttribute('aria-label'),
               described: screen.getAttribute('aria-describedby') };
    panel.hidden = true;
    keypad.hidden = true;
    highlights.hidden = true;
    viewer.hidden = false;
    page.showViewer(true);
    page.pictureShown();  // what the page lays over the game's picture goes with it
    screen.setAttribute('aria-label', 'conquest: a replay, its keys step through the game');
    screen.setAttribute('aria-describedby', 'viewer-position');
    page.focusGame();
    schedule();
  }

  function leave() {
    stop();
    Module._conquest_viewer_close();
    open = false;
    page.viewing = false;
    page.held = false;
    viewer.hidden = true;
    panel.hidden = before.panel;
    keypad.hidden = before.keypad;
    highlights.hidden = false;
    screen.setAttribute('aria-label', before.label);
    screen.setAttribute('aria-describedby', before.described);
    page.showViewer(false);
    page.pictureShown();
    page.focusGame();
    const held = waiting;
    waiting = [];
    for (const resolve of held) resolve();
  }

  page.released = function () {
    if (!page.held) return Promise.resolve();
    return new Promise(function (resolve) { waiting.push(resolve); });
  };

  // A viewer's key, typed or from its buttons: what the mid-end answers (continue from here,
  // leave), carried out; the viewer goes on when it answers nothing.
  function command(code, scan) {
    if (!open) return;
    const answer = Module.UTF8ToString(Module._conquest_viewer_key(code, scan, performance.now()));
    if (!page.carryOut(answer)) schedule();
  }
  page.viewerKey = command;
  page.viewerClose = function () {
    if (open) leave();
  };

  // --- Continue from here -------------------------------------------------------------------------

  function storedGame() {
    try {
      return page.storageWorks() ? window.localStorage.getItem(page.storageKey) || '' : '';
    } catch (error) {
      return '';
    }
  }

  // A new game of the page whose keys are `keys` and what the player types next: stored as the
  // page's game and resumed (in a browser that keeps nothing, a keys= link of it).
  function continueWith(keys) {
    // The stored game is kept in the history first.
    if (page.fileAndForgetGame) page.fileAndForgetGame();
    try {
      if (page.storageWorks()) {
        window.localStorage.setItem(page.storageKey, keys);
        window.location.assign(window.location.pathname);
        return;
      }
    } catch (error) {
      // Full or denied: the link below.
    }
    window.location.assign(window.location.pathname + '?keys=' + encodeURIComponent(keys));
  }

  let continuing = null;
  page.viewerContinue = function (keys) {
    if (page.writerElsewhere) return;  // another tab keeps the stored game (one_writer.js)
    stop();
    const kept = storedGame();
    // The game under way is lost unless it is these very keys; a stored game this page does
    // not play may be under way too.
    const lost = (page.started && !page.over && !(page.storing && keys === kept)) ||
      (!page.storing && kept !== '');
    if (!lost) {
      continueWith(keys);
      return;
    }
    continuing = keys;
    setText(document.getElementById('confirm-continue-text'),
      page.storing ? 'Continue from here as a new game? The game under way stays in the history.'
        : 'Continue from here as a new game? The game under way will be lost.');
    confirm.showModal();
    document.getElementById('confirm-continue-no').focus();
  };
  document.getElementById('confirm-continue-yes').addEventListener('click', function () {
    const keys = continuing;
    continuing = null;
    confirm.close();
    if (keys !== null) continueWith(keys);
  });
  document.getElementById('confirm-continue-no').addEventListener('click', function () {
    confirm.close();
  });
  confirm.addEventListener('close', function () {
    if (continuing === null) return;
    continuing = null;
    page.focusGame();
    schedule();
  });

  // --- What the viewer shows ----------------------------------------------------------------------

  const buttons = new Map();  // by the key's label
  function drawControls(controls) {
    for (const control of controls) {
      let button = buttons.get(control.label);
      if (!button) {
        button = document.createElement('button');
        button.type = 'button';
        const label = document.createElement('kbd');
        label.textContent = control.label;
        button.append(label, document.createElement('span'));
        button.addEventListener('click', function () { command(control.code, control.scan); });
        places[control.group].appendChild(button);
        buttons.set(control.label, button);
      }
      setText(button.lastElementChild, ' ' + control.words);
      button.setAttribute('aria-label', control.spoken);
      if (control.pressed !== null) button.setAttribute('aria-pressed', String(control.pressed));
    }
  }

  // The lines by their number, kept in place where the shown frame's log has them too.
  const items = new Map();
  function drawLog(lines) {
    const wanted = new Set(lines.map(function (line) { return line.id; }));
    for (const [id, item] of items) {
      if (!wanted.has(id)) {
        item.remove();
        items.delete(id);
      }
    }
    lines.forEach(function (line, n) {
      let item = items.get(line.id);
      if (!item) {
        item = document.createElement('li');
        item.className = line.kind;
        if (line.forListeners) item.classList.add('for-readers');
        if (line.side) item.dataset.side = line.side;
        items.set(line.id, item);
      }
      setText(item, line.text);
      const at = logLines.children[n] || null;
      if (at !== item) logLines.insertBefore(item, at);
    });
    log.scrollTop = log.scrollHeight;
  }

  function drawSides(lines) {
    while (sides.children.length > lines.length) sides.lastElementChild.remove();
    lines.forEach(function (side, n) {
      const item = sides.children[n] || sides.appendChild(document.createElement('li'));
      setText(item, side.marker + ' ' + side.title + ' ' + side.countries);
      item.className = 'side-' + side.side;
      if (side.plays) item.setAttribute('aria-current', 'true');
      else item.removeAttribute('aria-current');
    });
  }

  page.viewerShow = function (pixels, x, y, w, h, text) {
    page.viewerPicture(pixels, x, y, w, h);
    const view = JSON.parse(text);
    setText(state, view.state);
    setText(position, view.position);
    // Said when the player stops on a point, not at every frame of a replay playing: where it is
    // and the messages the step brought, in one utterance (speech.js), in the log's order.
    // (On opening, the position alone: the whole log up to there is there to be read.)
    const added = items.size === 0 ? [] : view.log.filter(function (line) {
      return !items.has(line.id);
    });
    if (!view.playing) {
      page.say([view.position].concat(added.map(function (line) {
        return line.spoken || line.text;
      })).join('. '));
    }
    seek.max = String(view.lastFrame);
    seek.value = String(view.frame);
    seek.setAttribute('aria-valuetext', view.position);
    drawControls(view.controls);
    drawSides(view.sides);
    drawLog(view.log);
    document.documentElement.dataset.viewerFrame = String(view.frame);
  };

  page.viewerRefused = function (message) {
    const shown = document.getElementById('conquest-message');
    shown.textContent = message;
    shown.hidden = false;
  };

  seek.addEventListener('input', function () {
    if (!open) return;
    Module._conquest_viewer_seek(Number(seek.value), performance.now());
    schedule();
  });
  // A slider moved with the pointer gives the keys back to the viewer.
  seek.addEventListener('pointerup', function () { page.focusGame(); });

  // The page's game from its start, or from its end (the end's offer).
  page.watchGame = function (atEnd) {
    openViewer(0, atEnd);
  };
  document.getElementById('watch-game').addEventListener('click', function () {
    page.watchGame(false);
  });

  const runtimeInitialized = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    if (runtimeInitialized) runtimeInitialized();
    ready = true;
    // After the game has started (main runs when the code is loaded): a replay= link opens on
    // its script, the page's game waiting behind it.
    if (page.replayGiven) window.setTimeout(function () { openViewer(1, false); }, 0);
  };
};
