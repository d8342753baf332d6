// What a screen reader says as the game goes on, in the words the game's view gives
// (view/spoken, through page_reporter): each description's utterances, each put whole into a live
// region of its own kind, polite or at once, as one new paragraph, so that the screen reader says
// it in one piece and in order and a repeated one is said again. The page's other regions (the
// log, the question, the notes, the odds, the announcements) are read on request and say nothing
// by themselves. Coming back to the page says the question that stands.
'use strict';

window.conquestSpeech = function (page) {
  const regions = {
    polite: document.getElementById('speech-polite'),
    assertive: document.getElementById('speech-assertive'),
  };
  // Said paragraphs are kept a while for a screen reader still reading them, then dropped.
  const kept = 4;

  // A screen reader may take a text just like the last one it was given for the same message
  // told twice, and drop it: one said again differs by a zero-width space, which is not heard.
  let lastText = '';
  function put(region, text) {
    if (text === lastText || text + '\u200b' === lastText) {
      text = lastText.endsWith('\u200b') ? text : text + '\u200b';
    }
    lastText = text;
    const paragraph = document.createElement('p');
    paragraph.textContent = text;
    region.appendChild(paragraph);
    while (region.childElementCount > kept) region.firstElementChild.remove();
  }

  // The browser hands the screen reader the changes of a moment together, and two paragraphs
  // added in one such moment may be reported, and said, in either order. So a paragraph goes in
  // at most every `spacing` ms: what comes meanwhile waits and goes in with the next one, joined
  // in order. What is to be said at once goes in at once, with what waited before it.
  const spacing = 300;
  let waiting = [];
  let lastPut = -Infinity;
  let timer = null;

  function flush(assertive) {
    if (timer !== null) window.clearTimeout(timer);
    timer = null;
    if (waiting.length === 0) return;
    put(assertive ? regions.assertive : regions.polite, waiting.join(' '));
    waiting = [];
    lastPut = performance.now();
  }

  // The first description fills the whole panel (the board table's 215 cells among it): a screen
  // reader handed that many changes at once passes over the live ones among them, so what the
  // first description says waits until the screen reader has taken the rest.
  const settling = 1000;
  let settled = false;

  function say(text, assertive) {
    waiting.push(text);
    if (!settled) {
      settled = true;
      lastPut = performance.now() + settling - spacing;
    }
    const since = performance.now() - lastPut;
    if (since >= spacing) flush(assertive);
    else if (assertive && since >= 0) flush(true);
    else if (timer === null) {
      timer = window.setTimeout(function () { flush(assertive); }, spacing - since);
    }
  }

  // For the page's other parts (the replay viewer): a text said after what is being said.
  page.say = function (text) { say(text, false); };

  let standing = '';
  const viewChanged = page.viewChanged;
  page.viewChanged = function (view) {
    viewChanged(view);
    if (!view.speech) return;
    for (const utterance of view.speech.said) say(utterance.text, utterance.assertive);
    standing = view.speech.standing;
  };

  // The page regains the focus (another window or tab was in front): once the screen reader has
  // said where the focus is, the question that stands, unless the replay viewer is open.
  let away = false;
  window.addEventListener('blur', function () { away = true; });
  window.addEventListener('focus', function () {
    if (!away) return;
    away = false;
    window.setTimeout(function () {
      if (standing !== '' && !page.viewing && document.hasFocus()) say(standing, false);
    }, 400);
  });
};
