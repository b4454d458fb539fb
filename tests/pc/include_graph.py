#!/usr/bin/env python3
"""No two folders of the emulated PC include each other, directly or round
a longer cycle: each folder is a layer that builds only on the ones below.
Prints the cycle and fails when there is one."""
import pathlib
import re
import sys

top = pathlib.Path(sys.argv[1])
include = re.compile(r'^\s*#\s*include\s+"(pc/[^"]+)"', re.MULTILINE)
edges = {}
for source in (top / "pc").rglob("*"):
    if source.suffix not in (".cpp", ".h"):
        continue
    folder = source.parent.relative_to(top).as_posix()
    for included in include.findall(source.read_text(encoding="utf-8")):
        target = pathlib.PurePosixPath(included).parent.as_posix()
        if target != folder:
            edges.setdefault(folder, set()).add(target)


def cycle_from(start):
    """A path of folders from start back to itself, if there is one."""
    stack = [(start, [start])]
    seen = set()
    while stack:
        folder, path = stack.pop()
        for target in sorted(edges.get(folder, ())):
            if target == start:
                return path + [start]
            if target not in seen:
                seen.add(target)
                stack.append((target, path + [target]))
    return None


for folder in sorted(edges):
    cycle = cycle_from(folder)
    if cycle:
        print("include cycle: " + " -> ".join(cycle))
        sys.exit(1)
print(f"{len(edges)} folders of pc/ include others, none round a cycle")
