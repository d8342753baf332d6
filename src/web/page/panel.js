// The panel beside the picture, drawn from the game's own description of it (view/game_view,
// handed over as JSON by page_reporter): the message log (a polite live region), the question and
// its keys (a status), refusals and the end (an alert), the legend and the continents (lists),
// the board as a table, the country under the pointer, the highlights of the attack, the keypad
// and the end's summary with its chart and table. Every word and number shown comes from the
// mid-end's description; this script only puts it into the page, and hands the pointer, a click
// or a keypad button to the mid-end (page_midend.cpp) and carries out what it answers.
'use strict';

window.conquestPanel = function (page) {
  const panel = document.getElementById('panel');
  const log = document.getElementById('log');
  const logLines = document.getElementById('log-lines');
  const question = document.getElementById('question');
  const questionKeys = document.getElementById('question-keys');
  const playing = document.getElementById('playing');
  const hover = document.getElementById('hover');
  const hintNote = document.getElementById('hint-note');
  const odds = document.getElementById('odds');
  const ruleHints = document.getElementById('rule-hints');
  const announcements = document.getElementById('announcements');
  const legend = document.getElementById('legend-list');
  const continents = document.getElementById('continents');
  const board = document.querySelector('#board tbody');
  const summary = document.getElementById('summary');
  const canvas = document.getElementById('picture');
  const highlights = document.getElementById('highlights');
  panel.hidden = false;

  let view = null;     // the description last received
  let pointer = null;  // what the pointer shows, as the mid-end last said

  function setText(element, text) {
    if (element.textContent !== text) element.textContent = text;
  }

  // A text shown one way and read another (a marker's sign shown, its name read): the shown text
  // hidden from a screen reader, the read one out of sight.
  function setShownAndRead(element, shown, read) {
    if (read === undefined || read === shown) {
      setText(element, shown);
      delete element.dataset.read;
      return;
    }
    if (element.dataset.read === read && element.dataset.shown === shown) return;
    element.dataset.read = read;
    element.dataset.shown = shown;
    element.textContent = '';
    const seen = document.createElement('span');
    seen.setAttribute('aria-hidden', 'true');
    seen.textContent = shown;
    const heard = document.createElement('span');
    heard.className = 'for-readers';
    heard.textContent = read;
    element.append(seen, heard);
  }

  page.setShownAndRead = setShownAndRead;

  // Rows of cells kept in place, their texts changed only where they differ, so that a screen
  // reader's place in a table survives an update.
  function fillRows(body, rows) {
    while (body.rows.length > rows.length) body.deleteRow(-1);
    rows.forEach(function (cells, r) {
      const row = body.rows[r] || body.insertRow();
      cells.forEach(function (text, c) {
        const cell = row.cells[c] || row.insertCell();
        setText(cell, text);
      });
    });
  }

  function fillList(list, items) {
    while (list.children.length > items.length) list.lastElementChild.remove();
    items.forEach(function (item, n) {
      let element = list.children[n];
      if (!element) {
        element = document.createElement('li');
        list.appendChild(element);
      }
      setShownAndRead(element, item.text, item.read);
      element.className = item.className || '';
      if (item.current) element.setAttribute('aria-current', 'true');
      else element.removeAttribute('aria-current');
    });
  }

  // --- The log ----------------------------------------------------------------------------------

  // The lines by their number: an open entry is rewritten in place as the game writes it.
  const lines = new Map();
  // While the game resumes, its lines gather out of the page and join the log in one go at the end.
  let resumed = null;
  const keptLines = 2000;

  function applyLog(changes) {
    for (const id of changes.removed) {
      const item = lines.get(id);
      if (item) item.remove();
      lines.delete(id);
    }
    const into = resumed !== null ? resumed : logLines;
    for (const line of changes.lines) {
      let item = lines.get(line.id);
      if (!item) {
        item = document.createElement('li');
        item.className = line.kind;
        // A line for a screen reader alone, out of sight: what the lines above it show.
        if (line.forListeners) item.classList.add('for-readers');
        if (line.side) item.dataset.side = line.side;
        item.dataset.id = String(line.id);
        lines.set(line.id, item);
        into.appendChild(item);
      }
      setShownAndRead(item, line.text, line.kind === 'message' ? undefined : line.spoken);
      item.hidden = line.text === '';
    }
    while (logLines.childElementCount > keptLines) {
      const oldest = logLines.firstElementChild;
      lines.delete(Number(oldest.dataset.id));
      oldest.remove();
    }
    if (resumed === null && pinned) log.scrollTop = log.scrollHeight;
  }

  // The log stays on its newest entry while the panel's layout changes around it (a hint that
  // wraps, the keypad opening, the end summary), unless the player has scrolled back. Only the
  // player's own scrolling (wheel, touch, keys, the scroll bar) unpins it: a scroll of the page's
  // own, seen after the layout changed, would look like one away from the bottom.
  let pinned = true;
  let playerScrolls = false;
  for (const kind of ['wheel', 'touchstart', 'pointerdown', 'keydown']) {
    log.addEventListener(kind, function () { playerScrolls = true; }, { passive: true });
  }
  log.addEventListener('scroll', function () {
    if (!playerScrolls) return;
    playerScrolls = false;
    pinned = log.scrollTop + log.clientHeight >= log.scrollHeight - 2;
  });
  if (window.ResizeObserver) {
    new ResizeObserver(function () {
      if (pinned) log.scrollTop = log.scrollHeight;
    }).observe(log);
  }

  // --- The question, its keys and the notes -----------------------------------------------------

  let shownQuestion = null;

  // The question's words, and its keys as buttons named in sentences ("Press F for the fast
  // game"): the whole sentence of the question and its keys is what the speech says, and a
  // screen reader handed the same words by a status and a live region at once may take the
  // second for the first said again, and say neither.
  function drawQuestion() {
    const asked = view.question;
    const words = asked ? asked.words : '';
    if (words === shownQuestion) return;
    shownQuestion = words;
    setText(question, words);
    questionKeys.textContent = '';
    if (!asked) return;
    for (const key of asked.keys) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = key.label + ' ' + key.words;  // the words type the key too
      button.setAttribute('aria-label', key.name);
      button.addEventListener('click', function () { page.press(key.code, key.scan); });
      questionKeys.appendChild(button);
    }
  }

  // Refusals, while their question stands, and the end are said at once: the region holds the
  // words only while they hold, so a refusal repeated is said again.
  function drawAnnouncements() {
    setText(announcements, view.refusal !== '' ? view.refusal : view.end ? view.end.sentence : '');
  }

  // --- Where a point of the picture falls, and the highlights -----------------------------------

  function countryUnder(event) {
    const box = canvas.getBoundingClientRect();
    const x = Math.floor((event.clientX - box.left) / box.width * 640);
    const y = Math.floor((event.clientY - box.top) / box.height * 350);
    return Module._conquest_country_at(x, y);
  }

  function countryBox(country) {
    const out = Module._malloc(16);
    Module._conquest_country_box(country, out);
    const box = Array.from(Module.HEAP32.subarray(out >> 2, (out >> 2) + 4));
    Module._free(out);
    return box;
  }

  function mark(country, kind) {
    const [x, y, w, h] = countryBox(country);
    if (w === 0) return;
    const outline = document.createElement('div');
    outline.className = 'mark ' + kind;
    outline.style.left = (x * 100 / 640) + '%';
    outline.style.top = (y * 100 / 350) + '%';
    outline.style.width = (w * 100 / 640) + '%';
    outline.style.height = (h * 100 / 350) + '%';
    highlights.appendChild(outline);
  }

  function drawHover() {
    setShownAndRead(hover, pointer ? pointer.pointed : '', pointer ? pointer.pointedHeard : '');
    // The odds of the country pointed at, else those of the attack in view: read without their
    // first word, which the region's name says.
    setShownAndRead(odds, pointer ? pointer.odds : '', pointer ? pointer.oddsHeard : '');
  }

  function drawHints() {
    fillList(ruleHints, view.hints.map(function (text) {
      return { text: text };
    }).concat(view.attacks.map(function (text, n) {
      return { text: text, read: view.attacksHeard[n] };
    })));
  }

  function drawHighlights() {
    if (page.isResuming) return;
    highlights.textContent = '';
    if (pointer === null) return;
    const marks = pointer.highlights;
    if (marks.hovered > 0) mark(marks.hovered, 'hovered');
    for (const neighbour of marks.neighbours) mark(neighbour, 'neighbour');
    if (marks.defender > 0) {
      if (marks.attacker > 0) mark(marks.attacker, 'attacker');
      mark(marks.defender, 'defender');
    }
  }

  let pointedAt = 0;
  function pointAt(country) {
    if (country === pointedAt || view === null || !page.ready) return;
    pointedAt = country;
    const answer = Module.UTF8ToString(Module._conquest_point(country));
    if (answer === 'null') return;
    pointer = JSON.parse(answer);
    drawHover();
    drawHighlights();
  }
  canvas.addEventListener('mousemove', function (event) { pointAt(countryUnder(event)); });
  canvas.addEventListener('mouseleave', function () { pointAt(0); });
  // A finger is wider than the small countries (the smallest are 15 to 17 CSS pixels across on
  // a phone): a touch picks the country whose outline is nearest within this reach, a
  // touch inside a country always that country. A mouse points exactly.
  const fingerReach = 48;
  function countryTouched(event) {
    const box = canvas.getBoundingClientRect();
    const x = (event.clientX - box.left) / box.width * 640;
    const y = (event.clientY - box.top) / box.height * 350;
    return Module._conquest_country_near(x, y, box.width / 640, box.height / 350, fingerReach);
  }

  // A click or a tap on the map: what it types, the mid-end says (nothing while typed keys wait,
  // so that a second click before the game took the first adds nothing to the answer).
  canvas.addEventListener('click', function (event) {
    if (!page.ready) return;
    const touched = event.pointerType === 'touch' || event.pointerType === 'pen';
    const under = countryUnder(event);
    const near = touched ? countryTouched(event) : under;
    page.carryOut(Module.UTF8ToString(
      Module._conquest_click(under, near, touched ? 1 : 0, page.keysQueued())));
  });

  // --- The keypad, for a touch screen with no keyboard ------------------------------------------

  const keypad = document.getElementById('keypad');
  // The keypad of the question asked, as the description gives it; kept while no question is.
  let shownPad = '';
  function drawKeypad() {
    const pad = view.keypad;
    const labels = pad.map(function (key) { return key.label; }).join(' ');
    if (pad.length === 0 || labels === shownPad) return;
    shownPad = labels;
    keypad.textContent = '';
    for (const key of pad) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = key.label === 'Backspace' ? '\u232B' : key.label;
      button.setAttribute('aria-label', key.name);
      if (key.wide) button.className = 'wide';
      button.addEventListener('click', function () { page.press(key.code, key.scan); });
      keypad.appendChild(button);
    }
  }
  // Shown at once in the narrow size class (a phone or a tablet).
  if (page.narrow) keypad.hidden = false;
  const toggle = document.getElementById('show-keypad');
  toggle.setAttribute('aria-controls', 'keypad');
  toggle.setAttribute('aria-expanded', String(!keypad.hidden));
  toggle.addEventListener('click', function () {
    keypad.hidden = !keypad.hidden;
    toggle.setAttribute('aria-expanded', String(!keypad.hidden));
  });

  // --- The end ----------------------------------------------------------------------------------

  // The chart of countries per cycle: one line a side, from the description's rows (the cycle,
  // then each side's count, in the order of its columns).
  function chart(end) {
    const rows = end.chart;
    if (rows.length < 2) return '';
    const w = 300, h = 100;
    const lines = end.chartSides.map(function (side, s) {
      const points = rows.map(function (row, n) {
        return (n * w / (rows.length - 1)).toFixed(1) + ',' + (h - row[s + 1] * h / end.chartTop).toFixed(1);
      });
      return '<polyline class="side-' + side + '" points="' + points.join(' ') + '"/>';
    });
    return '<svg viewBox="0 0 ' + w + ' ' + h + '" aria-hidden="true">' + lines.join('') +
      '</svg>';
  }

  function drawEnd(end) {
    summary.hidden = false;
    setText(document.getElementById('end-sentence'), end.sentence);
    setText(document.getElementById('end-detail'), end.detail);
    document.getElementById('end-chart').innerHTML = chart(end) + '<p class="chart-key">' +
      end.chartSides.map(function (side, s) {
        return '<span class="side-' + side + '">' + end.chartColumns[s + 1] + '</span>';
      }).join(' ') + '</p>';
    const head = document.querySelector('#end-table thead tr');
    if (head.cells.length === 0) {
      for (const column of end.chartColumns) {
        const th = document.createElement('th');
        th.scope = 'col';
        th.textContent = column;
        head.appendChild(th);
      }
    }
    fillRows(document.querySelector('#end-table tbody'), end.chart.map(function (row) {
      return row.map(String);
    }));
  }

  // --- The description ---------------------------------------------------------------------------

  function draw() {
    if (page.isResuming || view === null) return;
    fillList(legend, view.legend.map(function (side) {
      return { text: side.marker + ' ' + side.title + ' ' + side.countries, read: side.spoken,
               className: 'side-' + side.side, current: side.plays };
    }));
    fillList(continents, view.continents.map(function (land) {
      return { text: land.words, read: land.heard,
               className: land.holder ? 'side-' + land.holder : '' };
    }));
    fillRows(board, view.board.map(function (country) {
      return [country.number, country.owner, country.armies, country.continent,
        country.neighbours, country.neighboursHeld];
    }));
    drawQuestion();
    drawKeypad();
    setShownAndRead(playing, view.playing, view.playingHeard);
    setText(hintNote, view.notes.join(' '));
    pointer = view.pointer;
    drawHover();
    drawHints();
    drawHighlights();
    drawAnnouncements();
    if (view.end !== null) drawEnd(view.end);
  }

  page.view = function (text) {
    const received = JSON.parse(text);
    applyLog(received.log);
    view = received;
    draw();
    page.viewChanged(view);
  };

  // Resuming (the stored game played through) is not drawn as it runs: its lines gather out of
  // the page and join the log in one go. (The log says nothing by itself: speech.js says what is
  // new.)
  page.resumeChanged = function (running) {
    if (running) {
      resumed = document.createDocumentFragment();
      return;
    }
    const gathered = resumed;
    resumed = null;
    if (gathered !== null) logLines.appendChild(gathered);
    applyLog({ lines: [], removed: [] });
    log.scrollTop = log.scrollHeight;
    draw();
  };
  page.gameOver = function () {
    setText(question, '');
    questionKeys.textContent = '';
    shownQuestion = '';
    setShownAndRead(playing, 'The game is over. New game starts another.');
    // The end's summary and "New game" in view, whatever the size of the page, once what the
    // page adds to the end (its offers) is in place too.
    window.setTimeout(function () {
      document.getElementById('controls').scrollIntoView({ block: 'nearest' });
    }, 0);
  };
};
