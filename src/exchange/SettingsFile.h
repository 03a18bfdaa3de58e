// Reader of the small INI-style settings file. Everything lives in fixed storage:
// the file's bytes are parsed in place, and names and values stay valid until the
// next Clear or load.
//
// Grammar, one line at a time: a line ends at LF (a CR right before it belongs to
// the line end), or at the end of the text. A line whose first non-blank character
// is "[" and that holds a "]" is a section line; its first "[" and first "]" become
// blanks and the trimmed rest is the name. Otherwise a line holding "=" is a key
// line: trimmed name before the first "=", trimmed value after it. Every other line
// is skipped. Blanks are space and tab only. A UTF-8 byte-order mark at the start is
// skipped; a NUL byte ends parsing, together with the line that holds it. The text
// is ANSI, searched by character: the second byte of a double-byte character is
// never a bracket or an equals sign.
//
// The parser knows nothing of files, encodings or spelling: the file's reading
// (StoredSettings.h) hands it the text in the ANSI code page.
#pragma once

#include <cstddef>
#include <cstdint>

#include "exchange/LeadBytes.h"

struct SettingsEntry {
    static constexpr uint32_t kAbsent = 0xFFFFFFFFu;

    uint32_t nameOffset = kAbsent;
    uint32_t valueOffset = kAbsent;  // always absent for a section line
};

class SettingsFile {
public:
    static constexpr size_t kTextSize = 1024;
    static constexpr size_t kMaxLength = 1022;  // longest text accepted, in bytes
    static constexpr uint32_t kMaxEntries = 16;

    SettingsFile() { Clear(); }

    void Clear();

    // Replaces the content with the given ANSI text and parses it, walking it by
    // character with lead. True when the length is 1 to kMaxLength and at least one
    // section or key line was found; a text of any other length is not looked at.
    bool LoadFromText(const char* bytes, size_t length, const LeadBytes& lead);

    bool IsLoaded() const { return textLength_ > 0 && entryCount_ > 0; }

    // The value of the first entry named key that follows the first entry named
    // section (there is no section end), compared case-sensitively; the fallback when
    // there is none, or null when that entry has no value. The pointer is into this
    // reader's text.
    const char* FindValue(const char* section, const char* key, const char* fallback) const;

    // Offset in the text of a name or value that FindValue returned.
    size_t OffsetOf(const char* found) const { return static_cast<size_t>(found - text_); }

private:
    void Parse(uint32_t start, const LeadBytes& lead);
    bool ParseLine(uint32_t begin, uint32_t end, const LeadBytes& lead, SettingsEntry& entry);
    uint32_t Trim(uint32_t begin, uint32_t end);
    const char* Name(const SettingsEntry& entry) const { return text_ + entry.nameOffset; }

    uint32_t textLength_;
    uint32_t entryCount_;
    SettingsEntry entries_[kMaxEntries];
    char text_[kTextSize];
};
