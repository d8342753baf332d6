"""Debian's headless Chromium driven over its debugging pipe (the DevTools protocol on file
descriptors 3 and 4), for the page's tests and figures: no package beyond Python's own.

    with Browser() as browser:
        tab = browser.tab(url, width=1280, height=800)
        tab.keys('0\\n')
        tab.evaluate('document.title')
"""
import json
import os
import shutil
import subprocess
import tempfile
import time


class Browser:
    def __init__(self):
        self._profile = tempfile.mkdtemp()
        reads, chrome_writes = os.pipe()
        chrome_reads, writes = os.pipe()

        def descriptors():
            # Through numbers above any pipe's, so neither end overwrites the other.
            os.dup2(chrome_reads, 100)
            os.dup2(chrome_writes, 101)
            os.dup2(100, 3)
            os.dup2(101, 4)

        flags = ['--no-sandbox'] if os.getuid() == 0 else []
        browser = shutil.which('chromium') or shutil.which('chromium-browser') or 'chromium'
        self._process = subprocess.Popen(
            [browser, '--headless', '--disable-gpu', '--remote-debugging-pipe', '--no-first-run',
             '--disable-background-networking', '--disable-component-update', '--hide-scrollbars',
             '--user-data-dir=' + self._profile] + flags + ['about:blank'],
            preexec_fn=descriptors, close_fds=False,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(chrome_reads)
        os.close(chrome_writes)
        self._out = os.fdopen(writes, 'wb')
        self._in = os.fdopen(reads, 'rb')
        self._buffer = b''
        self._count = 0
        self.events = []

    def __enter__(self):
        return self

    def __exit__(self, *error):
        self.close()

    def close(self):
        self._process.kill()
        self._process.wait()
        shutil.rmtree(self._profile, ignore_errors=True)

    def _message(self):
        while b'\0' not in self._buffer:
            chunk = os.read(self._in.fileno(), 1 << 16)
            if not chunk:
                raise RuntimeError('chromium closed its debugging pipe')
            self._buffer += chunk
        line, self._buffer = self._buffer.split(b'\0', 1)
        return json.loads(line)

    def send(self, method, params=None, session=None):
        self._count += 1
        message = {'id': self._count, 'method': method, 'params': params or {}}
        if session:
            message['sessionId'] = session
        self._out.write(json.dumps(message).encode() + b'\0')
        self._out.flush()
        while True:
            reply = self._message()
            if reply.get('id') == self._count:
                if 'error' in reply:
                    raise RuntimeError(method + ': ' + json.dumps(reply['error']))
                return reply.get('result', {})
            if 'method' in reply:
                self.events.append(reply)

    def tab(self, url, width=1280, height=800, touch=False, scale=1):
        """A new tab of the given size (in CSS pixels), a phone's touch screen when `touch`."""
        target = self.send('Target.createTarget', {'url': 'about:blank'})['targetId']
        session = self.send('Target.attachToTarget', {'targetId': target, 'flatten': True})
        tab = Tab(self, session['sessionId'])
        tab.target = target
        tab.resize(width, height, touch, scale)
        tab.open(url)
        return tab


class Tab:
    def __init__(self, browser, session):
        self.browser = browser
        self.session = session
        self.send('Page.enable')
        self.send('Runtime.enable')

    def send(self, method, params=None):
        return self.browser.send(method, params, self.session)

    def close(self):
        """Closes the tab, as the player closes it."""
        self.browser.send('Target.closeTarget', {'targetId': self.target})

    def resize(self, width, height, touch=False, scale=1):
        self.send('Emulation.setDeviceMetricsOverride',
                  {'width': width, 'height': height, 'deviceScaleFactor': scale, 'mobile': touch})
        self.send('Emulation.setTouchEmulationEnabled', {'enabled': touch, 'maxTouchPoints': 5})
        if touch:
            self.send('Emulation.setEmitTouchEventsForMouse', {'enabled': False})

    def open(self, url):
        self._leave()
        self.send('Page.navigate', {'url': url})
        self._arrive()

    def reload(self):
        self._leave()
        self.send('Page.reload')
        self._arrive()

    # The document being left is marked, so that waiting for the next one never reads the old.
    def _leave(self):
        self.evaluate('window.cdpLeaving = true')

    def _arrive(self):
        self.wait_for("!window.cdpLeaving && document.readyState === 'complete'")

    def evaluate(self, expression):
        result = self.send('Runtime.evaluate', {'expression': expression, 'returnByValue': True,
                                                'awaitPromise': True})
        if 'exceptionDetails' in result:
            raise RuntimeError(expression + ': ' + json.dumps(result['exceptionDetails']))
        return result['result'].get('value')

    def wait_for(self, expression, seconds=30):
        """Waits until `expression` is true in the page; False when it never became true."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if self.evaluate('!!(' + expression + ')'):
                return True
            time.sleep(0.05)
        return False

    def key(self, name):
        """Presses and releases one key as a keyboard does: a character, or a named key."""
        named = {'\n': ('Enter', 13, '\r'), 'Enter': ('Enter', 13, '\r'), ' ': (' ', 32, ' '),
                 'Backspace': ('Backspace', 8, ''), 'Escape': ('Escape', 27, ''),
                 'Tab': ('Tab', 9, ''), 'Home': ('Home', 36, ''), 'End': ('End', 35, ''),
                 'ArrowLeft': ('ArrowLeft', 37, ''), 'ArrowUp': ('ArrowUp', 38, ''),
                 'ArrowRight': ('ArrowRight', 39, ''), 'ArrowDown': ('ArrowDown', 40, '')}
        if name in named:
            key, code, text = named[name]
        else:
            key, code, text = name, ord(name.upper()), name
        down = {'type': 'keyDown' if text else 'rawKeyDown', 'key': key,
                'windowsVirtualKeyCode': code, 'code': 'Enter' if key == 'Enter' else ''}
        if text:
            down['text'] = text
        self.send('Input.dispatchKeyEvent', down)
        self.send('Input.dispatchKeyEvent', {'type': 'keyUp', 'key': key,
                                             'windowsVirtualKeyCode': code})

    def alt(self, letter):
        """Presses and releases Alt with a letter key, as a keyboard does (no text typed)."""
        key = {'key': letter, 'code': 'Key' + letter.upper(), 'windowsVirtualKeyCode': ord(letter.upper()),
               'modifiers': 1}
        self.send('Input.dispatchKeyEvent', dict(key, type='rawKeyDown'))
        self.send('Input.dispatchKeyEvent', dict(key, type='keyUp'))

    def keys(self, text, gap=0.03):
        for c in text:
            self.key(c)
            time.sleep(gap)

    def click(self, x, y):
        for kind in ('mousePressed', 'mouseReleased'):
            self.send('Input.dispatchMouseEvent',
                      {'type': kind, 'x': x, 'y': y, 'button': 'left', 'clickCount': 1})

    def tap(self, x, y):
        self.send('Input.dispatchTouchEvent', {'type': 'touchStart', 'touchPoints': [{'x': x, 'y': y}]})
        self.send('Input.dispatchTouchEvent', {'type': 'touchEnd', 'touchPoints': []})

    def box(self, selector):
        """The CSS pixel box [left, top, width, height] of the first element `selector` finds."""
        return self.evaluate("(function(){const r=document.querySelector(%s)"
                             ".getBoundingClientRect();return [r.left,r.top,r.width,r.height];})()"
                             % json.dumps(selector))

    def accessibility(self):
        """The page's accessibility tree as a screen reader sees it: the nodes that are not ignored,
        each a dict of role, name, properties (a dict) and its DOM id where it has one."""
        self.send('Accessibility.enable')
        nodes = self.send('Accessibility.getFullAXTree')['nodes']
        found = []
        for node in nodes:
            if node.get('ignored'):
                continue
            properties = {p['name']: p['value'].get('value') for p in node.get('properties', [])}
            found.append({'role': node.get('role', {}).get('value'),
                          'name': node.get('name', {}).get('value', ''),
                          'properties': properties,
                          'backendDOMNodeId': node.get('backendDOMNodeId')})
        return found

    def focused_id(self):
        return self.evaluate('document.activeElement ? document.activeElement.id : null')
