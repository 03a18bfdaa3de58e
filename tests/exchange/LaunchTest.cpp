// The companion launch, with the stand-in installed where the settings point.
#include "exchange/Launch.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/SharedNames.h"
#include "support/StandIn.h"
#include "support/TestProfile.h"

namespace {

using test::StandInRecord;

constexpr DWORD kPatience = 30000;  // ms a stand-in may take to start, record and end

// Polls until opening the object by id fails, i.e. no handle keeps it any more.
template <typename Open>
bool ObjectGoes(Open open) {
    const ULONGLONG deadline = GetTickCount64() + kPatience;
    for (;;) {
        const HANDLE handle = open();
        if (handle == nullptr) return true;
        CloseHandle(handle);
        if (GetTickCount64() >= deadline) return false;
        Sleep(20);
    }
}

// An inheritable event whose value the stand-in finds in its environment.
class ProbeEvent {
public:
    ProbeEvent() {
        SECURITY_ATTRIBUTES attributes = {sizeof attributes, nullptr, TRUE};
        event_ = CreateEventA(&attributes, TRUE, FALSE, nullptr);
        const std::string value = std::to_string(reinterpret_cast<uintptr_t>(event_));
        SetEnvironmentVariableA("KELVANE_STANDIN_PROBE_EVENT", value.c_str());
    }
    ~ProbeEvent() {
        SetEnvironmentVariableA("KELVANE_STANDIN_PROBE_EVENT", nullptr);
        CloseHandle(event_);
    }
    ProbeEvent(const ProbeEvent&) = delete;
    ProbeEvent& operator=(const ProbeEvent&) = delete;

    bool Signalled() const { return WaitForSingleObject(event_, 0) == WAIT_OBJECT_0; }

private:
    HANDLE event_;
};

class Launch : public testing::Test {
protected:
    void SetUp() override {
        if (!test::RunsUnderWine()) GTEST_SKIP() << "writes below the profile folder, which only Wine lets it redirect";
        ASSERT_TRUE(profile_.Activate());
        char current[MAX_PATH] = {};
        GetCurrentDirectoryA(MAX_PATH, current);
        previousDirectory_ = current;
        appFolder_ = profile_.Folder() + "Program Files\\Kelvane 4 app";
        imagePath_ = profile_.Folder() + "Local Temp\\" + names::kExchangeFolder + "\\my image.ppm";
        Install(appFolder_);
    }

    void TearDown() override {
        // Every stand-in started here ends before its folder is removed.
        for (const std::string& folder : installed_) test::WaitForStandInsToEnd(folder);
        SetCurrentDirectoryA(previousDirectory_.c_str());
    }

    void Install(const std::string& folder) {
        test::InstallStandIn(folder);
        installed_.push_back(folder);
    }

    void PointSettingsAt(const std::string& folder) const {
        profile_.WriteSettings("[General]\r\nApplicationPath=" + folder + "\r\n");
    }

    std::string Executable() const { return appFolder_ + "\\" + names::kCompanionFile; }

    // Starts the stand-in in the folder for a file and waits for its record. When
    // earlier launches into that folder were refused, this is the only record there.
    StandInRecord LaunchOnly(const std::string& folder, const std::string& file) {
        PointSettingsAt(folder);
        EXPECT_EQ(LaunchCompanion(file.c_str()), 0);
        const std::vector<StandInRecord> records = test::WaitForStandInRecords(folder, 1);
        if (records.empty()) {
            ADD_FAILURE() << "the stand-in left no record in " << folder;
            return StandInRecord();
        }
        test::WaitUntilEnded(records[0].processId);
        const std::vector<StandInRecord> all = test::ReadStandInLog(folder);
        EXPECT_EQ(all.size(), 1u) << "a refused launch started a process";
        return records[0];
    }

