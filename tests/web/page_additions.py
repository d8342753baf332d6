#!/usr/bin/env python3
"""The tints and the end's offers in the page, in headless Chromium driven over its debugging pipe:
Alt+T and the tints button step the layer over the picture (off, the sides, the sides and the
continents) and neither reaches the game or the stored game; the layer is painted inside the
countries, never on the sea; at the end of a won game the new-game offer, by its key, starts a
new game at the seed question.

    tests/web/page_additions.py URL KEYS   (URL: the page's index.html on a local server;
                                            KEYS: a key script of a won game)

Exit status 0 when the page did all of it."""
import os, sys, time, urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser  # noqa: E402
from page_helpers import Checks  # noqa: E402

url, won_game = sys.argv[1], open(sys.argv[2], encoding='ascii').read()
browser = Browser()
# The window's size as headless Chromium opens it.
tab = browser.tab(url, 800, 600)
ev = tab.evaluate
def press(name):
    tab.key(name)
    time.sleep(0.05)
def type_keys(text):
    tab.keys(text, 0.05)
check = Checks('page_additions.py')
failures = check.failures

# The layer's alpha at a picture pixel, and how many of its pixels are opaque.
layer_at = "(function(x,y){return document.getElementById('tints').getContext('2d').getImageData(x,y,1,1).data[3];})"
opaque = ("(function(){const d=document.getElementById('tints').getContext('2d').getImageData(0,0,640,350).data;"
          "let n=0;for(let i=3;i<d.length;i+=4)if(d[i]===255)n++;return n;})()")

check('the game started', tab.wait_for("!!document.documentElement.dataset.firstPicture", 20))
type_keys('0\nF')
time.sleep(1.5)
type_keys(' ')
check('the board at the placement', tab.wait_for("document.getElementById('hint-text').textContent.includes('armies')", 10))
check('the tints start off', ev("document.getElementById('tints').hidden") is True)
tab.alt('t')
check('Alt+T shows the sides', ev("document.documentElement.dataset.tints") == '1' and
      ev("document.getElementById('tints').hidden") is False)
check('the layer covers the countries', ev(opaque) > 10000)
check('the layer is opaque inside country 1', ev(layer_at + "(30,40)") == 255)
check('the layer leaves the sea', ev(layer_at + "(2,30)") == 0)
sides = ev(opaque)
ev("document.getElementById('tints-button').click()")
check('the button adds the continents', ev("document.documentElement.dataset.tints") == '2' and ev(opaque) == sides)
tab.alt('t')
check('Alt+T once more: no tints', ev("document.documentElement.dataset.tints") == '0' and
      ev("document.getElementById('tints').hidden") is True)
stored = ev("localStorage.getItem('conquest.keys')")
check('Alt+T reached no game: the stored game is ' + repr(stored), stored == '0\nF ')
# Tab moves the focus from the game to the page's next control, as in every page, and steps no
# tints; Shift+Tab then brings it back.
press('Tab')
check('Tab moves the focus to a control: ' + repr(ev("document.activeElement.tagName")),
      ev("document.activeElement.tagName") == 'BUTTON' and ev("document.documentElement.dataset.tints") == '0')
ev("document.getElementById('screen').focus()")

# A won game from a link; the keys left over are never taken, so the powers' turns play at once.
# The stored game is left out of it: "new game" there goes where the page's New game button goes.
ev("localStorage.clear()")
tab.open(url + '?keys=' + urllib.parse.quote(won_game + '   ', safe=''))
check('the won game ends', tab.wait_for("document.documentElement.dataset.finished === '1'", 30))
offers = ev("Array.from(document.querySelectorAll('.end-offer')).map(b => b.textContent)")
check('the page offers a new game and watching this one: ' + repr(offers),
      offers == ['N new game', 'W watch this game'])
# One control each: the page's own New game and Watch this game buttons are the offers.
buttons = ev("Array.from(document.querySelectorAll('button')).filter(b => b.offsetParent !== null)"
             ".map(b => b.textContent.trim().toLowerCase())")
check('no second control for an offer: ' + repr(buttons),
      not any(b in ('new game', 'watch this game') for b in buttons) and
      buttons.count('n new game') == 1 and buttons.count('w watch this game') == 1)
press('x')
time.sleep(0.3)
check('another key does nothing', ev("document.documentElement.dataset.finished") == '1')
press('n')
check('N starts a new game', tab.wait_for("location.search === '' && !!document.documentElement.dataset.firstPicture &&"
                                   " document.documentElement.dataset.finished === undefined", 20))
check('at the seed question', tab.wait_for("document.getElementById('hint-text').textContent.includes('seed')", 10))
browser.close()
print(f"page additions: {len(failures)} failures")
sys.exit(1 if failures else 0)
