#!/usr/bin/env python3
"""The page's replay viewer in headless Chromium over its debugging pipe (cdp.py), against the
native program:

- opened by a replay= link on a recorded game, its picture at the start, at points reached by
  its keys and its slider, after playing at once and at the end is the native
  `--headless --keys PREFIX --screenshot` of the same keys; its words come from the game's code;
- "Watch this game" opens it on the stored game; its keys and buttons never reach the game, and
  leaving it finds the game as it was;
- "continue from here" asks before it replaces a game under way, stores the prefix as the page's
  game, and keys typed after it give a stored game that replays natively to what the page shows;
- a point whole cycles past the game's last key (the powers playing on alone to the cycle limit)
  cannot be continued from, and the C control says why;
- a replay= that is no key script is refused in one line and the page's game goes on.

    tests/web/page_viewer.py URL NATIVE_BUILD    (URL: the page's index.html on a local server)

Exit status 0 when every check holds."""
import json
import os
import re
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser  # noqa: E402
from pictures import png_pixels  # noqa: E402
import page_helpers  # noqa: E402
from page_helpers import Checks, saved_picture, stored  # noqa: E402

url = sys.argv[1]
native_build = sys.argv[2]
native = os.path.join(native_build, 'conquest')
work = tempfile.mkdtemp()
check = Checks('page_viewer.py')
failures = check.failures


def script_keys(text):
    """The keys of a key script, each as its own script text (Enter as CR LF counts once)."""
    return re.findall(r'\{\{|\{[a-z0-9]+\}|\r\n|[\s\S]', text)


def native_run(keys, name):
    """The native headless run of `keys`: its screenshot's pixels and its dump."""
    path = os.path.join(work, name)
    with open(path + '.keys', 'w', encoding='utf-8', newline='') as out:
        out.write(keys)
    subprocess.run([native, '--headless', '--keys', path + '.keys', '--dump', path + '.json',
                    '--screenshot', path + '.png'], check=True)
    with open(path + '.png', 'rb') as picture, open(path + '.json', encoding='utf-8') as dump:
        return png_pixels(picture.read()), json.load(dump)


def picture(tab, link):
    """The picture shown, as the page saves it through `link`, without saving it."""
    return saved_picture(tab, link)


def fresh(tab, address, keys=None):
    """The page opened anew at `address`, with `keys` as the stored game (None: none)."""
    page_helpers.fresh(tab, url, address, keys)


def viewing(tab):
    return tab.evaluate("!document.getElementById('viewer').hidden")


def position(tab):
    """The keys taken before the point shown, and whether it is a position (not a pause)."""
    words = tab.evaluate("document.getElementById('viewer-position').textContent")
    found = re.search(r'key (\d+) of (\d+)', words)
    return int(found.group(1)), '(a pause)' not in words, words


def press(tab, key, settle=0.15):
    tab.key(key)
    time.sleep(settle)


def scripted_keys(seed):
    return page_helpers.scripted_keys(native_build, work, seed, newline='')


def click(tab, selector):
    page_helpers.click_element(tab, selector, 0.2)


