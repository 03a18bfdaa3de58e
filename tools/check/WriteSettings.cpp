/*
 * Carries out --write-settings. It first turns the given folder into the folder the plug-in will
 * take from it. It refuses a folder that is not a full path, or one that holds no companion when
 * force is not set, and then finds the profile folder and the settings file inside it. A file that
 * already names the folder is left alone. With keepWorking, a file that names another folder
 * holding the companion, while folder holds none, is also left alone. Otherwise the old file is
 * copied to a backup, the settings folder is made if missing, and the new text goes through a .new
 * file that is moved over the old one. The result is then read back the way the plug-in reads it,
 * and each outcome is printed and returned as an exit code.
 */
#include "WriteSettings.h"

#include <windows.h>

#include <cstdio>

#include "AsciiForm.h"
#include "ConsoleText.h"
#include "ExitCodes.h"
#include "FolderSpellingWords.h"
#include "SettingsText.h"
#include "common/SharedNames.h"
#include "exchange/AbsolutePath.h"
#include "exchange/AppLocation.h"
#include "exchange/ApplicationPathValue.h"
#include "exchange/FileAccess.h"
#include "exchange/PathUtils.h"
#include "exchange/SystemText.h"

namespace check {

namespace {

// Both suffixes are added to the full settings path rather than replacing its extension: for a
// path P the backup is P.bak and the file being written is P.new.
constexpr char kBackupSuffix[] = ".bak";
constexpr char kNewSuffix[] = ".new";

void Say(const std::string& line) { std::printf("%s\n", line.c_str()); }

// A path that does not exist or cannot be queried gives INVALID_FILE_ATTRIBUTES, so IsFile and
// IsFolder both return false for it.
bool IsFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Written beside the file and then moved over it, so that the file is whole at
// every moment: the old one or the new one.
bool ReplaceFile(const std::string& path, const std::string& bytes) {
    const std::string fresh = path + kNewSuffix;
    // CREATE_ALWAYS overwrites a .new file left by an earlier failed run. Share mode 0 keeps other
    // processes from opening the file while it is written.
    const HANDLE file =
        CreateFileA(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    // The write counts only when every byte was written and flushed. A short write leaves complete
    // false even though WriteFile returned success.
    const bool complete = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                          written == bytes.size() && FlushFileBuffers(file);
    CloseHandle(file);
    if (complete && MoveFileExA(fresh.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    // On any failure, including a failed move, the partial .new file is deleted and the settings
    // file itself stays as it was.
    DeleteFileA(fresh.c_str());
    return false;
}

// True when the settings file, as the plug-in reads it, gives folder.
bool NamesFolder(const std::string& settingsPath, const std::string& folder) {
    // value is filled by ReadApplicationFolder but not used here. A file that cannot be read
    // counts as not naming the folder.
    std::string found;
    std::string value;
    return ReadApplicationFolder(settingsPath, found, value) && found == folder;
}

}  // namespace

int WriteSettings(const std::string& folder, bool force, bool keepWorking) {
    const LeadBytes lead = SystemLeadBytes();
    // The folder the plug-in will take from the value written.
    const std::string wanted = ApplicationFolderFromValue(folder, lead);
    // The test is on wanted, the folder the plug-in derives from the value, not on the text as
    // typed.
    if (!IsAbsolutePath(wanted, lead)) {
        Say(Shown(folder) + " is not a full path beginning with a drive letter or \\\\server\\share; nothing written.");
        return kExitFolderUnusable;
    }
    // Computed before the force test because the keepWorking branch below also needs it.
    const bool holdsCompanion = IsFile(JoinPath(wanted, names::kCompanionFile, lead));
    if (!force && !holdsCompanion) {
        Say(Shown(folder) + " holds no " + names::kCompanionFile +
            "; nothing written. Install the application there first, or add --force to write the settings anyway.");
        return kExitNoCompanion;
    }
    const SystemFolder system = QueryProfileFolder();
    std::string profile;
    if (!GetProfileFolder(profile)) {
        // Both branches write nothing. The first only adds detail when the system does give a
        // profile folder but it has no short name the code page can spell.
        if (system.given && system.spelled.spelling == FolderSpelling::kNoShortName) {
            Say("The profile folder " + NoShortNameWords(AsciiForm(system.unicode)) + "; nothing written.");
        } else {
            Say("The system gives no profile folder for this user; nothing written.");
        }
        return kExitWriteFailed;
    }
    // Said first, so that every path below reads as the plug-in reads it.
    if (system.spelled.spelling == FolderSpelling::kShortName) {
        Say("The profile folder is used as " + Shown(profile) + " (" +
            ShortNameNote(system.spelled.spelling, AsciiForm(system.unicode)) + ").");
    }
    const std::string path = SettingsFilePath(profile);
    const bool exists = PathExists(path.c_str());
    // A file that already names the folder counts as success (kExitSettingsWritten); the file is
    // not touched and no backup is made.
    if (exists && NamesFolder(path, wanted)) {
        Say("The settings file " + Shown(path) + " already names " + Shown(folder) + "; nothing written.");
        return kExitSettingsWritten;
    }
    std::string working;
    std::string value;
    // Thanks to short-circuit order, the existing file is read only when keepWorking is set, the
    // file exists and folder holds no companion.
    if (keepWorking && exists && !holdsCompanion && ReadApplicationFolder(path, working, value) &&
        IsFile(JoinPath(working, names::kCompanionFile, lead))) {
        Say("The settings file " + Shown(path) + " names " + Shown(working) + ", which holds " +
            names::kCompanionFile + "; " + Shown(folder) + " holds none, so the file is kept.");
        return kExitSettingsKept;
    }
    if (exists) {
        const std::string backup = path + kBackupSuffix;
        // FALSE lets the copy replace an older backup. If the backup fails, the function stops
        // before writing, so the earlier file is never lost.
        if (!CopyFileA(path.c_str(), backup.c_str(), FALSE)) {
            Say("Cannot keep the earlier settings file as " + Shown(backup) + "; nothing written.");
            return kExitWriteFailed;
        }
        Say("Kept the earlier settings file as " + Shown(backup) + ".");
    }
    const std::string settingsFolder = JoinPath(profile, names::kSettingsFolder, lead);
    // CreateDirectoryA makes only one level, so this step depends on the profile folder already
    // existing.
    if (!IsFolder(settingsFolder) && !CreateDirectoryA(settingsFolder.c_str(), nullptr)) {
        Say("Cannot create the folder " + Shown(settingsFolder) + ".");
        return kExitWriteFailed;
    }
    if (!ReplaceFile(path, SettingsFileText(folder))) {
        Say("Cannot write the settings file " + Shown(path) + ".");
        return kExitWriteFailed;
    }
    // The file is read back the same way the plug-in reads it, so success means the plug-in gets
    // exactly wanted. If this check fails, the written file and the backup stay in place.
    if (!NamesFolder(path, wanted)) {
        Say("Wrote the settings file " + Shown(path) + ", but the plug-in does not read " + Shown(folder) +
            " back from it.");
        return kExitWriteFailed;
    }
    Say("Wrote the settings file " + Shown(path) + ": " + names::kSettingsKey + "=" + Shown(folder));
    return kExitSettingsWritten;
}

}  // namespace check
