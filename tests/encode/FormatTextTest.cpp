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

TEST(FormatText, ATextThatJustFitsIsComplete) {
    char buffer[3];
    EXPECT_TRUE(FormatText(buffer, sizeof buffer, "%s", "P6"));
    EXPECT_STREQ(buffer, "P6");
}

TEST(FormatText, ALongerTextIsCutTerminatedAndReported) {
    char area[16];
    std::memset(area, 0x7E, sizeof area);
    EXPECT_FALSE(FormatText(area, 8, "%s", "0123456789"));
    EXPECT_STREQ(area, "0123456");
    for (size_t i = 8; i < sizeof area; ++i) EXPECT_EQ(area[i], 0x7E) << "byte " << i << " past the buffer";
}

TEST(FormatText, NeedsABufferAndAFormat) {
    char buffer[4];
    EXPECT_THROW(FormatText(nullptr, 4, "%s", "x"), EError);
    EXPECT_THROW(FormatText(buffer, 0, "%s", "x"), EError);
    EXPECT_THROW(FormatText(buffer, sizeof buffer, nullptr), EError);
}

}  // namespace
