// Text as Notepad saves it as "UTF-16 LE": the byte-order mark FF FE, then each code
// unit low byte first.
#pragma once

#include <string>

namespace test {

inline std::string Utf16LeWithMark(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

}  // namespace test
