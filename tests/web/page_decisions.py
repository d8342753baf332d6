#!/usr/bin/env python3
"""The odds, the hints and the clicks in the page, in headless Chromium over its debugging pipe,
read through the accessibility tree (reading.py) and checked against the native program: at
ATTACK WHO the hints say there is no way back but an attack and list every possible attack with
the native odds of its best attacker, each read as a sentence; pointing at an enemy country shows
those odds in the status named "Odds", which a screen reader reads without the word "Odds" again;
at the menu a click on an enemy country beside one of yours types its attack, and
one on an enemy country beside none of yours types nothing, and the menu says so and shows the odds
of the enemy pointed at, and the line under the pointer that a click attacks it; at GO AGAIN with
no more attackers than defenders the hints give the chance that the next exchange takes them all;
at the placement a second click on a country adds nothing to the answer.

    tests/web/page_decisions.py URL NATIVE_BUILD    (URL: the page's index.html on a local server)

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
from reading import Tree  # noqa: E402

url = sys.argv[1]
native = os.path.join(sys.argv[2], 'conquest')
work = tempfile.mkdtemp()
failures = []

PLACEMENT = 'YOU HAVE  4  TROOPS TO ADD   ENTER COUNTRY,NUMBER OF ARMIES TO ADD ?'
MENU_KEYS = '0\nF 30,4\n'          # seed 0, the tally key, the first placement: the action menu
TARGET_KEYS = MENU_KEYS + 'A'      # ... and ATTACK WHO?


def check(what, ok):
    if not ok:
        failures.append(what)
        print('page_decisions.py: ' + what, file=sys.stderr)
    return ok


def until(tab, read, seconds=30):
    """Reads the tree until `read(tree)` is true; the last tree read."""
    end = time.monotonic() + seconds
    while True:
        tree = Tree(tab)
        if read(tree) or time.monotonic() > end:
            return tree
        time.sleep(0.1)


def log(tree):
    return tree.items('log', 'Messages') or []


def native_dump(keys):
    """The native program's dump of the game after `keys`."""
    script = os.path.join(work, 'script.keys')
    with open(script, 'w', encoding='ascii') as f:
        f.write(keys)
    dump = os.path.join(work, 'dump.json')
    subprocess.run([native, '--headless', '--keys', script, '--dump', dump], check=True,
                   stdout=subprocess.DEVNULL)
    with open(dump, encoding='utf-8') as f:
        return json.load(f)


def native_world(keys):
    return native_dump(keys)['world']


def native_rows(keys):
    """The text rows of the native game after `keys`, rows[0] the first."""
    return native_dump(keys)['rows']


def native_odds(attackers, defenders):
    out = subprocess.run([native, '--odds', str(attackers), str(defenders)], check=True,
                         capture_output=True, text=True).stdout
    return json.loads(out)['win']


def point_in(tab, country):
    """A CSS pixel point inside a country: of the picture's pixels the page maps to it, the one
    nearest their middle."""
    x, y = tab.evaluate("""(function(c){
        const xs = [], ys = [];
        for (let y = 0; y < 350; y++) for (let x = 0; x < 640; x++)
          if (Module._conquest_country_at(x, y) === c) { xs.push(x); ys.push(y); }
        const mx = xs.reduce((a, b) => a + b, 0) / xs.length, my = ys.reduce((a, b) => a + b, 0) / ys.length;
        let best = 0;
        for (let i = 1; i < xs.length; i++)
          if ((xs[i]-mx)**2 + (ys[i]-my)**2 < (xs[best]-mx)**2 + (ys[best]-my)**2) best = i;
        return [xs[best], ys[best]];
      })(%d)""" % country)
    left, top, width, height = tab.box('#picture')
    return left + (x + 0.5) / 640 * width, top + (y + 0.5) / 350 * height


def mouse(tab, kind, point):
    tab.send('Input.dispatchMouseEvent', {'type': kind, 'x': point[0], 'y': point[1],
                                          'button': 'left' if kind != 'mouseMoved' else 'none',
                                          'clickCount': 1 if kind != 'mouseMoved' else 0})


def click(tab, point):
    mouse(tab, 'mouseMoved', point)
    mouse(tab, 'mousePressed', point)
    mouse(tab, 'mouseReleased', point)


