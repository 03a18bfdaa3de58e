#include "support/ExportSandbox.h"

#include <windows.h>

#include <stdexcept>

namespace test {

namespace {
constexpr const char* kTmpVariable = "TMP";
}  // namespace

bool ExportSandbox::Activate(const std::string& profileNameEnding) {
    if (active_ || !RunsUnderWine()) return false;
    char previous[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableA(kTmpVariable, previous, MAX_PATH);
    // A value too long for the buffer (length MAX_PATH or more) is treated as absent, so the
    // destructor then removes TMP instead of restoring it.
    hadTmp_ = length > 0 && length < MAX_PATH;
    savedTmp_ = hadTmp_ ? previous : "";
    // Set before anything that can fail or throw, so the destructor restores TMP even when
    // Activate returns false.
    active_ = true;
    PointTmpAt(TempRoot());

    char temp[MAX_PATH] = {};
    const DWORD tempLength = GetTempPathA(MAX_PATH, temp);
    // GetTempPathA ends its answer with a backslash, hence the comparison against TempRoot plus
    // one.
    if (std::string(temp, tempLength) != TempRoot() + "\\" || !profile_.Activate(profileNameEnding)) return false;
    appFolder_ = profile_.Folder() + "Program Files\\Kelvane 4 app";
    InstallStandIn(appFolder_);
    RestoreSettings();
    return true;
}

ExportSandbox::~ExportSandbox() {
    if (!active_) return;
    if (!appFolder_.empty()) WaitForStandInsToEnd();
    SetEnvironmentVariableA(kTmpVariable, hadTmp_ ? savedTmp_.c_str() : nullptr);
}

void ExportSandbox::PointTmpAt(const std::string& path) const {
    if (!SetEnvironmentVariableA(kTmpVariable, path.c_str())) throw std::runtime_error("cannot set TMP");
}

void ExportSandbox::PointSettingsAt(const std::string& value) const {
    profile_.WriteSettings("[General]\r\nApplicationPath=" + value + "\r\n");
}

}  // namespace test
