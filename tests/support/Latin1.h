// Latin-1 as the tests' single-byte ANSI code page: every character below U+0100 is
// one byte, every other one has no form (no look-alike), as Windows converts without
// best-fit characters.
#pragma once

#include <string>

namespace test {

inline bool Latin1(const std::u16string& units, std::string& text) {
    text.clear();
    for (const char16_t unit : units) {
        if (unit > 0xFF) return false;
        text += static_cast<char>(unit);
    }
    return true;
}

}  // namespace test
