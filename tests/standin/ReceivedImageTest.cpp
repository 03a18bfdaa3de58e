// The stand-in's reading of a received file's header: only what the plug-in writes
// passes, and the length that header promises.
#include "ReceivedImage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using standin::ExpectedFileLength;
using standin::HeaderCheck;
using standin::ImageFileKind;
using standin::ParseImageHeader;

// Passes the string's own size, so embedded NUL bytes count as input and do not end it.
HeaderCheck Parse(const std::string& bytes) {
    return ParseImageHeader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// One accepted header: the test name, the input bytes, and the kind, size and header length the
// parse must report.
struct GoodHeader {
    const char* name;
    std::string bytes;
    ImageFileKind kind;
    uint32_t columns;
    uint32_t rows;
    size_t headerBytes;
};

class GoodHeaders : public testing::TestWithParam<GoodHeader> {};

// ok is asserted first, printing problem on failure, so the field checks only run on a header that
// parsed.
TEST_P(GoodHeaders, AreRead) {
    const GoodHeader& c = GetParam();
    const HeaderCheck check = Parse(c.bytes);
    ASSERT_TRUE(check.ok) << check.problem;
    EXPECT_EQ(check.header.kind, c.kind);
    EXPECT_EQ(check.header.columns, c.columns);
    EXPECT_EQ(check.header.rows, c.rows);
    EXPECT_EQ(check.header.bytes, c.headerBytes);
}

// The explicit lengths keep the NUL pixel bytes inside the strings. headerBytes counts through the
// fourth line feed: 3+2+2+6 = 13 for the first case, 3+6+4+6 = 19 for the line-feed case and
// 3+11+11+8 = 33 for the largest PFM.
INSTANTIATE_TEST_SUITE_P(
    StandIn, GoodHeaders,
    testing::Values(GoodHeader{"Ppm", std::string("P6\n1\n1\n65535\n\xFF\xFF\0\0\x80\x80", 19), ImageFileKind::Ppm, 1, 1, 13},
                    GoodHeader{"Pfm", std::string("PF\n2\n1\n-1.0000\n\0\0\xC0\x3F", 19), ImageFileKind::Pfm, 2, 1, 15},
                    // Pixel bytes that look like header text do not matter.
                    GoodHeader{"PpmWithLineFeedsInPixels", "P6\n24000\n600\n65535\n\n\n7\n", ImageFileKind::Ppm, 24000,
                               600, 19},
                    // The longest header there is, and nothing after it yet.
                    GoodHeader{"LargestPfm", "PF\n2147483647\n2147483647\n-1.0000\n", ImageFileKind::Pfm,
                               2147483647u, 2147483647u, 33}),
    [](const testing::TestParamInfo<GoodHeader>& info) { return std::string(info.param.name); });

// A refused input and the exact problem text the parse must give for it.
struct BadHeader {
    const char* name;
    std::string bytes;
    const char* problem;
};

class BadHeaders : public testing::TestWithParam<BadHeader> {};

TEST_P(BadHeaders, AreRefusedWithTheReason) {
    const BadHeader& c = GetParam();
    const HeaderCheck check = Parse(c.bytes);
    EXPECT_FALSE(check.ok);
    // The problem is compared as an exact string, so rewording a message in ParseImageHeader
    // breaks these cases.
    EXPECT_EQ(check.problem, c.problem);
}

// One message covers leading zeros, zero, signs, padding and 2147483648 (2^31) alike, so the test
// cannot tell these causes apart.
constexpr char kWidthNaN[] =
    "the width line is no positive decimal number (digits only, no leading zero, below 2^31)";
constexpr char kHeightNaN[] =
    "the height line is no positive decimal number (digits only, no leading zero, below 2^31)";

// The "within the first N bytes" count is the input length when that is under 33, such as 0 for
// Empty and 3+2+2+4 = 11 for CutInTheHeader, and 33 otherwise. A 32-digit width line therefore
// fails, since its line feed would be byte 36.
INSTANTIATE_TEST_SUITE_P(
    StandIn, BadHeaders,
    testing::Values(
        BadHeader{"Empty", "", "no line feed ends the first line within the first 0 bytes"},
        BadHeader{"OtherNetpbm", "P5\n3\n2\n65535\n", "the first line is neither \"P6\" nor \"PF\""},
        BadHeader{"ColourPfmLowerCase", "Pf\n3\n2\n-1.0000\n", "the first line is neither \"P6\" nor \"PF\""},
        BadHeader{"CarriageReturns", "P6\r\n3\r\n2\r\n65535\r\n", "the first line is neither \"P6\" nor \"PF\""},
        BadHeader{"OneLineHeader", "P6 3 2 65535\n", "the first line is neither \"P6\" nor \"PF\""},
        BadHeader{"LeadingZero", "P6\n03\n2\n65535\n", kWidthNaN},
        BadHeader{"ZeroWidth", "P6\n0\n2\n65535\n", kWidthNaN},
        BadHeader{"NegativeHeight", "P6\n3\n-2\n65535\n", kHeightNaN},
        BadHeader{"PaddedHeight", "P6\n3\n 2\n65535\n", kHeightNaN},
        BadHeader{"WidthOf2To31", "P6\n2147483648\n1\n65535\n", kWidthNaN},
        BadHeader{"EightBitMaximum", "P6\n3\n2\n255\n", "the fourth line is not \"65535\""},
        BadHeader{"BigEndianPfm", "PF\n3\n2\n1.0000\n", "the fourth line is not \"-1.0000\""},
        BadHeader{"PfmWithPpmMaximum", "PF\n3\n2\n65535\n", "the fourth line is not \"-1.0000\""},
        BadHeader{"CutInTheHeader", "P6\n3\n2\n6553", "no line feed ends the fourth line within the first 11 bytes"},
        // Only the first 33 bytes can hold a header of ours.
        BadHeader{"OverlongWidthLine", "P6\n12345678901234567890123456789012\n1\n65535\n",
                  "no line feed ends the width line within the first 33 bytes"}),
    [](const testing::TestParamInfo<BadHeader>& info) { return std::string(info.param.name); });

// The expected length is header bytes plus columns × rows × 6 for PPM (three 16-bit samples) or ×
// 12 for PFM (three 32-bit floats), for example 13 + 36 = 49. The 30000 × 30000 case is
// 5,400,000,021 bytes, past 2^32, so the sum must be 64-bit.
TEST(StandInFileLength, IsHeaderPlusSixOrTwelveBytesPerPixel) {
    uint64_t length = 0;
    ASSERT_TRUE(ExpectedFileLength(Parse("P6\n3\n2\n65535\n").header, &length));
    EXPECT_EQ(length, 13u + 3 * 2 * 6);
    ASSERT_TRUE(ExpectedFileLength(Parse("PF\n3\n2\n-1.0000\n").header, &length));
    EXPECT_EQ(length, 15u + 3 * 2 * 12);
    // Beyond 4 GiB: the largest export the host simulator makes.
    ASSERT_TRUE(ExpectedFileLength(Parse("P6\n30000\n30000\n65535\n").header, &length));
    EXPECT_EQ(length, 21u + 30000ull * 30000 * 6);
}

TEST(StandInFileLength, DoesNotWrapAround) {
    // The value 7 must survive both refusals, which shows a false result leaves the output
    // untouched.
    uint64_t length = 7;
    // 2147483647² pixels times 12, or times 6 on the next line, exceeds 2^64 (about 1.8e19), so
    // both calls return false instead of wrapping.
    EXPECT_FALSE(ExpectedFileLength(Parse("PF\n2147483647\n2147483647\n-1.0000\n").header, &length));
    EXPECT_FALSE(ExpectedFileLength(Parse("P6\n2147483647\n2147483647\n65535\n").header, &length));
    EXPECT_EQ(length, 7u);
    // Close to the limit: (2^32 - 2) x (2^32 - 1) bytes of pixels still fit.
    ASSERT_TRUE(ExpectedFileLength(Parse("P6\n2147483647\n1431655765\n65535\n").header, &length));
    // The header is 3+11+11+6 = 31 bytes. The pixel bytes are 2^64 − 3·2^32 + 2, so adding 31
    // still stays below 2^64.
    EXPECT_EQ(length, 31u + 2147483647ull * 1431655765ull * 6);
}

}  // namespace
