// The generated test chart: four horizontal bands (a colour gradient, the primaries
// and secondaries with black and white, a smooth gray ramp, eleven gray steps), in
// any of the host's formats without alpha. The same rows can be rendered into memory
// once or generated on demand for every request, so that very large exports need no
// image in memory.
#pragma once

#include <cstdint>
#include <memory>

#include "HostImage.h"

namespace hostsim {

constexpr int32_t kDefaultChartColumns = 24000;
constexpr int32_t kDefaultChartRows = 600;

// The chart's colour at (x, y) on the host's 16-bit scale.
struct Rgb16 {
    uint16_t red;
    uint16_t green;
    uint16_t blue;
};
Rgb16 ChartColor(int32_t x, int32_t y, int32_t columns, int32_t rows);

// Planes lo..hi of columns [left, right) of chart row y in the format's samples.
void FillChartRow(const ImageFormat& format, int32_t y, int32_t left, int32_t right, int lo, int hi, uint8_t* out);

// The whole chart in memory.
std::unique_ptr<CMemoryImage> RenderChart(const ImageFormat& format);

// The chart generated row segment by row segment as requests arrive.
class CChartRows final : public IImageSource {
public:
    explicit CChartRows(const ImageFormat& format) : format_(format) {}
    const ImageFormat& Format() const override { return format_; }
    void CopyRowSegment(int32_t y, int32_t left, int32_t right, int lo, int hi, uint8_t* out) const override {
        FillChartRow(format_, y, left, right, lo, hi, out);
    }
    uint64_t HeldBytes() const override { return 0; }

private:
    ImageFormat format_;
};

}  // namespace hostsim
