"""PFM files: "PF" (colour) or "Pf" (gray), width, height and a scale whose sign gives
the byte order (negative: little-endian), each followed by one white-space byte, then
32-bit floats. Rows stay in file order: this reader does not turn them over."""
import re
import struct
from dataclasses import dataclass

HEADER = re.compile(rb"(P[Ff])\s(\d+)\s(\d+)\s(-?[0-9.]+)\s")


@dataclass
class Pfm:
    channels: int
    width: int
    height: int
    scale: float
    header_length: int
    payload: bytes

    def floats(self):
        order = "<" if self.scale < 0 else ">"
        return list(struct.unpack(f"{order}{len(self.payload) // 4}f", self.payload))


def read(data):
    header = HEADER.match(data)
    if not header:
        raise ValueError("no PFM header")
    channels = 3 if header.group(1) == b"PF" else 1
    width, height = int(header.group(2)), int(header.group(3))
    payload = data[header.end():]
    if len(payload) != width * height * channels * 4:
        raise ValueError(f"{len(payload)} bytes of samples for {width} x {height} x {channels} floats")
    return Pfm(channels, width, height, float(header.group(4)), header.end(), payload)
