// The computer that the planner's tests start from: Windows on drive C:, the
// 64-bit Program Files folders, the user Ann, a Western code page (Latin-1) whose
// volume gives short names for the folders listed, and nothing of the plug-in or the
// host installed. Each test adds what its case needs.
#pragma once

#include <map>
#include <string>

#include "setup/FakeMachine.h"
#include "setup/SetupFacts.h"
#include "setup/SetupRequest.h"

namespace test {

constexpr char kProgramFiles[] = "C:\\Program Files";
constexpr char kShared[] = "C:\\Program Files\\Common Files\\Adobe\\Plug-Ins\\CC";
constexpr char kTools[] = "C:\\Program Files\\Kelvane 4 Export Plug-in";
constexpr char kSettingsFile[] = "C:\\Users\\Ann\\Kelvane 4\\Plugin.ini";

// Folders the volume gives a short name for (in UTF-8), and the name.
using ShortNames = std::map<std::string, std::string>;

check::SetupFacts Computer(const ShortNames& shortNames = {});

// The computer's own folders: the drive, Program Files, Common Files, the user's.
FakeMachine Machine();

// The setup started with these options (split at blanks, quotation marks removed),
// or the uninstaller from folder.
check::SetupRequest Started(const std::string& options);
check::SetupRequest Uninstalling(const std::string& options, const std::string& folder = kTools);

// The user's settings file, as the plug-in reads it, naming folder.
void SettingsName(check::SetupFacts& facts, const std::string& folder);

// An install recorded by the setup, with its module in the shared folder.
void Recorded(check::SetupFacts& facts, FakeMachine& machine, const std::string& version = "1.0.0",
              const std::string& module = "Kelvane4_PH7_x64.8be");

}  // namespace test
