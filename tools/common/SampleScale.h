// Sample conversions between the scales an image file uses and the host's own.
// The host keeps 16-bit samples in 0..32768 (32768 is full white), 8-bit samples
// in 0..255 and floats with 1.0 as white; files use 0..65535 for 16 bits.
#pragma once

#include <cstdint>

namespace samples {

// 0..65535 to the host's 0..32768, in integers as the host does it.
uint16_t Host16FromFull16(uint16_t full);

// 0..65535 to 0..255, rounded to nearest (exact for values widened from 8 bits).
uint8_t EightFromFull16(uint32_t full);

// The host's 0..32768 to 0..255, rounded to nearest.
uint8_t EightFromHost16(uint32_t host16);

// Floats clamp to 0..1 (NaN counts as 0) before they become integers.
uint8_t EightFromFloat(float value);
uint16_t Host16FromFloat(float value);

// Gray from red, green and blue on any one scale (weights 0.299, 0.587, 0.114).
uint32_t GrayOf(uint32_t red, uint32_t green, uint32_t blue);
float GrayOf(float red, float green, float blue);

}  // namespace samples
