// Versions as the setup compares them: the uninstall entry's DisplayVersion
// ("1.0.0") against the setup's own, and the first-logon step's Version ("1,0,0,0"),
// which Windows compares number by number to decide whether a user's step runs again.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace check {

using VersionNumbers = std::array<uint32_t, 4>;

// Up to four numbers separated by "." or ","; the missing ones are 0. False for text
// that is not such numbers.
bool ParseVersion(const std::string& text, VersionNumbers& numbers);

// True when installed is a version above ours (a downgrade); false when it cannot be read.
bool IsNewerVersion(const std::string& installed, const std::string& ours);

// The first-logon step's version for this install: our first three numbers and a
// fourth of 0, unless the step registered already has the same or higher first three:
// then those, and its fourth raised by one when the command changes, so that every
// user's step runs again for a new folder and a version never goes down.
std::string FirstLogonVersion(const std::string& ours, const std::string& registeredVersion,
                              const std::string& registeredCommand, const std::string& command);

}  // namespace check
