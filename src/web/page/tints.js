// The sides' tints and the continents' outlines on a layer over the picture, as in the window:
// Tab (while no button or field of the page has the focus, which keeps Tab for moving it) or the
// tints button steps through them: off, the sides, the sides and the continents. The layer is
// painted by the game's own code (page_additions.cpp) on the picture's background inside the
// countries alone, so the map's lines and numbers show through; the canvas, the saved picture,
// the stored game and the game itself never see it.
'use strict';

window.conquestTints = function (page) {
  const width = 640;
  const height = 350;
  const layer = document.createElement('canvas');
  layer.id = 'tints';
  layer.width = width;
  layer.height = height;
  layer.hidden = true;
  layer.setAttribute('aria-hidden', 'true');
  document.getElementById('screen').insertBefore(layer, document.getElementById('highlights'));
  const context = layer.getContext('2d');
  const button = document.createElement('button');
  button.type = 'button';
  button.id = 'tints-button';
  button.hidden = true;  // until the game runs and can say what the modes are
  document.getElementById('controls').insertBefore(button, document.getElementById('show-keypad'));

  let mode = 0;
  let cells = 0;      // where the world table lies in the game's memory
  let dealt = false;  // before the deal the owner slots hold no owners
  let sides = 0;      // 44 whole numbers handed to the game: each country's side
  let kept = null;    // the owners at the end of the game, whose memory may be gone after it

  function ownersNow() {
    const owners = [-1];
    for (let country = 1; country <= 43; ++country) {
      owners.push(Module._conquest_side_of_code(Module.HEAPF32[(cells >> 2) + 44 + country]));
    }
    return owners;
  }

  function draw() {
    if (mode === 0 || !dealt || cells === 0) {
      layer.hidden = true;
      return;
    }
    if (sides === 0) sides = Module._malloc(44 * 4);
    const owners = kept || ownersNow();
    for (let country = 0; country <= 43; ++country) {
      Module.HEAP32[(sides >> 2) + country] = owners[country];
    }
    const pixels = Module._conquest_tint_layer(mode, sides);
    if (pixels === 0) {
      layer.hidden = true;
      return;
    }
    const image = context.createImageData(width, height);
    image.data.set(Module.HEAPU8.subarray(pixels, pixels + width * height * 4));
    context.putImageData(image, 0, 0);
    layer.hidden = false;
  }

  function label() {
    button.textContent = Module.UTF8ToString(Module._conquest_tint_words(mode)) + ' (Tab)';
    button.setAttribute('aria-pressed', mode === 0 ? 'false' : 'true');
    document.documentElement.dataset.tints = String(mode);
  }

  function step() {
    if (cells === 0) return;
    mode = (mode + 1) % Module._conquest_tint_modes();
    label();
    draw();
  }

  button.addEventListener('click', step);
  document.addEventListener('keydown', function (event) {
    if (event.key !== 'Tab' || event.shiftKey || event.ctrlKey || event.altKey || event.metaKey) {
      return;
    }
    const target = event.target;
    if (target && target !== document.body && target !== document.documentElement) return;
    event.preventDefault();
    step();
  }, true);

  const world = page.world;
  page.world = function (pointer) {
    world(pointer);
    cells = pointer;
    button.hidden = false;
    label();
  };
  const report = page.report;
  page.report = function (name, a, b, c, d, e) {
    report(name, a, b, c, d, e);
    if (name === 'cycleBegins' && !dealt) {
      dealt = true;
      draw();
    }
  };
  const gameOver = page.gameOver;
  page.gameOver = function (dump) {
    gameOver(dump);
    if (cells !== 0 && dealt) kept = ownersNow();
    draw();
  };
  const pictureShown = page.pictureShown;
  page.pictureShown = function () {
    pictureShown();
    draw();
  };
};
