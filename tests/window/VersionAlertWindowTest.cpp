// The alert for a host without the advance-state callback, with its text taken
// from a built module's string table.
#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "host/Module.h"
#include "host/VersionAlert.h"
#include "window/LoadedModule.h"
#include "window/WindowDriver.h"

namespace {

struct AlertSeen {
    HWND box = nullptr;
    std::string caption;
    std::string text;
    HWND owner = reinterpret_cast<HWND>(1);
    HICON icon = nullptr;
    bool screenshot = false;
};

struct ChildSearch {
    AlertSeen* seen;
};

// The message box's static controls: one shows the icon, one the text.
BOOL CALLBACK OnChild(HWND child, LPARAM param) {
    AlertSeen* seen = reinterpret_cast<ChildSearch*>(param)->seen;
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

TEST(VersionAlert, WarnsWithoutOwnerOrCaptionOfItsOwn) {
    test::LoadedModule module("Kelvane4_PH6_x64");
    ASSERT_TRUE(module.Loaded());
    // The alert reads the string table through the recorded module handle.
    SetModuleInstance(module.Handle());

    AlertSeen seen;
    test::RunWithDriver([] { ShowVersionAlert("3.0"); },
                        [&](DWORD threadId) {
                            seen.box = test::WaitForDialog(threadId);
                            if (seen.box == nullptr || !test::Settle(seen.box)) return;
                            seen.caption = test::TextOf(seen.box);
                            seen.owner = GetWindow(seen.box, GW_OWNER);
                            ChildSearch search{&seen};
                            EnumChildWindows(seen.box, OnChild, reinterpret_cast<LPARAM>(&search));
                            Sleep(300);  // let the display catch up before the picture
                            seen.screenshot = test::SaveScreenshot("version-alert");
                            PostMessageA(seen.box, WM_COMMAND, IDOK, 0);
                        });
    SetModuleInstance(nullptr);

    ASSERT_NE(seen.box, nullptr) << "no message box appeared";
    EXPECT_EQ(seen.text, "This plug-in requires Adobe Photoshop\xAE 3.0 or later functionality.");
    EXPECT_EQ(seen.icon, LoadIconA(nullptr, IDI_WARNING));
    EXPECT_EQ(seen.owner, nullptr);
    // Given no caption, the system titles the box with its default.
    EXPECT_EQ(seen.caption, "Error");
    EXPECT_TRUE(seen.screenshot);
}

}  // namespace
