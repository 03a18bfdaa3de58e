#include "exchange/AppLocation.h"

#include <windows.h>
#include <shlobj.h>

#include "common/SharedNames.h"
#include "exchange/PathUtils.h"
#include "exchange/SettingsFile.h"

namespace {

// One reader for the whole module, made on first use; every load starts with Clear.
SettingsFile& ModuleSettings() {
    static SettingsFile settings;
    return settings;
}

}  // namespace

bool GetProfileFolder(std::string& path) {
    path.clear();
    char buffer[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_PROFILE, nullptr, SHGFP_TYPE_CURRENT, buffer))) return false;
    path = EnsureTrailingSeparator(buffer);
    return true;
}

bool GetApplicationFolder(std::string& path) {
    path.clear();
    std::string profile;
    if (!GetProfileFolder(profile)) return false;
    const std::string settingsPath = JoinPath(JoinPath(profile, names::kSettingsFolder), names::kSettingsFile);
    SettingsFile& settings = ModuleSettings();
    if (!settings.LoadFromFile(settingsPath.c_str())) return false;
    const char* value = settings.FindValue("General", "ApplicationPath", nullptr);
    if (value == nullptr) return false;
    path = EnsureTrailingSeparator(value);
    return true;
}
