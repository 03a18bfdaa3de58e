// A settings file's stored bytes read as the plug-in reads them, in one pass: the
// encoding found (TextEncoding.h), Unicode text decoded once and turned into the
// ANSI code page, the text parsed once (SettingsFile), the value of [General]
// ApplicationPath taken. Where the code page cannot spell a character of Unicode
// text, the file is refused, unless every such character lies in that value: it
// names a folder, which SpellPath then gives by its short name.
//
// Pure: the conversion, the short names and the lead bytes are handed in, as the
// Windows edge has them (SettingsFileRead.h).
#pragma once

#include <cstddef>
#include <string>

#include "exchange/FolderSpelling.h"
#include "exchange/LeadBytes.h"

class SettingsFile;

enum class SettingsStatus {
    kRead,                // the value was found (it may be empty)
    kNotRead,             // the file could not be read, or is empty or longer than the limit as stored
    kNotText,             // not valid text in its encoding (UTF-16 of an odd number of bytes)
    kNoValue,             // the text holds no value for the key after the section
    kUnspellableInValue,  // the value's folder has a character the code page cannot spell, and no short name
    kUnspellableOutside,  // a character the code page cannot spell outside the value
    kTooLongInCodePage,   // the text in the code page (with a short name) is longer than the limit
};

struct SettingsReading {
    SettingsStatus status = SettingsStatus::kNotRead;
    // The ANSI text as the plug-in parses it, the value in its short name where it has
    // one; empty for kNotRead, kNotText and the two unspellable statuses.
    std::string text;
    std::string value;                                   // as the plug-in takes it, for kRead
    FolderSpelling spelling = FolderSpelling::kAsGiven;  // of the value, for kRead
    // 1-based: for kUnspellableInValue the value's line, for kUnspellableOutside the
    // line of the first such character; 0 otherwise. Lines end at LF, as the parser's.
    size_t line = 0;
};

// bytes: the file as stored, of which only 1 to SettingsFile::kMaxLength are read.
// parser: the reader the text is parsed into; it holds that parse afterwards.
// toAnsi converts whole texts and single characters alike.
SettingsReading ReadStoredSettings(const char* bytes, size_t length, SettingsFile& parser, const LeadBytes& lead,
                                   const ToAnsiFunction& toAnsi, const ShortNameFunction& shortName);
