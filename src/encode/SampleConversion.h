// Per-sample conversions from the host's sample types into the file's.
#pragma once

#include <cstdint>

inline uint16_t SwapBytes16(uint16_t v) { return static_cast<uint16_t>(((v & 0xFFu) << 8) | ((v & 0xFF00u) >> 8)); }

inline float ClampFloat(float x, float low, float high) {
    if (low > x) return low;
    if (x > high) return high;
    return x;
}

// 0..255 to 0..65535: the byte repeated in both halves.
inline uint16_t Expand8To16(uint8_t v) { return static_cast<uint16_t>(v * 257u); }

// The host's 0..32768 to 0..65535, truncating: v / 32768 clamped to 0..1, times 65535.
// In integers that is 0 for 0, 2v - 1 up to 32767 and 65535 from 32768 on.
inline uint16_t Scale16To16(uint16_t v) {
    const uint32_t doubled = 2u * v;
    const uint32_t capped = doubled < 65536u ? doubled : 65536u;
    return static_cast<uint16_t>(capped - (v != 0 ? 1u : 0u));
}

// File samples: big-endian 16-bit for PPM, native little-endian floats for PFM.
inline uint16_t ConvertSample(uint8_t v) { return SwapBytes16(Expand8To16(v)); }
inline uint16_t ConvertSample(uint16_t v) { return SwapBytes16(Scale16To16(v)); }
inline float ConvertSample(float v) { return v; }
