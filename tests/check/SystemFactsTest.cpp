// What the check gathers from the system for the temporary folder step, in a
// temporary folder of the test's own: files another program holds open or that are
// read-only are told apart, and looking changes nothing in the folder.
#include "SystemFacts.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/ExportSandbox.h"
#include "support/TempFolder.h"

namespace {

// Names and sizes of everything below a folder, subfolders included.
std::set<std::string> Everything(const std::string& folder) {
    std::set<std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        entries.insert(entry.path().string() + (entry.is_regular_file() ? " " + std::to_string(entry.file_size()) : ""));
    }
    return entries;
}

class TemporaryFolderFactsTest : public testing::Test {
protected:
    void SetUp() override {
        if (!test::RunsUnderWine()) GTEST_SKIP() << "points TMP at a folder of its own under Wine";
        ASSERT_TRUE(sandbox.Activate());
    }

    test::ExportSandbox sandbox;
};

TEST_F(TemporaryFolderFactsTest, AMissingExchangeFolderStaysMissing) {
    const std::set<std::string> before = Everything(sandbox.TempRoot());
    std::string exchange;
    const check::TemporaryFolderFacts facts = check::GatherTemporaryFolder(exchange);
    EXPECT_EQ(exchange, sandbox.ExchangeFolder());
    EXPECT_TRUE(facts.tempExists);
    EXPECT_EQ(facts.exchange, check::FolderState::kMissing);
    EXPECT_TRUE(facts.creatable);
    EXPECT_TRUE(facts.freeKnown);
    EXPECT_EQ(Everything(sandbox.TempRoot()), before);
}

TEST_F(TemporaryFolderFactsTest, TellsHeldAndReadOnlyFilesFromOthersAndChangesNothing) {
    std::filesystem::create_directories(sandbox.ExchangeFolder());
    test::WriteFileBytes(sandbox.ExchangeFile("free.ppm"), std::vector<uint8_t>(100, 1));
    test::WriteFileBytes(sandbox.ExchangeFile("held.ppm"), std::vector<uint8_t>(200, 2));
    test::WriteFileBytes(sandbox.ExchangeFile("locked.pfm"), std::vector<uint8_t>(300, 3));
    SetFileAttributesA(sandbox.ExchangeFile("locked.pfm").c_str(), FILE_ATTRIBUTE_READONLY);
    // Held as a viewer holds a file: shared for reading and writing, not for deletion.
    const HANDLE viewer = CreateFileA(sandbox.ExchangeFile("held.ppm").c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(viewer, INVALID_HANDLE_VALUE);
    const std::set<std::string> before = Everything(sandbox.TempRoot());

    std::string exchange;
    const check::TemporaryFolderFacts facts = check::GatherTemporaryFolder(exchange);
    EXPECT_EQ(facts.exchange, check::FolderState::kFolder);
    EXPECT_TRUE(facts.writable);
    ASSERT_EQ(facts.files.size(), 3u);
    for (const check::HeldFile& file : facts.files) {
        if (file.name == "free.ppm") {
            EXPECT_TRUE(file.deletable);
            EXPECT_EQ(file.size, 100u);
        } else {
            EXPECT_FALSE(file.deletable) << file.name;
            EXPECT_EQ(file.size, file.name == "held.ppm" ? 200u : 300u);
        }
    }
    EXPECT_EQ(Everything(sandbox.TempRoot()), before);

    CloseHandle(viewer);
    SetFileAttributesA(sandbox.ExchangeFile("locked.pfm").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(TemporaryFolderFactsTest, AFileInPlaceOfTheFolderIsNamed) {
    test::WriteFileBytes(sandbox.ExchangeFolder(), std::vector<uint8_t>(5, 0));
    std::string exchange;
    EXPECT_EQ(check::GatherTemporaryFolder(exchange).exchange, check::FolderState::kNotAFolder);
}

}  // namespace
