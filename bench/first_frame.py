#!/usr/bin/env python3
"""Time from starting ravik on an 80 x 24 pseudo-terminal to its first frame:
the first character cell it writes (a printable byte outside the escape
sequences that set the terminal up), whatever the picture shows."""
import fcntl, os, pty, re, select, signal, statistics, struct, sys, termios, time

ravik, text = sys.argv[1], sys.argv[2]
runs = int(os.environ.get("FIRST_FRAME_RUNS", "11"))
# CSI sequences, and two-byte ESC sequences.
ESCAPES = re.compile(rb"\x1b\[[0-?]*[ -/]*[@-~]|\x1b[@-Z\\-_]")


def first_cell(seen):
    return any(b >= 0x20 for b in ESCAPES.sub(b"", seen))


times = []
for _ in range(runs):
    start = time.monotonic()
    pid, fd = pty.fork()
    if pid == 0:
        os.environ.update(LANG="C.UTF-8", TERM="xterm-256color", COLORTERM="truecolor")
        os.environ.pop("DISPLAY", None)
        os.environ.pop("WAYLAND_DISPLAY", None)
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
        os.execv(ravik, [ravik, text])
    seen = b""
    while True:
        r, _, _ = select.select([fd], [], [], 5)
        if not r:
            break
        try:
            seen += os.read(fd, 65536)
        except OSError:
            break
        if first_cell(seen):
            times.append(time.monotonic() - start)
            break
    os.kill(pid, signal.SIGTERM)
    os.waitpid(pid, 0)
    os.close(fd)
if times:
    ms = [t * 1000 for t in times]
    print("first frame on a terminal: median %.1f ms, best %.1f ms, worst %.1f ms (%d runs)"
          % (statistics.median(ms), min(ms), max(ms), len(ms)))
else:
    print("first frame on a terminal: none seen")
