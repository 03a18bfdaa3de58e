/*
 * Loads a module and drives it as a host would. CModule resolves the path, loads the library and
 * finds PluginMain. CHostSession fills the export record and points its callbacks at static
 * functions; each Call makes the session current, so those callbacks reach its state. Start makes
 * the request server, and requests are served only until that Start returns. The session counts
 * refusals and abort polls and times its callbacks. CallAbout sends About with a window of its own
 * as owner.
 */
#include "HostSession.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <windows.h>

#include "Console.h"
#include "HandleProcs.h"
#include "HostRecords.h"

namespace hostsim {

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point began) {
    return std::chrono::duration<double>(Clock::now() - began).count();
}

// Refusals past this many are counted but not printed, so a module that loops on
// refused requests cannot flood the terminal.
constexpr uint64_t kRefusalsShown = 10;

// The system's text ends in a line break, which is trimmed so it fits inside a sentence; when no
// text is found only "error <number>" remains.
std::string SystemMessage(DWORD error) {
    char text[512] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                        text, sizeof text, nullptr);
    std::string message(text, length);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ')) {
        message.pop_back();
    }
    return "error " + std::to_string(error) + (message.empty() ? "" : ": " + message);
}

}  // namespace

CModule::CModule(const std::string& path) {
    char full[MAX_PATH] = {};
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    // Falls back to the path as given when GetFullPathNameA fails or the result does not fit.
    path_ = length > 0 && length < sizeof full ? std::string(full, length) : path;
    // Loaded by its full path, so that no other copy on the search path is picked.
    HMODULE library = LoadLibraryA(path_.c_str());
    if (library == nullptr) throw std::runtime_error("cannot load " + path_ + " (" + SystemMessage(GetLastError()) + ")");
    library_ = library;
    // The address goes through void* to convert the procedure pointer type.
    entry_ = reinterpret_cast<host::PluginMainProc>(reinterpret_cast<void*>(GetProcAddress(library, "PluginMain")));
    if (entry_ == nullptr) {
        // A throwing constructor runs no destructor, so the library is freed here.
        FreeLibrary(library);
        throw std::runtime_error(path_ + " has no PluginMain export");
    }
}

// Unloads the module's code, so no session may still call Entry() after this.
CModule::~CModule() { FreeLibrary(static_cast<HMODULE>(library_)); }

CHostSession* CHostSession::current_ = nullptr;

CHostSession::CHostSession(host::PluginMainProc entry, const IImageSource& image, const HostSettings& settings,
                           ProgressDisplay& progress)
    : entry_(entry), image_(image), settings_(settings), progress_(progress), platform_{GetConsoleWindow()} {
    const ImageFormat& format = image.Format();
    hostrecords::FillAsHost(record_, &platform_);
    record_.abortProc = AbortProc;
    record_.progressProc = ProgressProc;
    record_.maxData = settings.maxData;
    hostrecords::SetImageShape(record_, {format.mode, format.depth, format.planes, format.rows, format.columns});
    hostrecords::SetDocumentName(record_, settings.documentName);
    record_.handleProcs = nullptr;
    // procs_ is a member, so the pointer in the record stays valid for as long as the session
    // lives.
    if (settings.offerHandleProcs) {
        procs_ = MakeHandleProcs();
        record_.handleProcs = &procs_;
    }
    record_.advanceState = AdvanceStateProc;
}

CHostSession::~CHostSession() {
    const auto block = reinterpret_cast<host::Handle>(data_);
    // The live-handle check comes first, so a block made by these procedures is never passed to
    // GlobalFree. When procedures were offered but the slot holds something else, nothing is
    // freed.
    if (IsLiveHandle(block)) {
        DisposeLiveHandle(block);
    } else if (block != nullptr && !settings_.offerHandleProcs) {
        // Without handle procedures the module keeps its state in system global memory.
        GlobalFree(static_cast<HGLOBAL>(block));
    }
    if (current_ == this) current_ = nullptr;
}

