// The settings file's bytes as the ANSI text that the reader parses, whatever the
// encoding it was saved in.
#pragma once

#include <cstddef>

#include "exchange/UnicodeSettings.h"

// ANSI text as it is and Unicode text converted (StoredTextToAnsi); Unicode text that
// the code page cannot spell whole with the application folder's value in its short
// name (SpellSettingsValue). spelling is kAsGiven when nothing needed a short name,
// and kNoShortName when the file cannot be turned into ANSI text at all.
SpelledSettings StoredSettingsToAnsi(const char* bytes, size_t length);
