// The advisor in the page, as the mid-end describes it (the description's "advice"): its button
// and key (Alt+A: Ctrl+A selects the page's text), each candidate answer's chance of winning the
// game with its 95 % interval and playouts, refined while the player looks, and the seed's
// difficulty; and the seed of the day with its difficulty and its link. The advisor works in a
// Web Worker (advice_worker.js, a build of its own), so the game never waits for it: the page
// hands the worker the game's keys while the mid-end wants the advice, and hands the figures that
// come back to the mid-end (page_advice.cpp), whose words are drawn here. No key of these reaches
// the game or the stored game.
'use strict';

window.conquestAdvice = function (page) {
  const section = document.getElementById('advice');
  const button = document.getElementById('advice-button');
  const seedLine = document.getElementById('advice-seed');
  const heading = document.getElementById('advice-heading');
  const list = document.getElementById('advice-list');
  const daily = document.getElementById('seed-of-the-day');
  section.hidden = false;

  let worker = null;
  let sentKeys = null;    // the keys the worker works the advice from (null: none)
  let ratingAsked = false;
  let dayAsked = false;
  let daySeed = null;

  const withText = page.withText;

  function setText(element, text) {
    if (element.textContent !== text) element.textContent = text;
  }

  function draw(advice) {
    if (!advice) return;
    setText(button, advice.button + ' (' + advice.keyName + ')');
    button.setAttribute('aria-pressed', advice.on ? 'true' : 'false');
    page.setShownAndRead(seedLine, advice.seedLine, advice.seedHeard);
    seedLine.hidden = advice.seedLine === '';
    // The link that opens this seed's game, to share.
    const share = document.getElementById('advice-seed-link');
    if (share.getAttribute('href') !== advice.seedLink) share.setAttribute('href', advice.seedLink);
    setText(share, advice.seedLinkWords);
    share.parentElement.hidden = advice.seedLink === '';
    setText(heading, advice.on ? advice.heading + (advice.columns ? ' ' + advice.columns : '') : '');
    heading.hidden = !advice.on;
    while (list.children.length > advice.lines.length) list.lastElementChild.remove();
    advice.lines.forEach(function (line, n) {
      let item = list.children[n];
      if (!item) {
        item = document.createElement('li');
        list.appendChild(item);
      }
      page.setShownAndRead(item, line.answer.trim() + ': ' + line.figures, line.heard);
    });
    list.hidden = !advice.on;
    work(advice);
  }

  function answer(text) {
    if (text && text !== 'null') draw(JSON.parse(text));
  }

  function startWorker() {
    if (worker !== null) return;
    worker = new Worker('advice_worker.js');
    worker.onmessage = function (event) {
      const message = event.data;
      if (message.kind === 'advice') {
        answer(withText(message.estimates, function (text) {
          return Module.UTF8ToString(Module._conquest_advice_known(text, message.finished ? 1 : 0));
        }));
      } else if (message.kind === 'rating' && message.of === 'game') {
        answer(withText(message.chance, function (text) {
          return Module.UTF8ToString(Module._conquest_seed_rated(text));
        }));
      } else if (message.kind === 'rating' && message.of === 'day') {
        drawDay(message.chance);
      }
    };
  }

  // What the mid-end wants worked, handed to the worker.
  function work(advice) {
    if (advice.wanted) {
      const keys = Module.UTF8ToString(Module._conquest_game_keys());
      if (keys !== sentKeys) {
        startWorker();
        worker.postMessage({ kind: 'advise', keys: keys });
        sentKeys = keys;
      }
    } else if (sentKeys !== null) {
      worker.postMessage({ kind: 'advise', keys: null });
      sentKeys = null;
    }
    if (advice.rateSeed && !ratingAsked) {
      ratingAsked = true;
      startWorker();
      worker.postMessage({ kind: 'rate', of: 'game',
                           keys: Module.UTF8ToString(Module._conquest_game_keys()) });
    }
  }

  // The seed of the day: the same for everyone on a date (the calendar's, in UTC).
  function showDay() {
    if (dayAsked) return;
    dayAsked = true;
    const today = new Date();
    daySeed = Module._conquest_seed_of_the_day(today.getUTCFullYear(), today.getUTCMonth() + 1,
                                              today.getUTCDate());
    const link = document.getElementById('seed-of-the-day-link');
    link.href = '?seed=' + daySeed;
    setText(link, 'Play seed ' + daySeed);
    setText(document.getElementById('seed-of-the-day-date'),
            today.toISOString().slice(0, 10));
    setText(document.getElementById('seed-of-the-day-figures'), 'rating…');
    daily.hidden = false;
    startWorker();
    worker.postMessage({ kind: 'rate', of: 'day', keys: daySeed + '\n' });
  }

  function drawDay(chance) {
    const counts = JSON.parse(chance);
    const words = Module.UTF8ToString(Module._conquest_chance_words(counts.wins, counts.playouts));
    setText(document.getElementById('seed-of-the-day-figures'), words);
  }

  button.addEventListener('click', function () {
    if (page.ready) answer(Module.UTF8ToString(Module._conquest_advice_key()));
  });
  document.addEventListener('keydown', function (event) {
    if (!page.ready || page.headless) return;
    if (!Module._conquest_is_advice_key) return;
    const isAdvice = withText(event.key, function (text) {
      return Module._conquest_is_advice_key(text, event.ctrlKey ? 1 : 0, event.altKey ? 1 : 0);
    });
    if (isAdvice) {
      event.preventDefault();
      answer(Module.UTF8ToString(Module._conquest_advice_key()));
    }
  });

  const viewChanged = page.viewChanged;
  page.viewChanged = function (view) {
    viewChanged(view);
    if (view.advice) draw(view.advice);
    if (page.ready) showDay();
  };
};
