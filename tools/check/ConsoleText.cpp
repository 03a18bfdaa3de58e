#include "ConsoleText.h"

#include <windows.h>
#include <shellapi.h>

#include "AsciiForm.h"
#include "exchange/SystemText.h"

namespace check {

namespace {

Argument ToAnsi(const std::wstring& wide) {
    Argument argument;
    const std::u16string units(wide.begin(), wide.end());
    // No code page takes more than three bytes for one UTF-16 code unit.
    std::string text(units.size() * 3, '\0');
    size_t length = 0;
    argument.spellable = UnicodeToAnsi(units.data(), units.size(), &text[0], text.size(), length);
    if (argument.spellable) argument.text = text.substr(0, length);
    return argument;
}

}  // namespace

std::string Shown(const std::string& ansiText) { return AsciiForm(AnsiToUnicode(ansiText)); }

std::vector<Argument> ProgramArguments() {
    std::vector<Argument> arguments;
    int count = 0;
    wchar_t** list = CommandLineToArgvW(GetCommandLineW(), &count);
    if (list == nullptr) return arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(ToAnsi(list[i]));
    LocalFree(list);
    return arguments;
}

}  // namespace check
