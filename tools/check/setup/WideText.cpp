/*
 * Converts UTF-8 to wide strings and back through the UTF-16 functions, copying code units one for
 * one; the assert demands equal unit sizes.
 */
#include "setup/WideText.h"

#include "setup/Utf.h"

namespace check {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 code units");

std::wstring Wide(const std::string& utf8) {
    const std::u16string units = Utf16(utf8);
    return std::wstring(units.begin(), units.end());
}

std::string FromWide(const std::wstring& text) { return Utf8(std::u16string(text.begin(), text.end())); }

}  // namespace check
