#!/usr/bin/env python3
"""Time from starting ravik on an 80 x 24 pseudo-terminal to its first frame:
the first character cell it writes (a printable byte outside the escape
sequences that set the terminal up), whatever the picture shows.  Runs
alternate with /bin/echo, whose first cell is the floor: what the
pseudo-terminal, fork and exec cost here."""
import fcntl, os, pty, re, select, signal, statistics, struct, sys, termios, time

ravik, text = sys.argv[1], sys.argv[2]
runs = int(os.environ.get("FIRST_FRAME_RUNS", "11"))
# CSI sequences, and two-byte ESC sequences.
ESCAPES = re.compile(rb"\x1b\[[0-?]*[ -/]*[@-~]|\x1b[@-Z\\-_]")


def first_cell(seen):
    return any(b >= 0x20 for b in ESCAPES.sub(b"", seen))


def first_cell_ms(argv):
    start = time.monotonic()
    pid, fd = pty.fork()
    if pid == 0:
        os.environ.update(LANG="C.UTF-8", TERM="xterm-256color", COLORTERM="truecolor")
        os.environ.pop("DISPLAY", None)
        os.environ.pop("WAYLAND_DISPLAY", None)
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
        os.execv(argv[0], argv)
    seen = b""
    took = None
    while True:
        r, _, _ = select.select([fd], [], [], 5)
        if not r:
            break
        try:
            seen += os.read(fd, 65536)
        except OSError:
            break
        if first_cell(seen):
            took = (time.monotonic() - start) * 1000
            break
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    os.waitpid(pid, 0)
    os.close(fd)
    return took


times, floor = [], []
for _ in range(runs):
    t = first_cell_ms([ravik, text])
    if t is not None:
        times.append(t)
    f = first_cell_ms(["/bin/echo", "x"])
    if f is not None:
        floor.append(f)
if times and floor:
    print("first frame on a terminal: median %.1f ms (best %.1f, worst %.1f, %d runs);"
          " /bin/echo's first cell %.1f ms: ravik's own %.1f ms"
          % (statistics.median(times), min(times), max(times), len(times), statistics.median(floor),
             statistics.median(times) - statistics.median(floor)))
else:
    print("first frame on a terminal: none seen")
