// How the check tells which form of a folder the plug-in uses: the folder as the
// system gives it, or its short (8.3) name where the code page cannot spell it.
#pragma once

#include <string>

#include "exchange/FolderSpelling.h"

namespace check {

// "" for a folder used as given; for a short name, the words that say of which
// folder and why: "the short name of C:\users\<U+0414>..., whose name the system's
// code page cannot spell". given: the folder as the system gives it, shown.
std::string ShortNameNote(FolderSpelling spelling, const std::string& given);

// What stops the plug-in when the folder has no short name it can use.
std::string NoShortNameWords(const std::string& given);

}  // namespace check
