#!/usr/bin/env python3
"""The program image of a WebAssembly build, as cmake/ProgramImage.cmake makes
it for an ELF one: the sign's objects with their writable data moved into the
data segments program_data and program_bss, which wasm-ld brackets with
__start_ and __stop_ symbols, so that the PC's loader can give the program a
fresh load (pc/kernel/program_image.cpp).

A WebAssembly object keeps each variable in a data segment of its own
(.data.NAME, .bss.NAME), all of them in one data section, and names them in
its "linking" section; llvm-objcopy renames sections only, so the segments
are renamed here, in the linking section's segment table.  Nothing else in
the object refers to a segment by its name.

  wasm_program_image.py OUTPUT_DIR --objects x.dir/app/a.cpp.o ... --stateless y.dir/c.cpp.o ...

writes OUTPUT_DIR/app_a.cpp.o for x.dir/app/a.cpp.o, and stops with an error
when a stateless object holds writable data.
"""

import argparse
import re
import sys
from pathlib import Path

WASM_MAGIC = b"\0asm\x01\0\0\0"
CUSTOM_SECTION = 0
SEGMENT_INFO = 5


def read_uleb(data, at):
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, at


def uleb(value):
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        if value:
            out.append(byte | 0x80)
        else:
            out.append(byte)
            return bytes(out)


def name(text):
    return uleb(len(text)) + text


def sections(data):
    """(id, payload start, payload end) of each section."""
    if data[:8] != WASM_MAGIC:
        raise ValueError("not a WebAssembly object")
    at = 8
    while at < len(data):
        section_id = data[at]
        size, start = read_uleb(data, at + 1)
        yield section_id, at, start, start + size
        at = start + size


def writable(segment):
    """Whether a segment holds the program's writable data: its initialised
    variables (.data) and its zeroed ones (.bss), not its constants nor
    thread-local storage."""
    return re.match(rb"^\.(data|bss)(\.|$)", segment) is not None


def renamed_segments(payload, writable_names):
    """The linking section's payload with the writable segments renamed."""
    version, at = read_uleb(payload, 0)
    out = bytearray(uleb(version))
    while at < len(payload):
        kind = payload[at]
        size, start = read_uleb(payload, at + 1)
        end = start + size
        body = payload[start:end]
        if kind == SEGMENT_INFO:
            count, pos = read_uleb(body, 0)
            new_body = bytearray(uleb(count))
            for _ in range(count):
                length, pos = read_uleb(body, pos)
                segment = bytes(body[pos:pos + length])
                pos += length
                alignment, pos = read_uleb(body, pos)
                flags, pos = read_uleb(body, pos)
                if writable(segment):
                    writable_names.append(segment.decode())
                    segment = b"program_bss" if segment.startswith(b".bss") else b"program_data"
                new_body += name(segment) + uleb(alignment) + uleb(flags)
            body = bytes(new_body)
        out += bytes([kind]) + uleb(len(body)) + body
        at = end
    return bytes(out)


def program_image(data):
    """The object with its writable segments renamed, and their old names."""
    writable_names = []
    out = bytearray(data[:8])
    for section_id, header, start, end in sections(data):
        if section_id == CUSTOM_SECTION:
            length, pos = read_uleb(data, start)
            section_name = data[pos:pos + length]
            if section_name == b"linking":
                payload = renamed_segments(data[pos + length:end], writable_names)
                content = name(section_name) + payload
                out += bytes([CUSTOM_SECTION]) + uleb(len(content)) + content
                continue
        out += data[header:end]
    return bytes(out), writable_names


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output_dir", type=Path)
    parser.add_argument("--objects", nargs="*", default=[])
    parser.add_argument("--stateless", nargs="*", default=[])
    args = parser.parse_args()

    for path in args.stateless:
        _, writable_names = program_image(Path(path).read_bytes())
        if writable_names:
            sys.exit(f"{Path(path).name} holds writable data ({' '.join(writable_names)}), which a fresh load "
                     "could not put back: build it into the program image instead")
    for path in args.objects:
        image, _ = program_image(Path(path).read_bytes())
        output = re.sub(r"^.*\.dir/(\./)?", "", path).replace("/", "_")
        (args.output_dir / output).write_bytes(image)


if __name__ == "__main__":
    main()
