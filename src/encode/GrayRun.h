// Gray samples converted and written three times each, for single-plane gray chunks.
// Baseline x64 compilers do not vectorise the stride-three stores of the plain loop
// (SSE2 has no byte shuffle), which made gray the slowest conversion by far; these
// spread eight 16-bit or four float results with word shuffles instead.
#pragma once

#include <cstddef>
#include <cstdint>

// For i below count: out[3i], out[3i + 1] and out[3i + 2] become ConvertSample(src[i]).
// src holds count samples and out 3 * count; the two do not overlap.
void ConvertGrayRun(const uint8_t* src, uint16_t* out, size_t count);
void ConvertGrayRun(const uint16_t* src, uint16_t* out, size_t count);
void ConvertGrayRun(const float* src, float* out, size_t count);
