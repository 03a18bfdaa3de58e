// The About box of the built modules, opened through PluginMain over a window of
// ours and driven from a second thread as a user would.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include <windows.h>

#include "host/HostInterface.h"
#include "window/LoadedModule.h"
#include "window/WindowDriver.h"

namespace {

using test::LoadedModule;
using test::OwnerWindow;

std::string AboutText(const char* version) {
    return std::string("Kelvane 4 Plugin (64-Bit) ") + version + "\n\n\nAn Export plug-in module for Adobe Photoshop\xAE.";
}

// What the driver saw of the open dialog.
struct Seen {
    HWND dialog = nullptr;
    std::string caption;
    std::string text;
    RECT rect{};
    HWND owner = nullptr;
    bool okFocused = false;
    bool cancelVisible = true;
    bool cancelEnabled = true;
    bool screenshot = false;
};

// Waits for the dialog, reads it, photographs the screen.
Seen Look(DWORD threadId, const std::string& screenshot) {
    Seen seen;
    seen.dialog = test::WaitForDialog(threadId);
    if (seen.dialog == nullptr || !test::Settle(seen.dialog)) return seen;
    seen.caption = test::TextOf(seen.dialog);
    seen.text = test::TextOf(GetDlgItem(seen.dialog, 3));
    GetWindowRect(seen.dialog, &seen.rect);
    seen.owner = GetWindow(seen.dialog, GW_OWNER);
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    seen.okFocused = GetGUIThreadInfo(threadId, &gui) && gui.hwndFocus == GetDlgItem(seen.dialog, 1);
    HWND cancel = GetDlgItem(seen.dialog, 2);
    seen.cancelVisible = IsWindowVisible(cancel) != FALSE;
    seen.cancelEnabled = IsWindowEnabled(cancel) != FALSE;
    Sleep(300);  // let the display catch up before the picture
    seen.screenshot = test::SaveScreenshot(screenshot);
    return seen;
}

struct OpenCase {
    const char* name;
    const char* module;
    const char* version;
    RECT owner;   // left, top, width, height
    RECT client;  // the owner's client area on screen, as Wine's frame leaves it
    RECT dialog;  // where the box must be: left, top, right, bottom
};

void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.name; }

// A rectangle as "left, top - right, bottom", so that a mismatch reads at a glance.
std::string RectText(const RECT& r) {
    return std::to_string(r.left) + ", " + std::to_string(r.top) + " - " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom);
}

class AboutBoxOpens : public testing::TestWithParam<OpenCase> {};

TEST_P(AboutBoxOpens, CentredOverItsOwnerWithTheAboutText) {
    const OpenCase& c = GetParam();
    LoadedModule module(c.module);
    ASSERT_TRUE(module.Loaded());
    OwnerWindow owner(c.owner.left, c.owner.top, c.owner.right, c.owner.bottom);
    ASSERT_NE(owner.Handle(), nullptr);
    host::PlatformData platform{owner.Handle()};

    Seen seen;
    int16_t result = 1;
    test::RunWithDriver([&] { result = module.About(&platform); },
                        [&](DWORD threadId) {
                            seen = Look(threadId, std::string("about-open-") + c.name);
                            if (seen.dialog != nullptr) PostMessageA(seen.dialog, WM_COMMAND, IDOK, 0);
                        });

    ASSERT_NE(seen.dialog, nullptr) << "no dialog appeared";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(seen.caption, "About...");
    EXPECT_EQ(seen.text, AboutText(c.version));
    EXPECT_EQ(seen.owner, owner.Handle());
    EXPECT_TRUE(seen.okFocused);
    EXPECT_FALSE(seen.cancelVisible);
    EXPECT_FALSE(seen.cancelEnabled);
    EXPECT_TRUE(seen.screenshot);

    // The owner's frame as Wine draws it, then where the box must stand over it.
    const RECT client = owner.ClientOnScreen();
    EXPECT_EQ(RectText(client), RectText(c.client)) << "the owner's client area moved; the box's place follows it";
    EXPECT_EQ(RectText(seen.rect), RectText(c.dialog));
}

