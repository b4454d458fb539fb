"""Headless Chromium driven over the DevTools protocol, and a static file
server on 127.0.0.1, for the page's tests and benchmarks.

Chromium is the one on PATH, or $CHROMIUM.  It runs with a profile of its own
that is thrown away afterwards, makes no connection of its own, and is
started with --no-sandbox only when running as root, where it will not start
without it.
"""

import base64
import functools
import http.server
import json
import os
import re
import shutil
import subprocess
import tempfile
import threading
import time

import websocket

CHROMIUM_NAMES = ("chromium", "chromium-browser", "google-chrome")


def find_chromium():
    """The Chromium to run, or None."""
    named = os.environ.get("CHROMIUM")
    if named:
        return shutil.which(named)
    for name in CHROMIUM_NAMES:
        found = shutil.which(name)
        if found:
            return found
    return None


class ProtocolError(Exception):
    pass


class Chromium:
    """One headless Chromium with one tab, as a context manager."""

    START_SECONDS = 30

    def __init__(self, width=1280, height=1024):
        self.profile = tempfile.mkdtemp(prefix="ravik-chromium-")
        arguments = [
            find_chromium(), "--headless=new", "--disable-gpu", "--no-first-run", "--no-default-browser-check",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--disable-extensions", "--mute-audio", f"--window-size={width},{height}",
            f"--user-data-dir={self.profile}", "--remote-debugging-port=0", "about:blank",
        ]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            arguments.insert(1, "--no-sandbox")
        self.process = subprocess.Popen(arguments, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, text=True)
        self.next_id = 0
        self.events = []
        self.socket = websocket.create_connection(self._browser_address(), timeout=self.START_SECONDS,
                                                  suppress_origin=True)
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        self.target = target
        self.session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        for domain in ("Page", "Runtime", "Log"):
            self.send(f"{domain}.enable")

    def _browser_address(self):
        deadline = time.monotonic() + self.START_SECONDS
        lines = []
        while time.monotonic() < deadline:
            line = self.process.stderr.readline()
            if not line:
                break
            lines.append(line)
            found = re.search(r"DevTools listening on (ws://\S+)", line)
            if found:
                # Chromium goes on writing to stderr; nobody reads it now.
                threading.Thread(target=self.process.stderr.read, daemon=True).start()
                return found.group(1)
        self.close()
        raise ProtocolError("Chromium did not start:\n" + "".join(lines))

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    def close(self):
        try:
            if getattr(self, "socket", None):
                self.socket.close()
        finally:
            self.process.kill()
            self.process.wait()
            shutil.rmtree(self.profile, ignore_errors=True)

    def call(self, method, session=True, timeout=60, **params):
        """Sends a command and waits for its answer; events that come
        meanwhile are kept in self.events."""
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session and getattr(self, "session", None):
            message["sessionId"] = self.session
        self.socket.send(json.dumps(message))
        deadline = time.monotonic() + timeout
        while True:
            self.socket.settimeout(max(0.1, deadline - time.monotonic()))
            reply = json.loads(self.socket.recv())
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise ProtocolError(f"{method}: {reply['error']}")
                return reply.get("result", {})
            if "method" in reply:
                self.events.append(reply)
            if time.monotonic() > deadline:
                raise ProtocolError(f"{method}: no answer")

    send = call

    def evaluate(self, expression, timeout=60):
        """The value of a JavaScript expression in the tab; a promise is
        waited for."""
        result = self.call("Runtime.evaluate", expression=expression, awaitPromise=True, returnByValue=True,
                           timeout=timeout)
        if "exceptionDetails" in result:
            raise ProtocolError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def open(self, url):
        """Navigates and waits until the page has loaded."""
        self.call("Page.navigate", url=url)
        self.wait_for("document.readyState === 'complete'")

    def wait_for(self, condition, timeout=60):
        """Waits until the JavaScript condition holds in the page, checking
        in the page at each animation frame."""
        expression = f"""new Promise((resolve, reject) => {{
            const until = performance.now() + {timeout * 1000};
            (function look() {{
                let holds = false;
                try {{ holds = Boolean({condition}); }} catch (e) {{}}
                if (holds) resolve(true);
                else if (performance.now() > until) resolve(false);
                else setTimeout(look, 10);
            }})();
        }})"""
        if not self.evaluate(expression, timeout=timeout + 10):
            raise ProtocolError(f"timed out waiting for {condition}")

    def canvas_pixels(self):
        """The canvas's width, height and pixels as RGB bytes."""
        value = self.evaluate("""(() => {
            const canvas = document.getElementById('screen');
            const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
            let text = '';
            for (let i = 0; i < rgba.length; i += 0x8000) {
                text += String.fromCharCode.apply(null, rgba.subarray(i, i + 0x8000));
            }
            return {width: canvas.width, height: canvas.height, rgba: btoa(text)};
        })()""")
        rgba = base64.b64decode(value["rgba"])
        rgb = bytearray()
        for i in range(0, len(rgba), 4):
            rgb += rgba[i:i + 3]
        return value["width"], value["height"], bytes(rgb)

    def press(self, key, code, windows_code, text=""):
        """One key typed, as a keyboard types it: down, then up."""
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code,
                "windowsVirtualKeyCode": windows_code}
        if text:
            down["text"] = text
        self.call("Input.dispatchKeyEvent", **down)
        self.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code, windowsVirtualKeyCode=windows_code)

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def page_errors(self):
        """What went wrong in the page so far: uncaught exceptions, console
        errors, failed loads."""
        errors = []
        for event in self.events:
            method = event["method"]
            params = event.get("params", {})
            if method == "Runtime.exceptionThrown":
                errors.append(params["exceptionDetails"].get("exception", {}).get("description")
                              or params["exceptionDetails"].get("text"))
            elif method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
                errors.append(" ".join(str(a.get("value", a.get("description"))) for a in params.get("args", [])))
            elif method == "Log.entryAdded" and params["entry"].get("level") == "error":
                errors.append(params["entry"].get("text"))
        return errors


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *arguments):
        pass


class StaticServer:
    """The folder served over HTTP on 127.0.0.1, on a port of its own, as a
    context manager; url is where it is."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=str(folder))
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.server.shutdown()
        self.server.server_close()
