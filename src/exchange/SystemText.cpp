/*
 * Gives the exchange code the system's ANSI code page: its lead-byte ranges from GetCPInfo,
 * conversion between it and UTF-16, and short path names from GetShortPathNameW. UnicodeToAnsiText
 * sizes a buffer and calls UnicodeToAnsi, which converts through the TextCalls table;
 * SpellSystemPath hands that and ShortPathName to SpellPath, and SystemFolder::Usable checks what
 * SpellPath gave.
 */
#include "exchange/SystemText.h"

#include <windows.h>

#include "exchange/TextCalls.h"

LeadBytes SystemLeadBytes() {
    LeadBytes lead;
    CPINFO info = {};
    // If the call fails, the LeadBytes is returned with no range added.
    if (!GetCPInfo(CP_ACP, &info)) return lead;
    // Pairs of first and last lead byte, ended by a pair of zeros.
    for (size_t i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2) {
        lead.AddRange(info.LeadByte[i], info.LeadByte[i + 1]);
    }
    return lead;
}

std::u16string AnsiToUnicode(const std::string& text) {
    if (text.empty()) return std::u16string();
    const int size = static_cast<int>(text.size());
    // The first call, with no buffer, asks how many UTF-16 units the text needs; a count of 0 or
    // less gives an empty result.
    const int count = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    std::u16string units(static_cast<size_t>(count > 0 ? count : 0), u'\0');
    if (count > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), size, reinterpret_cast<WCHAR*>(&units[0]), count);
    return units;
}

bool UnicodeToAnsi(const char16_t* units, size_t count, char* text, size_t capacity, size_t& length) {
    length = 0;
    // Empty input succeeds with length 0 and no system call.
    if (count == 0) return true;
    static_assert(sizeof(char16_t) == sizeof(WCHAR), "UTF-16 code units are WCHARs");
    const auto* wide = reinterpret_cast<const WCHAR*>(units);
    const TextCalls& calls = SystemTextCalls();
    // The UTF-8 code page takes neither the flag nor the question; it spells everything.
    const bool utf8 = calls.getAcp() == CP_UTF8;
    BOOL usedDefault = FALSE;
    const int written =
        calls.wideCharToMultiByte(CP_ACP, utf8 ? 0 : WC_NO_BEST_FIT_CHARS, wide, static_cast<int>(count), text,
                                  static_cast<int>(capacity), nullptr, utf8 ? nullptr : &usedDefault);
    // WideCharToMultiByte returns 0 when the buffer is too small, so an overlong result fails like
    // an unspellable character.
    if (written <= 0 || usedDefault) return false;
    length = static_cast<size_t>(written);
    return true;
}

bool UnicodeToAnsiText(const std::u16string& units, std::string& text) {
    // No code page takes more than three bytes for one UTF-16 code unit.
    text.assign(units.size() * 3, '\0');
    size_t length = 0;
    const bool spelled = UnicodeToAnsi(units.data(), units.size(), &text[0], text.size(), length);
    // On failure the text is emptied, so no partial conversion reaches the caller.
    text.resize(spelled ? length : 0);
    return spelled;
}

bool ShortPathName(const std::u16string& path, std::u16string& shortPath) {
    shortPath.clear();
    const auto* wide = reinterpret_cast<const WCHAR*>(path.c_str());
    const DWORD size = GetShortPathNameW(wide, nullptr, 0);
    // The first call returns the size needed, terminator included; 0 is failure.
    if (size == 0) return false;
    std::u16string buffer(size, u'\0');
    const DWORD length = GetShortPathNameW(wide, reinterpret_cast<WCHAR*>(&buffer[0]), size);
    // A length at or above the buffer size is the size still needed, so the result is refused
    // rather than cut short.
    if (length == 0 || length >= size) return false;
    shortPath = buffer.substr(0, length);
    return true;
}

SpelledPath SpellSystemPath(const std::u16string& path) { return SpellPath(path, UnicodeToAnsiText, ShortPathName); }

bool SystemFolder::Usable() const {
    // MAX_PATH is 260, so 259 bytes pass and 260 fail, leaving room for a terminator.
    return given && spelled.spelling != FolderSpelling::kNoShortName && !spelled.text.empty() &&
           spelled.text.size() < MAX_PATH;
}
