// Where the companion application is installed: the value ApplicationPath in the
// section General of the settings file below the user's profile folder (its folder
// and file names are in common/SharedNames.h). The file is read afresh on every
// call, so an edit takes effect at the next export.
#pragma once

#include <string>

// The user's profile folder with a trailing backslash; false and empty when the
// system gives none.
bool GetProfileFolder(std::string& path);

// The folder named in the settings file, with a trailing backslash unless it is
// empty; false and empty when the file, the section or the key is missing. The value
// is not checked here.
bool GetApplicationFolder(std::string& path);
