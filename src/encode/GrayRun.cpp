#include "encode/GrayRun.h"

#include "encode/SampleConversion.h"
#include "encode/SampleVectors.h"


namespace {

// The samples from first on, one at a time: the tail of a vector run, or all of it.
template <typename Src, typename Dst>
void TripleEach(const Src* src, Dst* out, size_t first, size_t count) {
    for (size_t i = first; i < count; ++i) {
        const Dst v = ConvertSample(src[i]);
        out[3 * i] = v;
        out[3 * i + 1] = v;
        out[3 * i + 2] = v;
    }
}

#ifdef KELVANE_SSE2

// Eight 16-bit file samples w0..w7 stored as w0 w0 w0 w1 w1 w1 ... w7 w7 w7.
inline void StoreTripled(__m128i w, uint16_t* out) {
    const __m128i low = _mm_unpacklo_epi64(w, w);   // w0..w3 in both halves
    const __m128i high = _mm_unpackhi_epi64(w, w);  // w4..w7 in both halves
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(low, _MM_SHUFFLE(1, 0, 0, 0)), _MM_SHUFFLE(2, 2, 1, 1));
    const __m128i b = _mm_shufflehi_epi16(_mm_shufflelo_epi16(w, _MM_SHUFFLE(3, 3, 3, 2)), _MM_SHUFFLE(1, 0, 0, 0));
    const __m128i c = _mm_shufflehi_epi16(_mm_shufflelo_epi16(high, _MM_SHUFFLE(2, 2, 1, 1)), _MM_SHUFFLE(3, 3, 3, 2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), b);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), c);
}

#endif

}  // namespace

void ConvertGrayRun(const uint8_t* src, uint16_t* out, size_t count) {
    size_t i = 0;
#ifdef KELVANE_SSE2
    for (; i + 16 <= count; i += 16) {
        // A byte next to itself is v * 257, whose two bytes are equal: already in file order.
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        StoreTripled(_mm_unpacklo_epi8(v, v), out + 3 * i);
        StoreTripled(_mm_unpackhi_epi8(v, v), out + 3 * i + 24);
    }
#endif
    TripleEach(src, out, i, count);
}

void ConvertGrayRun(const uint16_t* src, uint16_t* out, size_t count) {
    size_t i = 0;
#ifdef KELVANE_SSE2
    for (; i + 8 <= count; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        StoreTripled(ConvertSamples16(v), out + 3 * i);
    }
#endif
    TripleEach(src, out, i, count);
}

void ConvertGrayRun(const float* src, float* out, size_t count) {
    size_t i = 0;
#ifdef KELVANE_SSE2
    for (; i + 4 <= count; i += 4) {
        // Shuffles move bits only: NaN payloads and signs pass unchanged.
        const __m128 w = _mm_loadu_ps(src + i);
        _mm_storeu_ps(out + 3 * i, _mm_shuffle_ps(w, w, _MM_SHUFFLE(1, 0, 0, 0)));
        _mm_storeu_ps(out + 3 * i + 4, _mm_shuffle_ps(w, w, _MM_SHUFFLE(2, 2, 1, 1)));
        _mm_storeu_ps(out + 3 * i + 8, _mm_shuffle_ps(w, w, _MM_SHUFFLE(3, 3, 3, 2)));
    }
#endif
    TripleEach(src, out, i, count);
}
