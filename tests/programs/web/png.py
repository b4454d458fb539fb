"""A PNG's pixels as RGB bytes, decoded here so that the page's canvas is
compared with ravik-capture's file by a decoder of neither: 8-bit RGB and
RGBA, and palette pictures of 1 to 8 bits a pixel, not interlaced."""

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
PALETTE, RGB, RGBA = 3, 2, 6


def _unfiltered(data, width, height, bytes_per_pixel, row_bytes):
    rows = []
    previous = bytearray(row_bytes)
    at = 0
    for _ in range(height):
        kind = data[at]
        row = bytearray(data[at + 1:at + 1 + row_bytes])
        at += 1 + row_bytes
        for i in range(row_bytes):
            left = row[i - bytes_per_pixel] if i >= bytes_per_pixel else 0
            up = previous[i]
            up_left = previous[i - bytes_per_pixel] if i >= bytes_per_pixel else 0
            if kind == 1:
                row[i] = (row[i] + left) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + up) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else up_left
                row[i] = (row[i] + predictor) & 0xFF
            elif kind != 0:
                raise ValueError(f"PNG filter {kind}")
        rows.append(bytes(row))
        previous = row
    return rows


def read_rgb(path):
    """(width, height, RGB bytes) of the PNG file at path."""
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(SIGNATURE):
        raise ValueError(f"{path} is no PNG")
    at = len(SIGNATURE)
    compressed = b""
    palette = None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [body[i:i + 3] for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            compressed += body
        elif kind == b"IEND":
            break
    if interlace:
        raise ValueError("interlaced PNG")
    pixels = zlib.decompress(compressed)
    out = bytearray()
    if color == PALETTE:
        row_bytes = (width * depth + 7) // 8
        for row in _unfiltered(pixels, width, height, 1, row_bytes):
            per_byte = 8 // depth
            mask = (1 << depth) - 1
            for x in range(width):
                byte = row[x // per_byte]
                index = (byte >> (8 - depth * (x % per_byte + 1))) & mask
                out += palette[index]
    elif color in (RGB, RGBA) and depth == 8:
        channels = 3 if color == RGB else 4
        for row in _unfiltered(pixels, width, height, channels, width * channels):
            for x in range(width):
                out += row[x * channels:x * channels + 3]
    else:
        raise ValueError(f"PNG of color type {color}, depth {depth}")
    return width, height, bytes(out)
