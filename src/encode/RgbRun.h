// Samples converted one to one, for RGB chunks of exactly three planes, where host
// and file samples line up. The compiler vectorises the plain loop, but spells the
// 16-bit scale and the 8-bit widening in many more instructions than SSE2 needs:
// a saturating subtract and add, and a byte unpacked next to itself.
#pragma once

#include <cstddef>
#include <cstdint>

// For i below count: out[i] becomes ConvertSample(src[i]). The two do not overlap.
void ConvertRgbRun(const uint8_t* src, uint16_t* out, size_t count);
void ConvertRgbRun(const uint16_t* src, uint16_t* out, size_t count);
void ConvertRgbRun(const float* src, float* out, size_t count);
