"""What the page's tests in headless Chromium (cdp.py) share: the checks and their failures, the
stored game, a page opened anew, a click on an element, the picture as the page saves it and the
key scripts of bench/scripted_keys."""
import base64
import json
import os
import subprocess
import sys
import time

from pictures import png_pixels


class Checks:
    """Failed checks, each said on stderr under the test's name as it fails."""

    def __init__(self, name):
        self.name = name
        self.failures = []

    def __call__(self, what, ok):
        if not ok:
            self.failures.append(what)
            print(self.name + ': ' + what, file=sys.stderr)
        return ok


def stored(tab):
    return tab.evaluate("localStorage.getItem('conquest.keys')")


def fresh(tab, url, address, keys=None):
    """The page at `url` opened anew at `address`, with `keys` as the stored game (None: none)."""
    tab.open(url)
    tab.evaluate("localStorage.clear()" if keys is None else
                 "localStorage.setItem('conquest.keys', %s)" % json.dumps(keys))
    tab.open(address)
    tab.wait_for("document.documentElement.dataset.firstPicture", 60)
    time.sleep(0.3)


def click_element(tab, selector, settle):
    """A click in the middle of the first element `selector` finds, scrolled into view first as a
    player would scroll to it, then `settle` seconds."""
    tab.evaluate("document.querySelector(%s).scrollIntoView({block: 'nearest'})" % json.dumps(selector))
    left, top, width, height = tab.box(selector)
    tab.click(left + width / 2, top + height / 2)
    time.sleep(settle)


def saved_picture(tab, link):
    """The picture shown, as the page saves it through the link of id `link`, without saving it."""
    address = tab.evaluate("""(function () {
        const link = document.getElementById(%s);
        link.addEventListener('click', function (event) { event.preventDefault(); }, { once: true });
        link.click();
        return link.href; })()""" % json.dumps(link))
    return png_pixels(base64.b64decode(address.split(',', 1)[1]))


def scripted_keys(native_build, work, seed, newline=None):
    """The key script bench/scripted_keys writes into `work` for `seed`, read with `newline` as
    open() takes it."""
    subprocess.run([os.path.join(native_build, 'bench', 'scripted_keys'), work, str(seed)],
                   check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(work, 'seed-%d.keys' % seed), encoding='utf-8', newline=newline) as keys:
        return keys.read()
