/*
 * Sorts a text's bytes by byte-order mark and by full UTF-8 validation, then decodes the Unicode
 * forms into UTF-16 code units. DetectTextEncoding tests the UTF-16 marks, then the UTF-8 mark,
 * then unmarked UTF-8. ReadUtf8 checks one sequence and serves both IsUtf8 and DecodeUtf8.
 * DecodeToUtf16 checks the mark again for the encoding it is given, so it needs nothing kept from
 * detection. Utf16CharacterLength lets callers step over whole characters.
 */
#include "exchange/TextEncoding.h"

#include <cstdint>

namespace {

bool StartsWith(const unsigned char* bytes, size_t length, const unsigned char* mark, size_t markLength) {
    if (length < markLength) return false;
    for (size_t i = 0; i < markLength; ++i) {
        if (bytes[i] != mark[i]) return false;
    }
    return true;
}

constexpr unsigned char kUtf8Mark[] = {0xEF, 0xBB, 0xBF};
constexpr unsigned char kUtf16LeMark[] = {0xFF, 0xFE};
constexpr unsigned char kUtf16BeMark[] = {0xFE, 0xFF};

// One UTF-8 sequence at offset: its code point and length. False for a byte that
// cannot start one, a missing or wrong continuation, an overlong form, a surrogate
// or a value above U+10FFFF.
bool ReadUtf8(const unsigned char* bytes, size_t length, size_t offset, uint32_t& codePoint, size_t& size) {
    // The first byte gives the sequence length and its own value bits; minimum is the smallest
    // code point that length may hold, so overlong forms fail.
    const unsigned char first = bytes[offset];
    uint32_t minimum = 0;
    if (first < 0x80) {
        codePoint = first;
        size = 1;
        return true;
    } else if (first >= 0xC2 && first <= 0xDF) {
        codePoint = first & 0x1F;
        size = 2;
        minimum = 0x80;
    } else if (first >= 0xE0 && first <= 0xEF) {
        codePoint = first & 0x0F;
        size = 3;
        minimum = 0x800;
    } else if (first >= 0xF0 && first <= 0xF4) {
        codePoint = first & 0x07;
        size = 4;
        minimum = 0x10000;
    } else {
        return false;
    }
    // All continuation bytes must be present before any is read.
    if (length - offset < size) return false;
    for (size_t i = 1; i < size; ++i) {
        const unsigned char next = bytes[offset + i];
        if ((next & 0xC0) != 0x80) return false;
        // Each continuation adds six bits: E2 82 AC gives 2 << 12 | 0x02 << 6 | 0x2C = 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // E0 80 80 gives 0 and fails the 0x800 minimum; ED A0 80 gives 0xD800, a surrogate, and fails.
    return codePoint >= minimum && codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
}

// Whether the bytes are valid UTF-8, and whether any sequence is longer than a byte.
bool IsUtf8(const unsigned char* bytes, size_t length, bool& multiByte) {
    multiByte = false;
    for (size_t offset = 0; offset < length;) {
        uint32_t codePoint = 0;
        size_t size = 0;
        if (!ReadUtf8(bytes, length, offset, codePoint, size)) return false;
        // multiByte stays false for ASCII alone, which the caller turns into kAnsi.
        multiByte = multiByte || size > 1;
        offset += size;
    }
    return true;
}

bool DecodeUtf8(const unsigned char* bytes, size_t length, char16_t* units, size_t capacity, size_t& count) {
    for (size_t offset = 0; offset < length;) {
        uint32_t codePoint = 0;
        size_t size = 0;
        if (!ReadUtf8(bytes, length, offset, codePoint, size)) return false;
        offset += size;
        if (codePoint < 0x10000) {
            // count continues from the caller's value, which DecodeToUtf16 sets to 0; both units
            // of a pair are checked against capacity before either is written.
            if (count == capacity) return false;
            units[count++] = static_cast<char16_t>(codePoint);
        } else {
            if (capacity - count < 2) return false;
            // U+1F600 leaves 0xF600, giving high 0xD800 + 0x3D = 0xD83D and low 0xDC00 + 0x200 =
            // 0xDE00.
            codePoint -= 0x10000;
            units[count++] = static_cast<char16_t>(0xD800 + (codePoint >> 10));
            units[count++] = static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
        }
    }
    return true;
}

bool DecodeUtf16(const unsigned char* bytes, size_t length, bool bigEndian, char16_t* units, size_t capacity,
                 size_t& count) {
    // Both limits are checked before anything is written.
    if (length % 2 != 0 || length / 2 > capacity) return false;
    for (size_t offset = 0; offset < length; offset += 2) {
        // The byte order picks the high byte: after FF FE, the bytes 41 00 give 0x0041. Surrogates
        // are copied unchecked.
        const unsigned high = bigEndian ? bytes[offset] : bytes[offset + 1];
        const unsigned low = bigEndian ? bytes[offset + 1] : bytes[offset];
        units[count++] = static_cast<char16_t>((high << 8) | low);
    }
    return true;
}

}  // namespace

TextEncoding DetectTextEncoding(const char* text, size_t length) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    // A UTF-16 mark decides alone; an odd length is caught only by DecodeToUtf16.
    if (StartsWith(bytes, length, kUtf16LeMark, sizeof kUtf16LeMark)) return TextEncoding::kUtf16Le;
    if (StartsWith(bytes, length, kUtf16BeMark, sizeof kUtf16BeMark)) return TextEncoding::kUtf16Be;
    bool multiByte = false;
    if (StartsWith(bytes, length, kUtf8Mark, sizeof kUtf8Mark)) {
        // Valid UTF-8 after the mark gives kUtf8WithMark even when it is all ASCII.
        return IsUtf8(bytes + sizeof kUtf8Mark, length - sizeof kUtf8Mark, multiByte) ? TextEncoding::kUtf8WithMark
                                                                                      : TextEncoding::kAnsi;
    }
    // Unmarked ASCII stays kAnsi; one sequence such as C3 A9 makes valid text kUtf8, and any
    // invalid sequence makes it kAnsi.
    return IsUtf8(bytes, length, multiByte) && multiByte ? TextEncoding::kUtf8 : TextEncoding::kAnsi;
}

