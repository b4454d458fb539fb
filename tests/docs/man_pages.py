#!/usr/bin/env python3
"""The man pages read alike in every locale.

Usage: man_pages.py PAGE...

Each page is formatted as man formats it in the C locale (env -i, as over
ssh, in containers and in cron), in a UTF-8 locale, and by groff reading the
file itself for a plain ASCII device, as nroff does, all with every troff
warning on.  None
may warn, and the C locale's reading must say everything the UTF-8 one says,
word for word: a character it cannot show stands as its code point
(<U+96FB>), groff's typographic characters as their ASCII stand-ins.  Exits
77 (skipped) when man or groff is missing.
"""

import os
import re
import shutil
import subprocess
import sys

# What groff's ASCII device prints for the typographic characters of its
# UTF-8 one.
ASCII_STAND_INS = {
    "\u201c": '"', "\u201d": '"', "\u2018": "`", "\u2019": "'",
    "\u2010": "-", "\u2212": "-", "\u2013": "-", "\u2014": "--",
    "\u00d7": "x", "\u2022": "o", "\u00b7": ".",
}
# Wide enough that no paragraph breaks and nothing is hyphenated where the
# other reading has it whole.
ROFF_OPTIONS = "-ww -rHY=0"
PATH = "/usr/bin:/bin"


def run(command, env, page):
    result = subprocess.run(command, env=env, capture_output=True)
    if result.returncode != 0:
        raise SystemExit(f"{page}: {' '.join(command)} failed ({result.returncode}):\n"
                         f"{result.stderr.decode(errors='replace')}")
    return result.stdout, result.stderr.decode(errors="replace")


def words(text):
    text = re.sub(r"<U\+([0-9A-F]{4,6})>", lambda m: chr(int(m.group(1), 16)), text)
    return text.split()


def check(page):
    faults = []
    readings = {}
    man_env = {"MANWIDTH": "1000", "MANROFFOPT": ROFF_OPTIONS, "PATH": PATH}
    for name, env in [("C locale", {}), ("UTF-8 locale", {"LC_ALL": "C.UTF-8"})]:
        out, err = run(["man", "-l", page], {**man_env, **env}, page)
        if err:
            faults.append(f"man in the {name} warns:\n{err}")
        readings[name] = out.decode("utf-8" if env else "ascii", errors="replace")
    _, err = run(["groff", "-mtty-char", "-man", "-Tascii", *ROFF_OPTIONS.split(), page], {"PATH": PATH}, page)
    if err:
        faults.append(f"groff reading the file itself, as nroff does, warns:\n{err}")

    plain = words(readings["C locale"])
    full = words("".join(ASCII_STAND_INS.get(c, c) for c in readings["UTF-8 locale"]))
    if plain != full:
        lost = [w for w in full if w not in plain]
        strange = [w for w in plain if w not in full]
        faults.append("the C locale's reading differs from the UTF-8 one:\n"
                      f"  only in UTF-8: {' '.join(lost[:20]) or '(the order)'}\n"
                      f"  only in C:     {' '.join(strange[:20]) or '(the order)'}")
    if "EXAMPLES" not in plain:
        faults.append("no EXAMPLES section")
    return faults


def main():
    if not shutil.which("man", path=PATH) or not shutil.which("groff", path=PATH):
        print("man pages: not checked, for man or groff is missing (scripts/setup test installs them)")
        return 77
    failed = False
    for page in sys.argv[1:]:
        faults = check(page)
        for fault in faults:
            print(f"{os.path.basename(page)}: {fault}")
        failed = failed or bool(faults)
        if not faults:
            print(f"{os.path.basename(page)}: no warning, the same text in the C locale")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
