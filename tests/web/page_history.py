#!/usr/bin/env python3
"""The page's history of games in headless Chromium over its debugging pipe (cdp.py), against the
native program:

- a stored game played to its end is kept once in 'conquest.history', as the native program
  would make its entry (the same seed, winner, cycles and keys);
- New game in the middle of a game keeps the game under way; continue from here keeps the game
  watched, and the continued game is kept when the page is left;
- the page's statistics of its history are what the native `--stats` says of the same lines;
- a game's start shows the statistics of the games before it, a region with a heading read
  through the accessibility tree, that neither takes the focus nor is spoken over the game's
  first question; from the deal on they are hidden, and Alt+G and their button show and hide
  them at any moment without reaching the game.

    tests/web/page_history.py URL NATIVE_BUILD    (URL: the page's index.html on a local server)

Exit status 0 when every check holds."""
import json
import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser  # noqa: E402
import page_helpers  # noqa: E402
from page_helpers import Checks, stored  # noqa: E402
from reading import Tree  # noqa: E402

url = sys.argv[1]
native_build = sys.argv[2]
native = os.path.join(native_build, 'conquest')
work = tempfile.mkdtemp()
check = Checks('page_history.py')
failures = check.failures


def history(tab):
    """The page's history as it is read: each game once (a game added again under its id, as it
    went on, in the place of its first line)."""
    text = tab.evaluate("localStorage.getItem('conquest.history') || ''")
    games = {}
    for line in text.splitlines():
        if line.strip():
            entry = json.loads(line)
            games[entry['id']] = entry
    return list(games.values())


def fresh(tab, keys):
    """The page opened anew with `keys` as its stored game and no history."""
    tab.open(url)
    tab.evaluate("localStorage.clear(); localStorage.setItem('conquest.keys', %s)" % json.dumps(keys))
    tab.open(url)
    tab.wait_for("document.documentElement.dataset.firstPicture", 60)
    time.sleep(0.3)


def native_stats(lines):
    """What the native program's --stats says of these history lines."""
    state = os.path.join(work, 'state')
    os.makedirs(os.path.join(state, 'conquest'), mode=0o700, exist_ok=True)
    with open(os.path.join(state, 'conquest', 'history.jsonl'), 'w', encoding='utf-8') as out:
        out.write(lines)
    done = subprocess.run([native, '--stats'], capture_output=True, text=True, check=True,
                          env=dict(os.environ, XDG_STATE_HOME=state))
    return json.loads(done.stdout)


def press(tab, key, settle=0.15):
    tab.key(key)
    time.sleep(settle)


def click(tab, selector):
    page_helpers.click_element(tab, selector, 0.2)


def leave_and_return(tab, action):
    """Carries out `action`, which reloads the page, and waits for the page again."""
    tab.evaluate("window.cdpLeaving = true")
    action()
    tab.wait_for("!window.cdpLeaving && document.readyState === 'complete' && "
                 "document.documentElement.dataset.firstPicture", 30)
    time.sleep(0.3)


