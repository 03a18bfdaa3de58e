// Where a Windows path lies on the Linux side under Wine.
#pragma once

#include <string>

namespace test {

// The Linux path of a Windows path (ANSI text), through Wine's own mapping: its
// bytes are as Wine names files on Linux. Empty when there is none or outside Wine.
std::string UnixPathOf(const std::string& path);

}  // namespace test