    test::TestProfile profile_;
    std::string previousDirectory_;
    std::string appFolder_;
    std::string imagePath_;
    std::vector<std::string> installed_;
};

TEST_F(Launch, StartsTheCompanionOnTheFileWithBothPathsQuoted) {
    const StandInRecord record = LaunchOnly(appFolder_, imagePath_);
    EXPECT_EQ(record.commandLine, "\"" + Executable() + "\" \"" + imagePath_ + "\"");
    EXPECT_EQ(record.argumentCount, 2);
    EXPECT_EQ(record.arguments, (std::vector<std::string>{Executable(), imagePath_}));
    EXPECT_EQ(record.probe, "");
}

TEST_F(Launch, FolderWithTrailingBackslashGivesOneSeparator) {
    const StandInRecord record = LaunchOnly(appFolder_ + "\\", imagePath_);
    EXPECT_EQ(record.arguments, (std::vector<std::string>{Executable(), imagePath_}));
}

TEST_F(Launch, SecondLaunchStartsASecondProcess) {
    PointSettingsAt(appFolder_);
    ASSERT_EQ(LaunchCompanion(imagePath_.c_str()), 0);
    ASSERT_EQ(LaunchCompanion("C:\\second.pfm"), 0);
    const std::vector<StandInRecord> records = test::WaitForStandInRecords(appFolder_, 2);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_NE(records[0].processId, records[1].processId);
    std::vector<std::string> files = {records[0].arguments.at(1), records[1].arguments.at(1)};
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"C:\\second.pfm", imagePath_}));
}

TEST_F(Launch, KeepsNoHandleOfTheNewProcess) {
    const StandInRecord record = LaunchOnly(appFolder_, imagePath_);
    // The objects of an ended process and thread vanish once no handle refers to them.
    EXPECT_TRUE(ObjectGoes([&] { return OpenThread(SYNCHRONIZE, FALSE, record.threadId); }));
    EXPECT_TRUE(ObjectGoes([&] { return OpenProcess(SYNCHRONIZE, FALSE, record.processId); }));
}

TEST_F(Launch, HandsNoHandleOver) {
    ProbeEvent probe;
    const StandInRecord record = LaunchOnly(appFolder_, imagePath_);
    EXPECT_EQ(record.probe, "refused");
    EXPECT_FALSE(probe.Signalled());
}

// The two checks above, shown to notice a launch that keeps its handles and hands
// its inheritable ones over.
TEST_F(Launch, ProbesSeeACarelessLaunch) {
    ProbeEvent probe;
    std::string commandLine = "\"" + Executable() + "\" \"" + imagePath_ + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessA(Executable().c_str(), &commandLine[0], nullptr, nullptr, TRUE, NORMAL_PRIORITY_CLASS,
                               nullptr, nullptr, &startup, &process));
    const std::vector<StandInRecord> records = test::WaitForStandInRecords(appFolder_, 1);
    WaitForSingleObject(process.hProcess, kPatience);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].probe, "set");
    EXPECT_TRUE(probe.Signalled());
    const HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, records[0].threadId);
    EXPECT_NE(thread, nullptr);
    if (thread != nullptr) CloseHandle(thread);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

TEST_F(Launch, FolderWithoutTheExecutableFails) {
    const std::string empty = profile_.Folder() + "Empty Folder";
    std::filesystem::create_directories(empty);
    PointSettingsAt(empty);
    EXPECT_EQ(LaunchCompanion(imagePath_.c_str()), -30901);
    // Another program's path is no folder of the companion's.
    PointSettingsAt(empty + "\\Other.exe");
    EXPECT_EQ(LaunchCompanion(imagePath_.c_str()), -30901);
}

// Values as File Explorer's "Copy as path" gives them, or typed with forward slashes,
// and the program path the companion is then started by.
struct PastedCase {
    const char* name;
    bool quoted;
    bool program;        // the value names the program, not its folder
    bool forwardSlashes;
    const char* programCase;  // how the program's name is written, when it is named
};

class LaunchPasted : public Launch, public testing::WithParamInterface<PastedCase> {};

std::string WithForwardSlashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

