"""The page in headless Chromium, served from 127.0.0.1 and opened as the
one-file page from file://: its canvas holds, pixel for pixel, the picture
ravik-capture writes after the same steps; a key ends the sign as on DOS and
the text screen follows, with words that say so; the usage text reads as on
a terminal; a text too long for an argument is refused on the page; the view
fills the width with the panel on phones, overlays and windows.

  page_test.py [TestCase ...]

with RAVIK_PAGE_DIR (the page's folder), RAVIK_CAPTURE (ravik-capture),
RAVIK_BINARY (ravik), RAVIK_SCREENSHOT (where the README's screenshot is
written) and RAVIK_PAGE_SHOTS (a folder for the view's screenshots, kept to
be looked at; a temporary one without it) in the environment.
"""

import functools
import os
import pty
import subprocess
import sys
import tempfile
import tty
import unittest
import urllib.parse
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import chromium  # noqa: E402
import png  # noqa: E402

PAGE_DIR = Path(os.environ.get("RAVIK_PAGE_DIR", "page"))
CAPTURE = os.environ.get("RAVIK_CAPTURE", "ravik-capture")
RAVIK = os.environ.get("RAVIK_BINARY", "ravik")
SCREENSHOT = os.environ.get("RAVIK_SCREENSHOT")
UTF8_LOCALE = {**os.environ, "LC_ALL": "C.UTF-8", "DISPLAY": "", "WAYLAND_DISPLAY": ""}

SIGN_TEXT = "電光掲示板"
SIXTY = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをんアイウエオカキクケコ"


def query(text=None, pause=None, steps=None):
    """The address's query for the sign's argument bytes: text and pause
    are bytes, percent-encoded as they are."""
    parts = []
    if text is not None:
        parts.append("text=" + urllib.parse.quote_from_bytes(text, safe=""))
    if pause is not None:
        parts.append("w=" + urllib.parse.quote_from_bytes(pause, safe=""))
    if steps is not None:
        parts.append(f"steps={steps}")
    return "?" + "&".join(parts)


@functools.lru_cache(maxsize=None)
def captured(text, pause, steps):
    """ravik-capture's picture after steps, for the same argument bytes in
    a UTF-8 locale, as RGB; once for the served page and the one-file page."""
    with tempfile.TemporaryDirectory() as folder:
        out = Path(folder) / "screen.png"
        arguments = [CAPTURE.encode(), b"-o", str(out).encode(), b"--start", str(steps).encode(), b"--screen", text]
        if pause is not None:
            arguments.append(b"/w" + pause)
        subprocess.run(arguments, check=True, env=UTF8_LOCALE, timeout=120)
        return png.read_rgb(out)


