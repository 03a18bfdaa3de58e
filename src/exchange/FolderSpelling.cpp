/*
 * Names a UTF-16 path in the ANSI code page. The path is used whole when toAnsi takes it.
 * Otherwise the part up to the end of the component that holds the last unconvertible character is
 * swapped for its short name, and that is converted together with the rest.
 */
#include "exchange/FolderSpelling.h"

#include "exchange/TextEncoding.h"

namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

}  // namespace

size_t EndOfLastUnspellable(const std::u16string& text, const ToAnsiFunction& toAnsi) {
    size_t end = 0;
    std::string ignored;
    for (size_t i = 0; i < text.size();) {
        const size_t size = Utf16CharacterLength(text, i);
        // Each character is tried alone, so end lands just past the last one that fails: for
        // u"C:\Ж\a", Ж sits at offset 3 and end is 4.
        if (!toAnsi(text.substr(i, size), ignored)) end = i + size;
        i += size;
    }
    return end;
}

SpelledPath SpellPath(const std::u16string& path, const ToAnsiFunction& toAnsi, const ShortNameFunction& shortName) {
    SpelledPath spelled;
    if (toAnsi(path, spelled.text)) return spelled;
    spelled.text.clear();
    spelled.spelling = FolderSpelling::kNoShortName;
    size_t end = EndOfLastUnspellable(path, toAnsi);
    // The whole path failed, yet no single character did, so no short name is tried and
    // kNoShortName stands.
    if (end == 0) return spelled;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    std::u16string shortPart;
    std::string text;
    // A volume without short names answers with the long name, which is no better.
    if (!shortName(path.substr(0, end), shortPart) || !toAnsi(shortPart + path.substr(end), text)) return spelled;
    spelled.spelling = FolderSpelling::kShortName;
    spelled.text = text;
    return spelled;
}
