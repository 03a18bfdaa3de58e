/*
 * Integer conversions round by adding about half the divisor before dividing; float conversions
 * clamp first and round with lround.
 */
#include "SampleScale.h"

#include <cmath>

namespace samples {

namespace {
float Clamp01(float value) {
    if (!(value > 0.0f)) return 0.0f;  // also NaN
    return value < 1.0f ? value : 1.0f;
}
}  // namespace

uint16_t Host16FromFull16(uint16_t full) {
    // e.g. 65535 gives (65535*32768+32767)/65535 = 32768 and 32767 gives 16384; the largest sum,
    // 2147483647, fits in 32 bits.
    return static_cast<uint16_t>((uint32_t{full} * 32768u + 32767u) / 65535u);
}

uint8_t EightFromFull16(uint32_t full) { return static_cast<uint8_t>((full * 255u + 32767u) / 65535u); }

// e.g. 16384 gives (16384*255+16384)/32768 = 128.
uint8_t EightFromHost16(uint32_t host16) { return static_cast<uint8_t>((host16 * 255u + 16384u) / 32768u); }

uint8_t EightFromFloat(float value) { return static_cast<uint8_t>(std::lround(Clamp01(value) * 255.0f)); }

uint16_t Host16FromFloat(float value) { return static_cast<uint16_t>(std::lround(Clamp01(value) * 32768.0f)); }

uint32_t GrayOf(uint32_t red, uint32_t green, uint32_t blue) {
    return (red * 299u + green * 587u + blue * 114u + 500u) / 1000u;
}

float GrayOf(float red, float green, float blue) { return red * 0.299f + green * 0.587f + blue * 0.114f; }

}  // namespace samples
