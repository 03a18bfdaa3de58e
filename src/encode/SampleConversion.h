// Per-sample conversions from the host's sample types into the file's.
#pragma once

#include <cstdint>

inline uint16_t SwapBytes16(uint16_t v) { return static_cast<uint16_t>(((v & 0xFFu) << 8) | ((v & 0xFF00u) >> 8)); }

// 0..255 to 0..65535: the byte repeated in both halves.
inline uint16_t Expand8To16(uint8_t v) { return static_cast<uint16_t>(v * 257u); }

// The host's 0..32768 to 0..65535, truncating: v / 32768 clamped to 0..1, times 65535.
// In integers that is 0 for 0, 2v - 1 up to 32767 and 65535 from 32768 on (bit 15
// set). Kept in 16-bit arithmetic so that one 16-byte vector holds eight samples.
inline uint16_t Scale16To16(uint16_t v) {
    const uint16_t saturate = static_cast<uint16_t>(0u - (v >> 15u));
    return static_cast<uint16_t>((2u * v - (v != 0 ? 1u : 0u)) | saturate);
}

// File samples: big-endian 16-bit for PPM, native little-endian floats for PFM.
inline uint16_t ConvertSample(uint8_t v) { return SwapBytes16(Expand8To16(v)); }
inline uint16_t ConvertSample(uint16_t v) { return SwapBytes16(Scale16To16(v)); }
inline float ConvertSample(float v) { return v; }
