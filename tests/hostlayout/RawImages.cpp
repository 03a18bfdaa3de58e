/*
 * Builds the six export cases, each a 2-row, 3-column image held as the host holds it, paired with
 * the exact bytes its exported file must contain. Samples turns typed values into native-order
 * bytes. Ppm and Pfm write a fixed 3 by 2 header and then the expected samples in the file's own
 * byte order. Case joins the two with the fixed size.
 */
#include "RawImages.h"

#include <cstring>
#include <limits>
#include <utility>

namespace rawhost {

namespace {

// The headers in Ppm and Pfm spell out width 3 and height 2 as text, so these must stay in step
// with them. Every sample list below then holds rows * columns * planes values: 18 for the RGB
// kinds and 6 for gray.
constexpr int32_t kRows = 2, kColumns = 3;

// Host samples in the machine's byte order.
template <typename T>
std::vector<uint8_t> Samples(const std::vector<T>& values) {
    // The size is counted in bytes, and memcpy keeps the machine's byte order, which is the order
    // Image says the host holds samples in.
    std::vector<uint8_t> bytes(values.size() * sizeof(T));
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

// Only the characters are copied, not the terminating null, so the header bytes are exactly those
// of the text.
std::vector<uint8_t> Text(const char* text) { return std::vector<uint8_t>(text, text + std::strlen(text)); }

std::vector<uint8_t> Ppm(const std::vector<uint16_t>& samples) {
    // A binary PPM header with width 3, height 2 and maximum 65535, so each sample takes two
    // bytes. The loop writes the high byte first: 32639 gives 0x7F, then 0x7F.
    std::vector<uint8_t> file = Text("P6\n3\n2\n65535\n");
    for (const uint16_t v : samples) {
        file.push_back(uint8_t(v >> 8));
        file.push_back(uint8_t(v & 0xFF));
    }
    return file;
}

std::vector<uint8_t> Pfm(const std::vector<float>& samples) {
    // A PFM header whose negative scale marks little-endian samples. The loop writes each float's
    // bits from the lowest byte up, so the expected file does not depend on the machine's byte
    // order.
    std::vector<uint8_t> file = Text("PF\n3\n2\n-1.0000\n");
    for (const float v : samples) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int shift = 0; shift < 32; shift += 8) file.push_back(uint8_t(bits >> shift));
    }
    return file;
}

// The samples and the file are taken by value and moved in, so each call's temporaries are not
// copied again.
ImageCase Case(const char* kind, int16_t mode, int16_t depth, int16_t planes, std::vector<uint8_t> samples,
               std::vector<uint8_t> expectedFile) {
    ImageCase image;
    image.kind = kind;
    image.image = Image{mode, depth, planes, kRows, kColumns, std::move(samples)};
    image.expectedFile = std::move(expectedFile);
    return image;
}

}  // namespace

std::vector<ImageCase> SixKinds() {
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<ImageCase> cases;
    // 8 bits: v becomes v * 257, the byte in both halves.
    cases.push_back(Case("rgb8", 3, 8, 3,
                         Samples<uint8_t>({0, 1, 2, 127, 128, 129, 253, 254, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90}),
                         Ppm({0, 257, 514, 32639, 32896, 33153, 65021, 65278, 65535, 2570, 5140, 7710, 10280, 12850,
                              15420, 17990, 20560, 23130})));
    // A gray pixel is written as three equal samples: 200 becomes 200 * 257 = 51400, three times.
    cases.push_back(Case("gray8", 1, 8, 1, Samples<uint8_t>({0, 1, 128, 200, 254, 255}),
                         Ppm({0, 0, 0, 257, 257, 257, 32896, 32896, 32896, 51400, 51400, 51400, 65278, 65278, 65278,
                              65535, 65535, 65535})));
    // The host's 16 bits run to 32768, full white: v becomes 2v - 1, and 65535 from 32768 up.
    cases.push_back(Case("rgb16", 11, 16, 3,
                         Samples<uint16_t>({0, 1, 2, 3, 100, 8192, 16384, 24576, 30000, 32767, 32768, 40000, 65535, 10,
                                            1000, 20000, 32000, 12345}),
                         Ppm({0, 1, 3, 5, 199, 16383, 32767, 49151, 59999, 65533, 65535, 65535, 65535, 19, 1999, 39999,
                              63999, 24689})));
    // The same rule as rgb16, tripled: 16384 gives 2 * 16384 - 1 = 32767, 0 stays 0 rather than
    // -1, and 40000, being above 32768, gives 65535.
    cases.push_back(Case("gray16", 10, 16, 1, Samples<uint16_t>({0, 1, 16384, 32767, 32768, 40000}),
                         Ppm({0, 0, 0, 1, 1, 1, 32767, 32767, 32767, 65533, 65533, 65533, 65535, 65535, 65535, 65535,
                              65535, 65535})));
    // Floats pass unchanged, beyond 0..1 too.
    cases.push_back(Case("rgb32", 16, 32, 3,
                         Samples<float>({0.0f, 0.5f, 1.0f, 1.5f, -0.25f, 2.0f, 0.125f, 0.75f, 0.1f, 65504.0f, -1.0f,
                                         1e-6f, 0.2f, 0.3f, 0.4f, inf, 0.6f, 0.7f}),
                         Pfm({0.0f, 0.5f, 1.0f, 1.5f, -0.25f, 2.0f, 0.125f, 0.75f, 0.1f, 65504.0f, -1.0f, 1e-6f, 0.2f,
                              0.3f, 0.4f, inf, 0.6f, 0.7f})));
    // Values below 0 and above 1 pass through here too, each repeated across the three samples of
    // its pixel.
    cases.push_back(Case("gray32", 17, 32, 1, Samples<float>({1.5f, -0.25f, 0.0f, 1.0f, 0.25f, 3.0f}),
                         Pfm({1.5f, 1.5f, 1.5f, -0.25f, -0.25f, -0.25f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.25f, 0.25f,
                              0.25f, 3.0f, 3.0f, 3.0f})));
    // The tests instantiate the cases in this order and name each one by its kind.
    return cases;
}

}  // namespace rawhost
