// The sides' tints and the continents' outlines on a layer over the picture, as in the window:
// Alt+T or the tints button steps them (in a page Tab moves the focus, as in every page; the
// window's Tab is this key there), as the mid-end says (page_midend.cpp: off, the sides, the sides and
// the continents). The layer is painted by the game's own code (page_additions.cpp) on the
// picture's background inside the countries alone, so the map's lines and numbers show through;
// the canvas, the saved picture, the stored game and the game itself never see it.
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
  const highlights = document.getElementById('highlights');
  highlights.parentNode.insertBefore(layer, highlights);
  const context = layer.getContext('2d');
  const button = document.createElement('button');
  button.type = 'button';
  button.id = 'tints-button';
  button.hidden = true;  // until the game runs and can say what the modes are
  document.getElementById('controls').insertBefore(button, document.getElementById('show-keypad'));

  let tints = null;     // the tints as the mid-end last described them
  let running = false;  // the game has started and can paint the layer
  let dealt = false;    // before the deal no country has an owner

  // The game paints the layer for the owners it last described to the panel.
  function draw() {
    // The replay viewer shows another game's picture: no tints of this one over it.
    if (tints === null || !tints.on || !dealt || !running || page.viewing) {
      layer.hidden = true;
      return;
    }
    const pixels = Module._conquest_tint_layer();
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
    button.textContent = tints.words + ' (Alt+T)';
    button.setAttribute('aria-label', tints.heard + ' (Alt+T)');
    button.setAttribute('aria-keyshortcuts', 'Alt+T');
    button.setAttribute('aria-pressed', String(tints.on));
    document.documentElement.dataset.tints = String(tints.mode);
  }

  function step() {
    if (!running) return;
    const answer = Module.UTF8ToString(Module._conquest_tints_step());
    if (answer === 'null') return;
    tints = JSON.parse(answer);
    label();
    draw();
  }

  button.addEventListener('click', step);
  document.addEventListener('keydown', function (event) {
    if (!event.altKey || event.code !== 'KeyT' || event.shiftKey || event.ctrlKey ||
        event.metaKey || page.viewing || document.querySelector('dialog[open]')) {
      return;
    }
    event.preventDefault();
    step();
  }, true);

  const viewChanged = page.viewChanged;
  page.viewChanged = function (view) {
    viewChanged(view);
    tints = view.tints;
    if (!running) {
      running = true;
      button.hidden = false;
    }
    label();
    if (view.dealt !== dealt) {
      dealt = view.dealt;
      draw();
    }
  };
  const pictureShown = page.pictureShown;
  page.pictureShown = function () {
    pictureShown();
    draw();
  };
};
