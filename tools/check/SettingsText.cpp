/*
 * Builds the two-line settings text, the section and then the key naming folder, each ended by CR
 * LF.
 */
#include "SettingsText.h"

#include "common/SharedNames.h"

namespace check {

std::string SettingsFileText(const std::string& folder) {
    return std::string("[") + names::kSettingsSection + "]\r\n" + names::kSettingsKey + "=" + folder + "\r\n";
}

}  // namespace check
