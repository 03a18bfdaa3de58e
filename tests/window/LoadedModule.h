// A built module loaded as the host loads it, and calls of its entry point.
#pragma once

#include <cstdint>
#include <string>

#include <windows.h>

#include "host/HostInterface.h"

namespace test {

class LoadedModule {
public:
    // name: the module's file name without ".8be", in the build's module folder.
    explicit LoadedModule(const std::string& name);
    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    bool Loaded() const { return entry_ != nullptr; }
    HMODULE Handle() const { return handle_; }
    // The module's PluginMain, for a host that calls it.
    host::PluginMainProc Entry() const { return entry_; }
    // Calls PluginMain with the About selector and an About record as the host fills
    // it; returns the result it set.
    int16_t About(host::PlatformData* platform) const;

private:
    HMODULE handle_;
    host::PluginMainProc entry_ = nullptr;
};

}  // namespace test