def open_keys(tab, keys):
    tab.evaluate('localStorage.clear()')
    tab.open(url + '?keys=' + urllib.parse.quote(keys, safe=''))


# The native world at ATTACK WHO, and the attacks it allows: for each enemy country beside one of
# yours, the best of your countries beside it (the likeliest win, then the fewest armies).
world = native_world(TARGET_KEYS)
owner = {n: world[n]['owner'] for n in range(1, 44)}
armies = {n: world[n]['armies'] for n in range(1, 44)}
YOU = 1.0

with Browser() as browser:
    tab = browser.tab(url, 1280, 800)

    # --- ATTACK WHO: the hints and the list of attacks ------------------------------------------
    open_keys(tab, TARGET_KEYS)
    tree = until(tab, lambda t: log(t)[-1:] == ['ATTACK WHO?'] and t.items('list', 'Hints'))
    check('the page reached ATTACK WHO? (log ends %r)' % log(tree)[-1:], log(tree)[-1:] == ['ATTACK WHO?'])
    board = tree.table('Board') or []
    neighbours = {int(row[0]): [int(v) for v in row[4].split(', ') if v] for row in board[1:]}
    check('the board table gives the neighbours of 43 countries', len(neighbours) == 43)
    best = {}
    for target in range(1, 44):
        if owner[target] == YOU:
            continue
        for source in neighbours.get(target, []):
            if owner[source] != YOU:
                continue
            win = native_odds(int(armies[source]), int(armies[target]))
            key = (win, -armies[source])
            if target not in best or key > best[target][0]:
                best[target] = (key, source, win)
    check('seed 0 after the first placement has attacks to make', len(best) > 1)

    hints = tree.items('list', 'Hints') or []
    check('the hint that the only way back is an attack: %r' % hints[:1], any(
        h.startswith('No way back to the menu but an attack') for h in hints))
    head = 'Your attacks, the likeliest first:'
    attacks = hints[hints.index(head) + 1:] if check('the attacks announced: %r' % hints, head in hints) else []
    check('one attack listed per enemy country beside yours: %r against %r' % (attacks, sorted(best)),
          sorted(int(a.split(' attacking ')[1].split(',')[0]) for a in attacks if ' attacking ' in a)
          == sorted(best))
    listed = []
    for line in attacks:
        try:
            source, target = int(line.split(' ')[0]), int(line.split(' attacking ')[1].split(',')[0])
            percent = float(line.split(': ')[1].split(' percent to take it')[0])
        except (IndexError, ValueError):
            check('an attack line reads "F attacking T, ...: X percent to take it": %r' % line, False)
            continue
        listed.append(percent)
        if target in best:
            _, from_, win = best[target]
            check('%r: from %d, %d against %d, takes it %.1f percent' % (line, from_, armies[from_],
                                                                   armies[target], win * 100),
                  source == from_ and percent == round(win * 100, 1) and
                  ', %d against %d:' % (armies[from_], armies[target]) in line)
    check('the attacks in order of their odds: %r' % listed, listed == sorted(listed, reverse=True))

    # Pointing at an enemy country: the status named Odds says its best attack's odds; the
    # likeliest and the unlikeliest targets, so that the choice of attacker counts.
    chosen = sorted(best, key=lambda t: best[t][2])
    for target in {chosen[0], chosen[-1]}:
        _, source, win = best[target]
        mouse(tab, 'mouseMoved', point_in(tab, target))
        want = '%d attacking %d, %d against %d: %.1f percent to take it' % (
            source, target, armies[source], armies[target], round(win * 100, 1))
        tree = until(tab, lambda t: (t.text('status', 'Odds') or '').startswith(want), 5)
        check('pointing at %d: Odds %r starts %r' % (target, tree.text('status', 'Odds'), want),
              (tree.text('status', 'Odds') or '').startswith(want))

    # --- GO AGAIN: whenever the attackers are no more than the defenders, the chance that the next
    # exchange takes all of them. The first attack of the native game that stops there so.
    go_again = None
    for target in sorted(best):
        for source in neighbours[target]:
            if owner[source] != YOU:
                continue
            keys = TARGET_KEYS + '%d\n%d\n' % (target, source)
            rows = native_rows(keys)
            if not rows[23].startswith('GO AGAIN'):
                continue
            attackers, defenders = (float(n) for n in rows[22].split(' AGAINST '))
            if attackers <= defenders and go_again is None:
                go_again = (keys, source, int(attackers))
    if check('an attack of seed 0 that stops at GO AGAIN with no more attackers than defenders',
             go_again):
        keys, source, attackers = go_again
        open_keys(tab, keys)
        want = 'Another exchange can lose %d: ' % source
        tree = until(tab, lambda t: any(h.startswith(want) for h in t.items('list', 'Hints') or []), 20)
        hints = tree.items('list', 'Hints') or []
        chance = '%.1f %%' % round(100 * (21 / 36) ** attackers, 1)
        check('GO AGAIN at %d attackers warns of losing %d %s of the time: %r' % (
            attackers, source, chance, hints),
              any(h.startswith(want) and chance + ' of the time' in h and 'N keeps it' in h
                  for h in hints))

    # --- The action menu: a click on an enemy country types its attack ---------------------------
    lonely = [t for t in range(1, 44) if owner[t] != YOU and t not in best]
    target = chosen[-1]
    open_keys(tab, MENU_KEYS)
    tree = until(tab, lambda t: log(t)[-1:] == ['ATTACK, PASS, MOVE OR REFRESH'])
    check('the page reached the menu (log ends %r)' % log(tree)[-1:],
          log(tree)[-1:] == ['ATTACK, PASS, MOVE OR REFRESH'])
    # It says what a click does, and pointing at an enemy shows its best attack's odds.
    hints = tree.items('list', 'Hints') or []
    check('the menu says a click on an enemy attacks it: %r' % hints,
          any(h.startswith('A click on an enemy country beside yours attacks it') for h in hints))
    _, source, win = best[target]
    mouse(tab, 'mouseMoved', point_in(tab, target))
    want = '%d attacking %d, %d against %d: %.1f percent to take it' % (
        source, target, armies[source], armies[target], round(win * 100, 1))
    tree = until(tab, lambda t: (t.text('status', 'Odds') or '').startswith(want), 5)
    check('at the menu, pointing at %d: Odds %r starts %r' % (target, tree.text('status', 'Odds'), want),
          (tree.text('status', 'Odds') or '').startswith(want))
    # The line under the pointer says what a click on it would do: the attack it types.
    said = tree.text('region', 'Keys') or ''
    check('at the menu, pointing at %d says a click attacks it: %r' % (target, said),
          'A click attacks %d: it types A, %d and Enter' % (target, target) in said)
    if check('an enemy country beside none of yours', lonely):
        click(tab, point_in(tab, lonely[0]))
        time.sleep(0.5)
        tree = Tree(tab)
        check('a click on %d, beside none of yours, types nothing: %r' % (lonely[0], log(tree)[-1:]),
              log(tree)[-1:] == ['ATTACK, PASS, MOVE OR REFRESH'])
    click(tab, point_in(tab, target))
    tree = until(tab, lambda t: any(i.startswith('FROM WHICH OF YOUR COUNTRIES') for i in log(t)[-1:]), 10)
    items = log(tree)
    check('a click on %d at the menu asks FROM WHICH OF YOUR COUNTRIES: %r' % (target, items[-3:]),
          items[-1:] and items[-1].startswith('FROM WHICH OF YOUR COUNTRIES'))
    check('the log reads "ATTACK WHO? %d": %r' % (target, items[-3:]), 'ATTACK WHO? %d' % target in items[-3:])

    # --- The placement: a second click on the same country adds nothing -------------------------
    open_keys(tab, '0\nF ')
    tree = until(tab, lambda t: log(t)[-1:] == [PLACEMENT])
    check('the page reached the placement (log ends %r)' % log(tree)[-1:], log(tree)[-1:] == [PLACEMENT])
    own = point_in(tab, 30)
    click(tab, own)
    click(tab, own)
    time.sleep(0.5)
    tree = until(tab, lambda t: log(t)[-1:] == [PLACEMENT + ' 30,'], 5)
    check('two clicks on 30 type "30," once: %r' % log(tree)[-1:], log(tree)[-1:] == [PLACEMENT + ' 30,'])
    time.sleep(0.5)
    tree = Tree(tab)
    check('and nothing after: %r' % log(tree)[-1:], log(tree)[-1:] == [PLACEMENT + ' 30,'])

print('page decisions: %d failures' % len(failures))
sys.exit(1 if failures else 0)