TEST_P(LaunchPasted, StartsTheCompanionInTheFolder) {
    const PastedCase& c = GetParam();
    const std::string folder = c.forwardSlashes ? WithForwardSlashes(appFolder_) : appFolder_;
    const char separator = c.forwardSlashes ? '/' : '\\';
    std::string value = c.program ? folder + separator + c.programCase : folder;
    if (c.quoted) value = "\"" + value + "\"";
    PointSettingsAt(value);
    ASSERT_EQ(LaunchCompanion(imagePath_.c_str()), 0) << value;
    const std::vector<StandInRecord> records = test::WaitForStandInRecords(appFolder_, 1);
    ASSERT_EQ(records.size(), 1u);
    test::WaitUntilEnded(records[0].processId);
    // A program named after a slash leaves the slash; the backslash is added after it.
    const std::string executable =
        folder + (c.program && c.forwardSlashes ? "/\\" : "\\") + names::kCompanionFile;
    EXPECT_EQ(records[0].arguments, (std::vector<std::string>{executable, imagePath_}));
}

INSTANTIATE_TEST_SUITE_P(
    Values, LaunchPasted,
    testing::Values(PastedCase{"CopyAsPath", true, true, false, "Kelvane 4.exe"},
                    PastedCase{"QuotedFolder", true, false, false, ""},
                    PastedCase{"ProgramPath", false, true, false, "Kelvane 4.exe"},
                    PastedCase{"ProgramPathOtherCase", false, true, false, "KELVANE 4.EXE"},
                    PastedCase{"ForwardSlashes", false, false, true, ""},
                    PastedCase{"ProgramWithForwardSlashes", true, true, true, "kelvane 4.exe"}),
    [](const testing::TestParamInfo<PastedCase>& info) { return std::string(info.param.name); });

TEST_F(Launch, NoSettingsFails) {
    EXPECT_EQ(LaunchCompanion(imagePath_.c_str()), -30901);
    profile_.WriteSettings("[General]\r\nOtherKey=C:\\\r\n");
    EXPECT_EQ(LaunchCompanion(imagePath_.c_str()), -30901);
}

TEST_F(Launch, CommandLineThatDoesNotFitStartsNothing) {
    // "<exe>" "<file>": two quotes around each path and a space between them.
    const size_t fileLength = 518 - (Executable().size() + 5);
    const std::string longest = "C:\\" + std::string(fileLength - 3, 'a');
    PointSettingsAt(appFolder_);
    EXPECT_EQ(LaunchCompanion((longest + "b").c_str()), -30901);
    const StandInRecord record = LaunchOnly(appFolder_, longest);
    EXPECT_EQ(record.commandLine.size(), 518u);
    EXPECT_EQ(record.arguments, (std::vector<std::string>{Executable(), longest}));
}

struct RelativeCase {
    const char* name;
    const char* value;      // the ApplicationPath
    const char* reachable;  // where a relative lookup would find a stand-in, below the current folder
};

class LaunchRelative : public Launch, public testing::WithParamInterface<RelativeCase> {};

TEST_P(LaunchRelative, IsRefusedAndStartsNothing) {
    const RelativeCase& c = GetParam();
    // Stand-ins wait where the host's current folder would lead a relative lookup.
    const std::string current = profile_.Folder() + "Host Folder";
    const std::string reachable = current + (c.reachable[0] ? "\\" : "") + c.reachable;
    Install(reachable);
    ASSERT_TRUE(SetCurrentDirectoryA(current.c_str()));
    PointSettingsAt(c.value);
    EXPECT_EQ(LaunchCompanion(imagePath_.c_str()), -30901);
    // An absolute setting to the same place is started, and is the only record there.
    const StandInRecord record = LaunchOnly(reachable, "C:\\sentinel.ppm");
    EXPECT_EQ(record.arguments.at(1), "C:\\sentinel.ppm");
}

INSTANTIATE_TEST_SUITE_P(Folders, LaunchRelative,
                         testing::Values(RelativeCase{"Empty", "", ""},
                                         RelativeCase{"Relative", "apps", "apps"},
                                         RelativeCase{"DotRelative", ".\\apps", "apps"},
                                         RelativeCase{"DriveRelative", "C:apps", "apps"},
                                         RelativeCase{"QuotedRelative", "\"apps\"", "apps"},
                                         RelativeCase{"ProgramRelative", "apps\\Kelvane 4.exe", "apps"},
                                         RelativeCase{"ProgramAlone", "\"Kelvane 4.exe\"", ""}),
                         [](const testing::TestParamInfo<RelativeCase>& info) { return std::string(info.param.name); });

}  // namespace
