#!/usr/bin/env python3
"""The advisor in the page, read through the accessibility tree as a screen-reader player meets it
(reading.py), in headless Chromium driven over its debugging pipe: the seed's difficulty shows from
the start with --rate-seed's figures; Alt+A and the advice button show and hide each answer's
chance of winning with its interval and playouts, which tighten while the player looks (the
worker refines them); none of it reaches the game or the stored game; the seed of the day is the
date's, with its difficulty and a link; seed=N opens that seed's game, and a bad seed= is refused.

    tests/web/page_advice.py URL NATIVE_BUILD   (URL: the page's index.html on a local server)

Exit status 0 when the page did all of it."""
import datetime, json, math, os, re, subprocess, sys, time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser  # noqa: E402
from page_helpers import Checks, fresh, stored  # noqa: E402
from reading import Tree  # noqa: E402

url, native_build = sys.argv[1], sys.argv[2]
native = os.path.join(native_build, 'conquest')
check = Checks('page_advice.py')
browser = Browser()
tab = browser.tab(url, 1280, 800)
ev = tab.evaluate


def words(rated, heard=False):
    """--rate-seed's JSON in the panel's words: "won 18% (16-19%) of 2401 games", in tenths of a
    point below 10%: "won 5.6% (4.7-6.6%) of 2401 games"; `heard`, as a screen reader reads them:
    "won 18 percent, between 16 and 19 percent, of 2401 games". The interval is Wilson's, computed
    again from the wins (the JSON's figures are rounded)."""
    n = rated['playouts']
    wins = round(rated['chance'] * n)
    p, z2 = wins / n, 1.959963984540054 ** 2
    centre = (p + z2 / (2 * n)) / (1 + z2 / n)
    half = 1.959963984540054 * math.sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n)
    low, high = max(0.0, centre - half), min(1.0, centre + half)
    tenths = high < 0.1
    def pct(share):
        value = int(share * (1000 if tenths else 100) + 0.5)
        return '%d.%d' % (value // 10, value % 10) if tenths else '%d' % value
    if heard:
        return 'won %s percent, between %s and %s percent, of %d games' % (pct(p), pct(low), pct(high), n)
    return 'won %s%% (%s-%s%%) of %d games' % (pct(p), pct(low), pct(high), n)


def rate_seed(seed):
    out = subprocess.run([native, '--rate-seed', str(seed)], check=True, capture_output=True,
                         text=True).stdout
    return json.loads(out)


def alt_a():
    for kind in ('keyDown', 'keyUp'):
        tab.send('Input.dispatchKeyEvent', {'type': kind, 'key': 'a', 'code': 'KeyA',
                                            'windowsVirtualKeyCode': 65, 'modifiers': 1})
    time.sleep(0.2)


def advice_items():
    return Tree(tab).items('list', 'Your chance after each answer') or []


def playouts(items):
    return [int(m.group(1)) for m in (re.search(r' (\d+) playouts$', i) for i in items) if m]


fresh(tab, url, url)
tab.keys('0\nF', 0.05)
time.sleep(1.5)
tab.keys(' ')
check('the board at the placement',
      tab.wait_for("document.getElementById('hint-text').textContent.includes('armies')", 10))

# The seed's difficulty, worked in the worker, as the command line rates seed 0.
# Its status, named "This seed", reads the figures in words, without saying the seed again.
expected = words(rate_seed(0), heard=True)
check('the seed rated', tab.wait_for(
    "document.getElementById('advice-seed').textContent.startsWith('Seed: ')", 60))
seed_line = Tree(tab).text('status', 'This seed')
check('the seed read as %r: %r' % (expected, seed_line), seed_line == expected)
links = [n for n in Tree(tab).find('link') if Tree.name(n) == 'Link to seed 0']
check('a link to share the seed', len(links) == 1 and
      ev("document.getElementById('advice-seed-link').getAttribute('href')") == '?seed=0')

# Alt+A: the candidates with their figures, refined while the player looks.
check('no advice before it is asked for', advice_items() == [])
alt_a()
check('Alt+A shows the advice', tab.wait_for(
    "document.querySelectorAll('#advice-list li').length >= 2", 30))
first = advice_items()
check('each candidate with its chance, interval and playouts, read in words: %r' % first,
      len(first) >= 2 and len(playouts(first)) == len(first) and
      all(re.search(r': [\d.]+ percent, between [\d.]+ and [\d.]+ percent, from \d+ playouts$', i)
          for i in first))
check('the default policy\'s answer is marked', any('the default policy\'s answer' in i for i in first))
check('the best is named', sum(i.startswith('the best, ') for i in first) == 1)
time.sleep(3)
later = advice_items()
check('the figures tighten: %r then %r' % (playouts(first), playouts(later)),
      playouts(later) and playouts(first) and min(playouts(later)) > max(playouts(first)))
button = [n for n in Tree(tab).find('button') if 'advice' in Tree.name(n)]
check('the button says what it does now: %r' % [Tree.name(n) for n in button],
      len(button) == 1 and Tree.name(button[0]) == 'hide advice (Alt+A)')
check('Alt+A reached no game: the stored game is %r' % stored(tab), stored(tab) == '0\nF ')

# The button hides it again; the game goes on as typed.
ev("document.getElementById('advice-button').click()")
time.sleep(0.3)
check('the button hides the advice', advice_items() == [] and
      ev("document.getElementById('advice-button').getAttribute('aria-pressed')") == 'false')
check('the button reached no game', stored(tab) == '0\nF ')

# The seed of the day: the date's (UTC), with its difficulty and its link.
today = datetime.datetime.now(datetime.timezone.utc)
x = (today.year * 10000 + today.month * 100 + today.day + 0x9E3779B97F4A7C15) % 2**64
x = ((x ^ (x >> 30)) * 0xBF58476D1CE4E5B9) % 2**64
x = ((x ^ (x >> 27)) * 0x94D049BB133111EB) % 2**64
day = (x ^ (x >> 31)) % 100000
link = ev("document.getElementById('seed-of-the-day-link').getAttribute('href')")
check('the seed of the day %d links to it: %r' % (day, link), link == '?seed=%d' % day)
check('the seed of the day rated', tab.wait_for(
    "document.getElementById('seed-of-the-day-figures').textContent.startsWith('won ')", 60))
figures = ev("document.getElementById('seed-of-the-day-figures').textContent")
day_words = words(rate_seed(day))
check('its difficulty as --rate-seed %d says: %r, %r' % (day, figures, day_words),
      figures == day_words)

# Its link opens that seed's game at the speed question, a link's game: nothing is stored.
tab.open(url + '?seed=%d' % day)
check('seed= opens the game', tab.wait_for("!!document.documentElement.dataset.firstPicture", 30))
time.sleep(0.5)
keys = ev("Module.UTF8ToString(Module._conquest_game_keys())")
check('the seed typed: %r' % keys, keys == '%d\r' % day or keys == '%d\n' % day)
check('the link\'s game is not stored: the stored game stays %r' % stored(tab),
      stored(tab) == '0\nF ')

for bad in ('abc', '1e5', ''):
    tab.open(url + '?seed=' + bad)
    time.sleep(0.5)
    message = ev("document.getElementById('conquest-message').textContent")
    check('seed=%s refused: %r' % (bad, message), message.startswith('conquest: seed=' + bad + ': '))

browser.close()
print(f"page advice: {len(check.failures)} failures")
sys.exit(1 if check.failures else 0)
