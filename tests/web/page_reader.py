#!/usr/bin/env python3
"""The page as a screen reader reads it, in headless Chromium over its debugging pipe, read only
through the accessibility tree (reading.py): the regions a screen-reader player plays by, with
their roles and names; the question with its keys before it is answered; a refusal announced
while its question stands; the board table equal to the native program's world after a script;
the legend and the continents as lists.

    tests/web/page_reader.py URL NATIVE_BUILD    (URL: the page's index.html on a local server)

Exit status 0 when every check holds."""
import json
import os
import re
import subprocess
import sys
import tempfile
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser  # noqa: E402
from reading import Tree, dump_board  # noqa: E402

url = sys.argv[1]
native = os.path.join(sys.argv[2], 'conquest')
top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
work = tempfile.mkdtemp()
failures = []


def check(what, ok):
    if not ok:
        failures.append(what)
        print('page_reader.py: ' + what, file=sys.stderr)
    return ok


def until(tab, read, seconds=30):
    """Reads the tree until `read(tree)` is true; the last tree read."""
    end = time.monotonic() + seconds
    while True:
        tree = Tree(tab)
        if read(tree) or time.monotonic() > end:
            return tree
        time.sleep(0.1)


def question(tree):
    return tree.text('status', 'Question')


with Browser() as browser:
    tab = browser.tab(url, 1280, 800)
    tab.evaluate('localStorage.clear()')
    tab.open(url)

    # --- The regions, before the first answer ----------------------------------------------------
    tree = until(tab, lambda t: (question(t) or '').startswith('Random seed'))
    games = [n for n in tree.find('application') if tree.name(n).startswith('conquest')]
    check('one game element of role application named "conquest...": %r' % len(games), len(games) == 1)
    check('the seed question read before it is answered: %r' % question(tree),
          question(tree) == 'Random seed: type a number')
    log = tree.one('log', 'Messages')
    check('a log named Messages', log is not None)
    # The log, like the question and the announcements, is read on request and says nothing by
    # itself: what is new is said once, through the two regions of speech.js.
    live = lambda node: {p['name']: p['value'].get('value') for p in node.get('properties', [])}.get('live')
    check('the log not live: %r' % (log and live(log)), log is not None and live(log) in (None, 'off'))
    speaking = [live(n) for n in tree.nodes if not n.get('ignored') and tree.role(n) == 'generic'
                and live(n) in ('polite', 'assertive') and not tree.name(n)]
    check('a polite and an assertive region for speech: %r' % speaking,
          speaking.count('polite') >= 1 and speaking.count('assertive') >= 1)
    check('an alert named Announcements', tree.one('alert', 'Announcements') is not None)
    board = tree.table('Board')
    check('the board table\'s headers: %r' % (board[:1],),
          board is not None and board[0] == ['Country', 'Owner', 'Armies', 'Continent', 'Neighbours',
                                              "Each neighbour's owner and armies"])
    check('the board has a row per country, in order', board is not None and len(board) == 44 and
          [row[0] for row in board[1:]] == [str(n) for n in range(1, 44)])
    check('no owner before the deal', board is not None and all(row[1] == '' for row in board[1:]))
    check('the legend lists the sides in the order of play: %r' % tree.items('list', 'Legend'),
          tree.items('list', 'Legend') == ['YOU, star: 0 countries', 'SOVIET BLOCK, diamond: 0 countries',
                                           'COMMON MARKET, triangle: 0 countries'])
    lands = tree.items('list', 'Continents') or []
    check('six continents, none held before the deal: %r' % lands,
          len(lands) == 6 and all(land.endswith('held by nobody yet') for land in lands))

    tab.keys('0\n')
    tree = until(tab, lambda t: (question(t) or '').startswith('Fast'))
    check('the speed question: %r' % question(tree), question(tree) == 'Fast or slow game')
    keys = [tree.name(n) for n in tree.find('button') if tree.name(n).startswith('Press ')]
    check('its keys\' buttons named in sentences: %r' % keys,
          keys == ['Press F for the fast game', 'Press S for the slow one (so does any other key)'])
    tab.keys('F ')
    tree = until(tab, lambda t: (question(t) or '').startswith('Place'))
    check('the placement question: %r' % question(tree),
          question(tree) == 'Place armies: type a country, a comma and the armies, as 12,3')
    items = tree.items('log', 'Messages') or []
    check('the placement stands in the log before it is answered: %r' % items[-1:],
          items[-1:] == ['YOU HAVE  4  TROOPS TO ADD   ENTER COUNTRY,NUMBER OF ARMIES TO ADD ?'])
    check('the log\'s headings are items of it, the markers named in words',
          'CYCLE 1' in items and 'YOUR TURN, star' in items)

    # --- A refusal is announced while its question stands ----------------------------------------
    board = tree.table('Board')
    theirs = next(row[0] for row in board[1:] if row[1] != 'YOU')
    tab.keys(theirs + ',1\n')
    tree = until(tab, lambda t: t.text('alert', 'Announcements'))
    check('the refusal announced: %r' % tree.text('alert', 'Announcements'),
          tree.text('alert', 'Announcements') == 'THAT IS NOT YOUR COUNTRY')
    check('the question stands', (question(tree) or '').startswith('Place'))
    tab.key('Backspace')
    tree = until(tab, lambda t: not t.text('alert', 'Announcements'))
    check('the refusal gone once the player types again', not tree.text('alert', 'Announcements'))

    # --- The board table after a script is the native program's world ----------------------------
    script = os.path.join(top, 'examples', 'first_turn.keys')
    subprocess.run([native, '--headless', '--keys', script, '--dump', os.path.join(work, 'dump.json')],
                   check=True)
    with open(os.path.join(work, 'dump.json'), encoding='utf-8') as dump:
        world = json.load(dump)['world']
    with open(script, encoding='utf-8') as keys:
        tab.evaluate('localStorage.clear()')
        tab.open(url + '?keys=' + urllib.parse.quote(keys.read(), safe=''))
    # The script ends in the computers' turns, which the page plays in real time.
    tree = until(tab, lambda t: (t.items('log', 'Messages') or []).count('YOUR TURN, star') == 2
                 and (question(t) or '').startswith('Place'), 90)
    board = tree.table('Board')
    check('the board table is the native world after the script',
          board is not None and [row[:3] for row in board[1:]] == dump_board(world))
    rows = {row[0]: row for row in (board or [])[1:]}
    check('every neighbour lists the country back',
          all(n in rows and row[0] in rows[n][4].split(', ')
              for row in rows.values() for n in row[4].split(', ')))
    check('the continents partition the board: %r' % sorted(r[3] for r in rows.values()),
          sorted(r[3] for r in rows.values()) ==
          sorted(['1'] * 10 + ['2'] * 4 + ['3'] * 7 + ['4'] * 10 + ['5'] * 8 + ['6'] * 4))
    legend = tree.items('list', 'Legend') or []
    for title, item in zip(('YOU', 'SOVIET BLOCK', 'COMMON MARKET'), legend):
        held = sum(1 for row in rows.values() if row[1] == title)
        word = 'country' if held == 1 else 'countries'
        check('the legend counts the owners: %r' % item, item.startswith(title + ',') and
              item.endswith(': %d %s' % (held, word)))
    # Each row names its neighbours' owners and armies, as their own rows give them.
    check('every row gives its neighbours\' owners and armies',
          all(row[5] == '; '.join('%s, %s with %s' % (n, rows[n][1], rows[n][2])
                                  for n in row[4].split(', '))
              for row in rows.values()))
    notes = [land for land in tree.items('list', 'Continents') or [] if 'held by' not in land]
    check('every continent says who holds it', not notes)
    signs = [land for land in tree.items('list', 'Continents') or [] if re.search('[*\u25ca\u0394]', land)]
    check('no continent\'s holder read as a sign: %r' % signs, not signs)

if failures:
    print('page_reader.py: %d failures' % len(failures), file=sys.stderr)
    sys.exit(1)
print('page read: every region, the question, the refusal and the board as a screen reader reads them')
