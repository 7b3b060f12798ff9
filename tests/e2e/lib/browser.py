"""Runs the site's pages in headless Chromium through the DevTools protocol.

Serves a site directory on a free local port, starts Chromium with a fresh
profile, and gives a test the page: load it, wait for a condition in the
page, press keys, read the canvas's pixels, reload. Also reads the PNG files
of headless runs, to compare pictures pixel by pixel.
"""

import base64
import functools
import http.server
import json
import os
import shutil
import struct
import subprocess
import tempfile
import threading
import time
import zlib

import websocket

CHROMIUM_FLAGS = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--autoplay-policy=no-user-gesture-required", "--remote-debugging-port=0",
]

# KeyboardEvent fields of the keys the tests press: (key, code, Windows key code).
KEYS = {
    "Space": (" ", "Space", 32),
    "Enter": ("Enter", "Enter", 13),
    "Tab": ("Tab", "Tab", 9),
    "Esc": ("Escape", "Escape", 27),
    "F3": ("F3", "F3", 114),
    "F4": ("F4", "F4", 115),
    "F5": ("F5", "F5", 116),
    "Pause": ("Pause", "Pause", 19),
    "Down": ("ArrowDown", "ArrowDown", 40),
    "Up": ("ArrowUp", "ArrowUp", 38),
}


