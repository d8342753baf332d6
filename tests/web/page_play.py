#!/usr/bin/env python3
"""The page played as a player plays it, in headless Chromium driven over its debugging pipe:
keys typed on the keyboard, a click on country 30 at the reinforcement question (which types
"30,"), the question and what is typed into it in the log's accessibility tree before the answer,
the computer's turns, the stored game, a reload that resumes it, a browser that refuses
to store a key (the page says so and stores no more), and a stored game that does not parse (the
native message, no game).

    tests/web/page_play.py URL      (URL: the page's index.html on a local server)

Exit status 0 when the page did all of it."""
import os, sys, time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser  # noqa: E402
from page_helpers import Checks  # noqa: E402

url = sys.argv[1]
browser = Browser()
# The window's size as headless Chromium opens it.
tab = browser.tab(url, 800, 600)
time.sleep(2)
ev = tab.evaluate
def key(text):
    tab.keys(text, 0.05)
check = Checks('page_play.py')
failures = check.failures

def log_read():
    """The message log's lines as a screen reader is given them: the text of each list item under
    the node of role "log" in Chromium's accessibility tree."""
    nodes = tab.send('Accessibility.getFullAXTree')['nodes']
    by_id = {node['nodeId']: node for node in nodes}
    def texts(node):
        if node.get('role', {}).get('value') == 'StaticText':
            return [node.get('name', {}).get('value', '')]
        return [t for child in node.get('childIds', []) if child in by_id for t in texts(by_id[child])]
    def items(node):
        if node.get('role', {}).get('value') == 'listitem':
            return [''.join(texts(node))]
        return [i for child in node.get('childIds', []) if child in by_id for i in items(by_id[child])]
    for node in nodes:
        if node.get('role', {}).get('value') == 'log':
            return items(node)
    return []

key('0\nF')
time.sleep(1.5)
key(' ')
time.sleep(1.5)
check('the reinforcement question', 'type a country, a comma and the armies' in ev("document.getElementById('question').textContent"))
# The question stands in the log before it is answered, and so does what is typed into it.
placement = 'YOU HAVE  4  TROOPS TO ADD   ENTER COUNTRY,NUMBER OF ARMIES TO ADD ?'
read = log_read()
check('the log read before the answer ends with ' + repr(read[-1:]), read[-1:] == [placement])
box = ev("(function(){const o=Module._malloc(16);Module._conquest_country_box(30,o);const b=Array.from(Module.HEAP32.subarray(o>>2,(o>>2)+4));Module._free(o);return b;})()")
rect = ev("(function(){const r=document.getElementById('picture').getBoundingClientRect();return [r.left,r.top,r.width,r.height];})()")
x = rect[0] + (box[0] + box[2] / 2) / 640 * rect[2]
y = rect[1] + (box[1] + box[3] / 2) / 350 * rect[3]
tab.click(x, y)
time.sleep(0.3)
read = log_read()
check('the log read after the click ends with ' + repr(read[-1:]), read[-1:] == [placement + ' 30,'])
key('4\n')
time.sleep(1)
key('P')
# The fast game's computer turns take their pauses in real time.
for _ in range(60):
    time.sleep(0.5)
    if ev("document.getElementById('log').textContent").count('YOUR TURN (*)') >= 2:
        break
stored = ev("localStorage.getItem('conquest.keys')")
check('the stored game is ' + repr(stored), stored == '0\nF 30,4\nP')
lines = ev("document.getElementById('log-lines').children.length")
check('the second turn in the log', ev("document.getElementById('log').textContent").count('YOUR TURN (*)') == 2)
check('the legend', '* YOU ' in ev("document.getElementById('legend').textContent"))
tab.reload()
time.sleep(3)
check('the resumed game', ev("document.getElementById('log-lines').children.length") == lines)

# The browser refuses to store a key: the page says so and stores no more keys, even once the
# storage works again, so the stored game stays a prefix of the one played.
ev("Storage.prototype.keptSetItem = Storage.prototype.setItem;"
   "Storage.prototype.setItem = function () { throw new Error('full'); }")
key('1')
time.sleep(0.3)
ev("Storage.prototype.setItem = Storage.prototype.keptSetItem")
key('2')
time.sleep(0.3)
check('the refused storage said', 'refused to store' in ev("document.getElementById('conquest-message').textContent"))
check('the stored game after a refusal is ' + repr(ev("localStorage.getItem('conquest.keys')")),
      ev("localStorage.getItem('conquest.keys')") == stored)

# A stored game changed outside the page: the native message for its script, and no game.
ev("localStorage.setItem('conquest.keys', '0\\nF {nope}')")
tab.reload()
time.sleep(2)
message = ev("document.getElementById('conquest-message').textContent")
check('the broken stored game says ' + repr(message),
      message.startswith("conquest: key script 'the stored game', byte 5: "))
check('the broken stored game starts no game', ev("document.documentElement.dataset.firstPicture") is None)
browser.close()
print(f"page played: {lines} log lines, {len(failures)} failures")
sys.exit(1 if failures else 0)
