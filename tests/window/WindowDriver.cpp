/*
 * Helpers for a test that drives a modal window from a second thread: bounded polling, finding a
 * thread's visible dialog, reading text and class names across threads, synthetic mouse and
 * keyboard input, screen capture through a shell command, and a plain owner window. RunWithDriver
 * joins them together. The test's blocking call runs on the calling thread, while drive gets that
 * thread's id and uses FindDialog, WaitForDialog, TextOf and Settle to reach its dialog. WaitFor
 * bounds each wait, and the process ends when a dialog cannot be closed.
 */
#include "window/WindowDriver.h"

#include <atomic>
#include <cstdio>
#include <thread>

#include "WindowTestPaths.h"

namespace test {

// The condition is tested before the clock, so it gets one more test after the last 20 ms sleep. A
// wait can overrun timeoutMs by up to one sleep plus one test.
bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    for (;;) {
        if (condition()) return true;
        if (GetTickCount64() >= end) return false;
        Sleep(20);
    }
}

namespace {

struct DialogSearch {
    HWND found;
};

// #32770 is the system dialog class, which message boxes also use. Returning FALSE stops the
// enumeration at the first visible one, so with several dialogs the enumeration order picks the
// result.
BOOL CALLBACK OnThreadWindow(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<DialogSearch*>(param);
    if (ClassOf(window) == "#32770" && IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND FindDialog(DWORD threadId) {
    DialogSearch search{nullptr};
    EnumThreadWindows(threadId, OnThreadWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WaitForDialog(DWORD threadId, DWORD timeoutMs) {
    HWND found = nullptr;
    // The assignment inside the condition keeps the handle from the last poll, so null comes back
    // when the time runs out.
    WaitFor([&] { return (found = FindDialog(threadId)) != nullptr; }, timeoutMs);
    return found;
}

std::string TextOf(HWND window) {
    // A text longer than 1023 characters is cut. On a timeout or failure the zeroed buffer yields
    // an empty string.
    char text[1024] = {};
    // WM_GETTEXT reaches a window of another thread, unlike a cached caption.
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        kWindowWaitMs, nullptr);
    return text;
}

std::string ClassOf(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// WM_NULL does nothing, but SendMessageTimeoutA returns nonzero only once the window's thread has
// taken the message. It returns zero when that thread is hung or kWindowWaitMs passes.
bool Settle(HWND window) {
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kWindowWaitMs, &ignored) != 0;
}

// The driver lambda captures done and threadId by reference; join before return keeps both alive.
// After drive returns, the driver waits up to kWindowWaitMs for blocking to end. It then makes up
// to three attempts that post IDOK to any dialog still open, waiting 3 s after each.
void RunWithDriver(const std::function<void()>& blocking, const std::function<void(DWORD threadId)>& drive) {
    const DWORD threadId = GetCurrentThreadId();
    std::atomic<bool> done{false};
    std::thread driver([&] {
        drive(threadId);
        const auto finished = [&] { return done.load(); };
        if (!WaitFor(finished)) {
            for (int attempt = 0; attempt < 3 && !done; ++attempt) {
                if (HWND left = FindDialog(threadId)) PostMessageA(left, WM_COMMAND, IDOK, 0);
                WaitFor(finished, 3000);
            }
        }
        if (!done) {
            std::fprintf(stderr, "a modal window stayed open and could not be closed\n");
            std::fflush(stderr);
            // Ending the process here keeps a test thread that is stuck in a modal loop from
            // stalling the whole run; exit code 3 tells this case apart.
            TerminateProcess(GetCurrentProcess(), 3);
        }
    });
    // done is set only after blocking returns, and that is what lets the driver stop waiting.
    blocking();
    done = true;
    driver.join();
}

void ClickCentre(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    INPUT inputs[3] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
        // Absolute SendInput coordinates span 0 to 65535 across the primary screen, so the centre
        // pixel is scaled by 65536 and rounded to the nearest unit. For example, a window centred
        // at x 960 on a 1920-pixel screen gives (960*65536+960)/1920 = 32768.
        input.mi.dx = ((r.left + r.right) / 2 * 65536 + screenWidth / 2) / screenWidth;
        input.mi.dy = ((r.top + r.bottom) / 2 * 65536 + screenHeight / 2) / screenHeight;
    }
    // All three inputs share one position: a move first, then a press and release at the same
    // spot.
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
    SendInput(3, inputs, sizeof(INPUT));
}

void PressEnter() {
    INPUT inputs[2] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = VK_RETURN;
    }
    // A zero flag on the first input makes it a key press; the second is the release.
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof(INPUT));
}

bool SaveScreenshot(const std::string& name) {
    // The result of creating the folder is not checked, because success is judged later by which
    // file appears.
    CreateDirectoryA(KELVANE_SCREENSHOT_DIR_WINDOWS, nullptr);
    const std::string windowsBase = std::string(KELVANE_SCREENSHOT_DIR_WINDOWS) + "\\" + name;
    const std::string picture = windowsBase + ".png";
    const std::string failed = windowsBase + ".failed";
    // Files left from an earlier run are removed first, or the wait below would end at once on
    // them.
    DeleteFileA(picture.c_str());
    DeleteFileA(failed.c_str());

    // Wine starts Unix programs but cannot wait for them: import writes a partial
    // file that is renamed once complete (or leaves a marker), and we wait for a name.
    const std::string base = std::string(KELVANE_SCREENSHOT_DIR) + "/" + name;
    // Two macros name the same folder: the shell command writes through the slash form, and the
    // existence checks below read through the backslash form.
    std::string command = "/bin/sh -c \"import -window root 'png:" + base + ".part' && mv '" + base + ".part' '" +
                          base + ".png' || touch '" + base + ".failed'\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    // The process handles are not needed, because completion is detected from the files rather
    // than by waiting on the process.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    const auto exists = [](const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; };
    // The wait lasts up to 20 s. The marker is then deleted so it cannot linger, and the outcome
    // depends only on the picture.
    WaitFor([&] { return exists(picture) || exists(failed); }, 20000);
    DeleteFileA(failed.c_str());
    return exists(picture);
}

namespace {

constexpr char kOwnerClass[] = "KelvaneTestHost";

const char* RegisterOwnerClass() {
    // As a function-local static, the class is registered at most once per process, on first use.
    // A failed registration is remembered, so every later call returns null.
    static const bool registered = [] {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        // A system colour is given as a brush by its colour index plus one.
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
        windowClass.lpszClassName = kOwnerClass;
        return RegisterClassA(&windowClass) != 0;
    }();
    return registered ? kOwnerClass : nullptr;
}

}  // namespace

OwnerWindow::OwnerWindow(int x, int y, int width, int height)
    : window_(CreateWindowExA(0, RegisterOwnerClass(), "Test host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, width,
                              height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr)) {
    UpdateWindow(window_);
}

OwnerWindow::~OwnerWindow() {
    if (window_ != nullptr) DestroyWindow(window_);
}

RECT OwnerWindow::ClientOnScreen() const {
    RECT client{};
    GetClientRect(window_, &client);
    POINT topLeft{client.left, client.top};
    POINT bottomRight{client.right, client.bottom};
    ClientToScreen(window_, &topLeft);
    ClientToScreen(window_, &bottomRight);
    return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

}  // namespace test
