#include "encode/RgbRun.h"

#include "encode/SampleConversion.h"

// SSE2 is part of every x64 processor; elsewhere the plain loop does all the work.
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KELVANE_RGB_RUN_SSE2 1
#endif

namespace {

// The samples from first on, one at a time: the tail of a vector run, or all of it.
template <typename Src, typename Dst>
void ConvertEach(const Src* __restrict src, Dst* __restrict out, size_t first, size_t count) {
    for (size_t i = first; i < count; ++i) out[i] = ConvertSample(src[i]);
}

}  // namespace

void ConvertRgbRun(const uint8_t* src, uint16_t* out, size_t count) {
    size_t i = 0;
#ifdef KELVANE_RGB_RUN_SSE2
    for (; i + 16 <= count; i += 16) {
        // A byte next to itself is v * 257, whose two bytes are equal: already in file order.
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(v, v));
    }
#endif
    ConvertEach(src, out, i, count);
}

void ConvertRgbRun(const uint16_t* src, uint16_t* out, size_t count) {
    size_t i = 0;
#ifdef KELVANE_RGB_RUN_SSE2
    const __m128i one = _mm_set1_epi16(1);
    for (; i + 8 <= count; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // v + (v - 1) with both steps saturating: Scale16To16 in two instructions.
        const __m128i w = _mm_adds_epu16(v, _mm_subs_epu16(v, one));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(_mm_slli_epi16(w, 8), _mm_srli_epi16(w, 8)));
    }
#endif
    ConvertEach(src, out, i, count);
}

void ConvertRgbRun(const float* src, float* out, size_t count) {
    // A copy, which the compiler does as well as anything written here.
    ConvertEach(src, out, 0, count);
}
