// Versions: the installed one against the setup's, and the first-logon step's, which
// Windows runs again for a user only when it has grown.
#include "setup/SetupVersion.h"

#include <gtest/gtest.h>

namespace {

// The first argument is the installed version, the second the setup's. The result is true only
// when the installed one is higher.
TEST(SetupVersion, NewerInstalled) {
    EXPECT_TRUE(check::IsNewerVersion("9.1.0", "1.0.0"));
    // With the first three parts equal, an extra nonzero fourth part is higher.
    EXPECT_TRUE(check::IsNewerVersion("1.0.0.1", "1.0.0"));
    EXPECT_TRUE(check::IsNewerVersion("1.10", "1.9"));  // numbers, not text
    EXPECT_FALSE(check::IsNewerVersion("1.0.0", "1.0.0"));
    EXPECT_FALSE(check::IsNewerVersion("0.9.9", "1.0.0"));
    // An empty or malformed version is false rather than higher.
    EXPECT_FALSE(check::IsNewerVersion("", "1.0.0"));
    EXPECT_FALSE(check::IsNewerVersion("2.0 beta", "1.0.0"));  // unreadable: no question asked
    EXPECT_FALSE(check::IsNewerVersion("1..2", "1.0.0"));
}

// FirstLogonVersion takes the setup's version, the registered version and command, and the new
// command, and returns the comma form. Traced from the rows: the setup's version with a fourth
// part of 0 wins when it is higher ("0,9,0,7" gives "1,0,0,0"). Otherwise the registered version
// stays if the command is the same, or grows by one in its last part if not ("9,1,0,2" gives
// "9,1,0,3"). An unreadable registered "x" gives "1,0,0,0".
TEST(SetupVersion, FirstLogonStepNeverGoesDown) {
    const std::string command = "\"C:\\Tools\\Kelvane4-Check.exe\" --write-settings \"C:\\App\" --force --keep-working";
    const std::string other = "\"C:\\Tools\\Kelvane4-Check.exe\" --write-settings \"C:\\Other\" --force --keep-working";
    const struct {
        const char* name;
        const char* registered;
        const std::string* registeredCommand;
        const char* version;
    } rows[] = {
        {"first install", "", &command, "1,0,0,0"},
        {"the same again", "1,0,0,3", &command, "1,0,0,3"},
        {"another folder", "1,0,0,3", &other, "1,0,0,4"},
        {"an upgrade", "0,9,0,7", &other, "1,0,0,0"},
        {"a downgrade, same folder", "9,1,0,2", &command, "9,1,0,2"},
        {"a downgrade, another folder", "9,1,0,2", &other, "9,1,0,3"},
        {"unreadable", "x", &other, "1,0,0,0"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(check::FirstLogonVersion("1.0.0", row.registered, *row.registeredCommand, command), row.version)
            << row.name;
    }
}

}  // namespace
