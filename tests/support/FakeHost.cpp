/*
 * Implements the fake host. The constructor makes itself the current host and fills the record
 * with free-function callbacks and handle procedures. These reach the host through gCurrent, count
 * each call and honour the failure switches. CallWith re-points gCurrent, calls the entry point
 * and then compares the record byte by byte with the copy handed over. The state block in the data
 * slot is a heap FakeHandle when handleMode is Usable and Windows global memory otherwise;
 * StateBlockBytes and the destructor treat it the matching way.
 */
#include "support/FakeHost.h"

#include <cstddef>
#include <cstring>
#include <stdexcept>

#include <gtest/gtest.h>
#include <windows.h>

#include "plugin/PluginMain.h"
#include "support/AllocationCounter.h"
#include "support/HostRecord.h"

namespace test {
namespace {

// Set by the constructor and by every call, and cleared only by the host it still points at; with
// two hosts alive, callbacks serve whichever called last.
FakeHost* gCurrent = nullptr;

// locks counts nested locks of this handle; the host's lockedHandles counts handles whose count is
// above zero.
struct FakeHandle {
    std::vector<uint8_t> bytes;
    int locks = 0;
};

host::Handle NewHandle(int32_t size) {
    // While hostSide lives, allocations count as the host's and not the plug-in's.
    const HostAllocations hostSide;
    FakeHost& h = CurrentHost();
    ++h.newCalls;
    // The call is counted even when it fails. A negative size is refused like a NewFails switch
    // and leaves liveHandles unchanged.
    if (h.handleMode == HandleMode::NewFails || size < 0) return nullptr;
    ++h.liveHandles;
    auto* handle = new FakeHandle;
    handle->bytes.assign(static_cast<size_t>(size), 0xCD);  // a host's memory is not zeroed
    return handle;
}

void DisposeHandle(host::Handle handle) {
    const HostAllocations hostSide;
    FakeHost& h = CurrentHost();
    ++h.disposeCalls;
    // Disposing null counts as a call but frees nothing.
    if (handle == nullptr) return;
    --h.liveHandles;
    delete static_cast<FakeHandle*>(handle);
}

// Neither size procedure counts calls or needs a current host.
int32_t GetSize(host::Handle handle) { return static_cast<int32_t>(static_cast<FakeHandle*>(handle)->bytes.size()); }

int16_t SetSize(host::Handle handle, int32_t size) {
    static_cast<FakeHandle*>(handle)->bytes.resize(static_cast<size_t>(size));
    return 0;
}

void* Lock(host::Handle handle, uint8_t /*moveHigh*/) {
    const HostAllocations hostSide;
    FakeHost& h = CurrentHost();
    ++h.lockCalls;
    if (h.handleMode == HandleMode::LockFails) return nullptr;
    auto* fake = static_cast<FakeHandle*>(handle);
    // Only the first lock of a handle raises lockedHandles. Example: lock, lock, unlock leaves the
    // handle counted as locked until the second unlock.
    if (fake->locks++ == 0) ++h.lockedHandles;
    return fake->bytes.data();
}

void Unlock(host::Handle handle) {
    const HostAllocations hostSide;
    FakeHost& h = CurrentHost();
    ++h.unlockCalls;
    auto* fake = static_cast<FakeHandle*>(handle);
    // An unlock with no lock outstanding changes no counter.
    if (fake->locks > 0 && --fake->locks == 0) --h.lockedHandles;
    if (h.onUnlock) {
        // The hook is taken out and cleared before it runs. An unlock made inside it, or a new
        // hook it sets, therefore does not run this hook again.
        const std::function<void()> hook = std::move(h.onUnlock);
        h.onUnlock = nullptr;
        hook();
    }
}

void RecoverSpace(int32_t) {}

uint8_t Abort() {
    const HostAllocations hostSide;
    FakeHost& h = CurrentHost();
    ++h.abortCalls;
    // Abort depends on the latest request's top row. With cancelAtRow 4, requests starting at rows
    // 0 to 3 continue, and one starting at 4 or later aborts. Before any request, or with the
    // switch at -1, it never aborts.
    return h.cancelAtRow >= 0 && !h.requests.empty() && h.requests.back().rect.top >= h.cancelAtRow ? 1 : 0;
}

void Progress(int32_t done, int32_t total) {
    const HostAllocations hostSide;
    CurrentHost().progress.emplace_back(done, total);
}

int16_t AdvanceState() {
    const HostAllocations hostSide;
    FakeHost& h = CurrentHost();
    // Each request is recorded before it is answered, including requests that the advance hook or
    // ServeRequest then refuses.
    const ChunkRequest request = RequestIn(h.record);
    h.requests.push_back(request);
    return h.advance ? h.advance(request) : h.ServeRequest();
}

// The bytes of the export record that may change during a call: what a module
// writes (Prepare's cap, its use of 32-bit coordinates, each request's planes and
// rectangle) and the host's answer to a request.
struct Field {
    size_t offset;
    size_t size;
};
// Each field covers the half-open byte range [offset, offset + size) of the record.
const Field kWritableFields[] = {
    {offsetof(host::ExportRecord, maxData), sizeof(host::ExportRecord::maxData)},
    {offsetof(host::ExportRecord, loPlane), sizeof(host::ExportRecord::loPlane)},
    {offsetof(host::ExportRecord, hiPlane), sizeof(host::ExportRecord::hiPlane)},
    {offsetof(host::ExportRecord, data), sizeof(host::ExportRecord::data)},
    {offsetof(host::ExportRecord, rowBytes), sizeof(host::ExportRecord::rowBytes)},
    {offsetof(host::ExportRecord, PluginUsing32BitCoordinates), sizeof(host::ExportRecord::PluginUsing32BitCoordinates)},
    {offsetof(host::ExportRecord, theRect32), sizeof(host::ExportRecord::theRect32)},
};

bool Writable(size_t offset) {
    for (const Field& field : kWritableFields) {
        if (offset >= field.offset && offset < field.offset + field.size) return true;
    }
    return false;
}

void ExpectOnlyWritableBytesChanged(int16_t selector, const host::ExportRecord& before, const host::ExportRecord& after) {
    const auto* was = reinterpret_cast<const uint8_t*>(&before);
    const auto* is = reinterpret_cast<const uint8_t*>(&after);
    for (size_t offset = 0; offset < sizeof(host::ExportRecord); ++offset) {
        // Only the first foreign byte is reported per call; ADD_FAILURE lets the test go on.
        if (was[offset] != is[offset] && !Writable(offset)) {
            ADD_FAILURE() << "selector " << selector << " changed byte " << offset
                          << " of the export record, which no module may write";
            return;
        }
    }
}

}  // namespace

const uint8_t* StateBlockBytes(const FakeHost& host) {
    if (host.data == 0) throw std::logic_error("no state block");
    // Every mode other than Usable is read as a global-memory block, as the header's HandleMode
    // comments describe for the fallback modes.
    if (host.handleMode == HandleMode::Usable) return reinterpret_cast<FakeHandle*>(host.data)->bytes.data();
    // Global memory stays at one place while nothing moves it; lock just to find it.
    auto* bytes = static_cast<const uint8_t*>(GlobalLock(reinterpret_cast<HGLOBAL>(host.data)));
    GlobalUnlock(reinterpret_cast<HGLOBAL>(host.data));
    return bytes;
}

FakeHost& CurrentHost() {
    if (gCurrent == nullptr) throw std::logic_error("no fake host");
    return *gCurrent;
}

// Defaults to an 8-bit RGB image of 3 planes, 2 rows and 3 columns, with an 8 MiB cap on data per
// request.
FakeHost::FakeHost() : entry(PluginMain), platform{GetDesktopWindow()} {
    gCurrent = this;
    hostrecords::FillAsHost(record, &platform);
    procs = host::HandleProcs{host::kHandleProcsVersion, host::kHandleProcsCount, NewHandle, DisposeHandle,
                              GetSize, SetSize, Lock, Unlock, RecoverSpace, DisposeHandle};
    record.abortProc = Abort;
    record.progressProc = Progress;
    record.maxData = 8 * 1024 * 1024;
    record.handleProcs = &procs;
    record.advanceState = AdvanceState;
    SetImage(host::kModeRgb, 8, 3, 2, 3);
    SetDocumentName("Untitled-1");
}

FakeHost::~FakeHost() {
    // The host, not the plug-in, frees the state block.
    if (data != 0) {
        if (handleMode == HandleMode::Usable) {
            delete reinterpret_cast<FakeHandle*>(data);
        } else {
            GlobalFree(reinterpret_cast<HGLOBAL>(data));
        }
    }
    // A later host may have taken over as current; it is then left in place.
    if (gCurrent == this) gCurrent = nullptr;
}

int16_t FakeHost::Call(int16_t selector) { return CallWith(selector, record, result); }

int16_t FakeHost::CallWith(int16_t selector, host::ExportRecord& otherRecord, int16_t& otherResult) {
    gCurrent = this;
    // The copy is taken before the call so that ExpectOnlyWritableBytesChanged can compare what
    // the module left behind.
    const host::ExportRecord handedOver = otherRecord;
    entry(selector, &otherRecord, &data, &otherResult);
    ExpectOnlyWritableBytesChanged(selector, handedOver, otherRecord);
    return otherResult;
}

int16_t FakeHost::Export() {
    // Stops at the first non-zero result, so Finish is not called when Prepare or Start fails.
    for (int16_t selector : {int16_t{host::kSelectorPrepare}, int16_t{host::kSelectorStart}, int16_t{host::kSelectorFinish}}) {
        const int16_t code = Call(selector);
        if (code != 0) return code;
    }
    return 0;
}

void FakeHost::SetImage(const test::ImageShape& shape) {
    test::SetImageShape(record, shape);
    // Depth 32 gives 4-byte floats, depth 16 gives 2-byte samples, and any other depth gives 1
    // byte.
    bytesPerSample = shape.depth == 32 ? 4 : shape.depth == 16 ? 2 : 1;
    // Negative dimensions count as zero and leave the image empty.
    const size_t samples = static_cast<size_t>(shape.rows > 0 ? shape.rows : 0) *
                           (shape.columns > 0 ? shape.columns : 0) * (shape.planes > 0 ? shape.planes : 0);
    image.assign(samples * bytesPerSample, 0);
}

void FakeHost::SetSample(int32_t row, int32_t column, int plane, double value) {
    // Example: 3 columns and 3 planes put row 1, column 2, plane 0 at sample (1*3+2)*3 = 15, which
    // is byte 15 * bytesPerSample.
    const size_t index = (static_cast<size_t>(row) * record.imageSize32.h + column) * record.planes + plane;
    uint8_t* at = image.data() + index * bytesPerSample;
    if (bytesPerSample == 1) {
        *at = static_cast<uint8_t>(value);
    } else if (bytesPerSample == 2) {
        const uint16_t v = static_cast<uint16_t>(value);
        std::memcpy(at, &v, 2);
    } else {
        const float v = static_cast<float>(value);
        std::memcpy(at, &v, 4);
    }
}

void FakeHost::SetDocumentName(const std::string& name) { test::SetDocumentName(record, name); }

void FakeHost::SetHandleMode(HandleMode mode) {
    handleMode = mode;
    // The table is rebuilt in full on every switch, so no damage from an earlier mode carries
    // over.
    procs = host::HandleProcs{host::kHandleProcsVersion, host::kHandleProcsCount, NewHandle, DisposeHandle,
                              GetSize, SetSize, Lock, Unlock, RecoverSpace, DisposeHandle};
    record.handleProcs = &procs;
    if (mode == HandleMode::Missing) record.handleProcs = nullptr;
    if (mode == HandleMode::WrongVersion) procs.handleProcsVersion = 2;
    if (mode == HandleMode::TooFewEntries) procs.numHandleProcs = 7;
    if (mode == HandleMode::LockMissing) procs.lockProc = nullptr;
    if (mode == HandleMode::UnlockMissing) procs.unlockProc = nullptr;
}

int16_t FakeHost::ServeRequest() {
    const host::VRect r = record.theRect32;
    const int lo = record.loPlane;
    const int hi = record.hiPlane;
    // The rectangle is half-open, must lie inside the image and must not be empty.
    const bool inside = r.top >= 0 && r.left >= 0 && r.bottom <= record.imageSize32.v &&
                        r.right <= record.imageSize32.h && r.top < r.bottom && r.left < r.right;
    const bool planesOk = lo >= 0 && lo <= hi && hi < record.planes;
    // 64-bit sizes keep width times planes times sample size from overflowing before the check
    // against maxData.
    const int64_t width = int64_t{r.right} - r.left;
    const int64_t height = int64_t{r.bottom} - r.top;
    // Example: a rectangle 3 wide, planes 0 to 2, at 2 bytes per sample gives rowBytes 18.
    const int64_t rowBytes = width * (hi - lo + 1) * bytesPerSample;
    if (!inside || !planesOk || rowBytes * height > record.maxData) {
        ++refusedRequests;
        return -1;
    }
    // served_ is reused, so the data pointer from a previous request is invalid after the next one
    // is served.
    served_.assign(static_cast<size_t>(rowBytes * height), 0);
    uint8_t* out = served_.data();
    for (int32_t y = r.top; y < r.bottom; ++y) {
        for (int32_t x = r.left; x < r.right; ++x) {
            const size_t pixel = (static_cast<size_t>(y) * record.imageSize32.h + x) * record.planes;
            const size_t bytes = static_cast<size_t>(hi - lo + 1) * bytesPerSample;
            // Copies planes lo to hi of one pixel as one run, since planes lie next to each other
            // per pixel.
            std::memcpy(out, image.data() + (pixel + lo) * bytesPerSample, bytes);
            out += bytes;
        }
    }
    record.data = served_.data();
    record.rowBytes = static_cast<int32_t>(rowBytes);
    return 0;
}

}  // namespace test
