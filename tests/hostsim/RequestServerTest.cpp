/*
 * Tests how requests for part of an image are checked and served. A request names a rectangle,
 * with bottom and right exclusive, and a first and last plane. CheckRequest judges it against an
 * ImageFormat and a maximum data size. CRequestServer then copies the chosen planes of each pixel,
 * interleaved, into one buffer it reuses and hands back its address and row stride. The same
 * requests are served from a chart rendered into memory and from CChartRows, and the two answers
 * must match byte for byte.
 */
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RequestServer.h"
#include "TestChart.h"

namespace hostsim {
namespace {

// 5 columns, 3 rows, 4 planes of 16 bits; sample (y, x, p) holds y * 1000 + x * 10 + p.
class NumberedImage : public testing::Test {
protected:
    // These arguments give 5 columns, 3 rows and 4 planes of 16 bits, as the x * 4 + p layout
    // shows. The largest sample, (2, 4, 3), is 2043 and fits in uint16_t.
    NumberedImage() : image(MakeFormat(5, 3, false, true, 16)) {
        for (int32_t y = 0; y < 3; ++y) {
            auto* row = reinterpret_cast<uint16_t*>(image.Row(y));
            for (int x = 0; x < 5; ++x) {
                for (int p = 0; p < 4; ++p) row[x * 4 + p] = static_cast<uint16_t>(y * 1000 + x * 10 + p);
            }
        }
    }
    CMemoryImage image;
};

// The rectangle {1, 1, 3, 4} covers rows 1 to 2 and columns 1 to 3, and the planes are 1 to 2.
// Each row is 3 pixels × 2 planes × 2 bytes = 12 bytes, and 2 rows make the 24 bytes counted
// below.
TEST_F(NumberedImage, CopiesTheRequestedPlanesOfTheRectangleInterleaved) {
    CRequestServer server(image, 1000);
    void* data = nullptr;
    int32_t rowBytes = 0;
    ASSERT_EQ(server.Serve(ChunkRequest{{1, 1, 3, 4}, 1, 2}, &data, &rowBytes), Refusal::None);
    ASSERT_EQ(rowBytes, 3 * 2 * 2);
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (int32_t y = 1; y < 3; ++y) {
        const auto* row = reinterpret_cast<const uint16_t*>(bytes + (y - 1) * rowBytes);
        for (int32_t x = 1; x < 4; ++x) {
            for (int p = 1; p <= 2; ++p) EXPECT_EQ(row[(x - 1) * 2 + (p - 1)], y * 1000 + x * 10 + p);
        }
    }
    EXPECT_EQ(server.ServedRequests(), 1u);
    EXPECT_EQ(server.ServedBytes(), 24u);
}

// The first answer is 5 pixels × 4 planes × 2 bytes = 40 bytes and the second is 2 × 1 × 2 = 4.
// Both come back at the same address, so a module must finish with one answer before its next
// request. MaxBytes reports the limit it was given, not the bytes used.
TEST_F(NumberedImage, ServesEveryRequestFromOneBuffer) {
    CRequestServer server(image, 120);
    void* first = nullptr;
    void* second = nullptr;
    int32_t rowBytes = 0;
    ASSERT_EQ(server.Serve(ChunkRequest{{0, 0, 1, 5}, 0, 3}, &first, &rowBytes), Refusal::None);
    ASSERT_EQ(server.Serve(ChunkRequest{{2, 3, 3, 5}, 3, 3}, &second, &rowBytes), Refusal::None);
    EXPECT_EQ(first, second);
    EXPECT_EQ(server.MaxBytes(), 120);
}

// Right 6 is one past the 5 columns. The data pointer, rowBytes and the served count must all keep
// their earlier values.
TEST_F(NumberedImage, ARefusedRequestLeavesTheAnswerAlone) {
    CRequestServer server(image, 1000);
    int marker = 0;
    void* data = &marker;
    int32_t rowBytes = 7;
    EXPECT_EQ(server.Serve(ChunkRequest{{0, 0, 1, 6}, 0, 3}, &data, &rowBytes), Refusal::OutsideImage);
    EXPECT_EQ(data, &marker);
    EXPECT_EQ(rowBytes, 7);
    EXPECT_EQ(server.ServedRequests(), 0u);
}

// The name becomes the test's name through the lambda at instantiation.
struct RequestCase {
    const char* name;
    ChunkRequest request;
    int64_t maxBytes;
    Refusal refusal;
};

class RequestChecks : public testing::TestWithParam<RequestCase> {};

TEST_P(RequestChecks, RefuseWhatTheHostCannotServe) {
    const ImageFormat format = MakeFormat(5, 3, false, true, 16);  // 4 planes
    EXPECT_EQ(CheckRequest(format, GetParam().request, GetParam().maxBytes), GetParam().refusal);
}

// The whole image is 5 × 3 × 4 × 2 = 120 bytes, so a limit of 120 passes and 119 is refused. Plane
// 2 alone is 15 pixels × 2 bytes = 30. Equal or inverted edges make an empty rectangle, even at
// {0, 0, 0, 0}. The last plane must stay below 4.
INSTANTIATE_TEST_SUITE_P(
    RequestServer, RequestChecks,
    testing::Values(RequestCase{"WholeImage", {{0, 0, 3, 5}, 0, 3}, 1000, Refusal::None},
                    RequestCase{"ExactlyTheMaximumDataSize", {{0, 0, 3, 5}, 0, 3}, 120, Refusal::None},
                    RequestCase{"OneByteMore", {{0, 0, 3, 5}, 0, 3}, 119, Refusal::TooLarge},
                    RequestCase{"OnePlaneFitsWhereAllDoNot", {{0, 0, 3, 5}, 2, 2}, 30, Refusal::None},
                    RequestCase{"RightPastTheEdge", {{0, 0, 1, 6}, 0, 3}, 1000, Refusal::OutsideImage},
                    RequestCase{"BottomPastTheEdge", {{2, 0, 4, 1}, 0, 3}, 1000, Refusal::OutsideImage},
                    RequestCase{"NegativeTop", {{-1, 0, 1, 1}, 0, 3}, 1000, Refusal::OutsideImage},
                    RequestCase{"NegativeLeft", {{0, -1, 1, 1}, 0, 3}, 1000, Refusal::OutsideImage},
                    RequestCase{"ZeroWidth", {{0, 2, 1, 2}, 0, 3}, 1000, Refusal::EmptyRectangle},
                    RequestCase{"Inverted", {{2, 0, 1, 1}, 0, 3}, 1000, Refusal::EmptyRectangle},
                    RequestCase{"AllZero", {{0, 0, 0, 0}, 0, 3}, 1000, Refusal::EmptyRectangle},
                    RequestCase{"LastPlaneTooHigh", {{0, 0, 1, 1}, 0, 4}, 1000, Refusal::BadPlanes},
                    RequestCase{"PlanesReversed", {{0, 0, 1, 1}, 2, 1}, 1000, Refusal::BadPlanes},
                    RequestCase{"NegativeFirstPlane", {{0, 0, 1, 1}, -1, 0}, 1000, Refusal::BadPlanes}),
    [](const testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

// The true size is about (2^31)^2 pixels × 2^15 planes × 4 bytes, roughly 2^79, far past 64 bits.
// A product that wrapped around could look small, so TooLarge is required instead.
TEST(RequestServer, SizeOfAHugeRequestDoesNotOverflow) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    ImageFormat format = MakeFormat(kMax, kMax, false, false, 32);
    format.planes = std::numeric_limits<int16_t>::max();
    const ChunkRequest whole{{0, 0, kMax, kMax}, 0, static_cast<int16_t>(format.planes - 1)};
    EXPECT_EQ(CheckRequest(format, whole, kMax), Refusal::TooLarge);
}

// The whole request needs 120 bytes, one more than the limit of 119 given here.
TEST(RequestServer, RefusalsSayWhatWasWrong) {
    const ImageFormat format = MakeFormat(5, 3, false, true, 16);
    const ChunkRequest whole{{0, 0, 3, 5}, 0, 3};
    EXPECT_EQ(DescribeRequest(whole), "top 0, left 0, bottom 3, right 5, planes 0..3");
    EXPECT_EQ(DescribeRefusal(Refusal::TooLarge, format, whole, 119),
              "request of 120 bytes exceeds the maximum data size of 119 bytes");
    EXPECT_EQ(DescribeRefusal(Refusal::OutsideImage, format, whole, 119),
              "rectangle outside the image of 3 rows and 5 columns");
}

// Rows generated on request must be the very rows of the chart held in memory.
class ChartSources : public testing::TestWithParam<const char*> {};

// The parameter picks the format: a "gray" prefix gives gray. A last character of '8' gives depth
// 8, '6' gives 16, and any other character ('f') gives 32. The requests cover the whole chart, the
// end of one row, the last plane alone, and the first plane of the last column. Only rowBytes ×
// rows bytes are compared.
TEST_P(ChartSources, GeneratedRowsEqualTheChartInMemory) {
    const std::string kind = GetParam();
    const bool gray = kind.compare(0, 4, "gray") == 0;
    const int depth = kind.back() == '8' ? 8 : kind.back() == '6' ? 16 : 32;
    const ImageFormat format = MakeFormat(97, 13, gray, false, depth);
    const auto memory = RenderChart(format);
    const CChartRows generated(format);
    CRequestServer fromMemory(*memory, 1 << 20);
    CRequestServer onTheFly(generated, 1 << 20);
    const int16_t last = static_cast<int16_t>(format.planes - 1);
    const ChunkRequest requests[] = {ChunkRequest{{0, 0, 13, 97}, 0, last}, ChunkRequest{{5, 40, 6, 97}, 0, last},
                                     ChunkRequest{{12, 0, 13, 50}, last, last}, ChunkRequest{{3, 96, 9, 97}, 0, 0}};
    for (const ChunkRequest& request : requests) {
        void* a = nullptr;
        void* b = nullptr;
        int32_t rowBytesA = 0, rowBytesB = 0;
        ASSERT_EQ(fromMemory.Serve(request, &a, &rowBytesA), Refusal::None);
        ASSERT_EQ(onTheFly.Serve(request, &b, &rowBytesB), Refusal::None);
        ASSERT_EQ(rowBytesA, rowBytesB);
        const size_t bytes = static_cast<size_t>(rowBytesA) * (request.rect.bottom - request.rect.top);
        EXPECT_EQ(std::memcmp(a, b, bytes), 0) << DescribeRequest(request);
    }
}

INSTANTIATE_TEST_SUITE_P(RequestServer, ChartSources, testing::Values("rgb8", "rgb16", "rgbf", "gray8", "gray16", "grayf"));

// The chart is 80 columns by 40 rows. Each band reaches the full scale of 32768 at the right edge,
// x = 79. At x = 40 the gray steps give 16384.
TEST(TestChart, HoldsItsBands) {
    // Rows 0-9 gradient, 10-19 colour blocks, 20-29 gray ramp, 30-39 gray steps.
    const auto at = [](int32_t x, int32_t y) { return ChartColor(x, y, 80, 40); };
    EXPECT_EQ(at(0, 0).red, 0);
    EXPECT_EQ(at(79, 0).red, 32768);
    EXPECT_EQ(at(79, 0).blue, 0);
    EXPECT_EQ(at(0, 10).red + at(0, 10).green + at(0, 10).blue, 0);  // black
    const Rgb16 red = at(10, 15);
    EXPECT_TRUE(red.red == 32768 && red.green == 0 && red.blue == 0);
    const Rgb16 white = at(79, 19);
    EXPECT_TRUE(white.red == 32768 && white.green == 32768 && white.blue == 32768);
    EXPECT_EQ(at(0, 25).green, 0);
    EXPECT_EQ(at(79, 25).green, 32768);
    EXPECT_EQ(at(0, 35).red, 0);
    EXPECT_EQ(at(79, 35).red, 32768);
    EXPECT_EQ(at(40, 35).red, 32768 / 2);  // step 5 of 10
}

}  // namespace
}  // namespace hostsim
