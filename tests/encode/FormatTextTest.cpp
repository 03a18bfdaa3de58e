#include "encode/FormatText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "common/EError.h"

namespace {

TEST(FormatText, FormatsTextAndNumbers) {
    char buffer[16];
    EXPECT_TRUE(FormatText(buffer, sizeof buffer, "%s", "P6"));
    EXPECT_STREQ(buffer, "P6");
    EXPECT_TRUE(FormatText(buffer, sizeof buffer, "%i", INT_MIN));
    EXPECT_STREQ(buffer, "-2147483648");
    EXPECT_TRUE(FormatText(buffer, sizeof buffer, "%.1f", 3.0));
    EXPECT_STREQ(buffer, "3.0");
}

// A text and a buffer of some size: whether it fits, and what the buffer then holds.
// A text that does not fit is cut, terminated and reported, and nothing past the
// buffer is written.
TEST(FormatText, FitsOrIsCutAtTheBuffersEnd) {
    const struct {
        const char* name;
        const char* text;
        size_t size;
        bool fits;
        const char* held;
    } kCases[] = {
        {"just fits", "P6", 3, true, "P6"},
        {"one character longer than the buffer", "P6\n", 3, false, "P6"},
        {"longer", "0123456789", 8, false, "0123456"},
        {"empty", "", 1, true, ""},
    };
    for (const auto& c : kCases) {
        char area[16];
        std::memset(area, 0x7E, sizeof area);
        EXPECT_EQ(FormatText(area, c.size, "%s", c.text), c.fits) << c.name;
        EXPECT_STREQ(area, c.held) << c.name;
        for (size_t i = c.size; i < sizeof area; ++i) EXPECT_EQ(area[i], 0x7E) << c.name << ": byte " << i;
    }
}

TEST(FormatText, NeedsABufferAndAFormat) {
    char buffer[4];
    EXPECT_THROW(FormatText(nullptr, 4, "%s", "x"), EError);
    EXPECT_THROW(FormatText(buffer, 0, "%s", "x"), EError);
    EXPECT_THROW(FormatText(buffer, sizeof buffer, nullptr), EError);
}

}  // namespace
