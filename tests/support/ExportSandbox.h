// The surroundings of a whole export for one test: a temporary folder of its own,
// which TMP points at, and a profile folder of its own whose settings name the
// folder of the installed companion stand-in. Both paths hold spaces, as a user's
// may. Tests run side by side in separate processes; nothing here is shared.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/SharedNames.h"
#include "support/StandIn.h"
#include "support/TempFolder.h"
#include "support/TestProfile.h"

namespace test {

class ExportSandbox {
public:
    ExportSandbox() = default;
    // Every stand-in started from the application folder ends first; then TMP is
    // restored and both folders go.
    ~ExportSandbox();
    ExportSandbox(const ExportSandbox&) = delete;
    ExportSandbox& operator=(const ExportSandbox&) = delete;

    // Switches TMP and the profile folder, installs the stand-in and writes settings
    // that name its folder. False outside Wine or when the switch did not take.
    // profileNameEnding ends the profile folder's name (see TestProfile::Activate).
    bool Activate(const std::string& profileNameEnding = std::string());

    // Where TMP points; no trailing backslash.
    const std::string& TempRoot() const { return tempRoot_.Path(); }
    std::string ExchangeFolder() const { return TempRoot() + "\\" + names::kExchangeFolder; }
    std::string ExchangeFile(const std::string& name) const { return ExchangeFolder() + "\\" + name; }

    // The stand-in's folder (no trailing backslash) and the stand-in itself.
    const std::string& AppFolder() const { return appFolder_; }
    std::string Executable() const { return appFolder_ + "\\" + names::kCompanionFile; }

    const TestProfile& Profile() const { return profile_; }

    // Points TMP elsewhere, for tests that need a temporary folder of a given shape,
    // and back at TempRoot.
    void PointTmpAt(const std::string& path) const;
    void RestoreTmp() const { PointTmpAt(TempRoot()); }
    // Settings whose ApplicationPath is exactly value; the settings file's exact
    // bytes; and back at settings that name AppFolder.
    void PointSettingsAt(const std::string& value) const;
    void WriteSettings(const std::string& bytes) const { profile_.WriteSettings(bytes); }
    void RestoreSettings() const { PointSettingsAt(appFolder_); }
    std::string SettingsPath() const { return profile_.SettingsPath(); }

    // The stand-in's records so far, and waiting for count of them.
    std::vector<StandInRecord> Launches() const { return ReadStandInLog(appFolder_); }
    std::vector<StandInRecord> WaitForLaunches(size_t count) const { return WaitForStandInRecords(appFolder_, count); }
    // Waits until every recorded stand-in has ended.
    void WaitForStandInsToEnd() const { test::WaitForStandInsToEnd(appFolder_); }
    // True when the stand-in was never started: no record, and none running.
    bool NothingLaunched() const { return Launches().empty() && !StandInRunning(appFolder_); }

private:
    TempFolder tempRoot_{"kelvane export "};
    TestProfile profile_;
    std::string appFolder_;
    std::string savedTmp_;
    bool hadTmp_ = false;
    bool active_ = false;
};

}  // namespace test
