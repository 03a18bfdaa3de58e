// Why the plug-in finds no value in a settings text it could read, in words: the
// line that looks meant as the section or the key (another letter case, a typo, a
// comment on the section line, characters before it, the key above its section or
// beyond the 16 lines the plug-in keeps). The lines are cut and named as the
// plug-in's reader does: at each LF, a CR before it dropped; a section line begins
// with "[" and holds "]", a key line holds "=".
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "exchange/LeadBytes.h"

namespace check {

struct MeantLine {
    size_t lineNumber = 0;  // 1-based; 0 when no single line is to blame
    std::string reason;     // what is wrong, in words
    std::string advice;     // what to write instead
};

// text: the settings as the plug-in parses them. shown: the printed form of text
// taken from the file (AsciiForm of it).
// lead: the code page's lead bytes, so that a trail byte is never taken for "[", "]"
// or "=".
MeantLine FindMeantLine(const std::string& text, const LeadBytes& lead,
                        const std::function<std::string(const std::string&)>& shown);

// Edit distance between two names without regard to ASCII letter case: insertions,
// deletions, replacements and swaps of two neighbours count one each.
size_t NameDistance(const std::string& a, const std::string& b);

}  // namespace check
