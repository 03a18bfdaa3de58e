// UTF-8 text as the wide functions of Windows take it, and back.
#pragma once

#include <string>

namespace check {

std::wstring Wide(const std::string& utf8);
std::string FromWide(const std::wstring& text);

}  // namespace check
