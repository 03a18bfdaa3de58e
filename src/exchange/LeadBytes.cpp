/*
 * Keeps a 256-bit set of lead bytes and walks ANSI text one character at a time through Next.
 * Every search here steps with Next, so a trail byte is never tested as a character start.
 */
#include "exchange/LeadBytes.h"

LeadBytes::LeadBytes(std::initializer_list<std::pair<unsigned char, unsigned char>> ranges) {
    for (const auto& range : ranges) AddRange(range.first, range.second);
}

void LeadBytes::AddRange(unsigned char first, unsigned char last) {
    // value is unsigned, not unsigned char, so a range ending at 0xFF stops instead of wrapping to
    // 0.
    for (unsigned value = first; value <= last; ++value) lead_.set(value);
}

size_t LeadBytes::Next(std::string_view text, size_t offset) const {
    if (offset + 1 < text.size() && IsLead(text[offset]) && text[offset + 1] != '\0') return offset + 2;
    return offset + 1;
}

size_t LeadBytes::FindLast(std::string_view text, char c) const {
    size_t found = std::string_view::npos;
    for (size_t i = 0; i < text.size(); i = Next(text, i)) {
        if (text[i] == c) found = i;
    }
    return found;
}

size_t LeadBytes::FindFirst(std::string_view text, char c, size_t offset) const {
    for (size_t i = offset; i < text.size(); i = Next(text, i)) {
        if (text[i] == c) return i;
    }
    return std::string_view::npos;
}

bool LeadBytes::EndsWith(std::string_view text, char c) const {
    if (text.empty() || text.back() != c) return false;
    // With no lead bytes every byte is a character, so no walk is needed.
    if (None()) return true;
    size_t last = 0;
    for (size_t i = 0; i < text.size(); i = Next(text, i)) last = i;
    // With lead byte 0x81 and text 0x81 '\', the walk visits only offset 0, so the backslash is a
    // trail byte and false is returned.
    return last == text.size() - 1;
}
