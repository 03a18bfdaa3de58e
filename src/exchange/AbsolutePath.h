// Whether a path names a place on its own, without the current drive or folder:
// drive-rooted ("C:\...") or UNC ("\\server\share..."). The backslash is the only
// separator.
#pragma once

#include <string>

bool IsAbsolutePath(const std::string& path);
