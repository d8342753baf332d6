// Every game the page plays, kept in the browser's storage as the window keeps its games
// (docs/history.md): 'conquest.history' holds one JSON line a game, made by the game's own code
// (conquest_history_entry); 'conquest.game' names the stored game ('conquest.keys') with its id,
// when it began and how much of its keys the history holds (their length and digest). A game is added when it ends, before
// a new game or a game continued from the viewer takes the stored game's place, and when the page
// is left; a game added again under its id (it went on) replaces the older line when read.
'use strict';

(function () {
  const historyKey = 'conquest.history';
  const gameKey = 'conquest.game';

  window.conquestHistory = function (page) {
    function read(key) {
      try {
        return window.localStorage.getItem(key);
      } catch (error) {
        return null;
      }
    }

    // The stored game's name, or null.
    function current() {
      try {
        const named = JSON.parse(read(gameKey) || 'null');
        return named && typeof named.id === 'string' && typeof named.start === 'string' &&
          Number.isInteger(named.filed) && Number.isInteger(named.digest) ? named : null;
      } catch (error) {
        return null;
      }
    }

    // A short digest of a text (FNV-1a over its UTF-16 units): whether the stored keys still begin
    // with those the history holds, or another game was stored in their place.
    function digest(text) {
      let hash = 0x811c9dc5;
      for (let i = 0; i < text.length; ++i) {
        hash ^= text.charCodeAt(i);
        hash = Math.imul(hash, 0x01000193) >>> 0;
      }
      return hash;
    }

    function now() {
      return new Date().toISOString().replace(/\.\d{3}Z$/, 'Z');
    }

    // A call into the game with texts, its text back.
    function call(name, texts) {
      const encoder = new TextEncoder();
      const pointers = texts.map(function (text) {
        const bytes = encoder.encode(text);
        const pointer = Module._malloc(bytes.length + 1);
        Module.HEAPU8.set(bytes, pointer);
        Module.HEAPU8[pointer + bytes.length] = 0;
        return pointer;
      });
      try {
        return Module.UTF8ToString(Module[name].apply(null, pointers));
      } finally {
        pointers.forEach(function (pointer) { Module._free(pointer); });
      }
    }

    // A name for the stored game, kept beside it.
    function named() {
      const name = { id: new Date().toISOString() + '-' + Math.random().toString(36).slice(2, 8),
                     start: now(), filed: 0, digest: digest('') };
      try {
        window.localStorage.setItem(gameKey, JSON.stringify(name));
      } catch (error) {
        // No room: the name is made again when the game is added.
      }
      return name;
    }

    // The stored game gets its name when the page begins storing it (a game stored before the
    // page kept a history is named when it is added).
    function begin() {
      if (page.storing && current() === null) named();
    }

    // Adds the stored game to the history when it holds keys the history lacks.
    function file() {
      // The tab that keeps the stored game files it; another tab (one_writer.js) leaves it be.
      if (page.writerElsewhere) return;
      if (!page.storageWorks() || !Module._conquest_history_entry) return;
      const keys = read(page.storageKey) || '';
      if (keys === '') return;
      let name = current();
      // Stored keys that do not begin with those the history holds under this name are another
      // game (stored in its place by another page): a game of its own.
      if (name === null || keys.length < name.filed ||
          digest(keys.slice(0, name.filed)) !== name.digest) {
        name = named();
      }
      if (keys.length <= name.filed) return;
      const line = call('_conquest_history_entry', [name.id, name.start, now(), keys]);
      if (line === '') return;
      const kept = read(historyKey) || '';
      try {
        window.localStorage.setItem(historyKey,
          kept + (kept === '' || kept.endsWith('\n') ? '' : '\n') + line + '\n');
        name.filed = keys.length;
        name.digest = digest(keys);
        window.localStorage.setItem(gameKey, JSON.stringify(name));
      } catch (error) {
        page.refused('The browser refused to keep this game in the history: its storage is full.');
      }
    }

    // The stored game is added and forgotten: a new game begins in its place.
    function fileAndForget() {
      file();
      try {
        window.localStorage.removeItem(gameKey);
      } catch (error) {
        // No storage: nothing kept to forget.
      }
    }

    // At the end, the statistics of the history with this game, as the mid-end shows them.
    function showStatistics() {
      if (!Module._conquest_history_known) return;
      const keys = page.storing ? read(page.storageKey) || '' : '';
      const lines = JSON.parse(call('_conquest_history_known', [page.historyText(), keys]));
      const list = document.getElementById('end-statistics');
      list.replaceChildren();
      for (const line of lines) {
        const item = document.createElement('li');
        item.textContent = line;
        list.appendChild(item);
      }
      list.hidden = lines.length === 0;
    }
    const gameOver = page.gameOver;
    page.gameOver = function (dump, stopped) {
      gameOver(dump, stopped);
      file();
      showStatistics();
    };

    // The chart of the finished games ({won, cycles} each, oldest first): a bar each, as tall as
    // its cycles, won or lost; hidden from screen readers, which read the lines beside it.
    function gamesChart(chart) {
      const w = 300, h = 60;
      const tallest = Math.max(1, ...chart.map(function (game) { return game.cycles; }));
      const width = chart.length > 0 ? w / chart.length : w;
      return chart.length === 0 ? '' :
        '<svg viewBox="0 0 ' + w + ' ' + h + '" aria-hidden="true">' +
        chart.map(function (game, n) {
          const tall = game.cycles * h / tallest;
          return '<rect class="' + (game.won ? 'won' : 'lost') + '" x="' + (n * width).toFixed(1) +
            '" y="' + (h - tall).toFixed(1) + '" width="' + Math.max(1, width - 1).toFixed(1) +
            '" height="' + tall.toFixed(1) + '"/>';
        }).join('') + '</svg>';
    }

    // On request: the statistics, a chart of the finished games (a bar each, oldest first, as
    // tall as its cycles, won or lost), and every game with a link that opens it in the replay
    // viewer, to watch it and continue from any point.
    const section = document.getElementById('history');
    const toggle = document.getElementById('show-history');
    function showHistory() {
      const shown = JSON.parse(call('_conquest_history_view', [page.historyText()]));
      const statistics = document.getElementById('history-statistics');
      statistics.replaceChildren();
      for (const line of shown.statistics) {
        const item = document.createElement('li');
        item.textContent = line;
        statistics.appendChild(item);
      }
      document.getElementById('history-chart').innerHTML = gamesChart(shown.chart);
      const games = document.getElementById('history-games');
      games.replaceChildren();
      for (const game of shown.games) {
        const item = document.createElement('li');
        const link = document.createElement('a');
        link.href = window.location.pathname + '?replay=' + encodeURIComponent(game.keys);
        link.textContent = game.words;
        item.appendChild(link);
        games.appendChild(item);
      }
    }
    if (toggle !== null) {
      toggle.addEventListener('click', function () {
        const open = section.hidden;
        if (open && Module._conquest_history_view) showHistory();
        section.hidden = !open;
        toggle.setAttribute('aria-expanded', open ? 'true' : 'false');
      });
    }

    page.gamesChart = gamesChart;
    page.fileGame = file;
    page.fileAndForgetGame = fileAndForget;
    page.historyText = function () { return read(historyKey) || ''; };
    page.statistics = function () {
      return JSON.parse(call('_conquest_history_statistics', [page.historyText()]));
    };
    begin();
    window.addEventListener('pagehide', file);
  };
})();
