// The file side of SettingsFile, apart from the parser so that the parser needs no
// file access.
#include "exchange/SettingsFile.h"

#include "common/EError.h"
#include "exchange/FileAccess.h"
#include "exchange/StoredSettings.h"
#include "exchange/SystemText.h"

namespace {

// Closes the descriptor on every way out.
class OpenFile {
public:
    explicit OpenFile(const char* path) { OpenDescriptor(descriptor_, path, false, false); }
    ~OpenFile() { CloseDescriptor(descriptor_); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    bool IsOpen() const { return descriptor_ != -1; }
    int32_t Descriptor() const { return descriptor_; }

private:
    int32_t descriptor_ = -1;
};

}  // namespace

bool SettingsFile::LoadFromFile(const char* path) {
    Require(path != nullptr);
    Clear();
    OpenFile file(path);
    if (!file.IsOpen()) return false;
    const int64_t length = GetFileLength(file.Descriptor());
    if (length <= 0 || length > static_cast<int64_t>(kMaxLength)) return false;
    char bytes[kMaxLength];
    if (!ReadAll(file.Descriptor(), bytes, static_cast<uint32_t>(length))) return false;
    // The limits hold for the file as stored; its ANSI form is never longer, unless
    // a short name stands in for a folder the code page cannot spell.
    const SpelledSettings text = StoredSettingsToAnsi(bytes, static_cast<size_t>(length));
    return text.spelling != FolderSpelling::kNoShortName && LoadFromText(text.text.data(), text.text.size(), SystemLeadBytes());
}
