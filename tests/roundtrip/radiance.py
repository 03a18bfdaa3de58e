"""Radiance RGBE files, decoded as the module must pass them on: each pixel's three
mantissas times 2^(exponent - 136), and 0 for exponent 0. Reads flat scanlines and
the run-length encoding of widths 8 to 32767 (a scanline that starts with 2, 2 and
its width, then each of the four channels as runs: a count above 128 repeats the
next byte count - 128 times, any other count is followed by that many bytes)."""
import re

RESOLUTION = re.compile(rb"-Y (\d+) \+X (\d+)\n")


def _encoded_scanline(data, at, width):
    """One run-length encoded scanline from at: its 4 x width bytes, and where it ends."""
    if data[at + 2] * 256 + data[at + 3] != width:
        raise ValueError("bad scanline width")
    at += 4
    line = bytearray(4 * width)
    for channel in range(4):
        x = 0
        while x < width:
            count = data[at]
            at += 1
            run = count > 128
            count = count - 128 if run else count
            if count == 0 or x + count > width:
                raise ValueError(f"a count of {count} at column {x} of {width}")
            for _ in range(count):
                line[4 * x + channel] = data[at]
                at += 0 if run else 1
                x += 1
            at += 1 if run else 0
    return line, at


def decode(data):
    """The file's width, height, and its pixels as floats, three a pixel, in file order."""
    end = data.find(b"\n\n")
    if end < 0:
        raise ValueError("no header end")
    resolution = RESOLUTION.match(data, end + 2)
    if not resolution:
        raise ValueError("no -Y H +X W line")
    height, width = int(resolution.group(1)), int(resolution.group(2))
    at = resolution.end()
    values = []
    for _ in range(height):
        if 8 <= width < 32768 and data[at:at + 2] == b"\x02\x02" and data[at + 2] < 128:
            line, at = _encoded_scanline(data, at, width)
        else:
            line = data[at:at + 4 * width]
            if len(line) != 4 * width:
                raise ValueError("the file ends inside a scanline")
            at += 4 * width
        for x in range(width):
            r, g, b, e = line[4 * x:4 * x + 4]
            scale = 0.0 if e == 0 else 2.0 ** (e - 136)
            values += (r * scale, g * scale, b * scale)
    if at != len(data):
        raise ValueError("trailing bytes")
    return width, height, values
