// Serving the module's advance-state requests as the host does: every request is
// checked against the image and the maximum data size, then the requested planes of
// the rectangle are copied into one buffer of the host's own, interleaved per pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "HostImage.h"
#include "host/ChunkRequest.h"
#include "host/HostInterface.h"

namespace hostsim {

// The maximum data size the host offers unless told otherwise; modules may lower it.
constexpr int32_t kDefaultMaxData = 8 * 1024 * 1024;

// What the host answers a request it cannot serve.
constexpr int16_t kRequestRefused = -1;

enum class Refusal { None, EmptyRectangle, OutsideImage, BadPlanes, TooLarge, OutsideStart };

// Checks in this order: rectangle not empty, inside the image, planes in range, size.
Refusal CheckRequest(const ImageFormat& format, const ChunkRequest& request, int64_t maxBytes);

// "top 0, left 0, bottom 1, right 30001, planes 0..2"
std::string DescribeRequest(const ChunkRequest& request);
// Why a request was refused, for example "rectangle outside the image of 600 rows and 30000 columns".
std::string DescribeRefusal(Refusal refusal, const ImageFormat& format, const ChunkRequest& request,
                            int64_t maxBytes);

class CRequestServer {
public:
    // The buffer is allocated here once, large enough for the largest request allowed.
    CRequestServer(const IImageSource& source, int32_t maxData);

    // On None, data and rowBytes describe the copied samples; otherwise they are untouched.
    Refusal Serve(const ChunkRequest& request, void** data, int32_t* rowBytes);

    int64_t MaxBytes() const { return static_cast<int64_t>(bufferBytes_); }
    uint64_t ServedRequests() const { return served_; }
    uint64_t ServedBytes() const { return servedBytes_; }

private:
    const IImageSource& source_;
    size_t bufferBytes_;
    // Not zero-filled: every byte handed out is written first, and untouched pages
    // of a large buffer cost nothing.
    std::unique_ptr<uint8_t[]> buffer_;
    uint64_t served_ = 0;
    uint64_t servedBytes_ = 0;
};

}  // namespace hostsim
