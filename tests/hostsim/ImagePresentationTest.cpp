/*
 * Checks that an image file, decoded and then presented, gives the host's mode, depth, plane count
 * and exact samples. Each case writes a two-pixel, one-row PNG or Radiance HDR file into a
 * temporary folder, then runs DecodeImageFile and PresentImage with a presentation choice.
 * HeldSamples reads the resulting row back through CopyRowSegment and turns it into doubles. Two
 * further tests check the decoder's errors: the missing file's path must appear in the message,
 * and anything other than PNG or HDR is refused.
 */
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ImageDecoder.h"
#include "ImagePresentation.h"
#include "TestFiles.h"
#include "support/TempFolder.h"

namespace hostsim {
namespace {

using test::TempFolder;

// Every case is an image of two pixels in one row.
struct PresentationCase {
    // Used as the test's parameter name.
    const char* name;
    // Writes the case's image file to the given path when the test runs.
    std::function<void(const std::string& path)> write;
    Presentation choice;
    int16_t mode;
    int16_t depth;
    int16_t planes;
    std::vector<double> samples;  // as the host holds them, planes interleaved
};

std::function<void(const std::string&)> Png8(int channels, std::vector<uint8_t> samples) {
    // The lambda captures the samples by value, so the vector outlives this call until the test
    // writes the file.
    return [=](const std::string& path) { hostsim_test::WritePng8(path, 2, 1, channels, samples); };
}
std::function<void(const std::string&)> Png16(int channels, std::vector<uint16_t> samples) {
    return [=](const std::string& path) { hostsim_test::WritePng16(path, 2, 1, channels, samples); };
}
std::function<void(const std::string&)> Hdr(std::vector<float> samples) {
    return [=](const std::string& path) { hostsim_test::WriteHdr(path, 2, 1, samples); };
}

std::vector<double> HeldSamples(const IImageSource& image) {
    const ImageFormat& format = image.Format();
    // One buffer for the whole row with all planes, since the copy below asks for planes 0 through
    // planes - 1 at once.
    std::vector<uint8_t> row(static_cast<size_t>(format.columns) * format.BytesPerPixel());
    image.CopyRowSegment(0, 0, format.columns, 0, format.planes - 1, row.data());
    std::vector<double> samples;
    // Each sample is read in the machine's byte order and widened to double, which holds every 8-
    // and 16-bit value exactly.
    for (size_t at = 0; at < row.size(); at += format.BytesPerSample()) {
        if (format.depth == 8) {
            samples.push_back(row[at]);
        } else if (format.depth == 16) {
            uint16_t value;
            std::memcpy(&value, &row[at], sizeof value);
            samples.push_back(value);
        } else {
            float value;
            std::memcpy(&value, &row[at], sizeof value);
            samples.push_back(value);
        }
    }
    return samples;
}

class Presentations : public testing::TestWithParam<PresentationCase> {};

TEST_P(Presentations, HoldTheImageAsTheHostWould) {
    const PresentationCase& c = GetParam();
    TempFolder folder("kelvane4-hostsim-");
    const std::string path = folder.File("image");
    c.write(path);
    // Decoding and presenting are chained, so a case fails if either step changes the expected
    // format or samples.
    const auto image = PresentImage(DecodeImageFile(path), c.choice);
    const ImageFormat& format = image->Format();
    EXPECT_EQ(format.mode, c.mode);
    EXPECT_EQ(format.depth, c.depth);
    EXPECT_EQ(format.planes, c.planes);
    EXPECT_EQ(format.columns, 2);
    EXPECT_EQ(format.rows, 1);
    const std::vector<double> held = HeldSamples(*image);
    ASSERT_EQ(held.size(), c.samples.size());
    for (size_t i = 0; i < held.size(); ++i) {
        // Floats are compared as floats: 0.2 is the float nearest to it.
        if (c.depth == 32) {
            EXPECT_EQ(static_cast<float>(held[i]), static_cast<float>(c.samples[i])) << "sample " << i;
        } else {
            EXPECT_EQ(held[i], c.samples[i]) << "sample " << i;
        }
    }
}

constexpr Presentation kOwn{};
constexpr ColorChoice kGray = ColorChoice::Gray;
constexpr ColorChoice kRgb = ColorChoice::Rgb;
constexpr ColorChoice kOwnColor = ColorChoice::FromImage;

INSTANTIATE_TEST_SUITE_P(
    ImagePresentation, Presentations,
    testing::Values(
        PresentationCase{"Png8Gray", Png8(1, {0, 200}), kOwn, 1, 8, 1, {0, 200}},
        PresentationCase{"Png8GrayAlpha", Png8(2, {7, 255, 200, 0}), kOwn, 1, 8, 2, {7, 255, 200, 0}},
        PresentationCase{"Png8Rgb", Png8(3, {1, 2, 3, 4, 5, 6}), kOwn, 3, 8, 3, {1, 2, 3, 4, 5, 6}},
        PresentationCase{"Png8Rgba", Png8(4, {1, 2, 3, 4, 5, 6, 7, 8}), kOwn, 3, 8, 4, {1, 2, 3, 4, 5, 6, 7, 8}},
        PresentationCase{"Png16GrayOnTheHostScale", Png16(1, {0, 65535}), kOwn, 10, 16, 1, {0, 32768}},
        PresentationCase{"Png16GrayAlpha", Png16(2, {3, 40000, 65535, 0}), kOwn, 10, 16, 2, {2, 20000, 32768, 0}},
        PresentationCase{"Png16Rgb", Png16(3, {1000, 2, 3, 65535, 65533, 0}), kOwn, 11, 16, 3,
                         {500, 1, 2, 32768, 32767, 0}},
        PresentationCase{"Png16RgbaAlphaIsTheLastPlane", Png16(4, {0, 1, 2, 65535, 32767, 32768, 65534, 65535}), kOwn,
                         11, 16, 4, {0, 1, 1, 32768, 16384, 16384, 32767, 32768}},
        PresentationCase{"HdrIsFloatRgb", Hdr({1.0f, 0.5f, 0.25f, 3.0f, 1.0f, 0.0f}), kOwn, 16, 32, 3,
                         {1.0, 0.5, 0.25, 3.0, 1.0, 0.0}},
        PresentationCase{"Png8RgbAt16Bits", Png8(3, {0, 128, 255, 200, 1, 2}), Presentation{16, kOwnColor}, 11, 16, 3,
                         {0, 16448, 32768, 25700, 129, 257}},
        PresentationCase{"Png8GrayAlphaAsFloatRgb", Png8(2, {51, 255, 0, 0}), Presentation{32, kRgb}, 16, 32, 4,
                         {0.2, 0.2, 0.2, 1.0, 0, 0, 0, 0}},
        PresentationCase{"Png16RgbAsGray", Png16(3, {65535, 0, 0, 0, 65535, 0}), Presentation{0, kGray}, 10, 16, 1,
                         {9798, 19235}},
        PresentationCase{"HdrAt16BitsClamps", Hdr({1.0f, 0.5f, 0.25f, 3.0f, 1.0f, 0.0f}), Presentation{16, kOwnColor},
                         11, 16, 3, {32768, 16384, 8192, 32768, 32768, 0}},
        PresentationCase{"HdrAsEightBitGray", Hdr({1.0f, 0.5f, 0.25f, 3.0f, 1.0f, 0.0f}), Presentation{8, kGray}, 1,
                         8, 1, {158, 255}}),
    [](const testing::TestParamInfo<PresentationCase>& info) { return std::string(info.param.name); });

TEST(ImageDecoder, NamesTheFileItCannotRead) {
    TempFolder folder("kelvane4-hostsim-");
    const std::string missing = folder.File("missing.png");
    try {
        // A missing file must raise runtime_error, and the message has to contain the full path
        // asked for.
        DecodeImageFile(missing);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(missing), std::string::npos) << error.what();
    }
}

TEST(ImageDecoder, ReadsOnlyPngAndRadianceHdr) {
    TempFolder folder("kelvane4-hostsim-");
    // A bitmap header: stb_image could read it, but the simulator promises PNG and HDR only.
    const std::string bitmap = folder.File("image.bmp");
    // "BM" followed by zero bytes is enough to look like a bitmap to a general decoder, yet it
    // must still be refused.
    hostsim_test::WriteBytes(bitmap, std::string("BM") + std::string(60, '\0'));
    const std::string text = folder.File("image.png");
    // The .png name on a text file checks that the contents decide, not the extension.
    hostsim_test::WriteBytes(text, "not an image at all");
    for (const std::string& path : {bitmap, text}) {
        try {
            DecodeImageFile(path);
            ADD_FAILURE() << path << " was read";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("is not a readable PNG or Radiance HDR image"), std::string::npos)
                << error.what();
        }
    }
}

}  // namespace
}  // namespace hostsim
