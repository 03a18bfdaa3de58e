// Text in the process's ANSI code page handed to the wide Windows and std::filesystem
// calls. mingw's std::filesystem reads a narrow path as UTF-8, not as ANSI text: in
// code page 932 it would split "C:\Users\表" (0x95 0x5C) at the trail byte.
#pragma once

#include <string>

namespace test {

std::wstring WideFromAnsi(const std::string& text);

}  // namespace test
