// kelvane4-convertcost: what an export costs apart from the file write, built by the
// module's compiler with the module's flags and running the module's own converters.
// For one image kind it walks an image of WxH host samples held in memory, row by
// row in the module's chunks, three ways, and prints the time of each:
//
//   host copy     the host's copy of each chunk out of the image into its request
//                 buffer (one memcpy per chunk, as the host simulator serves it);
//   + converter   the same, then the converter's Load, Convert and GetOutput;
//   converter hot Load, Convert and GetOutput of one chunk that stays in the cache,
//                 as often as the image has chunks: the conversion alone.
//
//   kelvane4-convertcost rgb8|rgb16|rgbf|gray16 WxH [RUNS]
//
// Each figure is the median of RUNS (default 5).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "encode/ConvertBuffer.h"
#include "encode/ImageKind.h"
#include "HostRecords.h"
#include "host/HostInterface.h"
#include "plugin/Selectors.h"

namespace {

struct Kind {
    const char* name;
    int16_t mode;
    int16_t depth;
    int16_t planes;
};

constexpr Kind kKinds[] = {{"rgb8", host::kModeRgb, 8, 3},
                           {"rgb16", host::kModeRgb16, 16, 3},
                           {"rgbf", host::kModeRgb32, 32, 3},
                           {"gray16", host::kModeGray16, 16, 1}};


using Clock = std::chrono::steady_clock;

// Results of every pass land here, so that no pass can be optimised away.
volatile uint32_t g_sink = 0;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Walk {
    uint32_t columns;
    uint32_t rows;
    uint32_t capacity;
    size_t sourcePixelBytes;
};

// One pass over the image; the returned value only keeps the work from being dropped.
template <typename Step>
uint32_t EachChunk(const Walk& walk, Step step) {
    uint32_t sink = 0;
    for (uint32_t y = 0; y < walk.rows; ++y) {
        for (uint32_t left = 0; left < walk.columns; left += walk.capacity) {
            const uint32_t pixels = std::min(walk.capacity, walk.columns - left);
            sink += step(y, left, pixels);
        }
    }
    return sink;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fputs("usage: kelvane4-convertcost rgb8|rgb16|rgbf|gray16 WxH [RUNS]\n", stderr);
        return 2;
    }
    const Kind* kind = nullptr;
    for (const Kind& k : kKinds) {
        if (std::strcmp(argv[1], k.name) == 0) kind = &k;
    }
    unsigned columns = 0, rows = 0;
    const int runs = argc == 4 ? std::atoi(argv[3]) : 5;
    if (kind == nullptr || std::sscanf(argv[2], "%ux%u", &columns, &rows) != 2 || columns == 0 || rows == 0 ||
        runs < 1) {
        std::fputs("kelvane4-convertcost: bad arguments\n", stderr);
        return 2;
    }

    host::ExportRecord record;
    hostrecords::FillAsHost(record, nullptr);
    hostrecords::SetImageShape(record, {kind->mode, kind->depth, kind->planes, static_cast<int32_t>(rows),
                                        static_cast<int32_t>(columns)});
    std::unique_ptr<IConvertBuffer> converter(CreateConverter(&record));
    if (!converter || !converter->Setup(static_cast<uint32_t>(GetColorLayout(&record)),
                                        static_cast<uint32_t>(kind->planes))) {
        std::fputs("kelvane4-convertcost: no converter for this kind\n", stderr);
        return 1;
    }

    const Walk walk{columns, rows, converter->Capacity(), static_cast<size_t>(kind->depth / 8) * kind->planes};
    const size_t rowBytes = walk.sourcePixelBytes * columns;
    // Samples that vary, and every page touched before the clock runs.
    std::vector<uint8_t> image(rowBytes * rows);
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
    if (kind->depth == 32) {
        float* samples = reinterpret_cast<float*>(image.data());
        for (size_t i = 0; i < image.size() / 4; ++i) samples[i] = static_cast<float>(i % 4099) / 4096.0f;
    }
    // The host's request buffer, as large as the module lets the host hand out at once.
    std::vector<uint8_t> request(static_cast<size_t>(kMaxDataCap));

    const auto hostCopy = [&](uint32_t y, uint32_t left, uint32_t pixels) -> uint32_t {
        const size_t bytes = pixels * walk.sourcePixelBytes;
        std::memcpy(request.data(), image.data() + y * rowBytes + left * walk.sourcePixelBytes, bytes);
        return request[bytes - 1];
    };
    const auto convert = [&](uint32_t pixels, uint32_t available) -> uint32_t {
        const void* out = nullptr;
        uint32_t outBytes = 0;
        if (!converter->Load(request.data(), available, pixels) || !converter->Convert(pixels) ||
            !converter->GetOutput(&out, &outBytes, pixels)) {
            return 0;
        }
        return static_cast<const uint8_t*>(out)[outBytes - 1] + outBytes;
    };
    const auto copyAndConvert = [&](uint32_t y, uint32_t left, uint32_t pixels) -> uint32_t {
        hostCopy(y, left, pixels);
        return convert(pixels, static_cast<uint32_t>(pixels * walk.sourcePixelBytes));
    };
    const auto convertHot = [&](uint32_t, uint32_t, uint32_t pixels) -> uint32_t {
        return convert(pixels, static_cast<uint32_t>(pixels * walk.sourcePixelBytes));
    };

    struct Phase {
        const char* name;
        std::vector<double> seconds;
    } phases[] = {{"host copy", {}}, {"+ converter", {}}, {"converter hot", {}}};
    hostCopy(0, 0, std::min(walk.capacity, walk.columns));
    for (int run = 0; run < runs; ++run) {
        for (int p = 0; p < 3; ++p) {
            const auto began = Clock::now();
            g_sink = g_sink + (p == 0   ? EachChunk(walk, hostCopy)
                               : p == 1 ? EachChunk(walk, copyAndConvert)
                                        : EachChunk(walk, convertHot));
            phases[p].seconds.push_back(std::chrono::duration<double>(Clock::now() - began).count());
        }
    }
    const double outputMB = static_cast<double>(uint64_t{columns} * rows * (kind->depth == 32 ? 12 : 6)) / 1e6;
    std::printf("convertcost %s %ux%u, chunk %u pixels, %.1f MB of host samples, %.1f MB of file samples\n",
                kind->name, columns, rows, walk.capacity, static_cast<double>(image.size()) / 1e6, outputMB);
    for (const Phase& phase : phases) {
        const double s = Median(phase.seconds);
        std::printf("  %-14s %.6f s  %8.1f MB/s of file samples\n", phase.name, s, outputMB / s);
    }
    return 0;
}
