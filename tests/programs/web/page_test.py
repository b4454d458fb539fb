"""The page in headless Chromium, served from 127.0.0.1 and opened as the
one-file page from file://: its canvas holds, pixel for pixel, the picture
ravik-capture writes after the same steps; a key ends the sign as on DOS and
the text screen follows; the usage text reads as on a terminal; a text too
long for an argument is refused on the page; the canvas is laid out 4:3 at a
whole multiple.

  page_test.py [TestCase ...]

with RAVIK_PAGE_DIR (the page's folder), RAVIK_CAPTURE (ravik-capture),
RAVIK_BINARY (ravik) and RAVIK_SCREENSHOT (where the README's screenshot is
written) in the environment.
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
CONSOLE = "document.getElementById('console').textContent"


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
        self.browser.wait_for("!document.getElementById('again').hidden", timeout=30)
        glyph_end = (pressed_at + 15) // 16 * 16
        self.assertEqual(self.steps(), glyph_end + 16 * glyphs_after)
        self.assertSamePicture(self.browser.canvas_pixels(), (720, 400, bytes(720 * 400 * 3)))

    def test_a_key_ends_the_sign_after_the_glyph_then_another_run(self):
        self.browser.open(self.server.url + "index.html" + query(SIGN_TEXT.encode(), self.PAUSE))
        self.end_with("a", "KeyA", 65, "a", 0)
        self.browser.evaluate("document.getElementById('again').click()")
        self.browser.wait_for(f"Number({STEPS_ATTRIBUTE}) >= 1 && document.getElementById('again').hidden")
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
        self.browser.wait_for("!document.getElementById('again').hidden", timeout=30)
        self.assertLess(self.steps(), (pressed_at + 15) // 16 * 16, "before the glyph has entered")
        # Ended where it was, the screen left as the program left it.
        self.assertEqual(self.browser.canvas_pixels()[:2], (640, 480))

    def test_a_key_ends_the_sign_that_never_pauses(self):
        # At /w0 the sign pauses for nothing: the page must still get its
        # keys, and its frames, in between.
        self.browser.open(self.server.url + "index.html" + query(SIGN_TEXT.encode(), b"0"))
        self.browser.wait_for(f"Number({STEPS_ATTRIBUTE}) > 1000")
        self.browser.press("a", "KeyA", 65, "a")
        self.browser.wait_for("!document.getElementById('again').hidden", timeout=30)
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

    def test_bytes_that_are_no_text_run_the_sign(self):
        for raw in ("?text=%E3%81%82%E3%81&w=%E3", "?text=%ZZ%&w=1%", "?text=%FF%FE&w=%2B1000"):
            with self.subTest(raw):
                self.browser.open(self.server.url + "index.html" + raw)
                self.browser.wait_for(f"Number({STEPS_ATTRIBUTE}) >= 3")


class Layout(PageTest):
    """The canvas, 4:3 at the largest whole multiple the page holds, centred;
    below one, the largest 4:3 box."""

    def box(self):
        return self.browser.evaluate("""(() => {
            const r = document.getElementById('screen').getBoundingClientRect();
            const m = document.getElementById('monitor').getBoundingClientRect();
            return [r.width, r.height, r.left - m.left, m.right - r.right, r.top - m.top, m.bottom - r.bottom];
        })()""")

    def test_whole_multiples_centred(self):
        # The form stands aside while the sign runs and comes back after it.
        cases = [
            # viewport, the canvas's size in mode 12h, then in mode 03h
            ((1400, 1100), (1280, 960), (720, 540)),
            ((1600, 1300), (1280, 960), (1440, 1080)),
            ((760, 620), (640, 480), (720, 540)),
            ((500, 500), (500, 375), (500, 375)),
        ]
        for (width, height), panel, text_screen in cases:
            with self.subTest(viewport=(width, height)):
                self.browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                                  deviceScaleFactor=1, mobile=False)
                # A text without characters: the panel, and a key ends it at once.
                self.browser.open(self.server.url + "index.html?text=")
                self.browser.wait_for("!document.getElementById('screen').hidden")
                box = self.box()
                self.assertEqual(tuple(box[:2]), panel)
                self.assertAlmostEqual(box[2], box[3], delta=1)
                self.assertAlmostEqual(box[4], box[5], delta=1)
                self.browser.press("Escape", "Escape", 27)
                self.browser.wait_for("!document.getElementById('again').hidden", timeout=30)
                self.assertEqual(tuple(self.box()[:2]), text_screen)
        self.assertEqual(self.browser.evaluate("getComputedStyle(document.getElementById('screen')).imageRendering"),
                         "pixelated")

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
        self.assertTrue(self.browser.evaluate("document.getElementById('again').hidden"),
                        "Alt+Enter is the page's key, not the sign's, which any key would end")


if __name__ == "__main__":
    unittest.main(verbosity=2)
