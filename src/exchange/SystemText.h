// The system's ANSI code page, which all of the plug-in's text uses: its lead bytes,
// and the conversion of UTF-16 text and of the system's folders into it.
#pragma once

#include <cstddef>
#include <string>

#include "exchange/FolderSpelling.h"
#include "exchange/LeadBytes.h"

// The lead bytes of the system's ANSI code page; none for a single-byte one.
LeadBytes SystemLeadBytes();

// ANSI text as UTF-16 code units: every byte sequence has a form, so this never fails.
std::u16string AnsiToUnicode(const std::string& text);

// UTF-16 code units as ANSI text, at most capacity bytes. False when a character
// has no exact form in the code page: nothing is replaced by a look-alike or a
// default character, so a folder the code page cannot spell is never turned into
// another one.
bool UnicodeToAnsi(const char16_t* units, size_t count, char* text, size_t capacity, size_t& length);

// The same for a whole text, as SpellPath takes it.
bool UnicodeToAnsiText(const std::u16string& units, std::string& text);

// The short (8.3) form of an existing path, as the system gives it; false when it gives none.
bool ShortPathName(const std::u16string& path, std::u16string& shortPath);

// A folder that the system gives in UTF-16, as the plug-in uses it: SpellPath with
// the conversion and the short names above.
SpelledPath SpellSystemPath(const std::u16string& path);

// A folder the system gives: the temporary folder or the profile folder.
struct SystemFolder {
    bool given = false;       // the system gave one that fits a buffer of 260 characters
    std::u16string unicode;   // as the system gave it
    SpelledPath spelled;      // as the plug-in uses it, with a trailing backslash
    // Given and spelled in the code page, in at most 259 bytes.
    bool Usable() const;
};
