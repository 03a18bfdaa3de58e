// Where the companion application is installed: the value ApplicationPath in the
// section General of the settings file below the user's profile folder (its folder
// and file names are in common/SharedNames.h). The file is read afresh on every
// call, so an edit takes effect at the next export.
#pragma once

#include <string>

#include "exchange/StoredSettings.h"
#include "exchange/SystemText.h"

// The user's profile folder, asked in UTF-16 and spelled in the code page
// (SpellSystemPath), with a trailing backslash.
SystemFolder QueryProfileFolder();

// The user's profile folder with a trailing backslash; false and empty when the
// system gives none, or one that the code page cannot spell and that has no short
// name it spells.
bool GetProfileFolder(std::string& path);

// The settings file below a profile folder: the one path the module reads.
std::string SettingsFilePath(const std::string& profileFolder);

// The folder that a reading of the settings file names, as the export uses it
// (ApplicationFolderFromValue). False, with both texts empty, when the reading gave
// no value; value receives the value as read.
bool ApplicationFolderOf(const SettingsReading& reading, std::string& folder, std::string& value);

// The same for the settings file at settingsPath, read as the module reads it
// (ReadSettingsFile).
bool ReadApplicationFolder(const std::string& settingsPath, std::string& folder, std::string& value);

// The folder named in the settings file, as ApplicationFolderFromValue makes it
// from the value: with a trailing backslash unless it is empty; false and empty
// when the file, the section or the key is missing. Whether the folder is usable
// is not checked here.
bool GetApplicationFolder(std::string& path);
