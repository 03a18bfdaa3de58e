/*
 * Finds the user's profile folder through the shell, builds the settings file path below it, reads
 * that file and turns its value into the companion's folder. GetApplicationFolder chains these
 * steps and stops at the first that fails. Each out parameter is cleared first, so a failure
 * leaves it empty.
 */
#include "exchange/AppLocation.h"

#include <windows.h>
#include <shlobj.h>

#include "common/SharedNames.h"
#include "exchange/ApplicationPathValue.h"
#include "exchange/PathUtils.h"
#include "exchange/SettingsFileRead.h"
#include "exchange/SystemText.h"

SystemFolder QueryProfileFolder() {
    SystemFolder folder;
    WCHAR buffer[MAX_PATH] = {};
    // given records only whether the shell call succeeded; whether the spelled text can be used is
    // left to Usable.
    folder.given = SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PROFILE, nullptr, SHGFP_TYPE_CURRENT, buffer));
    if (!folder.given) return folder;
    // The buffer is taken up to its terminator; WCHAR and char16_t are both 16-bit units on
    // Windows.
    folder.unicode = reinterpret_cast<const char16_t*>(buffer);
    folder.spelled = SpellSystemPath(folder.unicode);
    folder.spelled.text = EnsureTrailingSeparator(folder.spelled.text, SystemLeadBytes());
    return folder;
}

bool GetProfileFolder(std::string& path) {
    path.clear();
    const SystemFolder folder = QueryProfileFolder();
    if (!folder.Usable()) return false;
    path = folder.spelled.text;
    return true;
}

std::string SettingsFilePath(const std::string& profileFolder) {
    const LeadBytes lead = SystemLeadBytes();
    return JoinPath(JoinPath(profileFolder, names::kSettingsFolder, lead), names::kSettingsFile, lead);
}

bool ApplicationFolderOf(const SettingsReading& reading, std::string& folder, std::string& value) {
    folder.clear();
    value.clear();
    if (reading.status != SettingsStatus::kRead) return false;
    value = reading.value;
    folder = ApplicationFolderFromValue(value, SystemLeadBytes());
    return true;
}

bool ReadApplicationFolder(const std::string& settingsPath, std::string& folder, std::string& value) {
    return ApplicationFolderOf(ReadSettingsFile(settingsPath.c_str()), folder, value);
}

bool GetApplicationFolder(std::string& path) {
    path.clear();
    std::string profile;
    std::string value;
    return GetProfileFolder(profile) && ReadApplicationFolder(SettingsFilePath(profile), path, value);
}
