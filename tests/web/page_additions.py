#!/usr/bin/env python3
"""The tints and the end's offers in the page, in headless Chromium driven over its debugging pipe:
Tab and the tints button step the layer over the picture (off, the sides, the sides and the
continents) and neither reaches the game or the stored game; the layer is painted inside the
countries, never on the sea; at the end of a won game the new-game offer, by its key, starts a
new game at the seed question.

    tests/web/page_additions.py URL KEYS   (URL: the page's index.html on a local server;
                                            KEYS: a key script of a won game)

Exit status 0 when the page did all of it."""
import json, os, subprocess, sys, tempfile, time, urllib.parse

url, won_game = sys.argv[1], open(sys.argv[2], encoding='ascii').read()
_next = [30]
def high(fd):
    h = os.dup2(fd, _next[0]); _next[0] += 1; os.close(fd); return h
a, b = os.pipe(); r1, w1 = high(a), high(b)  # chrome reads r1 (fd 3)
a, b = os.pipe(); r2, w2 = high(a), high(b)  # chrome writes w2 (fd 4)
os.set_inheritable(r1, True); os.set_inheritable(w2, True)
def pre():
    os.dup2(r1, 3); os.dup2(w2, 4)
flags = ['--no-sandbox'] if os.getuid() == 0 else []
p = subprocess.Popen(['chromium', '--headless'] + flags + ['--disable-gpu', '--remote-debugging-pipe',
    '--user-data-dir=' + tempfile.mkdtemp(), 'about:blank'], preexec_fn=pre,
    stderr=subprocess.DEVNULL, close_fds=False)
os.close(r1); os.close(w2)
out = os.fdopen(w1, 'wb'); inp = os.fdopen(r2, 'rb')
n = 0; buf = b''
def send(method, params=None, session=None):
    global n, buf
    n += 1
    msg = {'id': n, 'method': method, 'params': params or {}}
    if session: msg['sessionId'] = session
    out.write(json.dumps(msg).encode() + b'\0'); out.flush()
    while True:
        while b'\0' not in buf:
            buf += os.read(inp.fileno(), 65536)
        line, buf = buf.split(b'\0', 1)
        m = json.loads(line)
        if m.get('id') == n: return m.get('result', m)
t = send('Target.createTarget', {'url': 'about:blank'})['targetId']
s = send('Target.attachToTarget', {'targetId': t, 'flatten': True})['sessionId']
def ev(expr): return send('Runtime.evaluate', {'expression': expr, 'returnByValue': True}, s)['result'].get('value')
def press(name, code, text=None):
    down = {'type': 'keyDown', 'key': name, 'code': code}
    if text: down['text'] = text
    send('Input.dispatchKeyEvent', down, s)
    send('Input.dispatchKeyEvent', {'type': 'keyUp', 'key': name, 'code': code}, s)
    time.sleep(0.05)
def type_keys(text):
    for c in text:
        if c == '\n': press('Enter', 'Enter')
        else: press(c, '', c)
def wait(expr, seconds):
    for _ in range(int(seconds * 10)):
        if ev(expr): return True
        time.sleep(0.1)
    return bool(ev(expr))
failures = []
def check(what, ok):
    if not ok:
        failures.append(what)
        print('page_additions.py: ' + what, file=sys.stderr)

# The layer's alpha at a picture pixel, and how many of its pixels are opaque.
layer_at = "(function(x,y){return document.getElementById('tints').getContext('2d').getImageData(x,y,1,1).data[3];})"
opaque = ("(function(){const d=document.getElementById('tints').getContext('2d').getImageData(0,0,640,350).data;"
          "let n=0;for(let i=3;i<d.length;i+=4)if(d[i]===255)n++;return n;})()")

send('Page.navigate', {'url': url}, s)
check('the game started', wait("!!document.documentElement.dataset.firstPicture", 20))
type_keys('0\nF')
time.sleep(1.5)
type_keys(' ')
check('the board at the placement', wait("document.getElementById('hint-text').textContent.includes('armies')", 10))
check('the tints start off', ev("document.getElementById('tints').hidden") is True)
press('Tab', 'Tab')
check('Tab shows the sides', ev("document.documentElement.dataset.tints") == '1' and
      ev("document.getElementById('tints').hidden") is False)
check('the layer covers the countries', ev(opaque) > 10000)
check('the layer is opaque inside country 1', ev(layer_at + "(30,40)") == 255)
check('the layer leaves the sea', ev(layer_at + "(2,30)") == 0)
sides = ev(opaque)
ev("document.getElementById('tints-button').click()")
check('the button adds the continents', ev("document.documentElement.dataset.tints") == '2' and ev(opaque) == sides)
press('Tab', 'Tab')
check('Tab once more: no tints', ev("document.documentElement.dataset.tints") == '0' and
      ev("document.getElementById('tints').hidden") is True)
stored = ev("localStorage.getItem('conquest.keys')")
check('Tab reached no game: the stored game is ' + repr(stored), stored == '0\nF ')

# A won game from a link; the keys left over are never taken, so the powers' turns play at once.
# The stored game is left out of it: "new game" there goes where the page's New game button goes.
ev("localStorage.clear()")
send('Page.navigate', {'url': url + '?keys=' + urllib.parse.quote(won_game + '   ', safe='')}, s)
check('the won game ends', wait("document.documentElement.dataset.finished === '1'", 30))
offers = ev("Array.from(document.querySelectorAll('#end-offers button')).map(b => b.textContent)")
check('the page offers a new game alone: ' + repr(offers), offers == ['N new game'])
press('x', 'KeyX', 'x')
time.sleep(0.3)
check('another key does nothing', ev("document.documentElement.dataset.finished") == '1')
press('n', 'KeyN', 'n')
check('N starts a new game', wait("location.search === '' && !!document.documentElement.dataset.firstPicture &&"
                                   " document.documentElement.dataset.finished === undefined", 20))
check('at the seed question', wait("document.getElementById('hint-text').textContent.includes('seed')", 10))
p.kill()
print(f"page additions: {len(failures)} failures")
sys.exit(1 if failures else 0)
