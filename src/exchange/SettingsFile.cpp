/*
 * Parses INI-style text in place inside a fixed buffer. LoadFromText copies the bytes, Parse cuts
 * them into lines, and ParseLine records each section or key line as offsets. NULs are written
 * over line ends, the '=' and trimmed blanks, so every offset starts a terminated string.
 * FindValue then walks the entries in order, first to the section name and then to the key.
 */
#include "exchange/SettingsFile.h"

#include <cstring>
#include <string_view>

#include "common/EError.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Files saved by some editors begin with the UTF-8 encoding of U+FEFF.
bool StartsWithByteOrderMark(const char* text, size_t length) {
    return length >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
           static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF;
}

}  // namespace

void SettingsFile::Clear() {
    textLength_ = 0;
    entryCount_ = 0;
    for (SettingsEntry& entry : entries_) entry = SettingsEntry();
    std::memset(text_, 0, sizeof text_);
}

bool SettingsFile::LoadFromText(const char* bytes, size_t length, const LeadBytes& lead) {
    Clear();
    // With kMaxLength 1022 and a 1024-byte buffer, the copy always leaves room for the terminating
    // NUL written below.
    if (length == 0 || length > kMaxLength) return false;
    Require(bytes != nullptr);
    std::memcpy(text_, bytes, length);
    textLength_ = static_cast<uint32_t>(length);
    text_[length] = '\0';
    // Skipping the three mark bytes keeps them out of the first line's name.
    Parse(StartsWithByteOrderMark(text_, length) ? 3 : 0, lead);
    return entryCount_ > 0;
}

void SettingsFile::Parse(uint32_t start, const LeadBytes& lead) {
    uint32_t cursor = start;
    while (entryCount_ < kMaxEntries) {
        uint32_t end = cursor;
        while (end < textLength_ && text_[end] != '\n' && text_[end] != '\0') ++end;
        const bool endsWithLineEnd = end < textLength_ && text_[end] == '\n';
        // A NUL inside the file ends parsing; the line that holds it is not used.
        if (!endsWithLineEnd && end < textLength_) return;

        uint32_t lineEnd = end;
        if (endsWithLineEnd) {
            text_[end] = '\0';
            // For "a=1\r\n" the LF is at 4; the CR at 3 also becomes NUL and lineEnd is 3, so the
            // value is "1".
            if (end > cursor && text_[end - 1] == '\r') text_[--lineEnd] = '\0';
        }
        SettingsEntry entry;
        if (ParseLine(cursor, lineEnd, lead, entry)) entries_[entryCount_++] = entry;
        // A last line without LF is still used, and then parsing stops; once kMaxEntries entries
        // are stored, the loop reads no further lines.
        if (!endsWithLineEnd) return;
        cursor = end + 1;
    }
}

bool SettingsFile::ParseLine(uint32_t begin, uint32_t end, const LeadBytes& lead, SettingsEntry& entry) {
    uint32_t first = begin;
    while (first < end && IsBlank(text_[first])) ++first;

    // Searched by character: the second byte of a double-byte character may be "]".
    if (first < end && text_[first] == '[') {
        const size_t close = lead.FindFirst(std::string_view(text_ + first, end - first), ']');
        if (close != std::string_view::npos) {
            // Blanked brackets are trimmed like spaces; any text after the ']' stays in the name,
            // so "[ab] x" gives "ab  x".
            text_[first] = ' ';
            text_[first + close] = ' ';
            entry.nameOffset = Trim(begin, end);
            return true;
        }
    }

    // The search starts at begin, so leading blanks fall into the name and are trimmed away next.
    const size_t equals = lead.FindFirst(std::string_view(text_ + begin, end - begin), '=');
    if (equals == std::string_view::npos) return false;
    const uint32_t split = static_cast<uint32_t>(begin + equals);
    // This NUL ends the name's string; the value's string is already ended by the NUL at the line
    // end.
    text_[split] = '\0';
    entry.nameOffset = Trim(begin, split);
    entry.valueOffset = Trim(split + 1, end);
    return true;
}

// Blanks become NULs, so the returned offset starts a string that ends at the last non-blank; an
// all-blank range returns end, where a NUL already stands.
uint32_t SettingsFile::Trim(uint32_t begin, uint32_t end) {
    while (begin < end && IsBlank(text_[begin])) text_[begin++] = '\0';
    while (end > begin && IsBlank(text_[end - 1])) text_[--end] = '\0';
    return begin;
}

const char* SettingsFile::FindValue(const char* section, const char* key, const char* fallback) const {
    Require(section != nullptr && key != nullptr && IsLoaded());
    bool inSection = false;
    for (uint32_t i = 0; i < entryCount_; ++i) {
        const SettingsEntry& entry = entries_[i];
        if (!inSection) {
            // Any entry whose name equals section, key lines included, opens the search; with no
            // section end, a key in a later section is found as well.
            inSection = std::strcmp(Name(entry), section) == 0;
        } else if (std::strcmp(Name(entry), key) == 0) {
            // A section line has no value offset, so a match on a section line's name answers
            // null.
            return entry.valueOffset == SettingsEntry::kAbsent ? nullptr : text_ + entry.valueOffset;
        }
    }
    return fallback;
}
