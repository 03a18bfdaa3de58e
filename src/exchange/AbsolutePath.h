// Whether a path names a place on its own, without the current drive or folder:
// drive-rooted ("C:\...") or UNC ("\\server\share..."). Windows takes a forward
// slash for a backslash in such paths ("C:/Apps", "//server/share"), and so does
// this check; the path is walked by character.
#pragma once

#include <string>

#include "exchange/LeadBytes.h"

bool IsAbsolutePath(const std::string& path, const LeadBytes& lead);
