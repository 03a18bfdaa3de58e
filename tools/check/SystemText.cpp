/*
 * Converts text between the system's ANSI code page and UTF-16 for the check. Shown turns ANSI
 * text into its printable ASCII form through AsciiForm, by way of UTF-16. ProgramArguments reads
 * the process's wide command line and narrows each argument to ANSI, marking those the code page
 * cannot spell.
 */
#include "SystemText.h"

#include <windows.h>
#include <shellapi.h>

#include "AsciiForm.h"

namespace check {

namespace {

std::u16string FromAnsi(const std::string& text) {
    // The first call measures and the second converts; empty input, or a failed measurement, gives
    // an empty result.
    if (text.empty()) return std::u16string();
    const int count = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(count > 0 ? count : 0), L'\0');
    if (count > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], count);
    return std::u16string(wide.begin(), wide.end());
}

Argument ToAnsi(const wchar_t* wide) {
    Argument argument;
    BOOL usedDefault = FALSE;
    // WC_NO_BEST_FIT_CHARS with usedDefault makes any character without an exact ANSI form mark
    // the argument unspellable, instead of passing a substitute.
    const int count = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, nullptr, 0, nullptr, &usedDefault);
    if (count <= 0 || usedDefault) {
        argument.spellable = false;
        return argument;
    }
    std::string text(static_cast<size_t>(count), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, &text[0], count, nullptr, &usedDefault);
    // With length -1 the count includes the terminating null, which this drops.
    text.resize(static_cast<size_t>(count - 1));
    argument.text = text;
    return argument;
}

}  // namespace

std::string Shown(const std::string& ansiText) { return AsciiForm(FromAnsi(ansiText)); }

std::vector<Argument> ProgramArguments() {
    std::vector<Argument> arguments;
    int count = 0;
    wchar_t** list = CommandLineToArgvW(GetCommandLineW(), &count);
    if (list == nullptr) return arguments;
    // Index 0 is the program's own path, so arguments start at 1.
    for (int i = 1; i < count; ++i) arguments.push_back(ToAnsi(list[i]));
    LocalFree(list);
    return arguments;
}

}  // namespace check
