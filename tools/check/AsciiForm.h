// The check prints plain ASCII, the same on every system: a character outside the
// printable ASCII range is shown by its Unicode number, so that "José" reads
// "Jos<U+00E9>" and a tab inside a value "<U+0009>", whatever the console's code page.
#pragma once

#include <string>

namespace check {

// Printable ASCII (space to tilde) as it is, every other character as <U+XXXX>
// (four hex digits, or more above U+FFFF); a lone surrogate is shown as itself.
std::string AsciiForm(const std::u16string& text);

}  // namespace check
