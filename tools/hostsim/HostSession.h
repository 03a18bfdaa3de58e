// The host's side of an export: the loaded module, the export record with its
// callbacks and handle procedures, the data slot and result field, and the About
// call. The callbacks carry no context, so one session at a time is current.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "HostImage.h"
#include "ProgressDisplay.h"
#include "RequestServer.h"
#include "host/HostInterface.h"

namespace hostsim {

// A module loaded by path; unloaded when this ends.
class CModule {
public:
    // Throws std::runtime_error with the system's reason when the module cannot be used.
    explicit CModule(const std::string& path);
    ~CModule();
    CModule(const CModule&) = delete;
    CModule& operator=(const CModule&) = delete;

    host::PluginMainProc Entry() const { return entry_; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    void* library_ = nullptr;
    host::PluginMainProc entry_ = nullptr;
};

struct HostSettings {
    int32_t maxData = kDefaultMaxData;
    bool offerHandleProcs = true;
    std::string documentName;  // cut to 255 characters
};

class CHostSession {
public:
    CHostSession(host::PluginMainProc entry, const IImageSource& image, const HostSettings& settings,
                 ProgressDisplay& progress);
    // Frees the state block the module left in the data slot, as the host does.
    ~CHostSession();
    CHostSession(const CHostSession&) = delete;
    CHostSession& operator=(const CHostSession&) = delete;

    // Calls PluginMain; requests are served only during Start, from a buffer sized
    // by the maximum data size as Prepare left it (never above what was offered).
    int16_t Call(int16_t selector);

    const host::ExportRecord& Record() const { return record_; }
    int64_t BufferBytes() const { return server_ ? server_->MaxBytes() : 0; }
    uint64_t ServedRequests() const { return server_ ? server_->ServedRequests() : 0; }
    uint64_t ServedBytes() const { return server_ ? server_->ServedBytes() : 0; }
    uint64_t RefusedRequests() const { return refused_; }
    uint64_t AbortCalls() const { return abortCalls_; }
    // Time spent inside the advance-state and progress callbacks during Start: the
    // host's own work, which the module's time excludes.
    double ServingSeconds() const { return servingSeconds_; }
    double ProgressSeconds() const { return progressSeconds_; }

private:
    static uint8_t AbortProc();
    static void ProgressProc(int32_t done, int32_t total);
    static int16_t AdvanceStateProc();
    int16_t AdvanceState();

    static CHostSession* current_;

    host::PluginMainProc entry_;
    const IImageSource& image_;
    HostSettings settings_;
    ProgressDisplay& progress_;
    host::ExportRecord record_;  // filled as a host fills it, poison where it does not
    host::PlatformData platform_{};
    host::HandleProcs procs_{};
    intptr_t data_ = 0;
    int16_t result_ = 0;
    std::unique_ptr<CRequestServer> server_;
    bool serving_ = false;
    bool cancelReported_ = false;
    uint64_t refused_ = 0;
    uint64_t abortCalls_ = 0;
    double servingSeconds_ = 0;
    double progressSeconds_ = 0;
};

struct AboutOutcome {
    int16_t result;
    std::string owner;  // which window owned the dialog
};

// Sends the About selector with an owner window of the simulator's own, or the
// console window when no window can be made.
AboutOutcome CallAbout(host::PluginMainProc entry);

}  // namespace hostsim
