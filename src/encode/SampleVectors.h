// The per-sample conversions of SampleConversion.h, eight 16-bit samples at a time,
// for the converters' vector loops. SSE2 is part of every x64 processor; elsewhere
// (the ARM64 module, the native build on other processors) KELVANE_SSE2 stays
// undefined and the plain loops do all the work.
#pragma once

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KELVANE_SSE2 1

// Host 16-bit samples to file samples: v + (v - 1) with both steps saturating is
// Scale16To16 (0 for 0, 2v - 1 up to 32767, 65535 from 32768 on), then SwapBytes16.
inline __m128i ConvertSamples16(__m128i v) {
    const __m128i w = _mm_adds_epu16(v, _mm_subs_epu16(v, _mm_set1_epi16(1)));
    return _mm_or_si128(_mm_slli_epi16(w, 8), _mm_srli_epi16(w, 8));
}

#endif
