// The launch's executable path and command line, against texts written out.
#include <gtest/gtest.h>

#include <string>

#include "exchange/CompanionCommand.h"
#include "support/CodePages.h"

namespace {

TEST(CompanionCommand, QuotesBothPathsAfterTheCompanionsPath) {
    std::string executable;
    std::string command;
    ASSERT_TRUE(MakeCompanionCommand("C:\\Apps\\K 4\\", "C:\\T\\my photo.ppm", test::kSingleByte, executable, command));
    EXPECT_EQ(executable, "C:\\Apps\\K 4\\Kelvane 4.exe");
    EXPECT_EQ(command, "\"C:\\Apps\\K 4\\Kelvane 4.exe\" \"C:\\T\\my photo.ppm\"");
    ASSERT_TRUE(MakeCompanionCommand("C:/Apps/K 4", "C:\\T\\a.pfm", test::kSingleByte, executable, command));
    EXPECT_EQ(command, "\"C:/Apps/K 4\\Kelvane 4.exe\" \"C:\\T\\a.pfm\"");
    // 0x95 0x5C is one character in code page 932: its backslash is no separator.
    ASSERT_TRUE(MakeCompanionCommand("C:\\\x95\x5C", "C:\\a.ppm", test::kCodePage932, executable, command));
    EXPECT_EQ(executable, "C:\\\x95\x5C\\Kelvane 4.exe");
}

TEST(CompanionCommand, RefusesARelativeFolderAndALineThatDoesNotFit) {
    std::string executable = "junk";
    std::string command = "junk";
    EXPECT_FALSE(MakeCompanionCommand("Apps\\K 4\\", "C:\\a.ppm", test::kSingleByte, executable, command));
    EXPECT_EQ(executable, "");
    EXPECT_EQ(command, "");
    EXPECT_FALSE(MakeCompanionCommand("", "C:\\a.ppm", test::kSingleByte, executable, command));

    // A folder of 4 + 492 characters: 509 for the companion's path, 4 for the file and
    // 5 for the quotes and the space make 518, the most that fits.
    const std::string folder = "C:\\" + std::string(492, 'a') + "\\";
    EXPECT_TRUE(MakeCompanionCommand(folder, "C:\\f", test::kSingleByte, executable, command));
    EXPECT_EQ(command.size(), 518u);
    EXPECT_FALSE(MakeCompanionCommand(folder, "C:\\fg", test::kSingleByte, executable, command));
    EXPECT_EQ(command, "");
}

}  // namespace
