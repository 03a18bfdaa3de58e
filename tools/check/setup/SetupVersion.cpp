/*
 * Reads version text into four numbers, compares two versions, and derives the first-logon step's
 * version from ours and the registered one.
 */
#include "setup/SetupVersion.h"

namespace check {

bool ParseVersion(const std::string& text, VersionNumbers& numbers) {
    numbers = {0, 0, 0, 0};
    size_t part = 0;
    size_t digits = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            // Nine digits at most keep a number below 10^9, inside uint32_t.
            if (++digits > 9) return false;
            numbers[part] = numbers[part] * 10 + static_cast<uint32_t>(c - '0');
        } else if ((c == '.' || c == ',') && digits > 0 && part < 3) {
            ++part;
            digits = 0;
        } else {
            return false;
        }
    }
    return digits > 0;
}

bool IsNewerVersion(const std::string& installed, const std::string& ours) {
    VersionNumbers a;
    VersionNumbers b;
    return ParseVersion(installed, a) && ParseVersion(ours, b) && a > b;
}

std::string FirstLogonVersion(const std::string& ours, const std::string& registeredVersion,
                              const std::string& registeredCommand, const std::string& command) {
    VersionNumbers version;
    ParseVersion(ours, version);
    version[3] = 0;
    VersionNumbers registered;
    if (ParseVersion(registeredVersion, registered)) {
        const VersionNumbers registeredBase = {registered[0], registered[1], registered[2], 0};
        // Only the first three numbers compare: ours "2.1.0" against a registered "2,1,0,3" with
        // another command gives "2,1,0,4".
        if (registeredBase >= version) {
            version = registered;
            if (registeredCommand != command) ++version[3];
        }
    }
    return std::to_string(version[0]) + "," + std::to_string(version[1]) + "," + std::to_string(version[2]) + "," +
           std::to_string(version[3]);
}

}  // namespace check
