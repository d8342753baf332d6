#!/usr/bin/env python3
"""The page's own figures in headless Chromium (a benchmark, not a test; bench/web_figures.sh runs
it): how long a stored game takes to resume, and what the page costs while it waits at each
question.

    bench/web_page_figures.py URL NATIVE_BUILD [SECONDS]

- resume: a stored game of 60 and one of 1,000 cycles (the scripted human's seed 7, a stalemate,
  cut to 300 and 5,000 keys), five loads each: the time from the start of the navigation to the
  picture drawn after the replay, and to the replay's end;
- waiting: the processor time all of Chromium's processes take in SECONDS (default 10) while the
  page waits at the seed question, the fast-game question, "any key", a reinforcement and the
  action menu, as a share of one core; and an empty tab's for comparison."""
import os
import subprocess
import sys
import tempfile
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'web'))
from cdp import Browser  # noqa: E402

url, native_build = sys.argv[1], sys.argv[2]
seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 10
work = tempfile.mkdtemp()
subprocess.run([os.path.join(native_build, 'bench', 'scripted_keys'), work, '7'], check=True,
               stdout=subprocess.DEVNULL)
with open(os.path.join(work, 'seed-7.keys'), encoding='utf-8') as keys:
    stalemate = keys.read()

ticks = os.sysconf('SC_CLK_TCK')


def tree_cpu(root):
    """User and system time, in seconds, of `root` and every process below it."""
    children = {}
    total = 0
    for entry in os.listdir('/proc'):
        if not entry.isdigit():
            continue
        try:
            with open('/proc/%s/stat' % entry) as stat:
                fields = stat.read().rsplit(')', 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append((int(entry), fields))
    stack = [root]
    while stack:
        pid = stack.pop()
        for child, fields in children.get(pid, []):
            total += int(fields[11]) + int(fields[12])
            stack.append(child)
    with open('/proc/%d/stat' % root) as stat:
        fields = stat.read().rsplit(')', 1)[1].split()
    return (total + int(fields[11]) + int(fields[12])) / ticks


print('== resuming a stored game in Chromium (1280 x 800), 5 loads each')
with Browser() as browser:
    tab = browser.tab(url)
    for cycles, length in ((60, 300), (1000, 5000)):
        readings = []
        for _ in range(5):
            tab.open(url)
            tab.evaluate("localStorage.setItem('conquest.keys', %r)" % stalemate[:length])
            tab.reload()
            tab.wait_for("document.documentElement.dataset.firstPicture", 300)
            readings.append(tab.evaluate(
                "[Number(document.documentElement.dataset.firstPicture),"
                " Number(document.documentElement.dataset.replayed)]"))
        pictures = sorted(r[0] for r in readings)
        ends = sorted(r[1] for r in readings)
        print('%5d cycles (%d keys): picture after %s ms (median %d; the replay ended at %d)' % (
            cycles, length, ', '.join(str(p) for p in pictures), pictures[2], ends[2]))

print('== waiting at a question: Chromium\'s processor time over %g s, share of one core' % seconds)
questions = [('an empty tab', None), ('the seed question', ''), ('fast or slow', '0\n'),
             ('any key', '0\nF'), ('a reinforcement', '0\nF '), ('the action menu', '0\nF 30,4\n')]
for name, keys in questions:
    with Browser() as browser:
        address = 'about:blank' if keys is None else url + '?keys=' + urllib.parse.quote(keys, safe='')
        tab = browser.tab(address)
        if keys is not None:
            tab.wait_for("document.documentElement.dataset.firstPicture", 60)
        time.sleep(2)
        start = tree_cpu(browser._process.pid)
        time.sleep(seconds)
        used = tree_cpu(browser._process.pid) - start
        print('%-18s %5.2f %%' % (name, used * 100 / seconds))
