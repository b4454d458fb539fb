#!/usr/bin/env python3
"""Time from starting ravik on an 80 x 25 pseudo-terminal to its first frame
(the first half-block cell it draws), over a few runs."""
import os, pty, select, signal, struct, sys, time, fcntl, termios

ravik, text = sys.argv[1], sys.argv[2]
HALF_BLOCK = "\u2580".encode()
times = []
for _ in range(5):
    start = time.monotonic()
    pid, fd = pty.fork()
    if pid == 0:
        os.environ.update(LANG="C.UTF-8", TERM="xterm-256color", COLORTERM="truecolor")
        os.environ.pop("DISPLAY", None)
        os.environ.pop("WAYLAND_DISPLAY", None)
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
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
        if HALF_BLOCK in seen:
            times.append(time.monotonic() - start)
            break
    os.kill(pid, signal.SIGTERM)
    os.waitpid(pid, 0)
    os.close(fd)
if times:
    print("first frame on a terminal: best %.1f ms, worst %.1f ms" % (min(times) * 1000, max(times) * 1000))
else:
    print("first frame on a terminal: none seen")
