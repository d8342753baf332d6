#!/usr/bin/env python3
"""Two tabs of one browser on the page's stored game, in headless Chromium over its debugging pipe
(cdp.py): the game has one writer. A tab opened while another keeps the game starts no game,
takes no key and offers to take it over; taking over stops the other tab, which says so and takes
no key, and resumes the game exactly where the other left it; a reload of the tab that gave it up
offers it back; the writer reloaded keeps it, a tab waiting or not; a closed writer leaves the game to
the next tab whole. After every step the stored
game is exactly the keys typed in the tab that kept it at the time: nothing mixed, nothing lost.

    tests/web/page_tabs.py URL      (URL: the page's index.html on a local server)

Exit status 0 when every check holds."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser  # noqa: E402
from page_helpers import Checks, stored  # noqa: E402

url = sys.argv[1]
check = Checks('page_tabs.py')
failures = check.failures
browser = Browser()
kept = ''  # the keys typed in the writer at each moment: what the storage must hold


def typed(tab, keys, writer):
    """`keys` typed in `tab`; the writer's keys are the stored game's next ones."""
    global kept
    tab.keys(keys, 0.05)
    time.sleep(0.8)
    if writer:
        kept += keys


def board(tab):
    return tab.evaluate("document.getElementById('board').textContent")


def notice(tab):
    return tab.evaluate("(function(){const n=document.getElementById('one-writer');"
                        "return n && !n.hidden ? n.textContent : '';})()")


def holds(tab, what):
    check(what + ': the stored game is ' + repr(stored(tab)) + ', not ' + repr(kept),
          stored(tab) == kept)


def resumed(tab, what):
    """The tab resumed the stored game: its picture shown and the replay done."""
    check(what + ': the game resumed', tab.wait_for(
        "document.documentElement.dataset.firstPicture && document.documentElement.dataset.replayed",
        30))
    time.sleep(0.5)


def waits(tab, what):
    """The tab offers to take the game over and has started none."""
    check(what + ': the tab says the game is open elsewhere (%r)' % notice(tab),
          tab.wait_for("(function(){const n=document.getElementById('one-writer');"
                       "return n && !n.hidden && n.textContent.includes('open in another tab');})()",
                       10))
    check(what + ': no game started', not tab.evaluate("document.documentElement.dataset.firstPicture"))


def take_over(tab):
    tab.evaluate("document.getElementById('take-over').click()")


def gave_up(tab, what):
    check(what + ': the tab says it stopped (%r)' % notice(tab),
          tab.wait_for("(function(){const n=document.getElementById('one-writer');"
                       "return n && !n.hidden && n.textContent.includes('no longer keeps it');})()",
                       10))


def handed_over(taker, giver, what):
    """`taker` takes the game over from `giver`, which stops; the game shown is the one left."""
    before = board(giver)
    take_over(taker)
    resumed(taker, what + ': the tab that took it')
    gave_up(giver, what + ': the tab that gave it up')
    check(what + ': the game taken over is the game left', board(taker) == before)


try:
    a = browser.tab(url)
    a.evaluate('localStorage.clear()')
    a.reload()
    check('the first tab starts its game', a.wait_for("document.documentElement.dataset.firstPicture", 30))
    time.sleep(0.5)
    typed(a, '0\n', True)
    typed(a, 'F', True)
    time.sleep(1)
    typed(a, ' ', True)
    holds(a, 'the first tab alone')

    # A second tab: it waits, and its keys go nowhere while the first goes on.
    b = browser.tab(url)
    waits(b, 'the second tab')
    typed(b, '9\n', False)
    holds(b, 'keys typed in the waiting tab')
    typed(a, '30,4\n', True)
    holds(a, 'the first tab typing while the second waits')

    # The second takes it over: the first stops; the second shows the first's game.
    handed_over(b, a, 'taken over')
    typed(a, 'R', False)
    holds(a, 'keys typed in the tab that gave it up')
    typed(b, 'RR', True)
    holds(b, 'the new writer typing')

    # The tab that gave it up, reloaded, offers to take it back; taken back, it is the game.
    a.reload()
    waits(a, 'the reloaded tab that gave it up')
    typed(b, 'R', True)
    handed_over(a, b, 'taken back')
    typed(a, 'R', True)
    holds(a, 'after taking it back')

    # The writer reloaded keeps the game; the other tab closed changes nothing.
    b.close()
    a.reload()
    resumed(a, 'the writer reloaded')
    check('the writer reloaded is not told of another tab: %r' % notice(a), notice(a) == '')
    typed(a, 'R', True)
    holds(a, 'the writer reloaded typing')

    # A tab waiting when the writer closes takes over at once, with every key the writer stored.
    c = browser.tab(url)
    waits(c, 'a third tab')
    # The writer reloaded while another tab waits keeps the game; the waiting tab still waits.
    a.reload()
    resumed(a, 'the writer reloaded while a tab waits')
    check('the writer reloaded while a tab waits is not told of it: %r' % notice(a), notice(a) == '')
    waits(c, 'the tab waiting while the writer reloads')
    typed(a, 'R', True)
    before = board(a)
    a.close()
    started = time.monotonic()
    take_over(c)
    resumed(c, 'the tab that took over from a closed one')
    check('a closed writer is not waited for', time.monotonic() - started < 10)
    check('the game taken over from a closed tab is the game left', board(c) == before)
    typed(c, 'R', True)
    holds(c, 'the last tab typing')
finally:
    browser.close()

print('page_tabs.py: %d failures' % len(failures))
sys.exit(1 if failures else 0)
