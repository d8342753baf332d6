// The page's advisor in a Web Worker (conquest-advice.js, built from src/web/worker/): told the
// game's keys while the advice is wanted, it plays round after round and posts the figures after
// each; told to rate a seed's opening, it posts the rating once all its playouts are played. A new
// message is read between rounds, so a new question stops the old one's work at once.
'use strict';

let ready = false;
let adviceKeys = null;  // the keys the advice is worked from (null: none wanted)
let adviceNew = false;
const ratings = [];     // {of, keys}, the first being rated
let rating = null;
let scheduled = false;

var Module = {
  onRuntimeInitialized: function () {
    ready = true;
    schedule();
  },
};
importScripts('conquest-advice.js');

function withText(text, call) {
  const size = Module.lengthBytesUTF8(text) + 1;
  const pointer = Module._malloc(size);
  Module.stringToUTF8(text, pointer, size);
  try {
    return call(pointer);
  } finally {
    Module._free(pointer);
  }
}

function schedule() {
  if (scheduled || !ready) return;
  scheduled = true;
  setTimeout(step, 0);
}

let working = false;
function step() {
  scheduled = false;
  if (adviceNew) {
    adviceNew = false;
    // No keys: no question, and the work stops.
    const another = withText(adviceKeys === null ? '' : adviceKeys, Module._advice_position);
    working = !!Module._advice_working();
    if (another) postMessage({ kind: 'advice', estimates: '[]', finished: false });
  }
  // The ratings first: the seed's difficulty shows at the start, before any question is advised.
  if (rating === null && ratings.length > 0) {
    rating = ratings.shift();
    if (!withText(rating.keys, Module._rating_start)) rating = null;
  }
  if (rating !== null) {
    const figures = Module.UTF8ToString(Module._rating_step());
    if (figures !== '') {
      postMessage({ kind: 'rating', of: rating.of, chance: figures });
      rating = null;
    }
    schedule();
    return;
  }
  if (working && !Module._advice_finished()) {
    const figures = Module.UTF8ToString(Module._advice_step());
    const finished = Module._advice_finished() !== 0;
    if (figures !== '') postMessage({ kind: 'advice', estimates: figures, finished: finished });
    if (!finished) schedule();
  }
}

onmessage = function (event) {
  const message = event.data;
  if (message.kind === 'advise') {
    adviceKeys = message.keys;
    adviceNew = true;
  } else if (message.kind === 'rate') {
    ratings.push({ of: message.of, keys: message.keys });
  }
  schedule();
};
