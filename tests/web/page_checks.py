#!/usr/bin/env python3
"""The page as a returning player, a phone player and a keyboard or screen-reader player meet it,
in headless Chromium over its debugging pipe (cdp.py), read where it matters through the
accessibility tree as a screen reader reads it:

- typing mode: the game is one focused element of role application with a name, and keeps the
  focus through clicks, taps and rebuilt buttons; the keypad is a named group of buttons named
  in words; no button swallows a key meant for the game;
- a long stored game resumes to the native program's board and picture, its log pinned to the
  newest entry when the layout changes;
- "New game": in view at the end at 1024 x 768 and 1280 x 800, asking before it throws a game
  away, and starting afresh from a keys= page; a browser refusing storage is told once;
- a run stopped by max-cycles= says why; no missing file is asked for; the cursor blinks with no
  animation running between its edges;
- a phone: taps near the small countries pick them and never the neighbour a tap is inside;
  held sideways the picture takes the height with the panel beside it.

    tests/web/page_checks.py URL NATIVE_BUILD    (URL: the page's index.html on a local server)

Exit status 0 when every check holds."""
import json
import os
import subprocess
import sys
import tempfile
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser  # noqa: E402
from pictures import png_pixels  # noqa: E402
from reading import Tree, dump_board  # noqa: E402
import page_helpers  # noqa: E402
from page_helpers import Checks, saved_picture, stored  # noqa: E402

url = sys.argv[1]
native_build = sys.argv[2]
native = os.path.join(native_build, 'conquest')
work = tempfile.mkdtemp()
check = Checks('page_checks.py')
failures = check.failures


def query(**parameters):
    return url + '?' + '&'.join(name.replace('_', '-') + '=' + urllib.parse.quote(value, safe='')
                                for name, value in parameters.items())


def fresh(tab, address=url, keys=None):
    """The page opened anew, with `keys` as the stored game (None: none)."""
    page_helpers.fresh(tab, url, address, keys)


def click_element(tab, selector):
    page_helpers.click_element(tab, selector, 0.15)


def page_picture(tab):
    """The picture as the page saves it ("Save the picture"), without saving it."""
    return saved_picture(tab, 'save-picture')


def ax_find(nodes, role, name=None):
    return [n for n in nodes if n['role'] == role and (name is None or n['name'] == name)]


def scripted_keys(seed):
    return page_helpers.scripted_keys(native_build, work, seed)