// The box is 356 x 188 on this display; the shift left is 12 (a caption button of
// 18 less a third). Over a large owner it is centred less the shift and a third of
// the free height down: x = (632 - 356) / 2 + 204 - 12, y = (453 - 188) / 3 + 173.
// Over a small one nothing is free: its client corner less the shift. Near the
// corner it is pushed back inside the 1280 x 1024 screen.
INSTANTIATE_TEST_SUITE_P(
    About, AboutBoxOpens,
    testing::Values(OpenCase{"OverALargeOwner", "Kelvane4_PH6_x64", "v1.61", {200, 150, 640, 480},
                             {204, 173, 836, 626}, {330, 261, 686, 449}},
                    OpenCase{"OverASmallOwner", "Kelvane4_PH6_x64", "v1.61", {400, 300, 160, 100},
                             {404, 323, 556, 396}, {392, 323, 748, 511}},
                    OpenCase{"NearTheScreenCorner", "Kelvane4_PH7_x64", "v1.71", {1150, 950, 200, 120},
                             {1154, 973, 1346, 1066}, {924, 836, 1280, 1024}}),
    [](const testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

// ---- closing ----

enum class Close { OkClick, EnterKey, CancelCommand };

struct CloseCase {
    const char* name;
    Close how;
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class AboutBoxCloses : public testing::TestWithParam<CloseCase> {};

TEST_P(AboutBoxCloses, AndTheCallAnswersZero) {
    const CloseCase& c = GetParam();
    LoadedModule module("Kelvane4_PH6_x64");
    ASSERT_TRUE(module.Loaded());
    OwnerWindow owner(200, 150, 640, 480);
    host::PlatformData platform{owner.Handle()};

    Seen seen;
    bool foreground = false;
    std::atomic<bool> closedBy{false};
    int16_t result = 1;
    test::RunWithDriver([&] { result = module.About(&platform); },
                        [&](DWORD threadId) {
                            seen = Look(threadId, std::string("about-close-") + c.name);
                            if (seen.dialog == nullptr) return;
                            foreground = GetForegroundWindow() == seen.dialog;
                            switch (c.how) {
                                case Close::OkClick: test::ClickCentre(GetDlgItem(seen.dialog, 1)); break;
                                case Close::EnterKey: test::PressEnter(); break;
                                case Close::CancelCommand:
                                    PostMessageA(seen.dialog, WM_COMMAND, MAKEWPARAM(2, BN_CLICKED),
                                                 reinterpret_cast<LPARAM>(GetDlgItem(seen.dialog, 2)));
                                    break;
                            }
                            // Closed by this action, not by the driver's clean-up afterwards.
                            closedBy = test::WaitFor([&] { return !IsWindow(seen.dialog); });
                        });

    ASSERT_NE(seen.dialog, nullptr) << "no dialog appeared";
    EXPECT_TRUE(foreground);
    EXPECT_TRUE(seen.okFocused);
    EXPECT_TRUE(closedBy);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(seen.screenshot);
}

INSTANTIATE_TEST_SUITE_P(About, AboutBoxCloses,
                         testing::Values(CloseCase{"OkClick", Close::OkClick}, CloseCase{"EnterKey", Close::EnterKey},
                                         CloseCase{"CancelCommand", Close::CancelCommand}),
                         [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST(AboutBox, OtherCommandsLeaveItOpen) {
    LoadedModule module("Kelvane4_PH6_x64");
    ASSERT_TRUE(module.Loaded());
    OwnerWindow owner(200, 150, 640, 480);
    host::PlatformData platform{owner.Handle()};

    Seen seen;
    std::atomic<bool> returned{false};
    bool openAfterCommands = false;
    int16_t result = 1;
    test::RunWithDriver(
        [&] {
            result = module.About(&platform);
            returned = true;
        },
        [&](DWORD threadId) {
            HWND dialog = test::WaitForDialog(threadId);
            if (dialog == nullptr) return;
            // The text control's id, an unknown id, and id 0 with 2 in the high word.
            const WPARAM commands[] = {MAKEWPARAM(3, 0), MAKEWPARAM(0x1234, BN_CLICKED), MAKEWPARAM(0, 2)};
            for (WPARAM command : commands) {
                DWORD_PTR ignored = 0;
                SendMessageTimeoutA(dialog, WM_COMMAND, command, 0, SMTO_ABORTIFHUNG, test::kWindowWaitMs, &ignored);
            }
            // An ended dialog goes away at once; give it the chance before looking.
            test::WaitFor([&] { return returned.load(); }, 500);
            seen = Look(threadId, "about-other-commands");
            openAfterCommands = !returned && IsWindowVisible(dialog);
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        });

    EXPECT_TRUE(openAfterCommands);
    EXPECT_TRUE(seen.screenshot);
    EXPECT_EQ(result, 0);
}

TEST(AboutBox, NoPlatformDataShowsNothing) {
    LoadedModule module("Kelvane4_PH6_x64");
    ASSERT_TRUE(module.Loaded());
    OwnerWindow owner(200, 150, 640, 480);

    std::atomic<bool> returned{false};
    bool dialogSeen = false;
    bool screenshot = false;
    int16_t result = 1;
    test::RunWithDriver(
        [&] {
            result = module.About(nullptr);
            returned = true;
        },
        [&](DWORD threadId) {
            test::WaitFor([&] { return returned || test::FindDialog(threadId) != nullptr; });
            dialogSeen = test::FindDialog(threadId) != nullptr;
            screenshot = test::SaveScreenshot("about-no-platform-data");
        });

    EXPECT_EQ(result, -50);
    EXPECT_FALSE(dialogSeen);
    EXPECT_TRUE(screenshot);
}

}  // namespace
