// The statistics of the player's games on request, as the mid-end describes them (the
// description's "statistics"): shown at a game's start, hidden from the deal on, and its button
// and key (Alt+G, as the advice's Alt+A) show and hide them at any moment. They are a region with
// a heading that a screen reader reads when the player goes to it: it is no live region, so it
// never speaks over the game's questions, and it never takes the focus from the game. At the end
// the end's summary holds them ("Your games"), shown or hidden the same way. No key of these
// reaches the game or the stored game.
'use strict';

window.conquestStatistics = function (page) {
  const section = document.getElementById('statistics');
  const title = document.getElementById('statistics-title');
  const list = document.getElementById('statistics-lines');
  const button = document.getElementById('statistics-button');
  const endList = document.getElementById('end-statistics');
  let chartShown = null;

  function setText(element, text) {
    if (element.textContent !== text) element.textContent = text;
  }

  function draw(statistics) {
    if (!statistics) return;
    setText(button, statistics.button + ' (' + statistics.keyName + ')');
    button.setAttribute('aria-pressed', statistics.on ? 'true' : 'false');
    button.setAttribute('aria-keyshortcuts', statistics.keyName);
    button.hidden = false;
    setText(title, statistics.heading);
    while (list.children.length > statistics.lines.length) list.lastElementChild.remove();
    statistics.lines.forEach(function (line, n) {
      let item = list.children[n];
      if (!item) {
        item = document.createElement('li');
        list.appendChild(item);
      }
      setText(item, line);
    });
    // The chart of the finished games, drawn again only when they change.
    const chart = JSON.stringify(statistics.games);
    if (chartShown !== chart && page.gamesChart) {
      chartShown = chart;
      document.getElementById('statistics-chart').innerHTML = page.gamesChart(statistics.games);
    }
    section.hidden = statistics.heading === '';
    if (!statistics.on) endList.hidden = true;
    else if (endList.children.length > 0) endList.hidden = false;
  }

  function answer(text) {
    if (text && text !== 'null') draw(JSON.parse(text));
  }

  button.addEventListener('click', function () {
    if (page.ready) answer(Module.UTF8ToString(Module._conquest_statistics_key()));
  });
  document.addEventListener('keydown', function (event) {
    if (!page.ready || page.headless || !Module._conquest_is_statistics_key) return;
    const isKey = page.withText(event.key, function (name) {
      return Module._conquest_is_statistics_key(name, event.ctrlKey ? 1 : 0, event.altKey ? 1 : 0);
    });
    if (isKey) {
      event.preventDefault();
      answer(Module.UTF8ToString(Module._conquest_statistics_key()));
    }
  });

  const viewChanged = page.viewChanged;
  page.viewChanged = function (view) {
    viewChanged(view);
    if (view.statistics) draw(view.statistics);
  };
};
