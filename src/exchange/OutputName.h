// The name of the exported file, made from the document's name and the image's
// file kind, and the fitting of that name into the output path's limit.
#pragma once

#include <cstddef>
#include <string>

#include "encode/ImageKind.h"
#include "exchange/LeadBytes.h"
#include "host/HostInterface.h"

// The document name's last path component without its last extension, sanitized,
// then ".ppm" or ".pfm" by the file kind. The name is ANSI text walked by character
// (lead), so the second byte of a double-byte character is neither a separator nor
// a dot. True when a non-empty name was made; otherwise the name is empty. Raises
// EError for a null record.
bool MakeOutputFileName(const host::ExportRecord* record, const LeadBytes& lead, std::string& name);

// The same from a document name and a file kind, as the check program takes them.
bool OutputFileNameFor(const std::string& documentName, FileKind kind, const LeadBytes& lead, std::string& name);

// The text with every character outside the allowed set replaced by '_', one '_'
// per byte, so a double-byte character becomes two: the length never changes.
std::string SanitizeFileName(const std::string& text, const LeadBytes& lead);

// True for the letters, the digits and + - ( ) _; false for everything else, NUL included.
bool IsFileNameChar(char c);

// The folder joined with the file name, in at most maxLength characters. When the
// whole is too long, only the stem before the name's last dot is shortened, so
// the path stays in the folder and keeps its extension. A stem that is then a
// device name (CON, PRN, AUX, NUL, COM0-9, LPT0-9, any case) gets a "_" after it,
// for which it gives up its last character when the path is full. False, with an
// empty path, when not even a one-character stem fits.
bool FitOutputPath(const std::string& folder, const std::string& fileName, size_t maxLength,
                   const LeadBytes& lead, std::string& path);
