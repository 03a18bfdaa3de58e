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
    // Calls PluginMain with the About selector; returns the result it set.
    int16_t About(host::PlatformData* platform) const;
    // Calls PluginMain with an export selector, the host's record and data slot;
    // returns the result it set.
    int16_t Call(int16_t selector, host::ExportRecord* record, intptr_t* data) const;

private:
    int16_t Enter(int16_t selector, void* record, intptr_t* data) const;

    HMODULE handle_;
    host::PluginMainProc entry_ = nullptr;
};

}  // namespace test
