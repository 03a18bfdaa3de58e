// Paths that the system gives in UTF-16, in the system's ANSI code page, which all of
// the plug-in's text uses. Windows allows folder names that the code page cannot
// spell (a Cyrillic user name on a Western system, say): the narrow functions then
// answer with "?" in place of each such character, a folder that does not exist.
// Such a folder is named by its short (8.3) name instead, which the volume keeps in
// plain ASCII unless short names are turned off there.
//
// The choice is pure; the conversion and the short name are the Windows edge's
// (SystemText.h), handed in.
#pragma once

#include <functional>
#include <string>

enum class FolderSpelling {
    kAsGiven,      // the code page spells the whole path
    kShortName,    // it does not, so the short name stands for the part it cannot spell
    kNoShortName,  // it does not, and the volume gives no short name that it spells
};

struct SpelledPath {
    FolderSpelling spelling = FolderSpelling::kAsGiven;
    std::string text;  // in the ANSI code page; empty for kNoShortName
};

// UTF-16 as ANSI text without look-alikes; false when a character has no form there.
using ToAnsiFunction = std::function<bool(const std::u16string& units, std::string& text)>;
// The short form of an existing path; false when the system gives none.
using ShortNameFunction = std::function<bool(const std::u16string& path, std::u16string& shortPath)>;

// The path as the plug-in uses it. When the code page cannot spell it whole, the
// path up to the end of the last component that holds such a character is replaced
// by its short name, and the rest (a trailing backslash, a program's name) is kept.
SpelledPath SpellPath(const std::u16string& path, const ToAnsiFunction& toAnsi, const ShortNameFunction& shortName);

// Offset just past the last character (a surrogate pair is one) that toAnsi cannot
// convert on its own; 0 when there is none.
size_t EndOfLastUnspellable(const std::u16string& text, const ToAnsiFunction& toAnsi);
