// How a small text file is stored, as Windows editors save it: ANSI (the system's
// code page), UTF-8 with or without a byte-order mark, or UTF-16 in either byte
// order with a mark. Telling them apart and reading the Unicode forms into UTF-16
// code units is pure; turning those into ANSI is the Windows edge's (SystemText.h).
#pragma once

#include <cstddef>
#include <string>

enum class TextEncoding {
    kAnsi,          // no mark and not UTF-8 with a multi-byte sequence
    kUtf8,          // valid UTF-8, no mark, at least one multi-byte sequence
    kUtf8WithMark,  // EF BB BF, then valid UTF-8
    kUtf16Le,       // FF FE, then little-endian code units
    kUtf16Be,       // FE FF, then big-endian code units
};

// The encoding of the bytes. A UTF-8 mark before bytes that are not valid UTF-8
// gives kAnsi: such text is read as it always was, the mark skipped by the reader.
// Text of ASCII alone is kAnsi, which reads the same either way.
TextEncoding DetectTextEncoding(const char* bytes, size_t length);

// The text after its mark as UTF-16 code units, at most capacity of them (length
// units always fit). False for kAnsi, for UTF-8 that is not valid, and for UTF-16
// of an odd number of bytes.
bool DecodeToUtf16(const char* bytes, size_t length, TextEncoding encoding, char16_t* units, size_t capacity,
                   size_t& count);

// Code units of the character at offset in UTF-16 text: 2 for a surrogate pair,
// otherwise 1 (a lone surrogate included).
size_t Utf16CharacterLength(const std::u16string& units, size_t offset);