with Browser() as browser:
    tab = browser.tab(url, 1280, 800)
    long_game = scripted_keys(7)[:5000]  # a stalemate's first 1,000 cycles

    # --- Typing mode, the keypad, keys never swallowed by a button --------------------------------
    def typing_mode():
        fresh(tab)
        nodes = tab.accessibility()
        games = [n for n in ax_find(nodes, 'application') if n['name'].startswith('conquest')]
        check('one game element of role application, named: %r' % games, len(games) == 1)
        check('the game focused at load', games and games[0]['properties'].get('focused') is True
              and tab.focused_id() == 'screen')
        click_element(tab, '#show-keypad')
        check('focus kept after the keypad toggle: %r' % tab.focused_id(), tab.focused_id() == 'screen')
        nodes = tab.accessibility()
        check('the keypad a named group', len(ax_find(nodes, 'group', 'Keypad')) == 1)
        names = {n['name'] for n in ax_find(nodes, 'button')}
        for word in ('point', 'minus', 'Backspace', 'Enter', '0', '9'):
            check('a keypad button named %r' % word, word in names)
        # Only the keys the seed question takes: one number, so no comma.
        check('no comma at the seed question', 'comma' not in names)
        check('no keypad button named by a sign', not names & {',', '.', '-', '\u232b'})
        # A tap on "3", then a real Enter: the seed 3, Enter once.
        click_element(tab, '#keypad button[aria-label="3"]')
        tab.key('Enter')
        time.sleep(0.3)
        check('keypad 3 then Enter stored %r' % stored(tab), stored(tab) == '3\n')
        # The keypad holds the keys of the question asked: F at the fast-or-slow question.
        names = {n['name'] for n in ax_find(tab.accessibility(), 'button')}
        check('a keypad button named F at the speed question', 'F' in names)
        check('focus kept after a keypad button: %r' % tab.focused_id(), tab.focused_id() == 'screen')
        # The hint's buttons are rebuilt at each question: pressing one leaves the focus on the game.
        tab.wait_for("document.querySelector('#hint-text button')")
        click_element(tab, '#hint-text button')
        time.sleep(0.3)
        check('a hint button pressed types its key: %r' % stored(tab), stored(tab) == '3\nF')
        check('focus kept after the hint buttons were rebuilt: %r' % tab.focused_id(),
              tab.focused_id() == 'screen')
        # A button reached with Tab is pressed by Enter, which the game does not get as well.
        tab.wait_for("document.querySelector('#hint-text button')")
        tab.evaluate("document.querySelector('#hint-text button').focus()")
        tab.key('Enter')
        time.sleep(0.3)
        check('Enter on a focused button presses it alone: %r' % stored(tab), stored(tab) == '3\nF ')
        check('the focus back on the game after a button pressed from the keyboard',
              tab.focused_id() == 'screen')

    # --- The cursor blinks with nothing running between its edges; no missing file -----------
    def cursor_and_files():
        tab.send('Network.enable')
        fresh(tab)
        shown = set()
        for _ in range(12):
            shown.add(tab.evaluate("(function(){const c=getComputedStyle(document.getElementById('cursor'));"
                                   "return c.visibility === 'visible' && c.opacity !== '0';})()"))
            time.sleep(0.1)
        check('the seed question\'s cursor blinks: %r' % shown, shown == {True, False})
        check('no animation runs while the page waits',
              tab.evaluate("document.getAnimations().length") == 0)
        tab.evaluate('1')
        missing = [e['params']['response']['url'] for e in browser.events
                   if e.get('method') == 'Network.responseReceived'
                   and e['params']['response']['status'] >= 400]
        missing += [e['params'].get('errorText') for e in browser.events
                    if e.get('method') == 'Network.loadingFailed']
        check('the page asked for no missing file: %r' % missing, not missing)
        # Headless Chromium asks for no /favicon.ico by itself; a browser with tabs would, unless
        # the page names its icon.
        check('the page names its icon', tab.evaluate("!!document.querySelector('link[rel=icon]')"))
        tab.send('Network.disable')

    # --- Resume: a 1,000-cycle stored game, the native board and picture -----------------------
    def resume():
        with open(os.path.join(work, 'long.keys'), 'w', encoding='utf-8') as keys:
            keys.write(long_game)
        subprocess.run([native, '--headless', '--keys', os.path.join(work, 'long.keys'),
                        '--dump', os.path.join(work, 'long.json'),
                        '--screenshot', os.path.join(work, 'long.png')], check=True)
        with open(os.path.join(work, 'long.json'), encoding='utf-8') as dump:
            world = json.load(dump)['world']
        fresh(tab, keys=long_game)
        check('the long game resumed', tab.wait_for("document.documentElement.dataset.replayed", 60))
        time.sleep(0.3)
        board = Tree(tab).table('Board')
        check('the resumed board table is the native one',
              board is not None and [row[:3] for row in board[1:]] == dump_board(world))
        with open(os.path.join(work, 'long.png'), 'rb') as picture:
            check('the resumed picture is the native one', page_picture(tab) == png_pixels(picture.read()))
        check('no progress left over', tab.evaluate("document.getElementById('progress').hidden"))
        # A resumed game says where it stands, not its past: one utterance, the question.
        tab.wait_for("document.getElementById('speech-polite').childElementCount > 0", 5)
        time.sleep(0.5)
        said = tab.evaluate("document.getElementById('speech-polite').textContent")
        check('the resumed game says its question alone: %r' % said[:200],
              tab.evaluate("document.getElementById('speech-polite').childElementCount") == 1)
        check('the stored game kept as it was', stored(tab) == long_game)
        # The log stays on its newest entry when the panel's layout changes (the keypad opening).
        at_bottom = ("(function(){const l=document.getElementById('log');"
                     "return l.scrollHeight > l.clientHeight && l.scrollTop + l.clientHeight >= l.scrollHeight - 2;})()")
        check('the log at its newest entry after the resume', tab.evaluate(at_bottom))
        click_element(tab, '#show-keypad')
        time.sleep(0.3)
        check('the log still at its newest entry with the keypad open', tab.evaluate(at_bottom))

    # --- New game ----------------------------------------------------------------------------
    def new_game():
        won = scripted_keys(0)
        for width, height in ((1024, 768), (1280, 800)):
            tab.resize(width, height)
            fresh(tab, query(keys=won))
            tab.wait_for("document.documentElement.dataset.finished")
            time.sleep(0.5)
            where = tab.evaluate("""(function () {
                const b = document.getElementById('new-game').getBoundingClientRect();
                const hit = document.elementFromPoint(b.left + b.width / 2, b.top + b.height / 2);
                return [b.bottom <= innerHeight && b.top >= 0, hit && hit.id,
                        !document.getElementById('summary').hidden]; })()""")
            check('"New game" in view at the end at %dx%d: %r' % (width, height, where),
                  where == [True, 'new-game', True])
        tab.resize(1280, 800)

        fresh(tab, keys='0\nF 30,4\n')
        click_element(tab, '#new-game')
        dialogs = [n for n in tab.accessibility() if n['role'] == 'dialog']
        check('"New game" asks first while a game is under way, which stays in the history: %r'
              % dialogs, len(dialogs) == 1 and 'stays in the history' in dialogs[0]['name'])
        tab.key('Enter')  # the dialog's own buttons, not the game's keys
        time.sleep(0.3)
        check('"Keep playing" keeps the game', stored(tab) == '0\nF 30,4\n'
              and not tab.evaluate("document.getElementById('confirm-new').open")
              and tab.focused_id() == 'screen')
        click_element(tab, '#new-game')
        click_element(tab, '#confirm-new-yes')
        time.sleep(0.5)
        tab.wait_for("document.readyState === 'complete' && document.documentElement.dataset.firstPicture")
        check('"New game" confirmed starts afresh: %r' % stored(tab), not stored(tab))

        fresh(tab, query(keys='0\nF'), keys='5\nF 12,4\n')
        click_element(tab, '#new-game')
        check('a keys= page asks too', tab.evaluate("document.getElementById('confirm-new').open"))
        click_element(tab, '#confirm-new-yes')
        time.sleep(0.5)
        tab.wait_for("document.readyState === 'complete' && document.documentElement.dataset.firstPicture")
        check('"New game" from a keys= page starts a new game: %r, %r' % (
            tab.evaluate('location.search'), stored(tab)),
            tab.evaluate('location.search') in ('', '?') and not stored(tab)
            and tab.evaluate("document.getElementById('log-lines').childElementCount") == 0)

    # --- A run stopped by max-cycles= ---------------------------------------------------------
    def max_cycles():
        fresh(tab, query(keys=long_game[:2000], max_cycles='3'))
        tab.wait_for("document.documentElement.dataset.finished")
        summary = tab.evaluate("document.getElementById('summary').hidden ? '' : "
                               "document.getElementById('summary').textContent")
        check('a run stopped by max-cycles= says why: %r' % summary, 'max-cycles=3' in summary)

    # --- Storage refused from the start -------------------------------------------------------
    def storage_refused():
        refusing = browser.tab('about:blank', 1280, 800)
        refusing.send('Page.addScriptToEvaluateOnNewDocument', {'source': """
            Object.defineProperty(window, 'localStorage', { get() {
              throw new DOMException('denied', 'SecurityError'); } });"""})
        refusing.open(url)
        refusing.wait_for("document.documentElement.dataset.firstPicture")
        refusing.keys('0\nF')
        time.sleep(0.3)
        notes = refusing.evaluate("""[document.getElementById('storage-note').hidden ? '' :
            document.getElementById('storage-note').textContent,
            document.getElementById('conquest-message').hidden]""")
        check('a browser refusing storage is told once: %r' % notes,
              'will not be kept' in notes[0] and notes[1] is True)

    # --- A phone --------------------------------------------------------------------------------
    def phone():
        phone = browser.tab('about:blank', 390, 844, touch=True, scale=3)
        fresh(phone, keys='0\nF ')
        phone.wait_for("document.querySelector('#hint-text').textContent.includes('armies')")
        check('the keypad shown on a touch screen', phone.evaluate("!document.getElementById('keypad').hidden"))
        picture = phone.box('#picture')
        scale_x, scale_y = picture[2] / 640, picture[3] / 350

        def box(country):
            return phone.evaluate("(function(){const o=Module._malloc(16);Module._conquest_country_box(%d,o);"
                                  "const b=Array.from(Module.HEAP32.subarray(o>>2,(o>>2)+4));"
                                  "Module._free(o);return b;})()" % country)

        def at(x, y):
            return phone.evaluate('Module._conquest_country_at(%d, %d)' % (x, y))

        def tap_picks(px, py):
            """The country a tap at picture point (px, py) types, or None."""
            before = stored(phone)
            phone.tap(picture[0] + px * scale_x, picture[1] + py * scale_y)
            time.sleep(0.25)
            typed = stored(phone)[len(before):]
            phone.key('Escape')  # clears the line: the next tap starts afresh
            time.sleep(0.1)
            return int(typed.rstrip(',')) if typed.endswith(',') else None

        for country in (23, 25, 26, 40, 43):
            x, y, w, h = box(country)
            across = min(w * scale_x, h * scale_y)
            check('country %d is small on a phone (%.1f CSS px across)' % (country, across), across < 20)
            check('a tap in the middle of %d picks it' % country, tap_picks(x + w / 2, y + h / 2) == country)
            # Beside each side's middle: a tap just outside the outline, with no other country within
            # three pixels, picks this country; one just inside the neighbour picks the neighbour.
            for dx, dy, sx, sy in ((-1, 0, x, y + h // 2), (1, 0, x + w - 1, y + h // 2),
                                   (0, -1, x + w // 2, y), (0, 1, x + w // 2, y + h - 1)):
                gap = 1
                while gap < 12 and at(sx + dx * gap, sy + dy * gap) == 0:
                    gap += 1
                beyond = at(sx + dx * gap, sy + dy * gap)
                tx, ty = sx + dx * 2, sy + dy * 2
                alone = all(at(tx + i, ty + j) in (0, country) for i in range(-3, 4) for j in range(-3, 4))
                if at(tx, ty) == 0 and alone:
                    picked = tap_picks(tx + 0.5, ty + 0.5)
                    check('a tap just beside %d (%+d,%+d) picks it, not %r' % (country, dx, dy, picked),
                          picked == country)
                if beyond:
                    inside = (sx + dx * (gap + 2) + 0.5, sy + dy * (gap + 2) + 0.5)
                    if at(int(inside[0]), int(inside[1])) == beyond:
                        picked = tap_picks(*inside)
                        check('a tap inside %d beside %d picks %d, not %r' % (beyond, country, beyond, picked),
                              picked == beyond)

        # The map zoomed: its numbers readable, a finger panning it, a tap still on the country
        # under the finger; the zoom button a finger's size over a corner of the map with no
        # country under it. Upright here, sideways below.
        def zoom_checks(how):
            picture = phone.box('#picture')
            scale_x, scale_y = picture[2] / 640, picture[3] / 350
            button = phone.box('#zoom-map')
            check(how + ': the zoom button a finger\'s size on a phone: %r' % button, button[2] >= 44 and button[3] >= 44)
            corner = [(int((button[0] - picture[0] + i * button[2] / 4) / scale_x),
                       int((button[1] - picture[1] + j * button[3] / 4) / scale_y))
                      for i in range(5) for j in range(5)]
            check(how + ': no country under the zoom button',
                  all(at(min(x, 639), min(y, 349)) == 0 for x, y in corner))
            unzoomed = 8 * scale_x
            phone.tap(button[0] + button[2] / 2, button[1] + button[3] / 2)
            time.sleep(0.4)
            zoomed = phone.box('#picture')
            frame = phone.box('#map-view')
            character = 8 * zoomed[2] / 640
            check(how + ': the zoomed map\'s numbers: %.1f CSS px a character (unzoomed %.1f)'
                  % (character, unzoomed), character >= 10)
            check(how + ': the zoomed map keeps its frame: %r against %r' % (frame, picture),
                  abs(frame[3] - picture[3]) < 1.5 and phone.evaluate(
                      "document.getElementById('zoom-map').getAttribute('aria-pressed')") == 'true')
            check(how + ': the zoomed picture drawn at its size: %r' % phone.evaluate("document.getElementById('picture').width"),
                  abs(phone.evaluate("document.getElementById('picture').width") - zoomed[2] * 3) <= 3)
            for country in (23, 43, 1):
                x, y, w, h = box(country)
                # Panned (the frame scrolled) so that the country is in the middle of the frame.
                phone.evaluate("(function(){const f=document.getElementById('map-view');"
                               "f.scrollLeft=%f*f.scrollWidth-f.clientWidth/2;"
                               "f.scrollTop=%f*f.scrollHeight-f.clientHeight/2;})()"
                               % ((x + w / 2) / 640, (y + h / 2) / 350))
                time.sleep(0.2)
                zoomed = phone.box('#picture')
                zx, zy = zoomed[2] / 640, zoomed[3] / 350
                px, py = zoomed[0] + (x + w / 2) * zx, zoomed[1] + (y + h / 2) * zy
                inside = frame[0] <= px <= frame[0] + frame[2] and frame[1] <= py <= frame[1] + frame[3]
                before = stored(phone)
                phone.tap(px, py)
                time.sleep(0.25)
                typed = stored(phone)[len(before):]
                phone.key('Escape')
                time.sleep(0.1)
                check(how + ': zoomed and panned, a tap in the middle of %d (in the frame: %r) types it: %r'
                      % (country, inside, typed), inside and typed.rstrip(',') == '%d' % country)
            phone.tap(button[0] + button[2] / 2, button[1] + button[3] / 2)
            time.sleep(0.4)
            check(how + ': the zoom undone: %r' % phone.box('#picture'), abs(phone.box('#picture')[2] - picture[2]) < 1)

        zoom_checks('upright')

        # At the menu a tap types an attack, which only an attack leaves: a tap on the sea or a
        # line beside an enemy country types nothing, one inside it the attack.
        fresh(phone, keys='0\nF 30,4\n')
        phone.wait_for("document.querySelector('#hint-text').textContent.includes('Attack')")
        time.sleep(0.3)
        picture = phone.box('#picture')
        scale_x, scale_y = picture[2] / 640, picture[3] / 350
        rows = phone.evaluate("Array.from(document.querySelectorAll('#board tbody tr'))"
                              ".map(r => Array.from(r.cells).map(c => c.textContent))")
        owner = {int(r[0]): r[1] for r in rows}
        enemies = sorted({int(n) for r in rows if r[1] == 'YOU' for n in r[4].split(', ')
                          if owner[int(n)] != 'YOU'})
        beside = 0
        for country in enemies:
            x, y, w, h = box(country)
            for tx, ty in ((x - 3, y + h // 2), (x + w + 2, y + h // 2), (x + w // 2, y - 3),
                           (x + w // 2, y + h + 2)):
                # (A touch's click lands on a whole CSS pixel, nearly two picture pixels here.)
                if 2 <= tx < 638 and 2 <= ty < 348 and all(
                        at(tx + i, ty + j) == 0 for i in range(-2, 3) for j in range(-2, 3)):
                    before = stored(phone)
                    phone.tap(picture[0] + (tx + 0.5) * scale_x, picture[1] + (ty + 0.5) * scale_y)
                    time.sleep(0.25)
                    beside += 1
                    check('a tap beside %d at the menu types nothing: %r' % (country, stored(phone)[len(before):]),
                          stored(phone) == before)
        check('taps beside enemy countries tried: %d' % beside, beside > 0)
        x, y, w, h = box(enemies[0])
        before = stored(phone)
        phone.tap(picture[0] + (x + w / 2) * scale_x, picture[1] + (y + h / 2) * scale_y)
        time.sleep(0.25)
        check('a tap inside %d at the menu types its attack: %r' % (enemies[0], stored(phone)[len(before):]),
              stored(phone)[len(before):] == 'A%d\n' % enemies[0])

        phone.resize(844, 390, touch=True, scale=3)
        time.sleep(0.5)
        zoom_checks('sideways')
        shape = phone.evaluate("""(function () {
            const r = id => document.getElementById(id).getBoundingClientRect();
            const p = r('picture'), panel = r('panel'), pad = r('keypad');
            return { pictureHeight: p.height, pictureRight: p.right, panelLeft: panel.left,
                     panelBottom: panel.bottom, padLeft: pad.left, padBottom: pad.bottom,
                     padTop: pad.top }; })()""")
        check('sideways the picture takes the height: %r' % shape, shape['pictureHeight'] >= 390 - 20)
        check('sideways the panel and the keypad beside the picture: %r' % shape,
              shape['panelLeft'] >= shape['pictureRight'] and shape['padLeft'] >= shape['pictureRight']
              and shape['padBottom'] <= 390 + 1 and shape['panelBottom'] <= shape['padTop'] + 1)
        phone.close()  # the stored game has one writer: the next tab takes it

    # --- A phone, upright and sideways: a refusal at ATTACK WHO, the question it stands on and the
    # newest message in view above the keypad, and every control a finger's size.
    def phone_view():
        phone = browser.tab('about:blank', 390, 844, touch=True, scale=3)
        fresh(phone, keys='0\nF 30,4\nA30\n')
        check('a refusal at ATTACK WHO on a phone',
              phone.wait_for("document.getElementById('announcements').textContent !== ''", 20))
        seen = """(function () {
            const view = { top: 0, bottom: window.innerHeight, left: 0, right: window.innerWidth };
            const pad = document.getElementById('keypad');
            if (!pad.hidden) view.bottom = Math.min(view.bottom, pad.getBoundingClientRect().top + 1);
            const log = document.getElementById('log').getBoundingClientRect();
            const items = Array.from(document.querySelectorAll('#log-lines li')).filter(li => !li.hidden);
            const inView = (r, box) => r.height > 0 && r.top >= box.top - 1 && r.bottom <= box.bottom + 1 &&
                                       r.left >= box.left - 1 && r.right <= box.right + 1;
            const newest = items.length > 0 ? items[items.length - 1].getBoundingClientRect() : { height: 0 };
            const small = Array.from(document.querySelectorAll('button, a')).filter(c => c.offsetParent !== null)
                .map(c => [c.textContent.trim() || c.getAttribute('aria-label'), c.getBoundingClientRect()])
                .filter(([, r]) => r.width > 0 && (r.width < 44 - 0.5 || r.height < 44 - 0.5))
                .map(([name, r]) => name + ' ' + Math.round(r.width) + 'x' + Math.round(r.height));
            return { question: inView(document.getElementById('question').getBoundingClientRect(), view),
                     refusal: inView(document.getElementById('announcements').getBoundingClientRect(), view),
                     newest: inView(newest, view) && inView(newest, log), small: small }; })()"""
        for width, height in ((390, 844), (844, 390)):
            phone.resize(width, height, touch=True, scale=3)
            time.sleep(0.6)
            found = phone.evaluate(seen)
            for part in ('question', 'refusal', 'newest'):
                check('at %d x %d the %s in view above the keypad' % (width, height, part), found[part])
            check('at %d x %d every control 44 px or more: %r' % (width, height, found['small'][:8]),
                  not found['small'])
        phone.close()

    for section in (typing_mode, cursor_and_files, resume, new_game, max_cycles, storage_refused, phone, phone_view):
        try:
            section()
        except Exception as error:  # a section that cannot go on fails, and the others still run
            check('%s stopped: %r' % (section.__name__, error), False)

print('page checks: %d failures' % len(failures))
sys.exit(1 if failures else 0)
