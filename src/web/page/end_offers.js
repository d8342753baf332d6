// The offers at the end of a won game, as the mid-end describes them (the description's
// "offers"): each one is a single control. Where the page already has a control that does what
// the offer does (its data-offer names the offer's action: "New game", "Watch this game"), that
// control becomes the offer, showing the offer's letter and words and pressing its key; an offer
// with no such control gets a button of its own in the summary. The mid-end turns the key into
// the offer (a new game, or watching this game in the replay viewer from its end; leaving the
// page is closing the tab). Typed, the same keys reach the mid-end through the page's keyboard.
// The game is over, so no key of these reaches it or the stored game.
'use strict';

window.conquestEndOffers = function (page) {
  let offers = [];
  let shown = false;

  function becomeOffer(control, offer) {
    control.textContent = offer.letter + ' ' + offer.words;
    control.setAttribute('aria-keyshortcuts', offer.letter);
    control.classList.add('end-offer');
  }

  function show() {
    const box = document.createElement('p');
    box.id = 'end-offers';
    for (const offer of offers) {
      let control = document.querySelector('[data-offer="' + offer.action + '"]');
      if (!control) {
        control = document.createElement('button');
        control.type = 'button';
        box.appendChild(control);
      }
      becomeOffer(control, offer);
      // Before the control's own listeners: the offer's key, and nothing else.
      control.addEventListener('click', function (event) {
        event.stopImmediatePropagation();
        page.press(offer.code, offer.scan);
      }, true);
    }
    if (box.childElementCount > 0) document.getElementById('summary').appendChild(box);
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
