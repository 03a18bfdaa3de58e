// A profile folder of the test's own, so that tests that write the settings file
// touch no real user's folder and can run side by side.
//
// Under Wine the profile folder is "<profiles folder>\<user name>", and the user name
// comes from the process's WINEUSERNAME variable, read afresh at each query; the
// USERPROFILE variable plays no part. Activate makes a fresh folder there and
// switches this process's user name to it; the destructor switches back and removes
// the folder. Activate refuses outside Wine.
#pragma once

#include <string>

namespace test {

bool RunsUnderWine();

class TestProfile {
public:
    TestProfile() = default;
    ~TestProfile();
    TestProfile(const TestProfile&) = delete;
    TestProfile& operator=(const TestProfile&) = delete;

    // True when the profile folder is switched and the system reports the new one.
    // nameEnding, text in the ANSI code page, ends the user name and so the folder's
    // name (a character whose trail byte is a backslash, say); the name stays unique.
    bool Activate(const std::string& nameEnding = std::string());

    // The profile folder, with a trailing backslash.
    const std::string& Folder() const { return folder_; }

    // Switches to a user name the system makes no profile folder of, so that every
    // lookup of it fails until the destructor switches back; true when it does fail.
    bool HideProfileFolder() const;

    // The settings file below the profile folder, where the module reads it.
    std::string SettingsPath() const;
    // Writes these exact bytes as that file.
    void WriteSettings(const std::string& bytes) const;
    void RemoveSettings() const;

private:
    std::string folder_;
    std::string previousUser_;
    bool hadPreviousUser_ = false;
    bool active_ = false;
};

// Writes bytes to a file, replacing it; creates the missing folders above it.
void WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace test
