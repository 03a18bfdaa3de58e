/*
 * Turns the UTF-16 command line into ANSI code page arguments and prepares a folder argument in
 * the form the plug-in reads from the settings file. Each argument keeps its UTF-16 form beside
 * the converted text. A folder the code page cannot spell is replaced by its short name, or marked
 * unusable when it has none.
 */
#include "ConsoleText.h"

#include <windows.h>
#include <shellapi.h>

#include "AsciiForm.h"
#include "FolderSpellingWords.h"
#include "exchange/SystemText.h"

namespace check {

namespace {

Argument ToAnsi(const std::wstring& wide) {
    Argument argument;
    // wchar_t is 16 bits on Windows, so each UTF-16 unit is copied unchanged.
    argument.unicode.assign(wide.begin(), wide.end());
    argument.spellable = UnicodeToAnsiText(argument.unicode, argument.text);
    return argument;
}

}  // namespace

std::string Shown(const std::string& ansiText) { return AsciiForm(AnsiToUnicode(ansiText)); }

FolderArgument SpellFolderArgument(const std::u16string& folder) {
    FolderArgument argument;
    const SpelledPath spelled = SpellSystemPath(folder);
    // Both a name used as given and a short name are usable.
    argument.usable = spelled.spelling != FolderSpelling::kNoShortName;
    argument.text = spelled.text;
    if (spelled.spelling == FolderSpelling::kShortName) {
        argument.note = Shown(spelled.text) + " is written, " + ShortNameNote(spelled.spelling, AsciiForm(folder)) + ".";
    } else if (!argument.usable) {
        argument.note = NoShortNameWords(AsciiForm(folder)) + ".";
    }
    return argument;
}

std::vector<Argument> ProgramArguments() {
    std::vector<Argument> arguments;
    int count = 0;
    wchar_t** list = CommandLineToArgvW(GetCommandLineW(), &count);
    if (list == nullptr) return arguments;
    // Index 0 is the program's own name. The list comes from CommandLineToArgvW, so it must be
    // freed with LocalFree.
    for (int i = 1; i < count; ++i) arguments.push_back(ToAnsi(list[i]));
    LocalFree(list);
    return arguments;
}

}  // namespace check