int16_t CHostSession::Call(int16_t selector) {
    current_ = this;
    if (selector == host::kSelectorStart) {
        // A host never hands out more than it offered, whatever the module wrote there.
        server_ = std::make_unique<CRequestServer>(image_, std::min(record_.maxData, settings_.maxData));
        serving_ = true;
    }
    result_ = 0;
    entry_(selector, &record_, &data_, &result_);
    // server_ is kept after Start, so the statistics can still read it, but requests made under
    // later selectors are refused as made outside Start.
    serving_ = false;
    progress_.BreakLine();
    return result_;
}

// The callbacks run inside the module's frames: no exception may unwind through them.
uint8_t CHostSession::AbortProc() {
    // current_ is set by Call, and the module only calls back while Call runs.
    CHostSession& self = *current_;
    ++self.abortCalls_;
    // 0 tells the module to go on and 1 to stop; the notice is printed only on the first stop.
    if (!CancelRequested()) return 0;
    if (!self.cancelReported_) {
        self.cancelReported_ = true;
        self.progress_.BreakLine();
        std::fputs("host: Ctrl+C pressed; the abort callback now answers stop\n", stderr);
    }
    return 1;
}

void CHostSession::ProgressProc(int32_t done, int32_t total) {
    CHostSession& self = *current_;
    const auto began = Clock::now();
    try {
        self.progress_.Update(done, total);
    } catch (const std::exception&) {
        // Progress is only shown; the export goes on without it.
    }
    self.progressSeconds_ += SecondsSince(began);
}

int16_t CHostSession::AdvanceStateProc() {
    CHostSession& self = *current_;
    const auto began = Clock::now();
    // Starts as a refusal, so a throw still gives the module the refusal code.
    int16_t result = kRequestRefused;
    try {
        result = self.AdvanceState();
    } catch (const std::exception&) {
        // Only reporting the refusal can throw.
    }
    self.servingSeconds_ += SecondsSince(began);
    return result;
}

int16_t CHostSession::AdvanceState() {
    const ChunkRequest request = RequestIn(record_);
    // server_ is read only while serving_, which only Start sets, after it has made the server.
    const Refusal refusal = serving_ ? server_->Serve(request, &record_.data, &record_.rowBytes) : Refusal::OutsideStart;
    if (refusal == Refusal::None) return 0;
    // Cleared so the module is not left holding a pointer or a row length from an earlier answer.
    record_.data = nullptr;
    record_.rowBytes = 0;
    // With 12 refusals, the first 10 are printed, the notice follows the tenth, and the last 2 are
    // only counted.
    if (++refused_ <= kRefusalsShown) {
        progress_.BreakLine();
        std::fprintf(stderr, "host: refused request (%s): %s; answered %d\n", DescribeRequest(request).c_str(),
                     DescribeRefusal(refusal, image_.Format(), request, BufferBytes()).c_str(), kRequestRefused);
        if (refused_ == kRefusalsShown) std::fputs("host: further refusals are counted, not shown\n", stderr);
    }
    return kRequestRefused;
}

namespace {

LRESULT CALLBACK OwnerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND CreateOwnerWindow() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = OwnerWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    windowClass.lpszClassName = "Kelvane4HostSimulator";
    // A second call finds the class already registered, and the window below is still made from
    // it.
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "Kelvane 4 host simulator",
                                  WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, 800, 500, nullptr,
                                  nullptr, windowClass.hInstance, nullptr);
    if (window != nullptr) UpdateWindow(window);
    return window;
}

}  // namespace

AboutOutcome CallAbout(host::PluginMainProc entry) {
    HWND ownWindow = CreateOwnerWindow();
    HWND owner = ownWindow != nullptr ? ownWindow : GetConsoleWindow();
    const char* description = ownWindow != nullptr ? "the simulator's window"
                              : owner != nullptr   ? "the console window"
                                                   : "none (no window could be made)";
    host::PlatformData platform{owner};
    host::AboutRecord about = hostrecords::AboutRecordFor(&platform);
    // About gets its own data slot and result, apart from any export session.
    intptr_t data = 0;
    int16_t result = 0;
    entry(host::kSelectorAbout, &about, &data, &result);
    // The window is destroyed only after the module has returned; description points at a literal,
    // so it stays valid.
    if (ownWindow != nullptr) DestroyWindow(ownWindow);
    return AboutOutcome{result, description};
}

}  // namespace hostsim
