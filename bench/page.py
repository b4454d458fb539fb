#!/usr/bin/env python3
"""The browser page's goals as figures (prints them; not a test), in headless
Chromium against a server on 127.0.0.1:

  - page weight: every file a first visit fetches, raw and gzipped (-9);
  - first panel: from navigation start to the panel's first picture on the
    canvas, and to the frame that shows it, no cache;
  - step period at /w20000 in a visible page over 10 s;
  - CPU of the page's renderer at /w20000 over 10 s, beside the native
    window's (ravik under an Xvfb of its own) and the browser's own floor
    (a page that only wakes every 20 ms and puts 640 x 128 pixels on a
    canvas like the page's) in the same run, and of a hidden (minimized)
    page; and where the sign stands when it is shown again.

Usage: bench/page.py build-web/page [build/ravik]   (RUNS=5 SECONDS_EACH=10)
Needs Debian's python3 with python3-websocket, chromium, and for the window
ravik built with it and Xvfb.
"""

import gzip
import os
import shutil
import statistics
import subprocess
import sys
import time
import urllib.parse
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "programs" / "web"))
import chromium  # noqa: E402

page_dir = Path(sys.argv[1] if len(sys.argv) > 1 else "build-web/page")
ravik = sys.argv[2] if len(sys.argv) > 2 else "build/ravik"
runs = int(os.environ.get("RUNS", "5"))
seconds = float(os.environ.get("SECONDS_EACH", "10"))
TEXT = "電光掲示板"
PAUSE_US = 20000
ADDRESS = "index.html?" + urllib.parse.urlencode({"text": TEXT, "w": PAUSE_US})
STEPS = "Number(document.getElementById('screen').dataset.steps)"

# Before any of the page's own script: the moment of the first picture of
# the panel (640 x 480) put on the canvas, and of the frame after it.
FIRST_PANEL_PROBE = """
(() => {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(...args) {
    if (window.firstPanelMs === undefined && this.canvas.width === 640) {
      window.firstPanelMs = performance.now();
      requestAnimationFrame(() => { window.firstPanelFrameMs = performance.now(); });
    }
    return put.apply(this, args);
  };
})();
"""

# Records the moment of each step from the canvas's data-steps.
STEP_PROBE = """new Promise(resolve => {
  const canvas = document.getElementById('screen');
  const times = [];
  const first = Number(canvas.dataset.steps);
  new MutationObserver(() => times.push([Number(canvas.dataset.steps), performance.now()]))
    .observe(canvas, {attributes: true, attributeFilter: ['data-steps']});
  setTimeout(() => resolve(times), %d);
})"""


def cpu_ns(pids):
    """CPU time of the processes' threads, from the scheduler's own count."""
    total = 0
    for pid in pids:
        for task in Path(f"/proc/{pid}/task").glob("*"):
            try:
                total += int((task / "schedstat").read_text().split()[0])
            except (OSError, IndexError):
                pass
    return total


def renderers(browser):
    info = browser.call("SystemInfo.getProcessInfo", session=False)["processInfo"]
    return [p["id"] for p in info if p["type"] == "renderer"]


def core_percent(pids, span):
    before = cpu_ns(pids)
    time.sleep(span)
    return (cpu_ns(pids) - before) / (span * 1e9) * 100


def page_weight(server, browser):
    browser.call("Network.enable")
    browser.call("Network.setCacheDisabled", cacheDisabled=True)
    browser.events.clear()
    browser.open(server.url + ADDRESS)
    browser.wait_for(f"{STEPS} >= 1")
    fetched = [e["params"]["request"]["url"] for e in browser.events if e["method"] == "Network.requestWillBeSent"]
    total_raw = total_gzip = 0
    print("page weight, every file a first visit fetches:")
    for url in fetched:
        if not url.startswith(server.url):
            print(f"  {url}: not the page's own")
            continue
        data = (page_dir / urllib.parse.urlparse(url).path.lstrip("/")).read_bytes()
        packed = len(gzip.compress(data, 9))
        total_raw += len(data)
        total_gzip += packed
        print(f"  {urllib.parse.urlparse(url).path.lstrip('/'):12} {len(data):9,} bytes, {packed:9,} gzipped")
    print(f"  together     {total_raw:9,} bytes, {total_gzip:9,} gzipped ({total_gzip / 1024:.1f} KiB; goal 200)")
    one_file = page_dir / "ravik.html"
    data = one_file.read_bytes()
    print(f"  (the one-file page, ravik.html: {len(data):,} bytes, {len(gzip.compress(data, 9)):,} gzipped)")


def first_panel(server, browser):
    browser.call("Page.addScriptToEvaluateOnNewDocument", source=FIRST_PANEL_PROBE)
    put, shown = [], []
    for _ in range(runs):
        browser.open("about:blank")
        browser.call("Page.navigate", url=server.url + ADDRESS)
        browser.wait_for("window.firstPanelFrameMs !== undefined")
        put.append(browser.evaluate("window.firstPanelMs"))
        shown.append(browser.evaluate("window.firstPanelFrameMs"))
    print(f"first panel on the canvas: median {statistics.median(put):.0f} ms after navigation start "
          f"(best {min(put):.0f}, worst {max(put):.0f}); the frame showing it {statistics.median(shown):.0f} ms "
          f"(best {min(shown):.0f}, worst {max(shown):.0f}); {runs} runs, no cache; goal 300")


