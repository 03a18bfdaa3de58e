// The settings file as the check writes it: exactly what the plug-in reads, in the
// system's ANSI code page with CR LF line ends.
#pragma once

#include <string>

namespace check {

// The section line and the key line naming folder, each ended by CR LF.
std::string SettingsFileText(const std::string& folder);

}  // namespace check
