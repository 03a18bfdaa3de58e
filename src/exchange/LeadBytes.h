// Which bytes of the system's ANSI code page begin a two-byte character. In the
// double-byte code pages of East Asia (932, 936, 949, 950) the byte after a lead
// byte may be a backslash, a dot or a letter, so text is walked one character at a
// time wherever the code looks for a character in a name or path. A single-byte
// code page has no lead bytes, and every byte is one character.
//
// The rule is handed in by the caller, so that this stays free of Windows calls;
// the Windows edge asks the system for it (SystemText.h).
#pragma once

#include <bitset>
#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <utility>

class LeadBytes {
public:
    // A single-byte code page.
    LeadBytes() = default;

    // Inclusive ranges of lead bytes, as the system lists them for a code page.
    LeadBytes(std::initializer_list<std::pair<unsigned char, unsigned char>> ranges);

    void AddRange(unsigned char first, unsigned char last);

    bool IsLead(char c) const { return lead_[static_cast<unsigned char>(c)]; }
    bool None() const { return lead_.none(); }

    // Offset of the character after the one that starts at offset: a lead byte takes
    // the next byte with it, unless that byte is a NUL or the text ends there.
    size_t Next(std::string_view text, size_t offset) const;

    // Offset of the last character that is the one byte c, or npos. A trail byte
    // equal to c is part of another character and never found.
    size_t FindLast(std::string_view text, char c) const;

    // Offset of the first such character at or after offset (a character start), or npos.
    size_t FindFirst(std::string_view text, char c, size_t offset = 0) const;

    // True when the text's last character is the one byte c.
    bool EndsWith(std::string_view text, char c) const;

private:
    std::bitset<256> lead_;
};
