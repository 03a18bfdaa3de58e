// A host that knows the records only as the host's table gives them: offsets and
// sizes written out as numbers, no declaration shared with the modules. It hands a
// module a 1528-byte export record and 72 bytes of handle procedures laid out byte by
// byte, or a 272-byte About record, poison in every byte the host leaves alone, and
// serves the module's pixel requests out of an image of its own. A module whose
// declarations disagree with the host's layout reads poison here and fails or faults,
// whatever our own header says.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace rawhost {

// The export record, from the host's table.
constexpr size_t kRecordSize = 1528;
constexpr size_t kAbortProc = 8, kProgressProc = 16, kMaxData = 24, kImageMode = 28, kImageSize16 = 30;
constexpr size_t kDepth = 34, kPlanes = 36, kLoPlane = 824, kHiPlane = 826, kData = 832, kRowBytes = 840;
constexpr size_t kFilename = 844, kHandleProcs = 1224, kAdvanceState = 1248;
constexpr size_t kHostSupports32 = 1372, kPluginUsing32 = 1376, kImageSize32 = 1380, kTheRect32 = 1388;
// The handle procedures: version, count, then eight procedures.
constexpr size_t kProcsSize = 72, kNewProc = 8, kDisposeProc = 16, kGetSizeProc = 24, kSetSizeProc = 32;
constexpr size_t kLockProc = 40, kUnlockProc = 48, kRecoverSpaceProc = 56, kDisposeRegularProc = 64;
// The About record (the platform data's pointer first) and the platform data (the
// owner window first).
constexpr size_t kAboutSize = 272, kAboutPlatformData = 0, kPlatformDataSize = 8, kOwnerWindow = 0;

constexpr uint8_t kPoison = 0xA5;

template <typename T>
T Get(const uint8_t* bytes, size_t offset) {
    T value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}
template <typename T>
void Put(uint8_t* bytes, size_t offset, T value) {
    std::memcpy(bytes + offset, &value, sizeof value);
}

// An image as the host holds it: every plane of a pixel side by side, each sample of
// sampleBytes bytes in the machine's byte order, rows from the top.
struct Image {
    int16_t mode;
    int16_t depth;
    int16_t planes;
    int32_t rows;
    int32_t columns;
    std::vector<uint8_t> samples;
    size_t SampleBytes() const { return size_t(depth / 8); }
};

using Entry = void (*)(int16_t selector, void* record, intptr_t* data, int16_t* result);

// The built module, loaded by path and freed again on every way out.
class LoadedModule {
public:
    explicit LoadedModule(const std::string& path) : library_(LoadLibraryA(path.c_str())) {}
    ~LoadedModule() {
        if (library_ != nullptr) FreeLibrary(library_);
    }
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;
    // PluginMain, or null when the module did not load or has none.
    Entry PluginMain() const;

private:
    HMODULE library_;
};

// One export of an image: the record, the handle procedures and the host's data slot.
// One at a time: the host's callbacks take no context, so they find it through a
// pointer that the constructor sets.
class ExportHost {
public:
    ExportHost(const Image& image, const std::string& documentName);
    // Disposes every handle the module left, its state record among them: the host
    // owns those.
    ~ExportHost();
    ExportHost(const ExportHost&) = delete;
    ExportHost& operator=(const ExportHost&) = delete;

    // Calls the module with the export record and notes every byte it changed outside
    // what a module may write.
    int16_t Call(Entry entry, int16_t selector);

    const uint8_t* Record() const { return record_; }
    int Requests() const { return requests_; }
    const std::vector<std::string>& Problems() const { return problems_; }

    // The host's callbacks.
    static int16_t AdvanceState();
    static void* NewHandle(int32_t size);
    static void DisposeHandle(void* handle);
    static int32_t GetSize(void* handle);
    static int16_t SetSize(void* handle, int32_t size);
    static void* Lock(void* handle, uint8_t moveHigh);

private:
    alignas(8) uint8_t record_[kRecordSize];
    alignas(8) uint8_t procs_[kProcsSize];
    const Image& image_;
    intptr_t data_ = 0;
    std::vector<uint8_t> served_;
    std::set<std::vector<uint8_t>*> handles_;
    std::vector<std::string> problems_;
    int requests_ = 0;
};

// An About record and its platform data, poison elsewhere.
struct AboutRecord {
    alignas(8) uint8_t record[kAboutSize];
    alignas(8) uint8_t platformData[kPlatformDataSize];
    // With platform data that names the owner window, or with none.
    AboutRecord(bool withPlatformData, HWND owner);
};

}  // namespace rawhost
