/*
 * A test host for a plug-in's PluginMain: it fills a parameter record and a table of handle
 * callbacks with kPoison, writes the image's size, mode, depth, planes, the document name and the
 * callbacks into them, and calls the entry with a selector. After each call, Call compares the
 * record byte by byte and reports the first change outside kWritable. AdvanceState serves the
 * rectangle and planes the module asked for, and the handle callbacks back each handle with a
 * std::vector. The callbacks take no host pointer, so they all reach the most recently constructed
 * host through gHost, and each fault they find is added to problems_.
 */
#include "RawHost.h"

namespace rawhost {

namespace {

// This is set by the constructor and cleared by the destructor.
ExportHost* gHost = nullptr;

struct Range {
    size_t offset;
    size_t size;
};
// What a module may write, and what the advance-state callback writes.
const Range kWritable[] = {{kMaxData, 4}, {kLoPlane, 4}, {kData, 8}, {kRowBytes, 4}, {kPluginUsing32, 4}, {kTheRect32, 16}};

// Each range is half-open. For example, kData covers its offset and the 7 bytes after it.
bool Writable(size_t offset) {
    for (const Range& range : kWritable) {
        if (offset >= range.offset && offset < range.offset + range.size) return true;
    }
    return false;
}

void Unlock(void*) {}
void RecoverSpace(int32_t) {}
// A return of 0 means the module is never asked to stop.
uint8_t Abort() { return 0; }
void Progress(int32_t, int32_t) {}

}  // namespace

Entry LoadedModule::PluginMain() const {
    if (library_ == nullptr) return nullptr;
    // A missing library or a missing export both give a null entry.
    return reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(library_, "PluginMain")));
}

ExportHost::ExportHost(const Image& image, const std::string& documentName) : image_(image) {
    gHost = this;
    // Every byte the constructor does not set keeps kPoison.
    std::memset(record_, kPoison, sizeof record_);
    std::memset(procs_, kPoison, sizeof procs_);
    Put<int16_t>(procs_, 0, 1);
    Put<int16_t>(procs_, 2, 8);
    Put(procs_, kNewProc, &NewHandle);
    Put(procs_, kDisposeProc, &DisposeHandle);
    Put(procs_, kGetSizeProc, &GetSize);
    Put(procs_, kSetSizeProc, &SetSize);
    Put(procs_, kLockProc, &Lock);
    Put(procs_, kUnlockProc, &Unlock);
    Put(procs_, kRecoverSpaceProc, &RecoverSpace);
    Put(procs_, kDisposeRegularProc, &DisposeHandle);

    Put<int32_t>(record_, 0, 0);  // serial number
    Put(record_, kAbortProc, &Abort);
    Put(record_, kProgressProc, &Progress);
    Put<int32_t>(record_, kMaxData, 8 * 1024 * 1024);
    Put<int16_t>(record_, kImageMode, image.mode);
    // Rows or columns above 32767 don't fit in the 16-bit fields, but the 32-bit fields set below
    // hold them whole.
    Put<int16_t>(record_, kImageSize16, static_cast<int16_t>(image.rows));
    Put<int16_t>(record_, kImageSize16 + 2, static_cast<int16_t>(image.columns));
    Put<int16_t>(record_, kDepth, image.depth);
    Put<int16_t>(record_, kPlanes, image.planes);
    // The name is stored as a length byte followed by its characters, with no terminator.
    record_[kFilename] = static_cast<uint8_t>(documentName.size());
    std::memcpy(record_ + kFilename + 1, documentName.data(), documentName.size());
    Put<void*>(record_, kHandleProcs, procs_);
    Put(record_, kAdvanceState, &AdvanceState);
    Put<int32_t>(record_, kHostSupports32, 1);
    // The module may set this flag, because kPluginUsing32 is in kWritable.
    Put<int32_t>(record_, kPluginUsing32, 0);
    Put<int32_t>(record_, kImageSize32, image.rows);
    Put<int32_t>(record_, kImageSize32 + 4, image.columns);
}

ExportHost::~ExportHost() {
    // This frees the handles the module never disposed.
    for (std::vector<uint8_t>* handle : handles_) delete handle;
    gHost = nullptr;
}

