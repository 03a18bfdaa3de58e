/*
 * Converts text between UTF-8 and UTF-16, one code point at a time, through the two Append
 * overloads. Utf8 pairs surrogates itself, and Utf16 walks the bytes with Decode, which reports
 * how far to step. Anything that cannot be a code point becomes U+FFFD, so neither direction
 * fails. ShownUtf8 reaches AsciiForm by way of UTF-16.
 */
#include "setup/Utf.h"

#include "AsciiForm.h"

namespace check {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Picks 1 to 4 bytes by the size of the code point; e.g. U+20AC becomes E2 82 AC: 0xE0|0x2,
// 0x80|0x02, 0x80|0x2C.
void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Code points above U+FFFF become a surrogate pair: U+1F600 less 0x10000 is 0xF600, giving
// 0xD800+0x3D = 0xD83D and 0xDC00+0x200 = 0xDE00.
void Append(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

// The code point that starts at text[i], and how many bytes it takes; a malformed,
// overlong or surrogate sequence is one byte of kReplacement.
char32_t Decode(const std::string& text, size_t i, size_t& size) {
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char first = byte(i);
    size = 1;
    if (first < 0x80) return first;
    size_t length = 0;
    char32_t c = 0;
    char32_t least = 0;
    if ((first & 0xE0) == 0xC0) {
        length = 2, c = first & 0x1F, least = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3, c = first & 0x0F, least = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4, c = first & 0x07, least = 0x10000;
    } else {
        return kReplacement;
    }
    // A sequence cut off by the end of the text consumes only its lead byte, so Utf16 resumes at
    // the next byte.
    if (i + length > text.size()) return kReplacement;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return kReplacement;
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    // The least value for each length refuses overlong forms: C0 80 decodes to 0, below 0x80, and
    // gives one U+FFFD; the lone 0x80 then gives another.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kReplacement;
    size = length;
    return c;
}

}  // namespace

std::string Utf8(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A high surrogate counts only when a low one follows: D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = U+1F600, and the index skips the low unit.
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            Append(out, 0x10000 + ((char32_t{c} - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00));
            ++i;
        } else {
            // Unpaired surrogates, high or low, become U+FFFD so that the UTF-8 output stays well
            // formed.
            Append(out, IsHighSurrogate(c) || IsLowSurrogate(c) ? kReplacement : char32_t{c});
        }
    }
    return out;
}

std::u16string Utf16(const std::string& utf8) {
    std::u16string out;
    for (size_t i = 0, size = 0; i < utf8.size(); i += size) Append(out, Decode(utf8, i, size));
    return out;
}

std::string ShownUtf8(const std::string& utf8) { return AsciiForm(Utf16(utf8)); }

}  // namespace check
