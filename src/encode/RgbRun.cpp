#include "encode/RgbRun.h"

#include "encode/SampleConversion.h"
#include "encode/SampleVectors.h"


namespace {

// The samples from first on, one at a time: the tail of a vector run, or all of it.
template <typename Src, typename Dst>
void ConvertEach(const Src* __restrict src, Dst* __restrict out, size_t first, size_t count) {
    for (size_t i = first; i < count; ++i) out[i] = ConvertSample(src[i]);
}

}  // namespace

void ConvertRgbRun(const uint8_t* src, uint16_t* out, size_t count) {
    size_t i = 0;
#ifdef KELVANE_SSE2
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
#ifdef KELVANE_SSE2
    for (; i + 8 <= count; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), ConvertSamples16(v));
    }
#endif
    ConvertEach(src, out, i, count);
}

void ConvertRgbRun(const float* src, float* out, size_t count) {
    // A copy, which the compiler does as well as anything written here.
    ConvertEach(src, out, 0, count);
}
