// A settings file stored in Unicode whose text the ANSI code page cannot spell whole.
// The file is refused, as before, unless every such character lies in the value that
// the plug-in takes: that value names a folder, and SpellPath gives it in the code
// page (its short name) where the volume keeps one.
#pragma once

#include <string>

#include "exchange/FolderSpelling.h"
#include "exchange/LeadBytes.h"

struct SpelledSettings {
    FolderSpelling spelling = FolderSpelling::kNoShortName;  // of the value
    std::string text;            // the ANSI text to parse; empty when there is none
    size_t unspellableLine = 0;  // 1-based line of the first such character outside the value; 0 when none
};

// units: the file's text as UTF-16 code units, after its mark. The reader's grammar
// decides which value is taken (FindValue of section and key); lines end at LF.
SpelledSettings SpellSettingsValue(const std::u16string& units, const char* section, const char* key,
                                   const LeadBytes& lead, const ToAnsiFunction& toAnsi,
                                   const ShortNameFunction& shortName);
