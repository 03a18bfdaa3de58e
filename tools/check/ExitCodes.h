// The check program's exit codes, which --help, the README and the installation
// guide list and which the setup program and logon scripts read. A check stops at
// the first step that fails, in the order an export meets them, and exits with that
// step's number; 0 and kCopiesNeedCare both mean that an export reaches the start
// of the companion application.
#pragma once

namespace check {

constexpr int kExitLaunchReached = 0;
constexpr int kExitTemporaryFolder = 1;  // temporary or exchange folder, or the free space
constexpr int kExitProfileFolder = 2;
constexpr int kExitSettingsFile = 3;
constexpr int kExitApplication = 4;     // the value, its folder, the companion, the command line
constexpr int kExitCopiesNeedCare = 5;  // steps 1-4 pass; the installed plug-in copies do not
constexpr int kExitUsage = 9;           // the command line was not understood

// --write-settings FOLDER [--force]
constexpr int kExitSettingsWritten = 0;  // the settings file names FOLDER (written, or already so)
constexpr int kExitNoCompanion = 10;     // FOLDER holds no companion and --force was not given
constexpr int kExitWriteFailed = 11;     // the file, its folder or the backup could not be written
constexpr int kExitFolderUnusable = 12;  // FOLDER is no full path the plug-in can use
constexpr int kExitSettingsKept = 14;    // --keep-working: the file names a folder that holds the companion

// --is-copy FILE: the setup program asks it of each module file it may remove, so that
// it recognises a copy exactly as step 5 does, whatever the file's name.
constexpr int kExitIsCopy = 0;
constexpr int kExitNotACopy = 13;

// --host-machine FILE: the setup program asks it of the registered host program, so
// that it installs the module that host loads, judged as step 5 judges each
// installation's program.
constexpr int kExitHostX64 = 0;
constexpr int kExitHostArm64 = 15;

// The setup program's and its uninstaller's exit codes, as deployment tools see them.
// The setup's script takes their names from here (generated as EXIT_DONE and so on);
// its planner (setup/InstallPlan.h) decides every one before anything changes, but
// for those of the carrying out: a file or key that could not be written, and the
// settings file.
constexpr int kSetupDone = 0;
constexpr int kSetupCancelled = 1;         // by the user on a page; NSIS's own code
constexpr int kSetupHostRunning = 2;       // the host runs: nothing changed
constexpr int kSetupNotAdministrator = 3;  // nothing changed
constexpr int kSetupBadOption = 4;         // an option not understood, or a value that cannot work
// The install: a file or key could not be written or removed, and everything was put
// back. The uninstall: something could not be removed; its entry stays, so that it
// can be run again.
constexpr int kSetupFileError = 5;
constexpr int kSetupSettingsNotWritten = 6;  // installed, but not the settings file of the user who ran it
constexpr int kSetupForeignFile = 7;         // a file of another maker stands where the module goes: nothing changed
constexpr int kSetupNewerInstalled = 8;      // a newer version is installed, and /DOWNGRADE was not given
constexpr int kSetupNotRegistered = 9;       // an uninstaller that is not the registered one: nothing removed
// Another setup or uninstaller of the plug-in runs: nothing changed. Windows
// Installer's code for the same, which deployment tools know to try again later.
constexpr int kSetupBusy = 1618;

}  // namespace check
