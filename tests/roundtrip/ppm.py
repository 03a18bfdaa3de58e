"""Netpbm images in the plain form that pnmtoplainpnm writes (P2 gray, P3 colour):
the samples as netpbm read them from a file, one integer each, in file order."""
from dataclasses import dataclass


@dataclass
class PlainImage:
    magic: str
    width: int
    height: int
    maxval: int
    samples: list

    @property
    def depth(self):
        return 1 if self.magic == "P2" else 3


def read_plain(text):
    """A P2 or P3 file's header and samples; '#' starts a comment up to the line end."""
    tokens = []
    for line in text.splitlines():
        tokens += line.split("#", 1)[0].split()
    if len(tokens) < 4 or tokens[0] not in ("P2", "P3"):
        raise ValueError("not a plain gray or colour netpbm file")
    width, height, maxval = (int(t) for t in tokens[1:4])
    samples = [int(t) for t in tokens[4:]]
    image = PlainImage(tokens[0], width, height, maxval, samples)
    if len(samples) != width * height * image.depth:
        raise ValueError(f"{len(samples)} samples for {width} x {height} x {image.depth}")
    if any(s > maxval for s in samples):
        raise ValueError(f"a sample above {maxval}")
    return image
