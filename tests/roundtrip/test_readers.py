"""The round trips' own readers against bytes written out by hand."""
import unittest

from . import pfm, ppm, radiance

RADIANCE_HEADER = b"#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n"


class PlainNetpbm(unittest.TestCase):
    def test_colour_with_comments_and_any_white_space(self):
        image = ppm.read_plain("P3\n# made by hand\n2 1\n65535\n0 1 65535\t# first pixel\n 3\n4 5\n")
        self.assertEqual((image.magic, image.width, image.height, image.maxval), ("P3", 2, 1, 65535))
        self.assertEqual(image.samples, [0, 1, 65535, 3, 4, 5])

    def test_gray(self):
        image = ppm.read_plain("P2\n3 2\n255\n0 1 2\n253 254 255\n")
        self.assertEqual(image.depth, 1)
        self.assertEqual(image.samples, [0, 1, 2, 253, 254, 255])

    def test_refuses_what_is_not_the_promised_image(self):
        for name, text in (("a sample missing", "P3\n1 1\n255\n1 2\n"),
                           ("a sample too many", "P2\n1 1\n255\n1 2\n"),
                           ("above maxval", "P2\n1 1\n255\n256\n"),
                           ("binary magic", "P6\n1 1\n255\n1 2 3\n")):
            with self.subTest(name), self.assertRaises(ValueError):
                ppm.read_plain(text)


class PortableFloatMap(unittest.TestCase):
    def test_little_endian_colour(self):
        data = b"PF\n2\n1\n-1.0000\n" + bytes([0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x80, 0xBE, 0x00, 0x00, 0x00, 0x00,
                                                0x00, 0x00, 0x80, 0x7F, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F])
        image = pfm.read(data)
        self.assertEqual((image.channels, image.width, image.height, image.scale), (3, 2, 1, -1.0))
        self.assertEqual(image.header_length, 15)
        self.assertEqual(image.floats(), [1.5, -0.25, 0.0, float("inf"), 2.0 ** -149, 1.0])

    def test_big_endian_gray(self):
        image = pfm.read(b"Pf 1 2 1.0\n" + bytes([0x3F, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00]))
        self.assertEqual((image.channels, image.width, image.height), (1, 1, 2))
        self.assertEqual(image.floats(), [0.5, -2.0])

    def test_refuses_a_wrong_length(self):
        for name, data in (("a byte short", b"PF\n1\n1\n-1.0\n" + bytes(11)),
                           ("a byte over", b"PF\n1\n1\n-1.0\n" + bytes(13)),
                           ("no header", b"P6\n1\n1\n65535\n" + bytes(6))):
            with self.subTest(name), self.assertRaises(ValueError):
                pfm.read(data)


class Radiance(unittest.TestCase):
    def test_flat_pixels(self):
        data = RADIANCE_HEADER + b"-Y 2 +X 2\n" + bytes([128, 64, 1, 129,   0, 0, 0, 0,
                                                          255, 0, 2, 136,   1, 3, 5, 1])
        width, height, values = radiance.decode(data)
        self.assertEqual((width, height), (2, 2))
        self.assertEqual(values, [1.0, 0.5, 1 / 128, 0.0, 0.0, 0.0,
                                  255.0, 0.0, 2.0, 2.0 ** -135, 3 * 2.0 ** -135, 5 * 2.0 ** -135])

    def test_a_run_length_encoded_scanline(self):
        # Width 8. Red: one run of 8. Green: 8 bytes as they are. Blue: a run of 3,
        # 2 bytes as they are, a run of 3. Exponent: a run of 8 of 137 (a factor of 2).
        scanline = bytes([2, 2, 0, 8,
                          136, 10,
                          8, 0, 1, 2, 3, 4, 5, 6, 7,
                          131, 255, 2, 9, 8, 131, 0,
                          136, 137])
        width, height, values = radiance.decode(RADIANCE_HEADER + b"-Y 1 +X 8\n" + scanline)
        self.assertEqual((width, height), (8, 1))
        self.assertEqual(values, [20.0, 0.0, 510.0, 20.0, 2.0, 510.0, 20.0, 4.0, 510.0, 20.0, 6.0, 18.0,
                                  20.0, 8.0, 16.0, 20.0, 10.0, 0.0, 20.0, 12.0, 0.0, 20.0, 14.0, 0.0])

    def test_a_literal_count_of_128_is_no_run(self):
        width = 128
        red = bytes([128]) + bytes(range(128))
        rest = bytes([128 + 127, 0, 128 + 1, 0]) * 2 + bytes([128 + 127, 136, 128 + 1, 136])
        _, _, values = radiance.decode(RADIANCE_HEADER + b"-Y 1 +X 128\n" + bytes([2, 2, 0, width]) + red + rest)
        self.assertEqual(values[0::3], [float(v) for v in range(128)])
        self.assertEqual(set(values[1::3] + values[2::3]), {0.0})

    def test_refuses_broken_files(self):
        good = bytes([2, 2, 0, 8, 136, 10, 136, 0, 136, 0, 136, 136])
        for name, data in (("no header end", b"#?RADIANCE\n-Y 1 +X 8\n" + good),
                           ("no resolution", RADIANCE_HEADER + b"+X 8 -Y 1\n" + good),
                           ("scanline width", RADIANCE_HEADER + b"-Y 1 +X 8\n" + bytes([2, 2, 0, 9]) + good[4:]),
                           ("run past the width", RADIANCE_HEADER + b"-Y 1 +X 8\n" + good[:4] + bytes([137, 1]) + good[6:]),
                           ("count zero", RADIANCE_HEADER + b"-Y 1 +X 8\n" + good[:4] + bytes([0]) + good[4:]),
                           ("trailing bytes", RADIANCE_HEADER + b"-Y 1 +X 8\n" + good + b"\0"),
                           ("short flat scanline", RADIANCE_HEADER + b"-Y 1 +X 2\n" + bytes(7))):
            with self.subTest(name), self.assertRaises((ValueError, IndexError)):
                radiance.decode(data)


if __name__ == "__main__":
    unittest.main()
