// The offers at the end of a won game, in the words the game's view gives them
// (page_additions.cpp), as buttons in the summary and by their letters, small or capital. The
// page offers a new game alone: it has no replay viewer to watch the game in, and leaving it is
// closing the tab. The game is over, so no key of these reaches it or the stored game.
'use strict';

window.conquestEndOffers = function (page) {
  const newGame = 0;  // the choices the page can make, as the game numbers them
  const offered = [newGame];
  let won = false;
  let shown = [];  // [letter, choice] of each offer on the page

  function choose(choice) {
    if (choice === newGame) document.getElementById('new-game').click();
  }

  function show() {
    const box = document.createElement('p');
    box.id = 'end-offers';
    for (let offer = 0; offer < Module._conquest_end_offer_count(); ++offer) {
      const choice = Module._conquest_end_offer_choice(offer);
      if (!offered.includes(choice)) continue;
      const letter = String.fromCharCode(Module._conquest_end_offer_key(offer));
      const button = document.createElement('button');
      button.type = 'button';
      button.dataset.choice = String(choice);
      button.textContent = letter + ' ' + Module.UTF8ToString(Module._conquest_end_offer_words(offer));
      button.addEventListener('click', function () { choose(choice); });
      box.appendChild(button);
      shown.push([letter, choice]);
    }
    document.getElementById('summary').appendChild(box);
  }

  document.addEventListener('keydown', function (event) {
    if (shown.length === 0 || event.ctrlKey || event.altKey || event.metaKey) return;
    for (const [letter, choice] of shown) {
      if (event.key === letter || event.key === letter.toLowerCase()) {
        event.preventDefault();
        event.stopPropagation();
        choose(choice);
        return;
      }
    }
  }, true);

  const viewChanged = page.viewChanged;
  page.viewChanged = function (view) {
    viewChanged(view);
    if (view.end !== null && view.end.winner !== null) won = true;
  };
  const gameOver = page.gameOver;
  page.gameOver = function (dump) {
    gameOver(dump);
    if (won && shown.length === 0) show();
  };
};
