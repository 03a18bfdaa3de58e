/*
 * Builds the sentences that tell which form of a folder the plug-in will use and why it may have
 * none.
 */
#include "FolderSpellingWords.h"

namespace check {

std::string ShortNameNote(FolderSpelling spelling, const std::string& given) {
    // A folder used as given gets no note.
    if (spelling != FolderSpelling::kShortName) return std::string();
    return "the short name of " + given + ", whose name the system's code page cannot spell";
}

std::string NoShortNameWords(const std::string& given) {
    return given +
           " has characters that the system's code page (ANSI) cannot spell, and the system gives no short "
           "name for it (the folder does not exist, or its drive keeps no short names), so the plug-in cannot name "
           "it";
}

}  // namespace check
