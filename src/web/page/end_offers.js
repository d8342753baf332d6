// The offers at the end of a won game, as the mid-end describes them (the description's
// "offers"), as buttons in the summary: each button presses its key, which the mid-end turns
// into the offer (a new game, or watching this game in the replay viewer from its end; leaving the
// page is closing the tab). Typed, the same keys reach the mid-end through the page's keyboard.
// The game is over, so no key of these reaches it or the stored game.
'use strict';

window.conquestEndOffers = function (page) {
  let offers = [];
  let shown = false;

  function show() {
    const box = document.createElement('p');
    box.id = 'end-offers';
    for (const offer of offers) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = offer.letter + ' ' + offer.words;
      button.addEventListener('click', function () { page.press(offer.code, offer.scan); });
      box.appendChild(button);
    }
    document.getElementById('summary').appendChild(box);
    shown = true;
  }

  const viewChanged = page.viewChanged;
  page.viewChanged = function (view) {
    viewChanged(view);
    if (view.offers.length > 0) offers = view.offers;
  };
  const gameOver = page.gameOver;
  page.gameOver = function (dump) {
    gameOver(dump);
    if (offers.length > 0 && !shown) show();
  };
};
