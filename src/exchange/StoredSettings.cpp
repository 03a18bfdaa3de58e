#include "exchange/StoredSettings.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "common/EError.h"
#include "common/SharedNames.h"
#include "exchange/SettingsFile.h"
#include "exchange/TextEncoding.h"

namespace {

// Stands for a character the code page cannot spell: it is none of the characters
// that give a line its shape ("[", "]", "=", blanks, line ends), as that character
// was not either.
constexpr char kPlaceholder = '?';

struct AnsiText {
    std::string text;
    std::vector<size_t> placeholders;  // offsets in text of the characters without a form
    std::vector<size_t> unitAt;        // for each byte of text, the code unit it came from; then the count
};

// Only for text that does not convert whole: each character that has no form in the
// code page becomes one placeholder.
AnsiText ToAnsiByCharacter(const std::u16string& units, const ToAnsiFunction& toAnsi) {
    AnsiText ansi;
    std::string bytes;
    for (size_t i = 0; i < units.size();) {
        const size_t size = Utf16CharacterLength(units, i);
        if (!toAnsi(units.substr(i, size), bytes)) {
            ansi.placeholders.push_back(ansi.text.size());
            bytes.assign(1, kPlaceholder);
        }
        ansi.text += bytes;
        ansi.unitAt.insert(ansi.unitAt.end(), bytes.size(), i);
        i += size;
    }
    ansi.unitAt.push_back(units.size());
    return ansi;
}

size_t LineOf(const std::string& text, size_t offset) {
    return 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

}  // namespace

SettingsReading ReadStoredSettings(const char* bytes, size_t length, SettingsFile& parser, const LeadBytes& lead,
                                   const ToAnsiFunction& toAnsi, const ShortNameFunction& shortName) {
    SettingsReading reading;
    if (length == 0 || length > SettingsFile::kMaxLength) return reading;
    Require(bytes != nullptr);
    const TextEncoding encoding = DetectTextEncoding(bytes, length);
    std::u16string units;
    AnsiText ansi;
    if (encoding == TextEncoding::kAnsi) {
        ansi.text.assign(bytes, length);
    } else {
        units.assign(length, u'\0');
        size_t count = 0;
        if (!DecodeToUtf16(bytes, length, encoding, &units[0], units.size(), count)) {
            reading.status = SettingsStatus::kNotText;
            return reading;
        }
        units.resize(count);
        if (!toAnsi(units, ansi.text)) ansi = ToAnsiByCharacter(units, toAnsi);
    }

    const std::string& text = ansi.text;
    const char* found = parser.LoadFromText(text.data(), text.size(), lead)
                            ? parser.FindValue(names::kSettingsSection, names::kSettingsKey, nullptr)
                            : nullptr;
    const size_t begin = found == nullptr ? text.size() : parser.OffsetOf(found);
    const size_t end = found == nullptr ? text.size() : begin + std::strlen(found);
    for (const size_t offset : ansi.placeholders) {
        if (offset < begin || offset >= end) {
            reading.status = SettingsStatus::kUnspellableOutside;
            reading.line = LineOf(text, offset);
            return reading;
        }
    }
    if (found == nullptr) {
        // The parser takes no text longer than the limit; in the UTF-8 code page a
        // UTF-16 file's text may grow past it.
        reading.status =
            text.size() > SettingsFile::kMaxLength ? SettingsStatus::kTooLongInCodePage : SettingsStatus::kNoValue;
        reading.text = std::move(ansi.text);
        return reading;
    }

    std::string value = found;
    FolderSpelling spelling = FolderSpelling::kAsGiven;
    if (!ansi.placeholders.empty()) {
        // One pair of quotes around a pasted value is no part of the folder.
        std::u16string folder = units.substr(ansi.unitAt[begin], ansi.unitAt[end] - ansi.unitAt[begin]);
        const bool quoted = folder.size() >= 2 && folder.front() == u'"' && folder.back() == u'"';
        if (quoted) folder = folder.substr(1, folder.size() - 2);
        const SpelledPath spelled = SpellPath(folder, toAnsi, shortName);
        if (spelled.spelling == FolderSpelling::kNoShortName) {
            reading.status = SettingsStatus::kUnspellableInValue;
            reading.line = LineOf(text, begin);
            return reading;
        }
        // A short name has no blank at either end and no line end, and the line's
        // name and "=" come before it: parsed again, the text would give this value.
        const std::string quote = quoted ? "\"" : "";
        value = quote + spelled.text + quote;
        spelling = spelled.spelling;
        ansi.text = text.substr(0, begin) + value + text.substr(end);
    }
    reading.text = std::move(ansi.text);
    // A short name may be longer than the name it stands for.
    if (reading.text.size() > SettingsFile::kMaxLength) {
        reading.status = SettingsStatus::kTooLongInCodePage;
        return reading;
    }
    reading.status = SettingsStatus::kRead;
    reading.value = std::move(value);
    reading.spelling = spelling;
    return reading;
}
