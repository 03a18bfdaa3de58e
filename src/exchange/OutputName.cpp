#include "exchange/OutputName.h"

#include <string_view>

#include "common/EError.h"
#include "encode/ImageKind.h"
#include "exchange/PathUtils.h"

namespace {

constexpr std::string_view kFileNameChars =
    "aAbBcCdDeEfFgGhHiIjJkKlLmMnNoOpPqQrRsStTuUvVwWxXyYzZ0123456789+-()_";

constexpr char kReplacementChar = '_';
constexpr char kExtensionDot = '.';

// The characters the length byte counts, up to an early NUL; the record is left as it is.
std::string DocumentName(const host::ExportRecord& record) {
    const size_t length = record.filename[0];
    const char* text = reinterpret_cast<const char*>(record.filename + 1);
    size_t end = 0;
    while (end < length && text[end] != '\0') ++end;
    return std::string(text, end);
}

// CON, PRN, AUX, NUL, COM0-COM9 and LPT0-LPT9, in any letter case.
bool IsDeviceName(const std::string& stem) {
    std::string upper(stem);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL") return true;
    return upper.size() == 4 && (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0) &&
           upper[3] >= '0' && upper[3] <= '9';
}

// Null for a kind that has no file format.
const char* ExtensionFor(FileKind kind) {
    switch (kind) {
        case kFilePpm: return "ppm";
        case kFilePfm: return "pfm";
        default: return nullptr;
    }
}

}  // namespace

bool MakeOutputFileName(const host::ExportRecord* record, const LeadBytes& lead, std::string& name) {
    Require(record != nullptr);
    return OutputFileNameFor(DocumentName(*record), GetFileKind(record), lead, name);
}

bool OutputFileNameFor(const std::string& documentName, FileKind kind, const LeadBytes& lead, std::string& name) {
    name.clear();
    std::string stem = documentName;
    const size_t lastSeparator = lead.FindLast(stem, kPathSeparator);
    if (lastSeparator != std::string::npos) stem.erase(0, lastSeparator + 1);
    const size_t lastDot = lead.FindLast(stem, kExtensionDot);
    if (lastDot != std::string::npos) stem.erase(lastDot);
    if (stem.empty()) return false;

    const char* extension = ExtensionFor(kind);
    if (extension == nullptr) return false;
    name = SanitizeFileName(stem, lead) + kExtensionDot + extension;
    return true;
}

std::string SanitizeFileName(const std::string& text, const LeadBytes& lead) {
    std::string result(text);
    for (size_t i = 0; i < result.size();) {
        const size_t next = lead.Next(result, i);
        // Both bytes of a double-byte character go, whatever the second one is.
        if (next - i > 1 || !IsFileNameChar(result[i])) {
            for (size_t j = i; j < next; ++j) result[j] = kReplacementChar;
        }
        i = next;
    }
    return result;
}

bool IsFileNameChar(char c) { return kFileNameChars.find(c) != std::string_view::npos; }

bool FitOutputPath(const std::string& folder, const std::string& fileName, size_t maxLength,
                   const LeadBytes& lead, std::string& path) {
    path.clear();
    const std::string base = EnsureTrailingSeparator(folder, lead);
    const size_t dot = fileName.rfind(kExtensionDot);
    std::string stem = fileName.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : fileName.substr(dot);
    const size_t fixedLength = base.size() + extension.size();

    // Cutting the whole path would lose the extension or even name another file;
    // the stem is the one part that can give way.
    if (fixedLength + stem.size() > maxLength) {
        if (fixedLength >= maxLength) return false;
        stem.resize(maxLength - fixedLength);
    }
    // Windows opens the device of such a name whatever extension follows, and the
    // image would be lost; a mark after the stem makes it an ordinary file.
    if (IsDeviceName(stem)) {
        if (fixedLength + stem.size() == maxLength) stem.pop_back();
        stem += kReplacementChar;
    }
    path = base + stem + extension;
    return true;
}
