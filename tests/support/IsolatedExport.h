// The surroundings of whole exports for one test: TMP points at a temporary folder
// of the test's own, and a profile folder of its own holds settings that name the
// folder of an installed companion stand-in. Paths hold spaces, as a user's may.
// Tests run side by side in separate processes; nothing here is shared.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "support/StandIn.h"
#include "support/TempFolder.h"
#include "support/TestProfile.h"

namespace test {

class IsolatedExport {
public:
    IsolatedExport() = default;
    // Waits for every stand-in started from the application folder to end, then
    // restores TMP; the folders go with their owners.
    ~IsolatedExport();
    IsolatedExport(const IsolatedExport&) = delete;
    IsolatedExport& operator=(const IsolatedExport&) = delete;

    // Switches TMP and the profile folder, installs the stand-in and points the
    // settings at it. False outside Wine or when the switch did not take.
    bool Activate();

    // Where TMP points normally; no trailing backslash.
    const std::string& TempRoot() const { return tempRoot_; }
    std::string ExchangeFolder() const { return tempRoot_ + "\\ZivazudUrovav"; }
    std::string ExchangeFile(const std::string& name) const { return ExchangeFolder() + "\\" + name; }
    // Where the stand-in lives; no trailing backslash.
    const std::string& AppFolder() const { return appFolder_; }

    // TMP elsewhere, and back at TempRoot.
    void PointTmpAt(const std::string& path) const;
    void RestoreTmp() const { PointTmpAt(tempRoot_); }

    // The settings file's exact bytes, and back at settings that name AppFolder.
    void WriteSettings(const std::string& bytes) const { profile_.WriteSettings(bytes); }
    void RestoreSettings() const;
    // The settings file's path.
    std::string SettingsPath() const { return profile_.Folder() + "Kelvane 4\\Plugin.ini"; }

    // The stand-in's records so far, and waiting for count of them.
    std::vector<StandInRecord> Launches() const { return ReadStandInLog(appFolder_); }
    std::vector<StandInRecord> WaitForLaunches(size_t count) const { return WaitForStandInRecords(appFolder_, count); }
    // Waits until every recorded stand-in has ended.
    void WaitForStandInsToEnd() const;

private:
    TempFolder root_;
    TestProfile profile_;
    std::string tempRoot_;
    std::string appFolder_;
    std::string savedTmp_;
    bool hadTmp_ = false;
    bool active_ = false;
};

}  // namespace test
