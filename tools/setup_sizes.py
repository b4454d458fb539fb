#!/usr/bin/env python3
"""What each layer of scripts/setup costs on a fresh machine, as apt counts it.

Usage: tools/setup_sizes.py FRESH [LAYER]...

FRESH lists the packages a fresh machine comes with, as `dpkg-query -W`
prints them there (name, a tab, version).  This machine's apt is asked to
install each layer (default: every layer and all) onto that machine, in
simulation: a dpkg status file holding only those packages stands in for
this machine's own, so nothing here needs to be installed or removed.  For
each layer it prints the packages apt would install or upgrade, the
download, and the disk space they add, in apt's units (MB = 10^6 bytes).
"""

import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SETUP = os.path.join(HERE, "..", "scripts", "setup")
LAYERS = ["sign", "test", "web", "package", "pictures", "all"]


def stanzas(text):
    return [s for s in text.split("\n\n") if s.strip()]


def field(stanza, name):
    match = re.search(r"^" + name + r": (.*)$", stanza, re.M)
    return match.group(1).strip() if match else None


def fresh_packages(path):
    packages = {}
    with open(path) as lines:
        for line in lines:
            words = line.split()
            if len(words) >= 2 and not line.startswith("#"):
                packages[words[0].split(":")[0]] = words[1]
    return packages


def apt_show(named):
    """apt-cache show for each name=version; unknown ones are left out."""
    shown = {}
    for start in range(0, len(named), 200):
        result = subprocess.run(["apt-cache", "show", "--no-all-versions", *named[start:start + 200]],
                                capture_output=True, text=True)
        for stanza in stanzas(result.stdout):
            shown[(field(stanza, "Package"), field(stanza, "Version"))] = stanza
    return shown


def status_file(fresh, out):
    """The fresh machine's dpkg status: each package as the archive describes
    its version, or as this machine's status does where the archive no
    longer has it."""
    shown = apt_show([f"{name}={version}" for name, version in fresh.items()])
    local = {field(s, "Package"): s for s in stanzas(open("/var/lib/dpkg/status").read())}
    unknown = []
    written = {}
    for name, version in sorted(fresh.items()):
        stanza = shown.get((name, version))
        if stanza is None:
            stanza = local.get(name)
        if stanza is None:
            unknown.append(name)
            continue
        kept = [line for line in stanza.splitlines()
                if not line.startswith(("Status:", "Filename:", "Size:", "MD5sum:", "SHA256:"))]
        kept.insert(1, "Status: install ok installed")
        out.write("\n".join(kept) + "\n\n")
        written[(name, field(stanza, "Version"))] = stanza
    return unknown, written


def simulate(status, packages):
    result = subprocess.run(["apt-get", "-s", "-o", f"Dir::State::status={status}", "install",
                             "--no-install-recommends", *packages], capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(result.stdout + result.stderr)
    installs = []  # (name, old version or None, new version)
    removals = []
    for line in result.stdout.splitlines():
        match = re.match(r"Inst (\S+) (?:\[(\S+)\] )?\((\S+) ", line)
        if match:
            installs.append(match.groups())
        match = re.match(r"Remv (\S+) \[(\S+)\]", line)
        if match:
            removals.append(match.groups())
    return installs, removals


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    fresh = fresh_packages(sys.argv[1])
    layers = sys.argv[2:] or LAYERS
    with tempfile.NamedTemporaryFile("w", suffix=".status") as status:
        unknown, written = status_file(fresh, status)
        status.flush()
        if unknown:
            print(f"not in the archive nor here, left out: {' '.join(unknown)}", file=sys.stderr)
        print(f"{'layer':<10} {'new':>5} {'upgraded':>9} {'download':>10} {'installed':>10}")
        for layer in layers:
            packages = subprocess.run([SETUP, "--list", layer], capture_output=True, text=True,
                                      check=True).stdout.split()
            installs, removals = simulate(status.name, packages)
            named = [f"{name}={new}" for name, _, new in installs]
            named += [f"{name}={old}" for name, old, _ in installs if old]
            named += [f"{name}={old}" for name, old in removals]
            shown = {**written, **apt_show(named)}

            def size(name, version, key):
                stanza = shown.get((name, version))
                return int(field(stanza, key) or 0) if stanza else 0

            kib = sum(size(n, new, "Installed-Size") - (size(n, old, "Installed-Size") if old else 0)
                      for n, old, new in installs)
            kib -= sum(size(n, old, "Installed-Size") for n, old in removals)
            download = sum(size(n, new, "Size") for n, _, new in installs)
            upgraded = sum(1 for _, old, _ in installs if old)
            print(f"{layer:<10} {len(installs) - upgraded:>5} {upgraded:>9} "
                  f"{download / 1e6:>7.0f} MB {kib * 1024 / 1e6:>7.0f} MB")


if __name__ == "__main__":
    main()
