#!/usr/bin/env python3
"""The boot disk on QEMU and Bochs, measured (prints figures; not a test).

- Boot to the first lit LED in QEMU (TCG): from starting qemu-system-i386 to
  the first column step that finds a lit LED at the panel's right edge,
  with the kernel's start and the sign's start on the way (medians of RUNS).
- The step rate at /w20000 in QEMU and in Bochs, and at /w0, where a step is
  only its drawing: the difference is the time the BIOS's wait takes.  Bochs
  runs with `clock: sync=realtime`, so that its clock keeps the host's and
  the rate is in real time, as it is in QEMU.

The image is ravik-bootdisk's for the sign's name, with STEPLOG.COM
(bench/steplog.asm) loaded before RAVIK: it marks each step on port E9h, 01h
before the first step with a lit LED and 02h at every step.  Needs mtools;
Bochs needs Xvfb.

Usage: bench/boot_pcs.py [BUILD]   (default build; RUNS=5 STEPS=400)"""
import os, select, shutil, statistics, subprocess, sys, tempfile, time

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
runs = int(os.environ.get("RUNS", "5"))
steps = int(os.environ.get("STEPS", "400"))
TEXT = "電光掲示板"
FIRST_LIT, STEP = b"\x01", b"\x02"
KERNEL_STARTED, SIGN_STARTED = b"\xffB", b"\xffSRAVIK.COM\x00"


def image(folder, option):
    """ravik-bootdisk's image, STEPLOG loaded before the sign."""
    path = os.path.join(folder, "sign" + option.lstrip("/") + ".img")
    subprocess.run([os.path.join(build, "ravik-bootdisk"), "-o", path, TEXT, option], check=True,
                   env=dict(os.environ, LC_ALL="C.UTF-8"))
    subprocess.run(["mcopy", "-i", path, os.path.join(build, "dos", "STEPLOG.COM"), "::STEPLOG.COM"], check=True)
    start = subprocess.run(["mtype", "-i", path, "::AUTOEXEC.BAT"], check=True, capture_output=True).stdout
    start = start.replace(b"\r\nRAVIK ", b"\r\nSTEPLOG\r\nRAVIK ", 1)
    autoexec = os.path.join(folder, "AUTOEXEC.BAT")
    with open(autoexec, "wb") as f:
        f.write(start)
    subprocess.run(["mcopy", "-o", "-i", path, autoexec, "::AUTOEXEC.BAT"], check=True)
    return path


def watch(command, want_steps, env=None, limit=60):
    """Runs the emulator until want_steps steps have been marked, or with
    want_steps 0 until the first lit LED: the times (s since the start) of
    the kernel's start, the sign's start, the first lit LED, and of each
    step."""
    start = time.monotonic()
    child = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL,
                             env=env)
    seen, marks = b"", {}
    step_times = []
    try:
        while (len(step_times) < want_steps if want_steps else "lit" not in marks) and time.monotonic() - start < limit:
            ready, _, _ = select.select([child.stdout], [], [], 1)
            if not ready:
                continue
            chunk = os.read(child.stdout.fileno(), 65536)
            if not chunk:
                break
            now = time.monotonic() - start
            seen += chunk
            for name, needle in (("kernel", KERNEL_STARTED), ("sign", SIGN_STARTED), ("lit", FIRST_LIT)):
                if name not in marks and needle in seen:
                    marks[name] = now
            step_times += [now] * chunk.count(STEP)
    finally:
        child.kill()
        child.wait()
    return marks, step_times


def rate(step_times, skip=20):
    """Steps a second over the steps after the first few."""
    times = step_times[skip:]
    if len(times) < 2 or times[-1] == times[0]:
        return float("nan")
    return (len(times) - 1) / (times[-1] - times[0])


def qemu(path):
    return ["qemu-system-i386", "-accel", "tcg", "-nodefaults", "-vga", "std", "-display", "none", "-boot", "a",
            "-drive", f"file={path},if=floppy,format=raw,snapshot=on", "-debugcon", "stdio"]


def bochs(folder, path):
    rc = os.path.join(folder, "bochsrc")
    with open(rc, "w") as f:
        f.write(f"megs: 16\nromimage: file=$BXSHARE/BIOS-bochs-latest\n"
                f"vgaromimage: file=$BXSHARE/VGABIOS-lgpl-latest\nfloppya: 1_44={path}, status=inserted\n"
                f"boot: floppy\ndisplay_library: x\nport_e9_hack: enabled=1\nmouse: enabled=0\n"
                f"log: {os.path.join(folder, 'bochs.log')}\nclock: sync=realtime, time0=local\n")
    commands = os.path.join(folder, "commands")
    with open(commands, "w") as f:
        f.write("c\n")
    return ["bochs", "-q", "-f", rc, "-rc", commands]


def main():
    for tool in ("qemu-system-i386", "mcopy"):
        if not shutil.which(tool):
            sys.exit(f"boot_pcs: {tool} is not installed (scripts/setup test installs it)")
    with tempfile.TemporaryDirectory() as folder:
        slow, fast = image(folder, "/w20000"), image(folder, "/w0")

        print(f"QEMU (TCG), {TEXT}, medians of {runs} runs:")
        boots = [watch(qemu(slow), 0)[0] for _ in range(runs)]
        for name, what in (("kernel", "kernel started"), ("sign", "RAVIK started"), ("lit", "first lit LED")):
            print(f"  {what:<16} {statistics.median(b[name] for b in boots) * 1000:7.0f} ms after QEMU starts")
        for option, path in (("/w20000", slow), ("/w0", fast)):
            r = rate(watch(qemu(path), steps)[1])
            print(f"  step rate at {option:<8} {r:7.1f} steps/s ({1000 / r:.2f} ms a step)")

        if not shutil.which("bochs") or not shutil.which("Xvfb"):
            print("Bochs: not measured (bochs or Xvfb is not installed)")
            return
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-nolisten", "tcp"], stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL)
        try:
            display = ":" + xvfb.stdout.readline().decode().strip()
            env = dict(os.environ, DISPLAY=display)
            print("Bochs (clock: sync=realtime):")
            marks, _ = watch(bochs(folder, slow), 0, env)
            print(f"  first lit LED    {marks.get('lit', float('nan')) * 1000:7.0f} ms after Bochs starts")
            for option, path in (("/w20000", slow), ("/w0", fast)):
                r = rate(watch(bochs(folder, path), steps, env, limit=120)[1])
                print(f"  step rate at {option:<8} {r:7.1f} steps/s ({1000 / r:.2f} ms a step)")
        finally:
            xvfb.kill()
            xvfb.wait()


main()
