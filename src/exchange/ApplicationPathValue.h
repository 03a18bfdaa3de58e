// The companion's folder as the launch uses it, from the settings file's
// ApplicationPath value as people write it: pasted from File Explorer's "Copy as
// path" (in double quotes, and naming the program rather than its folder) or with
// forward slashes. Nothing here makes a relative folder usable: the launch still
// refuses any folder that is not absolute.
#pragma once

#include <string>

#include "exchange/LeadBytes.h"

// The value (already trimmed) with one pair of surrounding double quotes removed,
// a last component equal to the companion's file name (in any letter case, after
// a backslash or a forward slash) cut off, and a trailing backslash added unless
// nothing is left.
std::string ApplicationFolderFromValue(const std::string& value, const LeadBytes& lead);
