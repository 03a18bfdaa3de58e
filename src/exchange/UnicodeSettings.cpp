#include "exchange/UnicodeSettings.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "exchange/SettingsFile.h"

namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Stands for a character the code page cannot spell: it is none of the characters
// that give a line its shape ("[", "]", "=", blanks, line ends), as that character
// was not either.
constexpr char kPlaceholder = '?';

}  // namespace

SpelledSettings SpellSettingsValue(const std::u16string& units, const char* section, const char* key,
                                   const LeadBytes& lead, const ToAnsiFunction& toAnsi,
                                   const ShortNameFunction& shortName) {
    SpelledSettings result;
    std::string text;
    std::vector<size_t> unitAt;       // for each byte of text, the code unit it came from
    std::vector<size_t> unspellable;  // offsets in text of the placeholders
    for (size_t i = 0; i < units.size();) {
        const size_t size = IsHighSurrogate(units[i]) && i + 1 < units.size() && IsLowSurrogate(units[i + 1]) ? 2 : 1;
        std::string bytes;
        if (!toAnsi(units.substr(i, size), bytes)) {
            unspellable.push_back(text.size());
            bytes.assign(1, kPlaceholder);
        }
        text += bytes;
        unitAt.insert(unitAt.end(), bytes.size(), i);
        i += size;
    }
    unitAt.push_back(units.size());

    SettingsFile reader;
    const char* value = reader.LoadFromText(text.data(), text.size(), lead) ? reader.FindValue(section, key, nullptr)
                                                                          : nullptr;
    const size_t begin = value == nullptr ? text.size() : reader.OffsetOf(value);
    const size_t end = value == nullptr ? text.size() : begin + std::strlen(value);
    for (const size_t offset : unspellable) {
        if (offset < begin || offset >= end) {
            result.unspellableLine = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + offset, '\n'));
            return result;
        }
    }
    if (value == nullptr) return result;

    // One pair of quotes around a pasted value is no part of the folder.
    std::u16string folder = units.substr(unitAt[begin], unitAt[end] - unitAt[begin]);
    const bool quoted = folder.size() >= 2 && folder.front() == u'"' && folder.back() == u'"';
    if (quoted) folder = folder.substr(1, folder.size() - 2);
    const SpelledPath spelled = SpellPath(folder, toAnsi, shortName);
    result.spelling = spelled.spelling;
    if (spelled.spelling == FolderSpelling::kNoShortName) return result;
    const std::string quote = quoted ? "\"" : "";
    result.text = text.substr(0, begin) + quote + spelled.text + quote + text.substr(end);
    return result;
}
