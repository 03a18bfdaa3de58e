/*
 * Widens ANSI text through AnsiToUnicode's UTF-16 units, one wchar_t per unit.
 */
#include "support/AnsiText.h"

#include "exchange/SystemText.h"

namespace test {

std::wstring WideFromAnsi(const std::string& text) {
    const std::u16string units = AnsiToUnicode(text);
    return std::wstring(units.begin(), units.end());
}

}  // namespace test
