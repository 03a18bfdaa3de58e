/*
 * Renders UTF-16 text as printable ASCII and escapes every other unit as <U+XXXX>. Only a
 * well-formed surrogate pair is combined into one code point.
 */
#include "AsciiForm.h"

#include <cstdio>

namespace check {

namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

std::string CodePoint(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "<U+%04X>", static_cast<unsigned>(value));
    return text;
}

}  // namespace

std::string AsciiForm(const std::u16string& text) {
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0x20 && c <= 0x7E) {
            shown += static_cast<char>(c);
        } else if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // A pair maps to 0x10000 plus ten bits from each half. D83D DE00 gives 0x10000 +
            // (0x3D<<10) + 0x200 = 0x1F600, printed with five digits.
            shown += CodePoint(0x10000 + ((uint32_t{c} - 0xD800) << 10) + (uint32_t{text[i + 1]} - 0xDC00));
            ++i;
        } else {
            shown += CodePoint(c);
        }
    }
    return shown;
}

}  // namespace check