class Failure(Exception):
    pass


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Site:
    """The site directory on http://127.0.0.1:PORT/ for as long as it lives."""

    def __init__(self, directory):
        handler = functools.partial(_QuietHandler, directory=directory)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class Browser:
    """Headless Chromium with one page; downloads go to the directory `downloads`."""

    def __init__(self, downloads=None):
        self.profile = tempfile.mkdtemp(prefix="vistrel-chromium-")
        flags = CHROMIUM_FLAGS + ["--user-data-dir=" + self.profile]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        self.process = subprocess.Popen(["chromium"] + flags + ["about:blank"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 60
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if self.process.poll() is not None or time.time() > deadline:
                self.close()
                raise Failure("chromium did not start")
            time.sleep(0.1)
        with open(port_file) as f:
            port = f.readline().strip()
        self.socket = None
        self.next_id = 0
        self.console = []  # what the page wrote to its console, and its uncaught errors
        deadline = time.time() + 30
        while True:
            try:
                targets = json.loads(_http_get("http://127.0.0.1:%s/json" % port))
                page = next(t for t in targets if t.get("type") == "page")
                break
            except (OSError, StopIteration, ValueError):
                if time.time() > deadline:
                    self.close()
                    raise Failure("chromium shows no page")
                time.sleep(0.1)
        self.socket = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=60,
                                                  suppress_origin=True)
        self.call("Page.enable")
        self.call("Runtime.enable")
        if downloads is not None:
            os.makedirs(downloads, exist_ok=True)
            self.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)

    def call(self, method, **params):
        self.next_id += 1
        ident = self.next_id
        self.socket.send(json.dumps({"id": ident, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("method") == "Runtime.consoleAPICalled":
                self.console.append(" ".join(str(a.get("value", a.get("description", "")))
                                             for a in message["params"]["args"]))
            elif message.get("method") == "Runtime.exceptionThrown":
                details = message["params"]["exceptionDetails"]
                self.console.append(details.get("exception", {}).get("description", details["text"]))
            if message.get("id") == ident:
                if "error" in message:
                    raise Failure("%s: %s" % (method, message["error"]))
                return message.get("result", {})

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, awaitPromise=True,
                           returnByValue=True)
        if "exceptionDetails" in result:
            raise Failure("in the page: %s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def open(self, url):
        self.call("Page.navigate", url=url)

    def reload(self):
        self.call("Page.reload", ignoreCache=True)

    def wait_for(self, expression, what, seconds=60):
        deadline = time.time() + seconds
        while time.time() < deadline:
            try:
                if self.evaluate(expression):
                    return
            except Failure:
                pass  # the page is loading
            time.sleep(0.05)
        raise Failure("timed out waiting for " + what)

    def press(self, name):
        """A key as a person presses it: down, the character, up; "Alt-x" with Alt."""
        alt = 0
        if name.startswith("Alt-"):
            alt, name = 1, name[4:]  # the protocol's Alt bit
        if name in KEYS:
            key, code, vk = KEYS[name]
        elif len(name) != 1 or not name.isalnum():
            raise Failure("no key " + name + " in browser.KEYS")
        else:
            key, code, vk = name, ("Digit" + name if name.isdigit() else "Key" + name.upper()), ord(name.upper())
        shift = 8 if len(key) == 1 and key.isupper() else 0  # the protocol's Shift bit
        modifiers = shift | alt
        down = {"type": "keyDown", "key": key, "code": code, "windowsVirtualKeyCode": vk,
                "modifiers": modifiers}
        if len(key) == 1 and not alt:
            down["text"] = key
        self.call("Input.dispatchKeyEvent", **down)
        self.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code,
                  windowsVirtualKeyCode=vk, modifiers=modifiers)

    def click(self, button, x, y):
        """A click on the canvas at the pixel (x, y) of a 640 x 200 picture."""
        box = self.evaluate("""(() => {
            const b = document.getElementById('screen').getBoundingClientRect();
            return [b.left, b.top, b.width, b.height];
        })()""")
        at = {"x": box[0] + (x + 0.5) * box[2] / 640, "y": box[1] + (y + 0.5) * box[3] / 200}
        self.call("Input.dispatchMouseEvent", type="mouseMoved", **at)
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, button=button, clickCount=1, **at)

    def choose_file(self, selector, path):
        """Gives the file input `selector` the file at `path`, as a person choosing it."""
        root = self.call("DOM.getDocument")["root"]["nodeId"]
        node = self.call("DOM.querySelector", nodeId=root, selector=selector)["nodeId"]
        self.call("DOM.setFileInputFiles", files=[path], nodeId=node)

    def frames(self):
        return int(self.evaluate("Number(document.getElementById('screen').dataset.frames || 0)"))

    def picture(self):
        """The canvas's own pixels (the program's picture): (width, height, RGB bytes)."""
        value = self.evaluate("""(() => {
            const c = document.getElementById('screen');
            const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            const rgb = new Uint8Array(c.width * c.height * 3);
            for (let i = 0, j = 0; i < d.length; i += 4) {
              rgb[j++] = d[i]; rgb[j++] = d[i + 1]; rgb[j++] = d[i + 2];
            }
            let s = '';
            for (let i = 0; i < rgb.length; i += 0x8000)
              s += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
            return [c.width, c.height, btoa(s)];
        })()""")
        return value[0], value[1], base64.b64decode(value[2])

    def wait_for_picture(self, wanted, what, keep=lambda x, y: True, seconds=30):
        """Waits until the canvas shows `wanted` where keep(x, y); the last
        difference in pixels when it does not (-1: another size)."""
        deadline = time.time() + seconds
        while True:
            count = differences(self.picture(), wanted, keep)
            if count == 0:
                return 0
            if time.time() > deadline:
                return count
            time.sleep(0.1)

    def close(self):
        if self.socket is not None:
            self.socket.close()
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


def _http_get(url):
    import urllib.request
    with urllib.request.urlopen(url, timeout=5) as response:
        return response.read().decode()


def read_png(path):
    """An 8-bit RGB or RGBA PNG without interlace: (width, height, RGB bytes)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure(path + " is no PNG")
    at, idat, width, height, channels = 8, b"", 0, 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace != 0:
                raise Failure(path + ": not 8-bit RGB")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + predictor) & 0xFF
        rows.append(line)
        previous = line
    rgb = bytearray()
    for line in rows:
        if channels == 3:
            rgb += line
        else:
            for i in range(0, stride, 4):
                rgb += line[i:i + 3]
    return width, height, bytes(rgb)


def differences(a, b, keep=lambda x, y: True):
    """How many pixels of two pictures differ where keep(x, y); -1 for other sizes."""
    (wa, ha, pa), (wb, hb, pb) = a, b
    if (wa, ha) != (wb, hb):
        return -1
    count = 0
    for y in range(ha):
        for x in range(wa):
            i = (y * wa + x) * 3
            if keep(x, y) and pa[i:i + 3] != pb[i:i + 3]:
                count += 1
    return count
