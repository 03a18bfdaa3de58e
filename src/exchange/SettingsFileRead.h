// The settings file read from disk as the module reads it: 1 to
// SettingsFile::kMaxLength bytes as stored, read whole, then turned into the ANSI
// code page and parsed by ReadStoredSettings with the system's conversion, short
// names and lead bytes.
#pragma once

#include "exchange/StoredSettings.h"

// kNotRead when the file cannot be opened or read, or has another length. Parsed by
// the module's one reader, made on first use.
SettingsReading ReadSettingsFile(const char* path);
