#include "exchange/StoredSettings.h"

#include "common/SharedNames.h"
#include "exchange/SystemText.h"
#include "exchange/TextEncoding.h"

SpelledSettings StoredSettingsToAnsi(const char* bytes, size_t length) {
    SpelledSettings settings;
    const TextEncoding encoding = DetectTextEncoding(bytes, length);
    char text[kMaxStoredTextLength];
    size_t textLength = 0;
    if (StoredTextToAnsi(bytes, length, encoding, text, sizeof text, textLength)) {
        settings.spelling = FolderSpelling::kAsGiven;
        settings.text.assign(text, textLength);
        return settings;
    }
    char16_t units[kMaxStoredTextLength];
    size_t count = 0;
    if (encoding == TextEncoding::kAnsi || !DecodeToUtf16(bytes, length, encoding, units, kMaxStoredTextLength, count)) {
        return settings;
    }
    return SpellSettingsValue(std::u16string(units, count), names::kSettingsSection, names::kSettingsKey,
                              SystemLeadBytes(), UnicodeToAnsiText, ShortPathName);
}
