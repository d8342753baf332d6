// One writer for the stored game among the tabs of a browser. The page keeps its game in the
// browser's storage key by key; two tabs writing it would mix their keys into a third game that
// neither showed. So the tab that keeps the game holds a lock (the Web Locks API, released by the
// browser when the tab is closed or reloaded), and a tab opened while another holds it does not
// start the game: it says the game is open elsewhere and offers to take it over. Taking over
// steals the lock; the tab that loses it stops at once (no key reaches its game, none is stored)
// and says so, and hands over the keys it stored, which the new writer plays on from.
//
// The page calls window.conquestOneWriter(page, start) instead of starting the game itself, and
// reads page.writerElsewhere before it takes a key. Without the Web Locks API (an old browser) the
// game starts at once, as before.
'use strict';

window.conquestOneWriter = function (page, start) {
  const lockName = page.storageKey;
  const writerKey = page.storageKey + '.writer';
  const me = String(Date.now()) + '-' + String(Math.random()).slice(2);
  const channel = 'BroadcastChannel' in window ? new BroadcastChannel(lockName) : null;
  let writing = false;  // this tab keeps the game
  let lost = false;     // the lock was taken from this tab: it keeps the game no more

  if (!navigator.locks) {
    start();
    return;
  }

  // --- What the page says --------------------------------------------------------------------

  const notice = document.createElement('div');
  notice.id = 'one-writer';
  notice.setAttribute('role', 'alert');
  notice.hidden = true;
  const words = document.createElement('p');
  const takeOver = document.createElement('button');
  takeOver.type = 'button';
  takeOver.id = 'take-over';
  takeOver.textContent = 'Take it over here';
  notice.append(words, takeOver);
  document.body.insertBefore(notice, document.body.firstChild);

  function say(text, offer) {
    words.textContent = text;
    takeOver.hidden = !offer;
    notice.hidden = false;
  }

  // While another tab writes the game, the page's controls that would change the stored game
  // (a new game, continuing from a point of the replay) are out of use here.
  function controls(usable) {
    for (const id of ['new-game', 'watch-game']) {
      const control = document.getElementById(id);
      if (control) control.disabled = !usable;
    }
  }

  function elsewhere(text, offer) {
    page.writerElsewhere = true;
    page.dropKeys();
    controls(false);
    say(text, offer);
  }

  // --- Holding the lock ------------------------------------------------------------------------

  // The stored game as this tab last wrote it, or as the storage holds it.
  function storedKeys() {
    try {
      return window.localStorage.getItem(page.storageKey) || '';
    } catch (error) {
      return '';
    }
  }

  // This tab keeps the game from now on: the lock is held until the tab goes (or another steals
  // it), and the game starts with the keys `keys` (none given: those stored).
  function becomeWriter(keys) {
    if (lost) return;  // taken by a third tab while this one waited to take it over
    writing = true;
    page.writerElsewhere = false;
    try {
      if (keys !== null) window.localStorage.setItem(page.storageKey, keys);
      window.localStorage.setItem(writerKey, me);
    } catch (error) {
      // The storage refuses: the game starts with what it holds, and says so when it stores.
    }
    notice.hidden = true;
    controls(true);
    start();
  }

  // The lock is lost to another tab: stop, say so, and hand over what was stored here.
  function givenUp() {
    if (lost) return;
    lost = true;
    const wrote = writing;
    writing = false;
    elsewhere('This game is now open in another tab of this browser: this tab has stopped and ' +
      'no longer keeps it. Reload this tab to take it back.', false);
    if (wrote && channel !== null) channel.postMessage({ released: me, keys: storedKeys() });
  }

  // Holds the lock: `steal` takes it from the tab that holds it. Resolves with whether it is held.
  function hold(options) {
    return new Promise(function (resolve) {
      navigator.locks.request(lockName, options, function (lock) {
        if (lock === null) {
          resolve(false);
          return undefined;
        }
        resolve(true);
        return new Promise(function () {});  // held for the life of the tab
      }).catch(function () {
        // Stolen: the lock's promise is rejected.
        givenUp();
      });
    });
  }

  // Another tab wrote the writer's mark: it keeps the game now (a second sign of the theft, in
  // case this tab hears of it before the lock tells it).
  window.addEventListener('storage', function (event) {
    if (event.key === writerKey && event.newValue !== me && writing) givenUp();
  });

  // Taking over: the lock is stolen, then the keys the other tab stored are awaited (it sends
  // them once it has stopped), so that none it stored meanwhile is lost. A tab that holds the lock
  // but says nothing (closed meanwhile, or frozen) is waited for two seconds; then the storage is
  // read.
  takeOver.addEventListener('click', function () {
    takeOver.disabled = true;
    say('Taking the game over…', false);
    let handed = null;
    let done = null;
    const listen = function (event) {
      if (event.data && event.data.released !== undefined) {
        handed = event.data.keys;
        if (done !== null) done();
      }
    };
    if (channel !== null) channel.addEventListener('message', listen);
    navigator.locks.query().then(function (state) {
      const held = state.held.some(function (lock) { return lock.name === lockName; });
      return hold(held ? { steal: true } : {}).then(function () {
        if (!held || handed !== null) return null;
        return new Promise(function (resolve) {
          done = resolve;
          window.setTimeout(resolve, 2000);
        });
      });
    }).then(function () {
      if (channel !== null) channel.removeEventListener('message', listen);
      takeOver.disabled = false;
      becomeWriter(handed);
    });
  });

  // At the start: the lock if it is free. A tab that is reloading may still hold it a moment
  // after this page begins, so a lock found held is asked for again a few times first.
  function tryToStart(attempts) {
    hold({ ifAvailable: true }).then(function (held) {
      if (held) {
        becomeWriter(null);
      } else if (attempts > 1) {
        window.setTimeout(function () { tryToStart(attempts - 1); }, 150);
      } else {
        elsewhere('This game is open in another tab of this browser. Take it over here? The ' +
          'other tab then stops and no longer keeps it.', true);
      }
    });
  }
  page.writerElsewhere = true;  // until this tab holds the lock
  tryToStart(4);
};
