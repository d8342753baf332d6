// The map enlarged on a phone, where its country numbers are too small to read (about 5 CSS
// pixels a character on a phone 390 pixels wide): the zoom button enlarges the picture with its
// layers (the cursor, the tints, the highlights) inside the map's own frame, which a finger then
// pans, as the frame scrolls. A tap on the enlarged map still finds the country under the finger,
// since the panel reads a point of the picture from the canvas's box as it is on the screen.
'use strict';

window.conquestMapZoom = function (page) {
  const screen = document.getElementById('screen');
  const frame = document.getElementById('map-view');
  const button = document.getElementById('zoom-map');
  button.textContent = '+';

  function zoom(on) {
    // The point of the picture in the middle of the frame stays there.
    const middleX = (frame.scrollLeft + frame.clientWidth / 2) / frame.scrollWidth;
    const middleY = (frame.scrollTop + frame.clientHeight / 2) / frame.scrollHeight;
    screen.classList.toggle('zoomed', on);
    button.setAttribute('aria-pressed', String(on));
    button.textContent = on ? '\u2212' : '+';
    frame.scrollLeft = middleX * frame.scrollWidth - frame.clientWidth / 2;
    frame.scrollTop = middleY * frame.scrollHeight - frame.clientHeight / 2;
  }

  button.addEventListener('click', function () {
    zoom(!screen.classList.contains('zoomed'));
  });
  page.zoomMap = zoom;
};
