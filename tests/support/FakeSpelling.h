// A code page and a volume as the pure core takes them (FolderSpelling.h), for its
// tests and fuzzers: Latin-1 as a single-byte code page, and short names from a
// table, as a volume keeps them.
#pragma once

#include <map>
#include <string>

#include "exchange/FolderSpelling.h"

namespace test {

// Latin-1 as a single-byte code page: every character below U+0100 is one byte.
inline bool Latin1(const std::u16string& units, std::string& text) {
    text.clear();
    for (const char16_t unit : units) {
        if (unit > 0xFF) return false;
        text += static_cast<char>(unit);
    }
    return true;
}

// A volume that gives the short names in the table, and none for any other path.
inline ShortNameFunction Volume(const std::map<std::u16string, std::u16string>& names) {
    return [names](const std::u16string& path, std::u16string& shortPath) {
        const auto found = names.find(path);
        if (found == names.end()) return false;
        shortPath = found->second;
        return true;
    };
}

}  // namespace test
