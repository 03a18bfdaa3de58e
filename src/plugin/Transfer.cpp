#include "plugin/Transfer.h"

#include <algorithm>

#include "common/EError.h"
#include "encode/ConvertBuffer.h"
#include "encode/FormatText.h"
#include "encode/ImageHeader.h"
#include "encode/ImageKind.h"
#include "host/VersionAlert.h"

namespace {

// The host generation that brought the advance-state callback; the alert names
// it with one decimal place.
constexpr double kAdvanceStateHostVersion = 3;

// Deletes the transfer's converter on every way out, an exception included; the
// entry point's clean-up then finds the slot already empty.
class ConverterScope {
public:
    explicit ConverterScope(IConvertBuffer*& slot) : slot_(slot) {}
    ~ConverterScope() { DeleteConverter(slot_); }
    ConverterScope(const ConverterScope&) = delete;
    ConverterScope& operator=(const ConverterScope&) = delete;

private:
    IConvertBuffer*& slot_;
};

// Chunk k of row y: one row high, at most capacity pixels wide, every plane.
ChunkRequest ChunkAt(const host::ExportRecord& record, uint32_t y, uint32_t k, uint32_t capacity) {
    const uint32_t columns = static_cast<uint32_t>(record.imageSize32.h);
    ChunkRequest request{};
    request.rect.top = static_cast<int32_t>(y);
    request.rect.bottom = static_cast<int32_t>(y + 1);
    request.rect.left = static_cast<int32_t>(k * capacity);
    request.rect.right = static_cast<int32_t>(std::min((k + 1) * capacity, columns));
    request.loPlane = 0;
    request.hiPlane = static_cast<int16_t>(std::max(record.planes - 1, 0));
    return request;
}

uint32_t ChunkWidth(const ChunkRequest& request) {
    const host::VRect& r = request.rect;
    if (r.left < 0 || r.right < 0 || r.right <= r.left) return 0;
    return static_cast<uint32_t>(r.right - r.left);
}

// Request, convert, write, then ask whether the user wants to stop.
ResultCode TransferChunk(ExportState* state, const ChunkRequest& request) {
    const void* data = nullptr;
    uint32_t bytes = 0;
    ResultCode code = RequestChunk(state, request, &data, &bytes);
    if (code == rc::kNoErr) code = ConvertChunk(state, &data, &bytes, ChunkWidth(request));
    if (code == rc::kNoErr) code = WriteOutput(state, data, bytes);
    if (code == rc::kNoErr) code = CheckAbort(state->hostRecord);
    return code;
}

void ReportProgress(const host::ExportRecord& record, uint32_t done, uint32_t total) {
    Require(record.progressProc != nullptr);
    record.progressProc(static_cast<int32_t>(done), static_cast<int32_t>(total));
}

}  // namespace

ResultCode TransferImage(ExportState* state) {
    Require(state != nullptr && state->hostRecord != nullptr);
    const host::ExportRecord& record = *state->hostRecord;
    // The host never offers an empty image; refuse one before anything is written.
    if (record.imageSize32.v <= 0 || record.imageSize32.h <= 0) return rc::kParamErr;

    state->converter = CreateConverter(&record);
    if (state->converter == nullptr) return rc::kParamErr;
    const ConverterScope scope(state->converter);

    const uint32_t planes = static_cast<uint32_t>(int32_t{record.planes});
    if (!state->converter->Setup(static_cast<uint32_t>(GetColorLayout(&record)), planes)) return rc::kParamErr;
    const uint32_t capacity = state->converter->Capacity();
    if (capacity == 0) return rc::kParamErr;

    // The header goes out only once the converter is ready, and before any pixel is asked for.
    ResultCode code = WriteImageHeader(state);
    if (code != rc::kNoErr) return code;

    const uint32_t rows = static_cast<uint32_t>(record.imageSize32.v);
    const uint32_t columns = static_cast<uint32_t>(record.imageSize32.h);
    const uint32_t chunks = columns / capacity + (columns % capacity != 0 ? 1 : 0);
    for (uint32_t y = 0; code == rc::kNoErr && y < rows; ++y) {
        for (uint32_t k = 0; code == rc::kNoErr && k < chunks; ++k) {
            code = TransferChunk(state, ChunkAt(record, y, k, capacity));
        }
        // Once per row, also for a row cut short.
        ReportProgress(record, y, rows);
    }
    return code;
}

ResultCode RequestChunk(ExportState* state, const ChunkRequest& request, const void** data, uint32_t* bytes) {
    Require(state != nullptr && state->hostRecord != nullptr && data != nullptr && bytes != nullptr);
    host::ExportRecord& record = *state->hostRecord;
    *data = nullptr;
    *bytes = 0;
    if (record.advanceState == nullptr) {
        char version[8];
        FormatText(version, sizeof version, "%.1f", kAdvanceStateHostVersion);
        ShowVersionAlert(version);
        return rc::kParamErr;
    }
    SetRequest(record, request);
    const ResultCode code = record.advanceState();
    if (code != rc::kNoErr) return code;
    // A negative stride would pass as some 4 GiB available and let the converter read
    // wherever the data pointer points; it makes no bytes available, too few for any chunk.
    if (record.rowBytes < 0) return rc::kParamErr;
    *data = record.data;
    // The request is one row high, so the row stride is the chunk's byte count.
    *bytes = static_cast<uint32_t>(record.rowBytes);
    return rc::kNoErr;
}

ResultCode ConvertChunk(ExportState* state, const void** data, uint32_t* bytes, uint32_t pixels) {
    Require(state != nullptr && state->converter != nullptr && data != nullptr && *data != nullptr &&
            bytes != nullptr && pixels > 0);
    IConvertBuffer& converter = *state->converter;
    const bool converted = converter.Load(*data, *bytes, pixels) && converter.Convert(pixels) &&
                           converter.GetOutput(data, bytes, pixels);
    return converted ? rc::kNoErr : rc::kParamErr;
}

ResultCode CheckAbort(const host::ExportRecord* record) {
    Require(record != nullptr && record->abortProc != nullptr);
    return record->abortProc() != 0 ? rc::kUserCanceled : rc::kNoErr;
}
