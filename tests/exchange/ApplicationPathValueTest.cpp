// ApplicationPath values as people paste and type them, against the folder the
// launch then uses.
#include "exchange/ApplicationPathValue.h"

#include <gtest/gtest.h>

#include <string>

#include "support/CodePages.h"

namespace {

struct ValueCase {
    const char* name;
    std::string value;
    std::string folder;
    const LeadBytes* lead = &test::kSingleByte;
};

class ApplicationPathValues : public testing::TestWithParam<ValueCase> {};

TEST_P(ApplicationPathValues, GiveTheFolder) {
    EXPECT_EQ(ApplicationFolderFromValue(GetParam().value, *GetParam().lead), GetParam().folder);
}

std::string ValueCaseName(const testing::TestParamInfo<ValueCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(
    AsTyped, ApplicationPathValues,
    testing::Values(ValueCase{"Folder", "C:\\Program Files\\Kelvane 4", "C:\\Program Files\\Kelvane 4\\"},
                    ValueCase{"FolderWithBackslash", "C:\\Apps\\", "C:\\Apps\\"},
                    ValueCase{"Empty", "", ""},
                    // Forward slashes stay as they are; the check for an absolute folder takes them.
                    ValueCase{"ForwardSlashes", "C:/Program Files/Kelvane 4", "C:/Program Files/Kelvane 4\\"},
                    ValueCase{"Relative", "Apps", "Apps\\"}),
    ValueCaseName);

// File Explorer's "Copy as path": quotes, and the program rather than its folder.
INSTANTIATE_TEST_SUITE_P(
    Pasted, ApplicationPathValues,
    testing::Values(
        ValueCase{"CopyAsPath", "\"C:\\Program Files\\Kelvane 4\\Kelvane 4.exe\"", "C:\\Program Files\\Kelvane 4\\"},
        ValueCase{"QuotedFolder", "\"C:\\Program Files\\Kelvane 4\"", "C:\\Program Files\\Kelvane 4\\"},
        ValueCase{"ProgramPath", "C:\\Program Files\\Kelvane 4\\Kelvane 4.exe", "C:\\Program Files\\Kelvane 4\\"},
        ValueCase{"ProgramPathOtherCase", "C:\\Apps\\KELVANE 4.EXE", "C:\\Apps\\"},
        ValueCase{"ProgramPathWithSlashes", "C:/Apps/kelvane 4.exe", "C:/Apps/\\"},
        ValueCase{"ProgramInTheRoot", "C:\\Kelvane 4.exe", "C:\\"},
        ValueCase{"ProgramAlone", "Kelvane 4.exe", ""},
        ValueCase{"QuotedProgramAlone", "\"Kelvane 4.exe\"", ""},
        ValueCase{"QuotesAlone", "\"\"", ""},
        // Only one pair, only around the whole value; a lone quote stays.
        ValueCase{"TwoPairs", "\"\"C:\\A\"\"", "\"C:\\A\"\\"},
        ValueCase{"OpeningQuoteOnly", "\"C:\\A", "\"C:\\A\\"},
        ValueCase{"ClosingQuoteOnly", "C:\\A\"", "C:\\A\"\\"},
        ValueCase{"OneQuote", "\"", "\"\\"},
        // Names that only look like the program's stay part of the folder.
        ValueCase{"LongerName", "C:\\Apps\\MyKelvane 4.exe", "C:\\Apps\\MyKelvane 4.exe\\"},
        ValueCase{"MoreExtension", "C:\\Apps\\Kelvane 4.exe.bak", "C:\\Apps\\Kelvane 4.exe.bak\\"},
        // Every character counts, the first one too, and a name of the same length is not the program's.
        ValueCase{"OtherFirstLetter", "C:\\Apps\\Melvane 4.exe", "C:\\Apps\\Melvane 4.exe\\"},
        ValueCase{"SameLengthFolder", "C:\\Program Files", "C:\\Program Files\\"},
        ValueCase{"ProgramNameAsFolder", "C:\\Kelvane 4.exe\\", "C:\\Kelvane 4.exe\\"}),
    ValueCaseName);

// In code page 932 ソ is 83 5C and 表 is 95 5C: neither ends in a separator.
INSTANTIATE_TEST_SUITE_P(
    DoubleByte, ApplicationPathValues,
    testing::Values(ValueCase{"FolderEndsInTrailBackslash", "C:\\Users\\\x95\x5C", "C:\\Users\\\x95\x5C\\",
                              &test::kCodePage932},
                    ValueCase{"ProgramBelowSuchAFolder", "\"C:\\\x95\x5C\\Kelvane 4.exe\"", "C:\\\x95\x5C\\",
                              &test::kCodePage932},
                    ValueCase{"TrailBackslashBeforeTheName", "C:\\\x83\x5CKelvane 4.exe",
                              "C:\\\x83\x5CKelvane 4.exe\\", &test::kCodePage932},
                    ValueCase{"SameBytesSingleByte", "C:\\\x83\x5CKelvane 4.exe", "C:\\\x83\x5C"}),
    ValueCaseName);

}  // namespace
