#!/usr/bin/env python3
"""Every relative link of the documents resolves.

Usage: check_links.py FILE.md...

For each inline link or picture, [text](target) and ![alt](target), and each
reference definition, [name]: target, outside code: a target with no scheme
must name a file or folder that exists, relative to the document; its
#anchor, or a bare #anchor, must be a heading of the Markdown file it names,
as GitHub makes anchors of headings.  Addresses with a scheme (https:,
mailto:) are not followed.
"""

import os
import re
import sys
import unicodedata

INLINE = re.compile(r"!?\[(?:[^\[\]]|\[[^\]]*\])*\]\(\s*<?([^)\s>]*)>?(?:\s+\"[^\"]*\")?\s*\)")
REFERENCE = re.compile(r"^ {0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s+.*)?$")
HEADING = re.compile(r"^ {0,3}(#{1,6})\s+(.*?)\s*#*\s*$")
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:")


def prose_lines(text):
    """The lines outside fenced code: each as it is, and with its code
    spans blanked."""
    fence = None
    for number, line in enumerate(text.splitlines(), 1):
        stripped = line.lstrip()
        marker = re.match(r"(`{3,}|~{3,})", stripped)
        if fence:
            if marker and stripped.startswith(fence):
                fence = None
            continue
        if marker:
            fence = marker.group(1)
            continue
        yield number, line, re.sub(r"(`+)(?:(?!\1).)+?\1", lambda m: " " * len(m.group(0)), line)


def anchor(heading):
    """GitHub's anchor for a heading: its text without markup, lower case,
    punctuation dropped, spaces as hyphens."""
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", heading)
    text = re.sub(r"[`*_]|<[^>]+>", "", text).strip().lower()
    kept = "".join(c for c in text if c in " -_" or unicodedata.category(c)[0] in "LNM")
    return kept.replace(" ", "-")


def anchors(path, cache={}):
    if path not in cache:
        found = set()
        seen = {}
        with open(path, encoding="utf-8") as f:
            for _, line, _ in prose_lines(f.read()):
                match = HEADING.match(line)
                if match:
                    name = anchor(match.group(2))
                    count = seen.get(name, 0)
                    seen[name] = count + 1
                    found.add(name if count == 0 else f"{name}-{count}")
        cache[path] = found
    return cache[path]


def check(document):
    faults = []
    with open(document, encoding="utf-8") as f:
        text = f.read()
    for number, _, line in prose_lines(text):
        targets = [m.group(1) for m in INLINE.finditer(line)]
        reference = REFERENCE.match(line)
        if reference:
            targets.append(reference.group(1))
        for target in targets:
            if not target or SCHEME.match(target):
                continue
            path, _, fragment = target.partition("#")
            resolved = os.path.normpath(os.path.join(os.path.dirname(document), path)) if path else document
            where = f"{document}:{number}: {target}"
            if not os.path.exists(resolved):
                faults.append(f"{where}: no such file")
            elif fragment and resolved.endswith(".md") and fragment not in anchors(resolved):
                faults.append(f"{where}: no heading #{fragment} in {resolved}")
    return faults


def main():
    faults = [fault for document in sys.argv[1:] for fault in check(document)]
    for fault in faults:
        print(fault)
    print(f"links: {len(sys.argv) - 1} documents, {len(faults)} broken")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
