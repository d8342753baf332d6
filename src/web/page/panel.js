// The panel beside the picture: the message log (an ARIA live region, so that a screen reader
// reads each message as it comes), the legend, the key hints, clicks and taps on countries, the
// hover line, the highlights of the attack under way, the keypad and the end of the game. All of
// it is built from the game's reports and its world table, never from the picture's pixels, and
// none of it changes what the game does: a click or a keypad button only types keys.
'use strict';

window.conquestPanel = function (page) {
  const sides = ['COMMON MARKET', 'YOU', 'SOVIET BLOCK'];
  const markers = ['\u0394', '*', '\u25CA'];
  const order = [1, 2, 0];  // the order of play
  // The continents in the game's table order, with their bonuses: read from the game's own table
  // (page_exports.cpp) once the game has started.
  let continents = [];
  const hints = [
    ['Type a number for the random seed, then Enter.', ''],
    ['F (a capital) for the fast game; any other key for the slow one.', 'F'],
    ['Any key to go on.', ' '],
    ['A country and a number of armies, then Enter (for example 12,3). Click a country to type it.', ''],
    ['A attack \u00B7 P pass \u00B7 M move and end the turn \u00B7 R redraw the board.', 'APMR'],
    ['The country to attack, then Enter. Click it to type its number.', ''],
    ['The country to attack from, then Enter. Click it to type its number.', ''],
    ['Y to attack again, N to stop.', 'YN'],
    ['How many armies move in, then Enter.', ''],
    ['The country to move troops from, then Enter. Click it to type its number.', ''],
    ['The country to move troops to, then Enter. Click it to type its number.', ''],
    ['How many armies to move, then Enter.', ''],
  ];
  const asksCountry = new Set([3, 5, 6, 9, 10]);

  const panel = document.getElementById('panel');
  const log = document.getElementById('log');
  const hintText = document.getElementById('hint-text');
  const hintNote = document.getElementById('hint-note');
  const legend = document.getElementById('legend');
  const summary = document.getElementById('summary');
  const canvas = document.getElementById('picture');
  const highlights = document.getElementById('highlights');
  const hover = document.createElement('p');
  hover.id = 'hover';
  document.getElementById('hints').appendChild(hover);
  panel.hidden = false;

  let cells = 0;  // where the world table lies in the game's memory
  let question = -1;
  let attack = null;
  let hovered = 0;
  const history = [];  // countries held by each side at the start of each cycle

  // A continent's countries with each run of consecutive numbers written as its ends
  // ("17\u201320, 24\u201328, 31"): the continents have no names of their own.
  function membersText(members) {
    const parts = [];
    for (let i = 0; i < members.length;) {
      let end = i;
      while (end + 1 < members.length && members[end + 1] === members[end] + 1) end++;
      parts.push(end > i ? members[i] + '\u2013' + members[end] : String(members[i]));
      i = end + 1;
    }
    return parts.join(', ');
  }

  function cell(slot, country) {
    return Module.HEAPF32[(cells >> 2) + slot * 44 + country];
  }
  // The side whose code a country's owner slot holds, as the game reads it (sideOf), or -1 for
  // none.
  function ownerOf(country) {
    return Module._conquest_side_of_code(cell(1, country));
  }
  function counts() {
    const held = [0, 0, 0];
    for (let c = 1; c <= 43; ++c) {
      const side = ownerOf(c);
      if (side >= 0) held[side] += 1;
    }
    return held;
  }
  function armiesText(value) {
    return Number.isInteger(value) ? String(value) : String(Math.round(value * 100) / 100);
  }

  // --- The log ----------------------------------------------------------------------------------

  // The messages still being written on the game's message rows, by their entry's number: each
  // is shown from its first character and rewritten as it changes.
  const openEntries = new Map();
  // While a replay runs, its lines gather out of the page and join the log in one go at its end.
  let replayed = null;

  function addLine(kind, cycle, side, text, entry) {
    const item = document.createElement('li');
    item.textContent = text;
    item.hidden = text === '';
    item.className = kind === 0 ? 'cycle' : kind === 1 ? 'turn' : 'message';
    if (side >= 0) item.dataset.side = String(side);
    if (entry > 0) openEntries.set(entry, item);
    const into = replayed !== null ? replayed : log;
    into.appendChild(item);
    while (into.childElementCount > 2000) into.removeChild(into.firstElementChild);
    if (replayed === null) log.scrollTop = log.scrollHeight;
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

  function changeEntry(entry, text, ends) {
    const item = openEntries.get(entry);
    if (!item) return;
    item.textContent = text;
    item.hidden = text === '';
    if (!ends) return;
    openEntries.delete(entry);
    if (text === '') item.remove();  // an entry that ends empty is left out
  }

  // --- The legend -------------------------------------------------------------------------------

  // Drawn from the first board on: before the deal the world table holds no owners yet.
  function drawLegend() {
    if (cells === 0 || history.length === 0 || page.isReplaying) return;
    const held = counts();
    const rows = order.map(function (side) {
      return '<li data-side="' + side + '">' + sides[side] + ' ' + markers[side] + ' ' +
        held[side] + ' countries</li>';
    });
    const lands = continents.map(function (continent, n) {
      const owners = new Set(continent.members.map(ownerOf));
      const holder = owners.size === 1 ? owners.values().next().value : -1;
      const whole = holder >= 0 ? sides[holder] : 'nobody whole';
      return '<li>Continent ' + (n + 1) + ' (' + membersText(continent.members) + '), bonus ' +
        continent.bonus + ': ' + whole + '</li>';
    });
    legend.innerHTML = '<h2>Sides</h2><ul>' + rows.join('') + '</ul><h2>Continents</h2><ul>' +
      lands.join('') + '</ul>';
    if (held[1] === 0 && history.length > 0 && !summary.dataset.watching) {
      summary.dataset.watching = '1';
      showSummary('You own no country any more. The two powers play on without you and may hold ' +
        'each other forever: close the tab, or start a new game, to stop watching.');
    }
  }

  // --- Hints and the keys a click types ---------------------------------------------------------

  function showHint() {
    if (page.isReplaying) return;
    hintText.textContent = '';
    if (question < 0 || question >= hints.length) return;
    const [text, letters] = hints[question];
    hintText.appendChild(document.createTextNode(text + ' '));
    for (const letter of letters) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = letter === ' ' ? 'Go on' : letter;
      button.addEventListener('click', function () { page.typeKey(letter.charCodeAt(0), 0); });
      hintText.appendChild(button);
    }
  }

  page.lowercaseTyped = function () {
    hintNote.textContent = 'Only capital letters count: the game ignored a lowercase letter.';
    window.setTimeout(function () { hintNote.textContent = ''; }, 4000);
  };

  // --- Where a point of the picture falls -------------------------------------------------------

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

  function drawHighlights() {
    if (page.isReplaying) return;
    highlights.textContent = '';
    if (cells === 0) return;
    if (hovered > 0) {
      mark(hovered, 'hovered');
      for (let slot = 3; slot <= 8; ++slot) {
        const neighbour = Math.round(cell(slot, hovered));
        if (neighbour >= 1 && neighbour <= 43) mark(neighbour, 'neighbour');
      }
    }
    if (attack !== null) {
      mark(attack.from, 'attacker');
      mark(attack.to, 'defender');
    }
  }

  canvas.addEventListener('mousemove', function (event) {
    // Before the first board the picture shows no map.
    const country = history.length > 0 ? countryUnder(event) : 0;
    if (country === hovered) return;
    hovered = country;
    const owner = country > 0 && cells !== 0 ? ownerOf(country) : -1;
    hover.textContent = country > 0 && cells !== 0
      ? 'Country ' + country + ': ' + (owner >= 0 ? sides[owner] + ' ' + markers[owner] + ', ' : '') +
        armiesText(cell(2, country)) + ' armies'
      : '';
    drawHighlights();
  });
  canvas.addEventListener('mouseleave', function () {
    hovered = 0;
    hover.textContent = '';
    drawHighlights();
  });
  // A finger is wider than the small countries (23, 25, 26, 40 and 43 are 15 to 17 CSS pixels
  // across on a phone): a touch picks the country whose outline is nearest within this reach, a
  // touch inside a country always that country. A mouse points exactly.
  const fingerReach = 48;
  function countryTouched(event) {
    const box = canvas.getBoundingClientRect();
    const x = (event.clientX - box.left) / box.width * 640;
    const y = (event.clientY - box.top) / box.height * 350;
    return Module._conquest_country_near(x, y, box.width / 640, box.height / 350, fingerReach);
  }

  canvas.addEventListener('click', function (event) {
    const touched = event.pointerType === 'touch' || event.pointerType === 'pen';
    const country = touched ? countryTouched(event) : countryUnder(event);
    if (country === 0 || !asksCountry.has(question)) return;
    page.typeText(String(country) + (question === 3 ? ',' : ''));
  });

  // --- The keypad, for a touch screen with no keyboard ------------------------------------------

  const keypad = document.getElementById('keypad');
  const pads = ['1', '2', '3', '4', '5', '6', '7', '8', '9', '0', ',', '.', '-', 'F', 'A', 'P',
    'M', 'R', 'Y', 'N', 'Backspace', 'Enter'];
  // What a screen reader says for each: a key's name in words, not its sign.
  const spoken = { ',': 'comma', '.': 'point', '-': 'minus' };
  for (const label of pads) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = label === 'Backspace' ? '\u232B' : label === 'Enter' ? 'Enter' : label;
    button.setAttribute('aria-label', spoken[label] || label);
    if (label === 'Enter' || label === 'Backspace') button.className = 'wide';
    button.addEventListener('click', function () {
      if (label === 'Enter') page.typeKey(13, 0);
      else if (label === 'Backspace') page.typeKey(8, 0);
      else page.typeKey(label.charCodeAt(0), 0);
    });
    keypad.appendChild(button);
  }
  // Shown at once on a touch screen with no fine pointer (a phone or a tablet).
  if (navigator.maxTouchPoints > 0 && window.matchMedia &&
      !window.matchMedia('(any-pointer: fine)').matches) {
    keypad.hidden = false;
  }
  const toggle = document.getElementById('show-keypad');
  toggle.setAttribute('aria-controls', 'keypad');
  toggle.setAttribute('aria-expanded', String(!keypad.hidden));
  toggle.addEventListener('click', function () {
    keypad.hidden = !keypad.hidden;
    toggle.setAttribute('aria-expanded', String(!keypad.hidden));
  });

  // --- The end ----------------------------------------------------------------------------------

  function chart() {
    if (history.length < 2) return '';
    const w = 300, h = 100;
    const lines = order.map(function (side) {
      const points = history.map(function (held, n) {
        return (n * w / (history.length - 1)).toFixed(1) + ',' + (h - held[side] * h / 43).toFixed(1);
      });
      return '<polyline class="side' + side + '" points="' + points.join(' ') + '"/>';
    });
    return '<svg viewBox="0 0 ' + w + ' ' + h + '" role="img" aria-label="Countries held by ' +
      'each side, cycle by cycle">' + lines.join('') + '</svg><p class="chart-key">' +
      order.map(function (side) { return '<span class="side' + side + '">' + sides[side] + '</span>'; })
        .join(' ') + '</p>';
  }

  function showSummary(text) {
    summary.hidden = false;
    summary.innerHTML = '<h2>The end</h2>';
    const line = document.createElement('p');
    line.textContent = text;
    summary.appendChild(line);
    summary.insertAdjacentHTML('beforeend', chart());
  }

  // --- The reports ------------------------------------------------------------------------------

  function readContinents() {
    const read = [];
    for (let n = 0; n < Module._conquest_continent_count(); ++n) {
      const members = [];
      for (let i = 0, country; (country = Module._conquest_continent_member(n, i)) !== 0; ++i) {
        members.push(country);
      }
      read.push({ members: members, bonus: Module._conquest_continent_bonus(n) });
    }
    return read;
  }

  page.world = function (pointer) {
    cells = pointer;
    continents = readContinents();
  };
  page.report = function (name, a, b, c, d, e) {
    switch (name) {
      case 'line': addLine(a, b, c, d, e); break;
      case 'entryChanged': changeEntry(a, b, false); break;
      case 'entryEnds': changeEntry(a, b, true); break;
      case 'cycleBegins': history.push(counts()); drawLegend(); break;
      case 'asks': question = a; showHint(); drawLegend(); break;
      case 'attackBegins': attack = { from: b, to: c }; drawHighlights(); break;
      case 'attackEnds': attack = null; drawHighlights(); drawLegend(); break;
      case 'countryTaken': case 'placed': case 'troopsMoved': drawLegend(); break;
      case 'gameOver':
        history.push(counts());
        question = -1;
        showHint();
        showSummary((a === 1 ? 'YOU HAVE' : 'THE ' + sides[a] + ' HAS') + ' WON IN CYCLE ' + b + '.');
        break;
      default: break;
    }
  };
  // A replay (the stored game resumed) is neither drawn nor announced as it runs: the log is no
  // live region meanwhile, and once the lines replayed are in place and shown it is one again.
  page.replayChanged = function (running) {
    if (running) {
      log.setAttribute('aria-live', 'off');
      replayed = document.createDocumentFragment();
      return;
    }
    const lines = replayed;
    replayed = null;
    if (lines !== null) {
      while (log.childElementCount + lines.childElementCount > 2000 && log.firstElementChild) {
        log.removeChild(log.firstElementChild);
      }
      log.appendChild(lines);
      while (log.childElementCount > 2000) log.removeChild(log.firstElementChild);
      log.scrollTop = log.scrollHeight;
    }
    drawLegend();
    showHint();
    drawHighlights();
    const live = function () { log.setAttribute('aria-live', 'polite'); };
    window.requestAnimationFrame(function () { window.setTimeout(live, 0); });
  };
  page.gameOver = function (dump, stopped) {
    question = -1;
    hintText.textContent = 'The game is over. New game starts another.';
    if (stopped) {
      history.push(counts());
      showSummary(stopped);
    }
    // The end's summary and "New game" in view, whatever the size of the page.
    document.getElementById('controls').scrollIntoView({ block: 'nearest' });
  };
};
