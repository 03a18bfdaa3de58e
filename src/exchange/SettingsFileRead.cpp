/*
 * Reads the settings file from disk and passes its bytes to ReadStoredSettings with the system's
 * lead bytes, text conversion and short-name lookup. OpenFile closes the descriptor on each return
 * path, and ModuleSettings supplies the one parser that every reading shares.
 */
#include "exchange/SettingsFileRead.h"

#include "common/EError.h"
#include "exchange/FileAccess.h"
#include "exchange/SettingsFile.h"
#include "exchange/SystemText.h"

namespace {

// Closes the descriptor on every way out.
class OpenFile {
public:
    // A failed open leaves descriptor_ at -1, which IsOpen reports.
    explicit OpenFile(const char* path) { OpenDescriptor(descriptor_, path, false, false); }
    ~OpenFile() { CloseDescriptor(descriptor_); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    bool IsOpen() const { return descriptor_ != -1; }
    int32_t Descriptor() const { return descriptor_; }

private:
    int32_t descriptor_ = -1;
};

// One reader for the whole module; every load starts with Clear.
SettingsFile& ModuleSettings() {
    // Built on the first call and reused afterwards, so each load overwrites the text that earlier
    // pointers into it referred to.
    static SettingsFile settings;
    return settings;
}

}  // namespace

SettingsReading ReadSettingsFile(const char* path) {
    Require(path != nullptr);
    OpenFile file(path);
    if (!file.IsOpen()) return SettingsReading();
    const int64_t length = GetFileLength(file.Descriptor());
    // The limit matches the parser's, so the stack buffer below always holds the whole file.
    if (length <= 0 || length > static_cast<int64_t>(SettingsFile::kMaxLength)) return SettingsReading();
    char bytes[SettingsFile::kMaxLength];
    if (!ReadAll(file.Descriptor(), bytes, static_cast<uint32_t>(length))) return SettingsReading();
    return ReadStoredSettings(bytes, static_cast<size_t>(length), ModuleSettings(), SystemLeadBytes(),
                              UnicodeToAnsiText, ShortPathName);
}
