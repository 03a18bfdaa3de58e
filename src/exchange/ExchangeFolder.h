// The exchange folder below the system's temporary folder, where the exported file
// is left for the companion application, and the listing and emptying it needs.
#pragma once

#include <string>
#include <vector>

#include "exchange/SystemText.h"

// Names (not paths) of the ordinary files directly inside the folder, in the order
// the system delivers them; subfolders are left out, hidden and read-only files
// are not. Empty when the folder is empty, missing or not a folder.
std::vector<std::string> ListFiles(const std::string& folder);

// Deletes the ordinary files directly inside the folder; files that cannot be
// deleted stay, and subfolders are not touched. Raises EError for an empty path.
void EmptyFolder(const std::string& folder);

// The system's temporary folder, asked in UTF-16 and spelled in the code page
// (SpellSystemPath), with a trailing backslash.
SystemFolder QueryTempFolder();

// The system's temporary folder with a trailing backslash. False, with an empty
// path, when the system gives none, one too long for a 260-character buffer, or one
// that the code page cannot spell and that has no short name it spells.
bool GetTempFolder(std::string& path);

// The exchange folder below the temporary folder, without a trailing backslash.
std::string ExchangeFolderPath(const std::string& tempFolder);

// The exchange folder's path (no trailing backslash) in path: created when missing,
// emptied of files when present and emptyExisting holds. True when it is usable;
// an existing file of that name counts as present. On a failed creation the path
// still names the folder; without a temporary folder it is empty.
bool PrepareExchangeFolder(std::string& path, bool emptyExisting);
