// The setup's paths and words are Unicode, as the system and the setup program hold
// them: kept as UTF-8 here, turned into UTF-16 where they meet the system or the
// plan file, and into the check's ASCII form where they are printed.
#pragma once

#include <string>

namespace check {

// A character that cannot be encoded (a lone surrogate, a byte that is no UTF-8)
// becomes U+FFFD.
std::string Utf8(const std::u16string& text);
std::u16string Utf16(const std::string& utf8);

// UTF-8 text as the check prints it (AsciiForm).
std::string ShownUtf8(const std::string& utf8);

}  // namespace check