int16_t ExportHost::Call(Entry entry, int16_t selector) {
    uint8_t before[kRecordSize];
    std::memcpy(before, record_, sizeof before);
    // A module that never writes the result returns 0x5A5A.
    int16_t result = 0x5A5A;
    entry(selector, record_, &data_, &result);
    for (size_t offset = 0; offset < kRecordSize; ++offset) {
        if (before[offset] != record_[offset] && !Writable(offset)) {
            problems_.push_back("selector " + std::to_string(selector) + " wrote byte " + std::to_string(offset));
            // Only the first stray byte of each call is reported.
            break;
        }
    }
    return result;
}

int16_t ExportHost::AdvanceState() {
    ExportHost& h = *gHost;
    ++h.requests_;
    const Image& image = h.image_;
    const int32_t top = Get<int32_t>(h.record_, kTheRect32), left = Get<int32_t>(h.record_, kTheRect32 + 4);
    const int32_t bottom = Get<int32_t>(h.record_, kTheRect32 + 8), right = Get<int32_t>(h.record_, kTheRect32 + 12);
    const int16_t lo = Get<int16_t>(h.record_, kLoPlane), hi = Get<int16_t>(h.record_, kHiPlane);
    // Rows and columns are half-open and planes are inclusive. For example, top 1, bottom 3, left
    // 0, right 2 and planes 0..1 with 1-byte samples serve 8 bytes, with row bytes of 4.
    if (top < 0 || left < 0 || bottom > image.rows || right > image.columns || top >= bottom || left >= right ||
        lo < 0 || lo > hi || hi >= image.planes) {
        h.problems_.push_back("a request outside the image: rows " + std::to_string(top) + ".." +
                              std::to_string(bottom) + ", columns " + std::to_string(left) + ".." +
                              std::to_string(right) + ", planes " + std::to_string(lo) + ".." + std::to_string(hi));
        return -1;
    }
    // The requested planes of the rectangle, interleaved per pixel, in a buffer of the host's.
    const size_t sample = image.SampleBytes();
    // Each request refills this buffer, which invalidates data from the previous request.
    h.served_.clear();
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = left; x < right; ++x) {
            for (int32_t p = lo; p <= hi; ++p) {
                // Samples are stored pixel by pixel, with planes interleaved. For a 3-column,
                // 3-plane image, y 1, x 0, p 0 gives (1*3+0)*3+0 = 9.
                const size_t at = (size_t(y * image.columns + x) * size_t(image.planes) + size_t(p)) * sample;
                h.served_.insert(h.served_.end(), image.samples.begin() + ptrdiff_t(at),
                                 image.samples.begin() + ptrdiff_t(at + sample));
            }
        }
    }
    Put<void*>(h.record_, kData, h.served_.data());
    Put<int32_t>(h.record_, kRowBytes, (right - left) * (hi - lo + 1) * int32_t(sample));
    return 0;
}

void* ExportHost::NewHandle(int32_t size) {
    if (size < 0) return nullptr;
    // A negative size gives null. New bytes are filled with 0xCD rather than zero.
    auto* handle = new std::vector<uint8_t>(size_t(size), 0xCD);
    gHost->handles_.insert(handle);
    return handle;
}

void ExportHost::DisposeHandle(void* handle) {
    auto* block = static_cast<std::vector<uint8_t>*>(handle);
    // A second dispose of the same handle is also reported here, and nothing is deleted.
    if (gHost->handles_.erase(block) == 0) {
        gHost->problems_.push_back("a handle disposed that the host did not hand out");
        return;
    }
    delete block;
}

int32_t ExportHost::GetSize(void* handle) {
    return static_cast<int32_t>(static_cast<std::vector<uint8_t>*>(handle)->size());
}

int16_t ExportHost::SetSize(void* handle, int32_t size) {
    // Bytes added by growing are zero, and the data may move, so an earlier Lock pointer can go
    // stale.
    static_cast<std::vector<uint8_t>*>(handle)->resize(size_t(size));
    return 0;
}

void* ExportHost::Lock(void* handle, uint8_t) { return static_cast<std::vector<uint8_t>*>(handle)->data(); }

AboutRecord::AboutRecord(bool withPlatformData, HWND owner) {
    std::memset(record, kPoison, sizeof record);
    std::memset(platformData, kPoison, sizeof platformData);
    Put<HWND>(platformData, kOwnerWindow, owner);
    // A null pointer lets a test give a module a record with no platform data.
    Put<void*>(record, kAboutPlatformData, withPlatformData ? platformData : nullptr);
}

}  // namespace rawhost
