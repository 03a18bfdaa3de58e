// Byte strings for expected file contents and host memory, spelled out from values
// in a stated byte order, so that a table can say what lies where.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test {

using Bytes = std::vector<uint8_t>;

inline Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

inline Bytes Concat(Bytes front, const Bytes& back) {
    front.insert(front.end(), back.begin(), back.end());
    return front;
}

// 16-bit values most significant byte first, as PPM samples are.
inline Bytes BigEndian16(const std::vector<uint16_t>& values) {
    Bytes bytes;
    for (uint16_t v : values) bytes.insert(bytes.end(), {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
    return bytes;
}

// 16-bit values least significant byte first, as the host holds them in memory.
inline Bytes LittleEndian16(const std::vector<uint16_t>& values) {
    Bytes bytes;
    for (uint16_t v : values) bytes.insert(bytes.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)});
    return bytes;
}

// 32-bit patterns (float bits) least significant byte first, as PFM samples and the
// host's floats are.
inline Bytes LittleEndian32(const std::vector<uint32_t>& values) {
    Bytes bytes;
    for (uint32_t v : values) {
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(v >> shift));
    }
    return bytes;
}

}  // namespace test
