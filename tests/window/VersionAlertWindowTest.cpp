// The alert for a host without the advance-state callback, shown by a built module
// in the middle of a Start called as the host calls it, with the text from the
// module's own string table. The export around it runs in a temporary folder and a
// profile of the test's own, whose settings name a companion stand-in, so that a
// launch would show.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "host/HostInterface.h"
#include "plugin/ExportState.h"
#include "support/ExportSandbox.h"
#include "support/FakeHost.h"
#include "support/TempFolder.h"
#include "window/LoadedModule.h"
#include "window/WindowDriver.h"

namespace {

using Progress = std::vector<std::pair<int32_t, int32_t>>;

struct AlertSeen {
    HWND box = nullptr;
    std::string caption;
    std::string text;
    HWND owner = reinterpret_cast<HWND>(1);
    HICON icon = nullptr;
    bool screenshot = false;
    bool closed = false;
    HWND second = nullptr;  // a box that came after the first was closed
};

// The message box's static controls: one shows the icon, one the text.
BOOL CALLBACK OnChild(HWND child, LPARAM param) {
    AlertSeen* seen = reinterpret_cast<AlertSeen*>(param);
    if (test::ClassOf(child) != "Static") return TRUE;
    if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        DWORD_PTR icon = 0;
        SendMessageTimeoutA(child, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, test::kWindowWaitMs, &icon);
        seen->icon = reinterpret_cast<HICON>(icon);
    } else if (seen->text.empty()) {
        seen->text = test::TextOf(child);
    }
    return TRUE;
}

// Reads and photographs the alert, closes it, then watches for another one until
// Start has returned, and a second longer for a box that is slow to show.
void DriveAlert(DWORD threadId, const std::atomic<bool>& returned, const std::string& screenshot, AlertSeen& seen) {
    seen.box = test::WaitForDialog(threadId);
    if (seen.box == nullptr || !test::Settle(seen.box)) return;
    seen.caption = test::TextOf(seen.box);
    seen.owner = GetWindow(seen.box, GW_OWNER);
    EnumChildWindows(seen.box, OnChild, reinterpret_cast<LPARAM>(&seen));
    Sleep(300);  // let the display catch up before the picture
    seen.screenshot = test::SaveScreenshot(screenshot);
    PostMessageA(seen.box, WM_COMMAND, IDOK, 0);
    seen.closed = test::WaitFor([&] { return !IsWindow(seen.box); });
    if (!seen.closed) return;
    test::WaitFor([&] { return returned.load() || test::FindDialog(threadId) != nullptr; });
    test::WaitFor([&] { return test::FindDialog(threadId) != nullptr; }, 1000);
    seen.second = test::FindDialog(threadId);
}

struct ModuleCase {
    const char* name;
    const char* module;
    const char* screenshot;
};

void PrintTo(const ModuleCase& c, std::ostream* out) { *out << c.name; }

class VersionAlertThroughStart : public testing::TestWithParam<ModuleCase> {};

TEST_P(VersionAlertThroughStart, WarnsOnceAndTheExportStopsAfterTheHeader) {
    const ModuleCase& c = GetParam();
    test::LoadedModule module(c.module);
    ASSERT_TRUE(module.Loaded());
    test::ExportSandbox sandbox;
    ASSERT_TRUE(sandbox.Activate());

    // A host as old as the alert is about: no advance-state callback, no handle
    // procedures (the state block lives in global memory).
    test::FakeHost host;
    host.entry = module.Entry();
    host.SetHandleMode(test::HandleMode::Missing);
    host.record.advanceState = nullptr;
    constexpr int32_t kRows = 4;
    constexpr int32_t kColumns = 5;
    host.SetImage(host::kModeRgb, 8, 3, kRows, kColumns);
    host.SetDocumentName("alert test.tif");
    const std::string file = sandbox.ExchangeFile("alert_test.ppm");

    ASSERT_EQ(host.Call(host::kSelectorPrepare), 0);
    host.record.theRect32 = host::VRect{3, 4, 5, 6};  // left over from earlier, as a host may leave it

    AlertSeen seen;
    std::atomic<bool> returned{false};
    int16_t result = 0x5A5A;
    test::RunWithDriver(
        [&] {
            result = host.Call(host::kSelectorStart);
            returned = true;
        },
        [&](DWORD threadId) { DriveAlert(threadId, returned, c.screenshot, seen); });

    ASSERT_NE(seen.box, nullptr) << "no message box appeared";
    EXPECT_EQ(seen.text, "This plug-in requires Adobe Photoshop\xAE 3.0 or later functionality.");
    EXPECT_EQ(seen.icon, LoadIconA(nullptr, IDI_WARNING));
    EXPECT_EQ(seen.owner, nullptr);
    // Given no caption, the system titles the box with its default.
    EXPECT_EQ(seen.caption, "Error");
    EXPECT_TRUE(seen.screenshot);
    EXPECT_TRUE(seen.closed);
    EXPECT_EQ(seen.second, nullptr) << "a second box appeared";

    EXPECT_EQ(result, -50);
    // The first row was cut short before anything was asked of the host; it is
    // still reported, and the user was never asked whether to stop.
    EXPECT_EQ(host.progress, (Progress{{0, kRows}}));
    EXPECT_EQ(host.abortCalls, 0);
    const host::VRect& r = host.record.theRect32;
    EXPECT_TRUE(r.top == 0 && r.left == 0 && r.bottom == 0 && r.right == 0)
        << r.top << " " << r.left << " " << r.bottom << " " << r.right;
    const ExportState state = host.StateBlock<ExportState>();
    EXPECT_EQ(std::string(state.outputPath), file);
    EXPECT_EQ(state.outputFile, -1);
    EXPECT_EQ(state.converter, nullptr);

    // The file is closed and keeps the header written before the first request.
    const std::string header = "P6\n" + std::to_string(kColumns) + "\n" + std::to_string(kRows) + "\n65535\n";
    const std::vector<uint8_t> bytes = test::ReadFileBytes(file);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), header);
    // The settings name a stand-in, so a launch would have left its trace.
    EXPECT_TRUE(sandbox.NothingLaunched());
}

INSTANTIATE_TEST_SUITE_P(EachModule, VersionAlertThroughStart,
                         testing::Values(ModuleCase{"PH6", "Kelvane4_PH6_x64", "version-alert-start"},
                                         ModuleCase{"PH7", "Kelvane4_PH7_x64", "version-alert-start-ph7"}),
                         [](const testing::TestParamInfo<ModuleCase>& info) { return std::string(info.param.name); });

}  // namespace
