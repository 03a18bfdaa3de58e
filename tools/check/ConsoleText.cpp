#include "ConsoleText.h"

#include <windows.h>
#include <shellapi.h>

#include "AsciiForm.h"
#include "exchange/SystemText.h"

namespace check {

namespace {

Argument ToAnsi(const std::wstring& wide) {
    Argument argument;
    argument.spellable = UnicodeToAnsiText(std::u16string(wide.begin(), wide.end()), argument.text);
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
