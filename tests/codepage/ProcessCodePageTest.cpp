// The code page a process in each code-page prefix runs in, as Windows reports it.
#include <windows.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using ByteRange = std::pair<int, int>;

// The ANSI code page's lead-byte ranges, first and last byte of each.
std::vector<ByteRange> LeadByteRanges() {
    CPINFO info{};
    if (!GetCPInfo(CP_ACP, &info)) ADD_FAILURE() << "GetCPInfo failed: " << GetLastError();
    std::vector<ByteRange> ranges;
    for (int i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2) {
        ranges.emplace_back(info.LeadByte[i], info.LeadByte[i + 1]);
    }
    return ranges;
}

TEST(CodePage932, ProcessRunsInTheJapaneseCodePage) { EXPECT_EQ(GetACP(), 932u); }

TEST(CodePage932, LeadBytesAre81To9FAndE0ToFC) {
    const std::vector<ByteRange> expected = {{0x81, 0x9F}, {0xE0, 0xFC}};
    EXPECT_EQ(LeadByteRanges(), expected);
}

TEST(CodePage1252, ProcessRunsInTheWesternCodePage) { EXPECT_EQ(GetACP(), 1252u); }

TEST(CodePage1252, HasNoLeadBytes) { EXPECT_TRUE(LeadByteRanges().empty()); }

}  // namespace