def step_period(server, browser):
    browser.open(server.url + ADDRESS)
    browser.wait_for(f"{STEPS} >= 10")
    times = browser.evaluate(STEP_PROBE % (seconds * 1000), timeout=seconds + 30)
    (first_step, first_ms), (last_step, last_ms) = times[0], times[-1]
    period_us = (last_ms - first_ms) / (last_step - first_step) * 1000
    gaps = [(b[1] - a[1]) * 1000 / (b[0] - a[0]) for a, b in zip(times, times[1:])]
    print(f"step period at /w{PAUSE_US}, visible page, {last_step - first_step} steps over {seconds:.0f} s: "
          f"{period_us:.1f} µs, {(period_us / PAUSE_US - 1) * 100:+.3f} % (goal ±0.5 %); "
          f"single steps {min(gaps):.0f}-{max(gaps):.0f} µs, spread {statistics.pstdev(gaps):.0f} µs")


def window_percent():
    """ravik's window at /w20000 under an Xvfb of its own: % of a core."""
    if not (shutil.which("Xvfb") and Path(ravik).exists()):
        return None
    # Xvfb picks a free display and writes its number once it listens.
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1600x1200x24", "-nolisten",
                             "tcp"], pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    try:
        with os.fdopen(read_end) as number:
            display = ":" + number.readline().strip()
        if display == ":":
            return None
        sign = subprocess.Popen([ravik, TEXT, f"/w{PAUSE_US}"], env={**os.environ, "DISPLAY": display},
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            time.sleep(1)
            return core_percent([sign.pid], seconds)
        finally:
            sign.kill()
            sign.wait()
    finally:
        xvfb.kill()
        xvfb.wait()


# Wakes every 20 ms and puts the panel's rows on an opaque, desynchronized
# 640 x 480 canvas shown at twice its size: what any page showing 50
# pictures a second costs the browser.
FLOOR_PAGE = """data:text/html,<body style="margin:0;background:black">
<canvas width=640 height=480 style="width:1280px;height:960px;image-rendering:pixelated"></canvas><script>
const context = document.querySelector('canvas').getContext('2d', {alpha: false, desynchronized: true});
const rows = context.createImageData(640, 128);
let n = 0;
(function step() {
  rows.data.fill(++n & 1 ? 0x51 : 0xFF);
  context.putImageData(rows, 0, 160);
  setTimeout(step, 20);
})();
</script>"""


def cpu(server, browser):
    for target in browser.call("Target.getTargets", session=False)["targetInfos"]:
        if target["type"] == "page" and target["targetId"] != browser.target:
            browser.call("Target.closeTarget", session=False, targetId=target["targetId"])
    page, window, floor, hidden = [], [], [], []
    window_id = browser.call("Browser.getWindowForTarget", session=False, targetId=browser.target)["windowId"]
    for _ in range(runs):
        browser.call("Browser.setWindowBounds", session=False, windowId=window_id, bounds={"windowState": "normal"})
        browser.open(server.url + ADDRESS)
        browser.wait_for(f"{STEPS} >= 25")
        page.append(core_percent(renderers(browser), seconds))
        measured = window_percent()
        if measured is not None:
            window.append(measured)
        browser.open(FLOOR_PAGE)
        time.sleep(1)
        floor.append(core_percent(renderers(browser), seconds))
        browser.open(server.url + ADDRESS)
        browser.wait_for(f"{STEPS} >= 25")
        browser.call("Browser.setWindowBounds", session=False, windowId=window_id, bounds={"windowState": "minimized"})
        browser.wait_for("document.visibilityState === 'hidden'")
        # What the browser does as a page goes into the background is not
        # the page's.
        time.sleep(3)
        at_hide = browser.evaluate(STEPS)
        hidden.append(core_percent(renderers(browser), seconds))
        still_at = browser.evaluate(STEPS)
        browser.call("Browser.setWindowBounds", session=False, windowId=window_id, bounds={"windowState": "normal"})
        browser.wait_for("document.visibilityState === 'visible'")
        shown_at = time.monotonic()
        browser.wait_for(f"{STEPS} >= {still_at + 50}")
        back_after = time.monotonic() - shown_at
    print(f"CPU at /w{PAUSE_US}: the page's renderers {statistics.median(page):.2f} % of a core "
          f"({min(page):.2f}-{max(page):.2f}, {runs} runs of {seconds:.0f} s)", end="")
    if window:
        ratio = statistics.median(page) / statistics.median(window)
        print(f"; the native window in the same run {statistics.median(window):.2f} % "
              f"({min(window):.2f}-{max(window):.2f}): {ratio:.2f} × (goal 2 ×)")
    else:
        print("; no native window to compare (needs Xvfb and ravik built with its window)")
    print(f"  the browser's floor, a page that only wakes every 20 ms and puts 640 x 128 pixels: "
          f"{statistics.median(floor):.2f} % ({min(floor):.2f}-{max(floor):.2f})")
    print(f"hidden page: {statistics.median(hidden):.3f} % of a core ({min(hidden):.3f}-{max(hidden):.3f}; "
          f"goal 0.2 %); the sign stood at step {at_hide} to {still_at} while hidden, and took 50 steps more "
          f"{back_after:.2f} s after it was shown again")


with chromium.StaticServer(page_dir) as server, chromium.Chromium() as browser:
    page_weight(server, browser)
    first_panel(server, browser)
    step_period(server, browser)
    cpu(server, browser)