bool DecodeToUtf16(const char* text, size_t length, TextEncoding encoding, char16_t* units, size_t capacity,
                   size_t& count) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    count = 0;
    switch (encoding) {
        case TextEncoding::kUtf8:
            return DecodeUtf8(bytes, length, units, capacity, count);
        case TextEncoding::kUtf8WithMark:
            // Bytes without the mark fail rather than decode from the wrong offset.
            if (!StartsWith(bytes, length, kUtf8Mark, sizeof kUtf8Mark)) return false;
            return DecodeUtf8(bytes + sizeof kUtf8Mark, length - sizeof kUtf8Mark, units, capacity, count);
        case TextEncoding::kUtf16Le:
            if (!StartsWith(bytes, length, kUtf16LeMark, sizeof kUtf16LeMark)) return false;
            return DecodeUtf16(bytes + 2, length - 2, false, units, capacity, count);
        case TextEncoding::kUtf16Be:
            if (!StartsWith(bytes, length, kUtf16BeMark, sizeof kUtf16BeMark)) return false;
            return DecodeUtf16(bytes + 2, length - 2, true, units, capacity, count);
        // ANSI text is not decoded here, so it returns false.
        case TextEncoding::kAnsi:
            break;
    }
    return false;
}

size_t Utf16CharacterLength(const std::u16string& units, size_t offset) {
    // A high surrogate counts 2 only when a low one follows inside the text; offset is expected to
    // be below units.size().
    const bool high = units[offset] >= 0xD800 && units[offset] <= 0xDBFF;
    const bool low = offset + 1 < units.size() && units[offset + 1] >= 0xDC00 && units[offset + 1] <= 0xDFFF;
    return high && low ? 2 : 1;
}