STEPS_ATTRIBUTE = "document.getElementById('screen').dataset.steps"
ENDED = "!document.getElementById('ended').hidden"
CONSOLE = "document.getElementById('console').textContent"
# The last LED of the panel, which the sign draws last: the panel is whole.
PANEL_DRAWN = "document.getElementById('screen').getContext('2d').getImageData(635, 283, 1, 1).data[0] > 0"
FORM_AWAY = "document.getElementById('controls').classList.contains('away')"
RENDERING = "getComputedStyle(document.getElementById('screen')).imageRendering"


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = chromium.StaticServer(PAGE_DIR)
        cls.browser = chromium.Chromium()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.__exit__()

    def setUp(self):
        self.browser.events.clear()

    def tearDown(self):
        # Each error cut short: a long address comes back in every line of
        # a stack trace.
        self.assertEqual([error[:400] for error in self.browser.page_errors()], [])

    def steps(self):
        return int(self.browser.evaluate(STEPS_ATTRIBUTE) or -1)

    def assertSamePicture(self, actual, expected):
        """Pictures as (width, height, RGB): a difference is told by where
        it is, not by a listing of a megabyte."""
        self.assertEqual(actual[:2], expected[:2], "size")
        if actual[2] != expected[2]:
            width = actual[0]
            differ = [i // 3 for i in range(0, len(actual[2]), 3) if actual[2][i:i + 3] != expected[2][i:i + 3]]
            self.fail(f"{len(differ)} pixels differ, the first at x {differ[0] % width}, y {differ[0] // width}")


class StillPictures(PageTest):
    """For a table of texts and steps, the canvas equals ravik-capture's
    screen after the same steps, served and from file:// alike."""

    CASES = [
        ("full-width, the panel before the first step", SIGN_TEXT.encode(), None, 0),
        ("full-width", SIGN_TEXT.encode(), None, 72),
        ("full-width, a pass and more", SIGN_TEXT.encode(), None, 200),
        ("half-width pairs", b"Hello World!", None, 100),
        ("an odd half-width run shifting the pairs", "ABCあいう".encode(), None, 70),
        ("codes the font lacks: user-defined, and no CP932 form", "\ue000あ\U0001F600".encode(), None, 60),
        ("60 glyphs", SIXTY.encode(), None, 1000),
        ("longer than 60", (SIXTY + "サシスセソタチツテト").encode(), None, 1040),
        ("an empty text: the panel, and no step ever", b"", None, 0),
        ("/w0", "テスト".encode(), b"0", 30),
        ("/w-1", "テスト".encode(), b"-1", 30),
        ("/w alone", "テスト".encode(), b"", 30),
        ("/wfast", "テスト".encode(), b"fast", 30),
        ("invalid UTF-8: a character cut short", b"\xe3\x81\x82\xe3\x81", None, 40),
        ("invalid UTF-8: CP932 bytes", b"\x82\xa0\x82\xa2", None, 40),
        ("invalid UTF-8: an overlong slash and stray bytes", b"\xc0\xaf\xff\xfe\x80", None, 40),
        ("invalid percent-encoding", b"%ZZ%4", None, 40),
    ]

    def check(self, base):
        for name, text, pause, steps in self.CASES:
            with self.subTest(name, base=base):
                self.browser.open(base + query(text, pause, steps))
                self.browser.wait_for(f"{STEPS_ATTRIBUTE} === '{steps}'", timeout=60)
                self.assertSamePicture(self.browser.canvas_pixels(), captured(text, pause, steps))

    def test_served(self):
        self.check(self.server.url + "index.html")

    def test_one_file_page_from_file(self):
        self.check((PAGE_DIR / "ravik.html").resolve().as_uri())

    def test_screenshot_for_the_readme(self):
        if not SCREENSHOT:
            self.skipTest("RAVIK_SCREENSHOT not set")
        self.browser.open(self.server.url + "index.html" + query(SIGN_TEXT.encode(), None, 72))
        self.browser.wait_for(f"{STEPS_ATTRIBUTE} === '72'")
        self.browser.screenshot(SCREENSHOT)


class Keys(PageTest):
    """A key ends the sign once the glyph scrolling in has fully entered,
    an extended key one glyph later; then the text screen shows, and the
    page offers another run.  At /w200000 a glyph takes 3.2 s, so a key
    sent at its second step leaves some seconds to spare."""

    PAUSE = b"200000"

    def end_with(self, key, code, windows_code, text, glyphs_after):
        self.browser.wait_for(f"Number({STEPS_ATTRIBUTE}) % 16 === 2 && Number({STEPS_ATTRIBUTE}) > 2")
        pressed_at = self.steps()
        self.browser.press(key, code, windows_code, text)
        self.browser.wait_for(ENDED, timeout=30)
        glyph_end = (pressed_at + 15) // 16 * 16
        self.assertEqual(self.steps(), glyph_end + 16 * glyphs_after)
        self.assertSamePicture(self.browser.canvas_pixels(), (720, 400, bytes(720 * 400 * 3)))

    def test_a_key_ends_the_sign_after_the_glyph_then_another_run(self):
        self.browser.open(self.server.url + "index.html" + query(SIGN_TEXT.encode(), self.PAUSE))
        self.end_with("a", "KeyA", 65, "a", 0)
        self.browser.evaluate("document.getElementById('again').click()")
        self.browser.wait_for(f"Number({STEPS_ATTRIBUTE}) >= 1 && document.getElementById('ended').hidden")
        self.assertEqual(self.browser.evaluate("document.getElementById('screen').width"), 640)
        self.end_with("Escape", "Escape", 27, "", 0)

    def test_an_extended_key_one_glyph_later(self):
        self.browser.open(self.server.url + "index.html" + query(SIGN_TEXT.encode(), self.PAUSE))
        self.end_with("ArrowRight", "ArrowRight", 39, "", 1)

    def ctrl_c(self):
        self.browser.call("Input.dispatchKeyEvent", type="keyDown", key="c", code="KeyC", windowsVirtualKeyCode=67,
                          modifiers=2)
        self.browser.call("Input.dispatchKeyEvent", type="keyUp", key="c", code="KeyC", windowsVirtualKeyCode=67,
                          modifiers=2)

    def test_a_second_ctrl_c_ends_the_sign_at_once(self):
        self.browser.open(self.server.url + "index.html" + query(SIGN_TEXT.encode(), self.PAUSE))
        self.browser.wait_for(f"Number({STEPS_ATTRIBUTE}) % 16 === 2 && Number({STEPS_ATTRIBUTE}) > 2")
        pressed_at = self.steps()
        self.ctrl_c()
        self.ctrl_c()
        self.browser.wait_for(ENDED, timeout=30)
        self.assertLess(self.steps(), (pressed_at + 15) // 16 * 16, "before the glyph has entered")
        # Ended where it was, the screen left as the program left it.
        self.assertEqual(self.browser.canvas_pixels()[:2], (640, 480))

    def test_a_key_ends_the_sign_that_never_pauses(self):
        # At /w0 the sign pauses for nothing: the page must still get its
        # keys, and its frames, in between.
        self.browser.open(self.server.url + "index.html" + query(SIGN_TEXT.encode(), b"0"))
        self.browser.wait_for(f"Number({STEPS_ATTRIBUTE}) > 1000")
        self.browser.press("a", "KeyA", 65, "a")
        self.browser.wait_for(ENDED, timeout=30)
        self.assertEqual(self.steps() % 16, 0, "after a whole glyph")


class Addresses(PageTest):
    """What the page makes of its address beyond the pictures."""

    def test_without_a_text_the_usage_reads_as_on_a_terminal(self):
        # ravik on a terminal in a UTF-8 locale, which takes its bytes as
        # they come.
        leader, follower = pty.openpty()
        tty.setraw(follower)
        subprocess.run([RAVIK], stdout=follower, stderr=subprocess.DEVNULL, env=UTF8_LOCALE, check=True, timeout=30)
        os.close(follower)
        terminal = b""
        while True:
            try:
                chunk = os.read(leader, 4096)
            except OSError:
                break
            if not chunk:
                break
            terminal += chunk
        os.close(leader)
        for address in ("index.html", "index.html?w=250"):
            with self.subTest(address):
                self.browser.open(self.server.url + address)
                self.browser.wait_for("document.getElementById('console').textContent !== ''")
                self.assertEqual(self.browser.evaluate("document.getElementById('console').textContent"),
                                 terminal.decode().replace("\r\n", "\n"))
                self.assertTrue(self.browser.evaluate("document.getElementById('screen').hidden"))

    def test_a_text_longer_than_an_argument_is_refused_on_the_page(self):
        # The longest argument Linux passes, 128 KiB with its ending zero
        # byte, runs; a longer text is refused in words, with the form there
        # to shorten it, where it once overflowed the module's stack.  From
        # file://, since the test's server takes no request line that long.
        most = 128 * 1024 - 1
        for length in (most, 2_000_000):
            with self.subTest(length=length):
                self.browser.open((PAGE_DIR / "ravik.html").resolve().as_uri() + "?text=" + "A" * length)
                if length == most:
                    self.browser.wait_for(f"Number({STEPS_ATTRIBUTE}) >= 1")
                    continue
                self.browser.wait_for(f"{CONSOLE} !== ''")
                self.assertIn("text is too long for the sign", self.browser.evaluate(CONSOLE))
                self.assertEqual(self.browser.evaluate("document.forms[0].elements['text'].value.length"), length)
                self.assertTrue(self.browser.evaluate("getComputedStyle(document.forms[0]).display !== 'none'"))

    def test_an_address_the_heap_cannot_hold_is_refused_on_the_page(self):
        # A browser that takes longer addresses than Chromium's 2 MiB can
        # give one the module's heap cannot hold: a heap that gives nothing
        # stands for it.
        self.browser.open(self.server.url + "index.html?text=")
        self.browser.wait_for(PANEL_DRAWN)
        self.browser.press("Escape", "Escape", 27)
        self.browser.wait_for(ENDED, timeout=30)
        self.browser.evaluate("_malloc = () => 0; document.getElementById('again').click()")
        self.browser.wait_for(f"{CONSOLE} !== ''")
        self.assertEqual(self.browser.evaluate(CONSOLE), "The address is too long for the page's memory.")

    def test_bytes_that_are_no_text_run_the_sign(self):
        for raw in ("?text=%E3%81%82%E3%81&w=%E3", "?text=%ZZ%&w=1%", "?text=%FF%FE&w=%2B1000"):
            with self.subTest(raw):
                self.browser.open(self.server.url + "index.html" + raw)
                self.browser.wait_for(f"Number({STEPS_ATTRIBUTE}) >= 3")


def pixel(rgb, width, x, y):
    return rgb[(y * width + x) * 3:(y * width + x) * 3 + 3]


def lit_box(width, height, rgb):
    """The smallest box around every pixel that is not black, as (left,
    top, width, height)."""
    row_bytes = width * 3
    rows = [y for y in range(height) if rgb[y * row_bytes:(y + 1) * row_bytes].strip(b"\0")]
    left, right = width, -1
    for y in rows:
        row = rgb[y * row_bytes:(y + 1) * row_bytes]
        left = min(left, (len(row) - len(row.lstrip(b"\0"))) // 3)
        right = max(right, (len(row.rstrip(b"\0")) - 1) // 3)
    return left, rows[0], right - left + 1, rows[-1] - rows[0] + 1


class Layout(PageTest):
    """The view: the panel across the width of phones, a stream overlay, a
    ticker strip and a desktop window, measured on screenshots at the
    device's pixels; the canvas itself stays the VGA's whole picture."""

    VIEWPORTS = [
        # name, width and height in CSS pixels, device pixels per CSS pixel
        ("phone-portrait", 390, 844, 3),
        ("phone-landscape", 844, 390, 3),
        ("overlay-1280x720", 1280, 720, 1),
        ("strip-1280x300", 1280, 300, 1),
        ("desktop-1400x1100", 1400, 1100, 1),
        ("window-500x500", 500, 500, 1),
    ]

    def setUp(self):
        super().setUp()
        if os.environ.get("RAVIK_PAGE_SHOTS"):
            self.shots = Path(os.environ["RAVIK_PAGE_SHOTS"])
            self.shots.mkdir(parents=True, exist_ok=True)
        else:
            folder = tempfile.TemporaryDirectory()
            self.addCleanup(folder.cleanup)
            self.shots = Path(folder.name)

    def tearDown(self):
        self.browser.call("Emulation.clearDeviceMetricsOverride")
        super().tearDown()

    def emulate(self, width, height, ratio):
        self.browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=ratio,
                          mobile=ratio > 1)

    def shot(self, name):
        path = self.shots / f"{name}.png"
        self.browser.screenshot(path)
        return png.read_rgb(path)

    def canvas_box(self):
        return self.browser.evaluate(
            "(() => { const r = document.getElementById('screen').getBoundingClientRect(); "
            "return [r.left, r.top, r.width, r.height]; })()")

    def check_panel(self, name, shot):
        """The panel spans 90 % of the width, undistorted, its dots even:
        at a whole multiple every VGA pixel is the same block of device
        pixels; at any other scale the browser scales smoothly."""
        width, height, rgb = shot
        canvas = self.browser.canvas_pixels()
        self.assertEqual(canvas[:2], (640, 480), "the canvas holds the VGA's whole picture")
        x, y, panel_width, panel_height = lit_box(width, height, rgb)
        cx, cy, canvas_width, canvas_height = lit_box(*canvas)
        print(f"{name}: the panel {panel_width} x {panel_height} of {width} x {height} device pixels, "
              f"{100 * panel_width / width:.1f} % of the width", file=sys.stderr)
        self.assertGreaterEqual(panel_width, 0.9 * width)
        self.assertAlmostEqual((panel_width / panel_height) / (canvas_width / canvas_height), 1, delta=0.02)
        scale, fraction = divmod(panel_width, canvas_width)
        if fraction:
            self.assertNotEqual(self.browser.evaluate(RENDERING), "pixelated",
                                f"nearest pixels at the fractional scale {panel_width / canvas_width:.3f}")
            return
        differ = sum(
            1 for row in range(panel_height) for column in range(panel_width)
            if pixel(rgb, width, x + column, y + row) != pixel(canvas[2], 640, cx + column // scale, cy + row // scale))
        self.assertEqual(differ, 0, f"pixels not {scale} x {scale} blocks of the canvas's")

    def check_ended(self, name, ratio):
        """Words over the text screen, which say that the sign has ended,
        and the run again, within the page."""
        width, height, rgb = self.shot(name)
        words = self.browser.evaluate("""(() => {
            const r = document.querySelector('#ended p').getBoundingClientRect();
            const b = document.getElementById('again').getBoundingClientRect();
            return [r.left, r.top, r.right, r.bottom, b.left, b.top, b.right, b.bottom, innerWidth, innerHeight];
        })()""")
        self.assertIn("The sign has ended", self.browser.evaluate("document.getElementById('ended').textContent"))
        left, top, right, bottom, *button, page_width, page_height = words
        self.assertTrue(0 <= button[0] and button[2] <= page_width and 0 <= button[1] and button[3] <= page_height,
                        "the run again within the page")
        light = sum(1 for row in range(int(top * ratio), int(bottom * ratio))
                    for column in range(int(left * ratio), int(right * ratio))
                    if min(pixel(rgb, width, column, row)) >= 0xC0)
        self.assertGreater(light, 0, "the words drawn over the screen")
        # The text screen on the same 4:3 tube, within the page.
        self.assertEqual(self.browser.evaluate("document.getElementById('screen').width"), 720)
        left, top, screen_width, screen_height = self.canvas_box()
        self.assertAlmostEqual(screen_width / screen_height, 4 / 3, delta=0.01)
        self.assertTrue(0 <= left and left + screen_width <= page_width and 0 <= top and
                        top + screen_height <= page_height)

    def test_the_panel_fills_the_width_and_the_still_takes_its_size(self):
        for name, width, height, ratio in self.VIEWPORTS:
            with self.subTest(name):
                self.emulate(width, height, ratio)
                # A text without characters: the panel, and a key ends it
                # at once.
                self.browser.open(self.server.url + "index.html?text=")
                self.browser.wait_for(f"{PANEL_DRAWN} && {FORM_AWAY}")
                self.check_panel(name, self.shot(name))
                running = self.canvas_box()
                self.browser.press("Escape", "Escape", 27)
                self.browser.wait_for(ENDED, timeout=30)
                self.check_ended(f"{name}-ended", ratio)
                # The still, with the form back over it as the pointer
                # moves: the same size, the form taking no room.
                self.browser.open(self.server.url + "index.html" + query(SIGN_TEXT.encode(), None, 72))
                self.browser.wait_for(f"{STEPS_ATTRIBUTE} === '72'")
                self.shot(f"{name}-still")
                self.browser.call("Input.dispatchMouseEvent", type="mouseMoved", x=10, y=10)
                self.browser.wait_for("getComputedStyle(document.getElementById('controls')).display !== 'none'")
                self.assertEqual(self.canvas_box(), running)

    def click(self, x, y, count=1):
        for kind in ("mousePressed", "mouseReleased"):
            self.browser.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=count)

    def full_screen(self):
        return self.browser.evaluate("document.fullscreenElement ? document.fullscreenElement.id : null")

    def test_full_screen_by_the_button_alt_enter_and_a_double_click(self):
        self.browser.open(self.server.url + "index.html?text=")
        self.browser.wait_for("!document.getElementById('screen').hidden")
        # The form, aside while the sign runs, comes back as the pointer moves.
        self.browser.call("Input.dispatchMouseEvent", type="mouseMoved", x=10, y=10)
        self.browser.wait_for("getComputedStyle(document.getElementById('controls')).display !== 'none'")
        x, y = self.browser.evaluate("""(() => {
            const r = document.getElementById('fullscreen').getBoundingClientRect();
            return [r.x + r.width / 2, r.y + r.height / 2];
        })()""")
        self.click(x, y)
        self.browser.wait_for("document.fullscreenElement !== null")
        self.assertEqual(self.full_screen(), "monitor", "the canvas's box, without the form")
        self.browser.call("Input.dispatchKeyEvent", type="rawKeyDown", key="Enter", code="Enter",
                          windowsVirtualKeyCode=13, modifiers=1)
        self.browser.wait_for("document.fullscreenElement === null")
        self.click(300, 300, 1)
        self.click(300, 300, 2)
        self.browser.wait_for("document.fullscreenElement !== null")
        self.assertTrue(self.browser.evaluate("document.getElementById('ended').hidden"),
                        "Alt+Enter is the page's key, not the sign's, which any key would end")


if __name__ == "__main__":
    unittest.main(verbosity=2)