with Browser() as browser:
    tab = browser.tab(url, 1280, 800)
    won = page_helpers.scripted_keys(native_build, work, 0, newline='')  # the Common Market wins

    def won_game():
        fresh(tab, won)
        tab.wait_for("document.documentElement.dataset.finished", 30)
        time.sleep(0.3)
        entries = history(tab)
        check('a game played to its end is kept once: %d' % len(entries), len(entries) == 1)
        if not entries:
            return
        entry = entries[0]
        check('its keys are the game\'s', entry['keys'] == won)
        check('its winner, seed and cycles: %r' % {k: entry[k] for k in ('winner', 'seed', 'cycles')},
              entry['winner'] == 'commonMarket' and entry['seed'] == 0 and entry['cycles'] == 30)
        check('its times are UTC: %r' % entry['start'],
              re.fullmatch(r'\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ', entry['start']) is not None)
        # A new player sees the statistics of the one game with the end, as a screen reader reads
        # them.
        nodes = tab.accessibility()
        lists = [n for n in nodes if n['role'] == 'list' and n['name'] == 'Your games']
        texts = [n['name'] for n in nodes if n['role'] in ('StaticText', 'listitem')]
        check('the end shows the list "Your games": %r' % lists, len(lists) == 1)
        check('it says one game, lost: %r' % texts,
              'Your games: 1 (0 won, 1 lost, 0 left)' in texts
              and any(t.startswith('Your dice were') for t in texts))

        def end_lists():
            return [n for n in tab.accessibility() if n['role'] == 'list' and n['name'] == 'Your games']
        tab.alt('g')
        time.sleep(0.3)
        check('Alt+G hides them at the end', end_lists() == [])
        tab.alt('g')
        time.sleep(0.3)
        check('and shows them again', len(end_lists()) == 1)
        check('no offer taken, the game still at its end',
              tab.evaluate("document.getElementById('viewer').hidden") and len(history(tab)) == 1)
        tab.reload()
        tab.wait_for("document.documentElement.dataset.finished", 30)
        time.sleep(0.3)
        check('reloaded, the same game is not kept again', len(history(tab)) == 1)

    def new_game_mid_game():
        fresh(tab, '3\nF')
        tab.wait_for("document.documentElement.dataset.replayed", 30)
        click(tab, '#new-game')
        check('New game says the game stays in the history: %r' %
              tab.evaluate("document.getElementById('confirm-new-text').textContent"),
              'stays in the history' in tab.evaluate(
                  "document.getElementById('confirm-new-text').textContent"))
        leave_and_return(tab, lambda: click(tab, '#confirm-new-yes'))
        entries = history(tab)
        check('the game under way is kept: %r' % entries,
              len(entries) == 1 and entries[0]['keys'] == '3\nF' and entries[0]['winner'] is None
              and entries[0]['seed'] == 3)
        check('the new game is stored afresh', stored(tab) in (None, ''))
        tab.keys('4\n')
        time.sleep(0.3)
        leave_and_return(tab, lambda: tab.open(url))
        entries = history(tab)
        check('the new game, left, is kept beside it: %r' % [e['keys'] for e in entries],
              len(entries) == 2 and entries[1]['keys'] == '4\n' and entries[0]['id'] != entries[1]['id'])

    def continue_here():
        fresh(tab, won)
        tab.wait_for("document.documentElement.dataset.finished", 30)
        time.sleep(0.3)
        click(tab, '#watch-game')
        press(tab, 'Home')
        for _ in range(6):
            press(tab, '.', 0.05)
        leave_and_return(tab, lambda: press(tab, 'c'))
        prefix = stored(tab)
        check('continued from a point: the stored game is a prefix: %r' % prefix,
              prefix and won.startswith(prefix) and prefix != won)
        tab.keys('P', 0.2)
        leave_and_return(tab, lambda: tab.open(url))
        entries = history(tab)
        check('the game watched and the continued one are both kept: %r' % [e['keys'][:12] for e in entries],
              len(entries) == 2 and entries[0]['keys'] == won and entries[1]['keys'] == prefix + 'P')

        # On request: the statistics, and each game as a link that opens it in the viewer.
        click(tab, '#show-history')
        nodes = tab.accessibility()
        regions = [n for n in nodes if n['name'] == 'Your games' and n['role'] in ('region', 'list')]
        links = [n['name'] for n in nodes if n['role'] == 'link' and n['name'].startswith('Seed ')]
        check('"Your games" opens a region with its statistics: %r' % regions, len(regions) >= 1)
        check('every game listed as a link: %r' % links, len(links) == 2
              and links[0].endswith('the COMMON MARKET won in cycle 30')
              and ': left in cycle ' in links[1])
        check('"Your games: 2 (0 won, 1 lost, 1 left)" said',
              any(n['name'] == 'Your games: 2 (0 won, 1 lost, 1 left)' for n in nodes))
        leave_and_return(tab, lambda: tab.evaluate("document.querySelector('#history-games a').click()"))
        check('the first game opens in the viewer', tab.wait_for(
            "!document.getElementById('viewer').hidden", 20))

        lines = tab.evaluate("localStorage.getItem('conquest.history')")
        page = tab.evaluate("JSON.stringify(window.conquestPage.statistics())")
        check('the page\'s statistics are the native --stats of its history',
              json.loads(page) == native_stats(lines))

    def statistics_at_the_start():
        line = json.dumps({'id': '2027-01-01T10:00:00.000Z-1', 'start': '2027-01-01T10:00:00Z',
                           'end': '2027-01-01T10:30:00Z', 'seed': 0.0, 'winner': 'commonMarket',
                           'cycles': 30, 'keys': won})
        tab.open(url)
        tab.evaluate("localStorage.clear(); localStorage.setItem('conquest.history', %s)"
                     % json.dumps(line + '\n'))
        tab.open(url)
        tab.wait_for("document.documentElement.dataset.firstPicture", 60)
        time.sleep(0.5)
        heading = 'Your statistics before this game:'

        def region():
            tree = Tree(tab)
            node = tree.one('region', heading)
            return None if node is None else tree.items('region', heading)

        shown = region()
        check('the seed question shows a region "%s": %r' % (heading, shown),
              shown is not None and 'Your games: 1 (0 won, 1 lost, 0 left)' in shown
              and any(t.startswith('Over all your games your dice were') for t in shown))
        check('with a chart of the finished game, hidden from screen readers', tab.evaluate(
            "document.querySelectorAll('#statistics svg[aria-hidden=true] rect.lost').length === 1"))
        check('its heading is a heading', any(
            Tree.name(n) == heading for n in Tree(tab).find('heading')))
        check('the game keeps the focus: %r' % tab.focused_id(), tab.focused_id() == 'screen')
        spoken = tab.evaluate("document.getElementById('speech').textContent")
        check('nothing of it is spoken: %r' % spoken, 'Your games' not in spoken)
        check('nor is it a live region', tab.evaluate(
            "document.getElementById('statistics').closest('[aria-live]') === null"))
        tab.alt('g')
        time.sleep(0.3)
        check('Alt+G hides them', region() is None)
        buttons = [Tree.name(n) for n in Tree(tab).find('button') if 'statistics' in Tree.name(n)]
        check('their button says so: %r' % buttons, buttons == ['show statistics (Alt+G)'])
        tab.keys('0\nF', 0.05)
        time.sleep(1.5)
        check('hidden still after the deal', region() is None)
        click(tab, '#statistics-button')
        check('the button shows them mid-game', region() is not None)
        check('the game keeps the focus: %r' % tab.focused_id(), tab.focused_id() == 'screen')
        tab.alt('g')
        time.sleep(0.3)
        check('Alt+G hides them again', region() is None)
        check('neither reached the game: %r' % stored(tab), stored(tab) == '0\nF')

    for section in (won_game, new_game_mid_game, continue_here, statistics_at_the_start):
        try:
            section()
        except Exception as error:  # a section that cannot go on fails, and the others still run
            check('%s stopped: %r' % (section.__name__, error), False)

print('page history: %d failures' % len(failures))
sys.exit(1 if failures else 0)
