// Driving a modal window from a second thread, as a user would: find it, read
// it, click and type, photograph the screen. Every wait is bounded.
#pragma once

#include <functional>
#include <string>

#include <windows.h>

namespace test {

constexpr DWORD kWindowWaitMs = 10000;

// Polls until the condition holds; false when the time ran out first.
bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs = kWindowWaitMs);

// A visible dialog-class window (#32770) of the thread, or null.
HWND FindDialog(DWORD threadId);
// Waits for such a window to appear; null when none did in time.
HWND WaitForDialog(DWORD threadId, DWORD timeoutMs = kWindowWaitMs);

std::string TextOf(HWND window);
std::string ClassOf(HWND window);

// Waits until the window's thread has handled everything sent to it so far.
bool Settle(HWND window);

// Runs the blocking call on this thread and drive, given this thread's id, on a
// second one. A dialog that drive leaves open is closed afterwards; if it cannot
// be, the process ends with an error instead of waiting forever.
void RunWithDriver(const std::function<void()>& blocking, const std::function<void(DWORD threadId)>& drive);

// Input through the system's input queue: a left click at the window's centre,
// the Enter key to whatever has the focus.
void ClickCentre(HWND window);
void PressEnter();

// Saves the whole screen as <build>/screenshots/<name>.png, taken from the
// display by ImageMagick's import; false when no file came.
bool SaveScreenshot(const std::string& name);

// A plain top-level window for a dialog to belong to, as the host's would be.
class OwnerWindow {
public:
    OwnerWindow(int x, int y, int width, int height);
    ~OwnerWindow();
    OwnerWindow(const OwnerWindow&) = delete;
    OwnerWindow& operator=(const OwnerWindow&) = delete;

    HWND Handle() const { return window_; }
    // The client area in screen coordinates.
    RECT ClientOnScreen() const;

private:
    HWND window_;
};

}  // namespace test
