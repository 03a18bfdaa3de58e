// Text of the system's ANSI code page as the check prints it, and arguments as
// Windows hands them over.
#pragma once

#include <string>
#include <vector>

namespace check {

// The text, read in the ANSI code page, in the form AsciiForm gives.
std::string Shown(const std::string& ansiText);

struct Argument {
    std::string text;       // in the ANSI code page
    bool spellable = true;  // false: the code page has no exact form for it (text is empty)
    std::u16string unicode;  // as given
};

// The program's arguments after its name, from the UTF-16 command line, converted
// without best-fit substitutes, so that a folder is never quietly made another.
std::vector<Argument> ProgramArguments();

// A folder given on the command line, as the plug-in would read it from the settings
// file: spelled in the code page, by its short name where the code page cannot spell
// it (SpellSystemPath). note says which form and why; empty when used as given.
struct FolderArgument {
    bool usable = false;
    std::string text;  // in the ANSI code page
    std::string note;
};
FolderArgument SpellFolderArgument(const std::u16string& folder);

}  // namespace check
