/*
 * Builds the bytes an export of the fake host's image should produce, straight from the host's
 * sample buffer. The header is text: "PF" with scale -1.0 for 32-bit floats (a negative scale
 * marks little-endian data), otherwise "P6" with maximum 65535. Then each pixel gets three
 * samples. 8-bit and 16-bit host samples are widened to big-endian 16-bit values, and float
 * samples are copied byte for byte. A gray image repeats its one plane in all three channels, and
 * planes past the third are stepped over.
 */
#include "support/ExpectedFile.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace test {
namespace {

bool IsRgbMode(int16_t mode) {
    return mode == host::kModeRgb || mode == host::kModeRgb16 || mode == host::kModeRgb32;
}

// The host's 16-bit scale (32768 full) on the file's (65535 full), in closed form.
uint16_t FileSample16(uint16_t hostValue) {
    // Worked values: 0 gives 0, 1 gives 1, 16384 gives 32767, and 32768 (or anything above) gives
    // 65535, so both ends of the scale meet exactly.
    if (hostValue == 0) return 0;
    if (hostValue >= host::kMax16BitSample) return 65535;
    return static_cast<uint16_t>(2 * hostValue - 1);
}

void AppendBigEndian(std::vector<uint8_t>& bytes, uint16_t value) {
    bytes.push_back(static_cast<uint8_t>(value >> 8));
    bytes.push_back(static_cast<uint8_t>(value));
}

}  // namespace

// The whole image: every row of the record's height.
std::vector<uint8_t> ExpectedFile(const FakeHost& host) { return ExpectedFile(host, host.record.imageSize32.v); }

std::vector<uint8_t> ExpectedFile(const FakeHost& host, int32_t rows) {
    const host::ExportRecord& record = host.record;
    const bool floats = record.depth == 32;
    const std::string header = std::string(floats ? "PF" : "P6") + "\n" + std::to_string(record.imageSize32.h) + "\n" +
                               std::to_string(record.imageSize32.v) + "\n" + (floats ? "-1.0000" : "65535") + "\n";
    std::vector<uint8_t> bytes(header.begin(), header.end());

    const bool rgb = IsRgbMode(record.imageMode);
    // rows is not checked against the image height; a caller passing more rows than the image has
    // reads past the host's buffer.
    const size_t pixels = static_cast<size_t>(rows) * static_cast<size_t>(record.imageSize32.h);
    for (size_t pixel = 0; pixel < pixels; ++pixel) {
        for (int channel = 0; channel < 3; ++channel) {
            // Example: with 4 planes, pixel 2 and channel 1 read sample 9. A gray image always
            // reads plane 0, so its one value fills all three channels.
            const size_t index = pixel * static_cast<size_t>(record.planes) + (rgb ? channel : 0);
            const uint8_t* sample = host.image.data() + index * static_cast<size_t>(host.bytesPerSample);
            switch (host.bytesPerSample) {
                // Multiplying by 257 repeats the byte in both halves, so 255 becomes 65535 and 128
                // becomes 32896.
                case 1: AppendBigEndian(bytes, static_cast<uint16_t>(*sample * 257)); break;
                case 2: {
                    uint16_t value;
                    // memcpy reads the host's native-order value out of the byte buffer without
                    // casting the pointer.
                    std::memcpy(&value, sample, 2);
                    AppendBigEndian(bytes, FileSample16(value));
                    break;
                }
                case 4: bytes.insert(bytes.end(), sample, sample + 4); break;  // as the host holds it: little-endian
                default: throw std::logic_error("no such sample size");
            }
        }
    }
    return bytes;
}

}  // namespace test
