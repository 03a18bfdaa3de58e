/*
 * Checks and serves rectangle requests against an IImageSource. CheckRequest tests a request
 * against the format and a byte limit; CRequestServer::Serve copies each requested row segment
 * into its one buffer and counts what it served; the Describe functions turn requests and refusals
 * into report text. Serve hands out the same buffer every time, so its contents last only until
 * the next served request.
 */
#include "RequestServer.h"

namespace hostsim {

namespace {

int64_t RowBytes(const ImageFormat& format, const ChunkRequest& request) {
    // Width × plane count × bytes per sample, in 64 bits: 30000 columns of planes 0..2 at one byte
    // give 90000.
    return (int64_t{request.rect.right} - request.rect.left) * (int64_t{request.hiPlane} - request.loPlane + 1) *
           static_cast<int64_t>(format.BytesPerSample());
}

}  // namespace

Refusal CheckRequest(const ImageFormat& format, const ChunkRequest& request, int64_t maxBytes) {
    const host::VRect& r = request.rect;
    if (r.top >= r.bottom || r.left >= r.right) return Refusal::EmptyRectangle;
    if (r.top < 0 || r.left < 0 || r.bottom > format.rows || r.right > format.columns) return Refusal::OutsideImage;
    if (request.loPlane < 0 || request.loPlane > request.hiPlane || request.hiPlane >= format.planes) {
        return Refusal::BadPlanes;
    }
    // Both factors are bounded by the image now; dividing keeps the product from overflowing.
    const int64_t rowBytes = RowBytes(format, request);
    const int64_t rows = int64_t{r.bottom} - r.top;
    // rowBytes is at least 1 after the checks above. With maxBytes 8388608 and rowBytes 90000,
    // 8388608 / 90000 is 93, so at most 93 rows pass.
    if (rowBytes > maxBytes || rows > maxBytes / rowBytes) return Refusal::TooLarge;
    return Refusal::None;
}

std::string DescribeRequest(const ChunkRequest& request) {
    const host::VRect& r = request.rect;
    return "top " + std::to_string(r.top) + ", left " + std::to_string(r.left) + ", bottom " +
           std::to_string(r.bottom) + ", right " + std::to_string(r.right) + ", planes " +
           std::to_string(request.loPlane) + ".." + std::to_string(request.hiPlane);
}

std::string DescribeRefusal(Refusal refusal, const ImageFormat& format, const ChunkRequest& request,
                            int64_t maxBytes) {
    switch (refusal) {
        case Refusal::None: return "served";
        case Refusal::EmptyRectangle: return "empty rectangle";
        case Refusal::OutsideImage:
            return "rectangle outside the image of " + std::to_string(format.rows) + " rows and " +
                   std::to_string(format.columns) + " columns";
        case Refusal::BadPlanes:
            return "bad plane range (the image has " + std::to_string(format.planes) +
                   " planes; 0 <= first <= last < " + std::to_string(format.planes) + " must hold)";
        case Refusal::TooLarge: {
            const double rows = static_cast<double>(request.rect.bottom) - request.rect.top;
            // Computed in double, because the size of a refused request can exceed the range of
            // int64.
            const double bytes = static_cast<double>(RowBytes(format, request)) * rows;
            return "request of " + std::to_string(static_cast<long long>(bytes)) +
                   " bytes exceeds the maximum data size of " + std::to_string(maxBytes) + " bytes";
        }
        // CheckRequest never returns this value.
        case Refusal::OutsideStart: return "advance state called outside Start";
    }
    // Reached only for a value outside the enumerators.
    return "refused";
}

CRequestServer::CRequestServer(const IImageSource& source, int32_t maxData)
    : source_(source),
      bufferBytes_(maxData > 0 ? static_cast<size_t>(maxData) : 0),
      buffer_(new uint8_t[bufferBytes_]) {}

Refusal CRequestServer::Serve(const ChunkRequest& request, void** data, int32_t* rowBytes) {
    const ImageFormat& format = source_.Format();
    const Refusal refusal = CheckRequest(format, request, MaxBytes());
    if (refusal != Refusal::None) return refusal;
    const host::VRect& r = request.rect;
    const size_t stride = static_cast<size_t>(RowBytes(format, request));
    uint8_t* out = buffer_.get();
    // Rows are written back to back at stride, with no padding between them.
    for (int32_t y = r.top; y < r.bottom; ++y, out += stride) {
        source_.CopyRowSegment(y, r.left, r.right, request.loPlane, request.hiPlane, out);
    }
    *data = buffer_.get();
    *rowBytes = static_cast<int32_t>(stride);
    ++served_;
    servedBytes_ += stride * static_cast<uint64_t>(r.bottom - r.top);
    return Refusal::None;
}

}  // namespace hostsim
