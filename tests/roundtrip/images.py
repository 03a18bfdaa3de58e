"""The test images the round trips start from, written here byte for byte."""


def pam(width, height, maxval, depth, tuple_type):
    """A PAM file: edge values first, then a fixed pseudo-random sequence."""
    if maxval == 255:
        edge = [0, 1, 2, 127, 128, 254, 255]
    else:
        edge = [0, 1, 2, 16384, 32767, 32768, 32769, 65533, 65534, 65535, 257, 65280]
    samples = []
    x = 12345
    for i in range(width * height * depth):
        if i < len(edge):
            samples.append(edge[i])
            continue
        x = (x * 1103515245 + 12345) % 2147483648
        samples.append((x >> 7) % (maxval + 1))
    header = f"P7\nWIDTH {width}\nHEIGHT {height}\nDEPTH {depth}\nMAXVAL {maxval}\nTUPLTYPE {tuple_type}\nENDHDR\n"
    size = 1 if maxval == 255 else 2
    return header.encode() + b"".join(s.to_bytes(size, "big") for s in samples)


def flat_radiance(width, height):
    """A Radiance file of flat RGBE pixels: a fixed sequence over all exponents, values
    above 1, zeros and tiny values; the first pixel is not mistaken for the start of
    a run-length encoded scanline."""
    special = [(255, 255, 255, 140), (0, 0, 0, 0), (1, 2, 3, 1), (128, 0, 255, 129), (200, 100, 50, 136)]
    pixels = bytearray()
    for i in range(width * height):
        pixels += bytes(special[i] if i < len(special) else
                        ((i * 37) % 256, (i * 91) % 256, (i * 13) % 256, 120 + i % 24))
    return f"#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y {height} +X {width}\n".encode() + pixels