with Browser() as browser:
    tab = browser.tab(url, 1280, 800)
    won = scripted_keys(0)  # the Common Market wins in cycle 30
    won_keys = script_keys(won)

    # --- replay=: the picture at points inside the game and at its end -------------------------
    def pictures():
        fresh(tab, url + '?replay=' + urllib.parse.quote(won, safe=''))
        check('replay= opens the viewer', tab.wait_for("!document.getElementById('viewer').hidden", 20))
        check('the game\'s panel gives the viewer its place',
              tab.evaluate("document.getElementById('panel').hidden"))
        shown = {}

        def compare(how, text_screen=False):
            taken, is_position, words = position(tab)
            check('%s lands on a position: %r' % (how, words), is_position)
            if not is_position:
                return
            shown[taken] = True
            native_picture, _ = native_run(''.join(won_keys[:taken]), 'prefix-%d' % taken)
            if text_screen:
                # The page shows the start-up's text screen in light grey, as it shows the game's,
                # where the screenshot has white.
                size = native_picture[:2]
                native_picture = size + (native_picture[2].replace(b'\xff\xff\xff', b'\xaa\xaa\xaa'),)
            check('%s: the picture at key %d is the native screenshot' % (how, taken),
                  picture(tab, 'viewer-save-picture') == native_picture)

        compare('the start', text_screen=True)
        for _ in range(3):
            press(tab, '.')
        compare('three keys on')
        words = position(tab)[2]
        check('the position names the key and that the game took it: %r' % words,
              re.search(r'key 3 was .+, taken', words) is not None)
        press(tab, 'End')
        check('the end says the winner: %r' % position(tab)[2], 'HAS WON' in position(tab)[2])
        compare('the end')
        press(tab, 'ArrowUp')
        press(tab, 'ArrowUp')
        press(tab, ',')
        compare('two cycles back, a key back')
        press(tab, 'ArrowLeft')
        press(tab, '.')
        compare('a turn back, a key on')
        # The slider: half way, then on to the next position.
        tab.evaluate("""(function () { const s = document.getElementById('viewer-seek');
            s.value = String(Math.floor(Number(s.max) / 2));
            s.dispatchEvent(new Event('input')); })()""")
        time.sleep(0.2)
        press(tab, '.')
        compare('the slider half way, a key on')
        check('four points of the game compared: %r' % sorted(shown), len(shown) >= 4)

        # Played at once from the start, it stops at the end by itself with the end's picture.
        press(tab, 'Home')
        press(tab, '4')
        press(tab, ' ')
        # At once waits for nothing: the end by the next frame, as End.
        check('played at once to the end',
              tab.wait_for("document.getElementById('viewer-state').textContent.startsWith('paused')", 30))
        compare('played to the end')
        check('the end reached by playing', position(tab)[0] == len(won_keys))

        # Read as a screen reader reads it: a toolbar of named buttons, a named slider that says
        # where it is, the speed chosen pressed.
        nodes = tab.accessibility()
        names = {n['name'] for n in nodes if n['role'] == 'button'}
        for name in ('Space play', 'Left a turn back', 'End the end', 'C continue from here', 'Q leave'):
            check('a viewer button named %r' % name, name in names)
        sliders = [n for n in nodes if n['role'] == 'slider']
        check('the slider named: %r' % sliders,
              len(sliders) == 1 and sliders[0]['name'] == 'Position in the game')
        check('where the replay is, a status',
              any(n['role'] == 'status' and n['name'] == 'Position' for n in nodes) and
              'HAS WON' in tab.evaluate("document.getElementById('viewer-position').textContent"))
        check('the speed chosen pressed', tab.evaluate(
            "Array.from(document.querySelectorAll('#viewer-speeds button[aria-pressed=true]'))"
            ".map(b => b.getAttribute('aria-label')).join()") == '4 at once')

        # No word of the viewer is the page script's own.
        with urllib.request.urlopen(url.rsplit('/', 1)[0] + '/viewer.js') as source:
            code = re.sub(r'//[^\n]*', '', source.read().decode())
        for word in ('SOVIET', 'MARKET', 'YOU', 'HAS WON', 'as played', '16x', 'at once',
                     'a turn', 'a cycle', 'key ', 'start-up'):
            check('viewer.js says no %r itself' % word, word not in code)

    # --- "Watch this game": the viewer's keys never reach the game -------------------------------
    def watch():
        game = '0\nF 30,4\n'
        fresh(tab, url, keys=game)
        before = picture(tab, 'save-picture')
        click(tab, '#watch-game')
        check('"Watch this game" opens the viewer', viewing(tab))
        press(tab, 'End')
        native_picture, _ = native_run(game, 'watched')
        check('the watched game\'s end is the native screenshot of the stored game',
              picture(tab, 'viewer-save-picture') == native_picture)
        for key in ('Home', '.', '.', 'ArrowRight', 'ArrowDown', '3', '-', '+', ',', 'A', 'P', '\n', '7'):
            press(tab, key, 0.05)
        click(tab, '#viewer-steps button[aria-label^="Space"]')
        click(tab, '#viewer-steps button[aria-label^="Space"]')
        for pad in ('A', 'P'):  # the menu's keypad: its letters alone
            tab.evaluate("document.querySelector('#keypad button[aria-label=\"%s\"]').click()" % pad)
        time.sleep(0.2)
        press(tab, 'q')
        check('Q leaves the viewer', not viewing(tab)
              and not tab.evaluate("document.getElementById('panel').hidden"))
        check('the viewer\'s keys never reached the game: %r' % stored(tab), stored(tab) == game)
        check('the game as it was after the viewer', picture(tab, 'save-picture') == before)
        check('the game takes keys again', tab.evaluate("document.activeElement.id") == 'screen')
        tab.keys('R')
        time.sleep(0.3)
        check('a key after the viewer reaches the game: %r' % stored(tab), stored(tab) == game + 'R')
        click(tab, '#watch-game')
        press(tab, 'Escape')
        check('Escape leaves the viewer too', not viewing(tab) and stored(tab) == game + 'R')

    # --- The end of a won game offers watching it: W opens the viewer at the end, no tints over it
    def end_offer():
        fresh(tab, url, keys=won)
        tab.wait_for("document.documentElement.dataset.finished", 30)
        tab.wait_for("document.querySelector('.end-offer')", 10)
        tab.alt('t')
        time.sleep(0.2)
        check('the tints shown over the game', tab.evaluate("!document.getElementById('tints').hidden"))
        press(tab, 'w', 0.4)
        check('W opens the viewer at the end: %r' % position(tab)[2],
              viewing(tab) and position(tab)[0] == len(won_keys) and 'HAS WON' in position(tab)[2])
        check('no tints over the viewer\'s picture', tab.evaluate("document.getElementById('tints').hidden"))
        press(tab, 'n')
        check('the end\'s N is no key of the viewer\'s', viewing(tab)
              and not tab.evaluate("!!document.querySelector('dialog[open]')") and stored(tab) == won)
        press(tab, 'Escape')
        check('the tints again after the viewer', not viewing(tab)
              and tab.evaluate("!document.getElementById('tints').hidden"))
        # The offer's one control, clicked: the viewer at the end, as its key opens it.
        click(tab, '.end-offer[data-offer=openViewer]')
        time.sleep(0.4)
        check('the offer clicked opens the viewer at the end: %r' % position(tab)[2],
              viewing(tab) and position(tab)[0] == len(won_keys))
        press(tab, 'Escape')

    # --- A long game: a stalemate's first 1,000 cycles, watched to its end and played ----------
    def long_game():
        game = scripted_keys(7)[:5000]
        fresh(tab, url, keys=game)
        tab.wait_for("document.documentElement.dataset.replayed", 60)
        click(tab, '#watch-game')
        press(tab, 'End', 0.5)
        taken = position(tab)[0]
        native_picture, _ = native_run(''.join(script_keys(game)[:taken]), 'long')
        check('the long game\'s end is the native screenshot (key %d)' % taken,
              picture(tab, 'viewer-save-picture') == native_picture)
        tab.evaluate("""(function () { const s = document.getElementById('viewer-seek');
            s.value = String(Math.floor(Number(s.max) / 2));
            s.dispatchEvent(new Event('input')); })()""")
        press(tab, '2')
        press(tab, ' ')
        frames = set()
        for _ in range(10):
            frames.add(tab.evaluate("document.documentElement.dataset.viewerFrame"))
            time.sleep(0.1)
        check('a long game plays on while the page answers: %d frames' % len(frames), len(frames) > 2)
        press(tab, 'q')
        check('the long game stored as it was', stored(tab) == game)

    # --- Continue from here -----------------------------------------------------------------------
    def continue_here():
        fresh(tab, url, keys=won)
        tab.wait_for("document.documentElement.dataset.replayed", 30)
        click(tab, '#watch-game')
        press(tab, 'Home')
        for _ in range(12):
            press(tab, '.', 0.05)
        taken, is_position, words = position(tab)
        prefix = ''.join(won_keys[:taken])
        press(tab, 'c')
        check('continuing asks before the game under way is replaced',
              tab.evaluate("document.getElementById('confirm-continue').open"))
        click(tab, '#confirm-continue-no')
        check('"Keep watching" keeps the viewer and the stored game',
              viewing(tab) and stored(tab) == won and position(tab)[0] == taken)
        press(tab, 'C')
        tab.evaluate("window.cdpLeaving = true")
        click(tab, '#confirm-continue-yes')
        tab.wait_for("!window.cdpLeaving && document.readyState === 'complete' && "
                     "document.documentElement.dataset.firstPicture", 30)
        tab.wait_for("document.documentElement.dataset.replayed", 30)
        time.sleep(0.5)
        check('continued at key %d: the stored game is the prefix: %r' % (taken, stored(tab)),
              stored(tab) == prefix and not viewing(tab))
        typed = 'P '
        tab.keys(typed, 0.2)
        time.sleep(1.5)
        game = stored(tab)
        check('the keys typed follow the prefix: %r' % game, game.startswith(prefix) and len(game) > len(prefix))
        native_picture, dump = native_run(game, 'continued')
        tab.wait_for("document.querySelector('#board tbody').rows.length === 43", 5)
        armies = tab.evaluate("Array.from(document.querySelectorAll('#board tbody tr'))"
                              ".map(r => r.cells[2].textContent)")

        def number(value):
            return str(int(value)) if value == int(value) else ('%g' % value)

        check('the continued game replays natively to the page\'s board',
              armies == [number(w['armies']) for w in dump['world'][1:44]])
        check('the continued game replays natively to the page\'s picture',
              picture(tab, 'save-picture') == native_picture)

        # With no game under way the viewer's point becomes the page's game without a question.
        fresh(tab, url + '?replay=' + urllib.parse.quote(won, safe=''))
        tab.wait_for("!document.getElementById('viewer').hidden", 20)
        press(tab, 'End')
        tab.evaluate("window.cdpLeaving = true")
        click(tab, '#viewer-leave button[aria-label="C continue from here"]')
        check('no question with no game under way',
              not tab.evaluate("!!document.querySelector('dialog[open]')"))
        tab.wait_for("!window.cdpLeaving && document.readyState === 'complete'", 30)
        check('the whole game stored from replay=: %r' % stored(tab), stored(tab) == won)

    # --- A replay= that is no key script --------------------------------------------------------
    def malformed():
        bad = '0\nF {nope}'
        with open(os.path.join(work, 'bad.keys'), 'w', encoding='utf-8') as out:
            out.write(bad)
        native_message = subprocess.run([native, '--headless', '--keys', os.path.join(work, 'bad.keys')],
                                        capture_output=True, text=True).stderr.strip()
        fresh(tab, url + '?replay=' + urllib.parse.quote(bad, safe=''), keys='0\n')
        tab.wait_for("!document.getElementById('conquest-message').hidden", 10)
        message = tab.evaluate("document.getElementById('conquest-message').textContent")
        check('a malformed replay= says why in one line: %r (native %r)' % (message, native_message),
              message.startswith("conquest: key script 'replay=', ") and '\n' not in message
              and message.split("', ", 1)[1] == native_message.split("', ", 1)[1])
        check('no viewer for a malformed replay=, the game goes on',
              not viewing(tab) and not tab.evaluate("document.getElementById('panel').hidden"))
        tab.keys('F')
        time.sleep(0.3)
        check('the game takes its keys: %r' % stored(tab), stored(tab) == '0\nF')

    # --- Whole cycles past the game's last key: no continuing from there -------------------------
    def past_last_key():
        with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'data', 'replay',
                               'human_out_stalemate.keys'), encoding='utf-8', newline='') as keys:
            stalemate = keys.read()
        fresh(tab, url + '?max-cycles=60&replay=' + urllib.parse.quote(stalemate, safe=''))
        check('replay= opens the viewer on the stalemate',
              tab.wait_for("!document.getElementById('viewer').hidden", 20))
        press(tab, 'End', 1)
        label = tab.evaluate("(function(){const b=document.querySelector('#viewer-leave button');"
                             "return b ? b.getAttribute('aria-label') : '';})()")
        check('at the cycle limit the C control says why it does nothing: %r' % label,
              'continue from here: not past cycle' in label)
        press(tab, 'C', 0.5)
        check('C past the last key asks nothing and leaves nothing stored',
              not tab.evaluate("!!document.querySelector('dialog[open]')") and viewing(tab)
              and stored(tab) is None)

    for section in (pictures, watch, end_offer, long_game, continue_here, past_last_key,
                    malformed):
        try:
            section()
        except Exception as error:  # a section that cannot go on fails, and the others still run
            check('%s stopped: %r' % (section.__name__, error), False)

print('page viewer: %d failures' % len(failures))
sys.exit(1 if failures else 0)
