/*
 * Draws a four-band test chart on the host's 0..32768 scale. ChartColor gives any pixel's colour
 * from its coordinates alone, FillChartRow turns a row segment into samples of the requested
 * planes at the format's depth, and RenderChart fills a whole CMemoryImage, copying rows where a
 * band repeats.
 */
#include "TestChart.h"

#include <cstring>

#include "SampleScale.h"

namespace hostsim {

namespace {

constexpr uint32_t kWhite = 32768;

// 0 to 3 from the top; only the first band's colours change from row to row.
int64_t BandOf(int32_t y, int32_t rows) { return static_cast<int64_t>(y) * 4 / (rows > 0 ? rows : 1); }

uint16_t Ramp(int64_t position, int64_t length) {
    // The ends land on 0 and white: with length 30000, position 29999 gives 32768 and position
    // 14999 gives 16383. A length of 1 gives 0.
    return length > 1 ? static_cast<uint16_t>(position * kWhite / (length - 1)) : 0;
}

void Store(uint32_t host16, int depth, uint8_t* out) {
    if (depth == 8) {
        *out = samples::EightFromHost16(host16);
    } else if (depth == 16) {
        const uint16_t value = static_cast<uint16_t>(host16);
        std::memcpy(out, &value, sizeof value);
    } else {
        const float value = static_cast<float>(host16) / static_cast<float>(kWhite);
        std::memcpy(out, &value, sizeof value);
    }
}

}  // namespace

Rgb16 ChartColor(int32_t x, int32_t y, int32_t columns, int32_t rows) {
    // With 600 rows, rows 0..149 fall in band 0 and bandRows is 150, so green climbs from 0 at row
    // 0 to 32768 at row 149.
    const int64_t bandRows = rows >= 4 ? rows / 4 : 1;
    switch (BandOf(y, rows)) {
        case 0: {  // red across, green down the band, blue against red
            const uint16_t across = Ramp(x, columns);
            return {across, Ramp(y % bandRows, bandRows), static_cast<uint16_t>(kWhite - across)};
        }
        case 1: {  // black, red, green, blue, cyan, magenta, yellow, white
            static const uint8_t kBlocks[8] = {0, 4, 2, 1, 3, 5, 6, 7};
            // x × 8 / columns picks one of eight equal blocks. Bit 4 is red, bit 2 green and bit 1
            // blue, so block 4, which holds 3, is cyan.
            const uint8_t bits = kBlocks[static_cast<int64_t>(x) * 8 / columns];
            return {static_cast<uint16_t>(bits & 4 ? kWhite : 0), static_cast<uint16_t>(bits & 2 ? kWhite : 0),
                    static_cast<uint16_t>(bits & 1 ? kWhite : 0)};
        }
        case 2: {
            const uint16_t gray = Ramp(x, columns);
            return {gray, gray, gray};
        }
        default: {  // 0 %, 10 %, ... 100 %
            // x × 11 / columns gives steps 0..10 before scaling, so step 5 is 16384 and step 10 is
            // 32768.
            const uint16_t gray = static_cast<uint16_t>(static_cast<int64_t>(x) * 11 / columns * kWhite / 10);
            return {gray, gray, gray};
        }
    }
}

void FillChartRow(const ImageFormat& format, int32_t y, int32_t left, int32_t right, int lo, int hi, uint8_t* out) {
    const size_t sample = format.BytesPerSample();
    for (int32_t x = left; x < right; ++x) {
        const Rgb16 c = ChartColor(x, y, format.columns, format.rows);
        uint32_t values[3] = {c.red, c.green, c.blue};
        // A gray format keeps only values[0], so plane 0 holds the pixel's gray. Plane numbers
        // index values directly.
        if (format.gray) values[0] = samples::GrayOf(values[0], values[1], values[2]);
        for (int plane = lo; plane <= hi; ++plane, out += sample) Store(values[plane], format.depth, out);
    }
}

std::unique_ptr<CMemoryImage> RenderChart(const ImageFormat& format) {
    auto image = std::make_unique<CMemoryImage>(format);
    const size_t rowBytes = static_cast<size_t>(format.columns) * format.BytesPerPixel();
    for (int32_t y = 0; y < format.rows; ++y) {
        const int64_t band = BandOf(y, format.rows);
        // A row below the first band equals the one above it in the same band.
        if (y > 0 && band != 0 && band == BandOf(y - 1, format.rows)) {
            std::memcpy(image->Row(y), image->Row(y - 1), rowBytes);
        } else {
            FillChartRow(format, y, 0, format.columns, 0, format.planes - 1, image->Row(y));
        }
    }
    return image;
}

}  // namespace hostsim
