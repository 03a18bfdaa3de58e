// The module's only export, as the host calls it. The definition and every caller
// that links it directly include this one declaration; a host that finds it by name
// in a loaded module calls it through host::PluginMainProc, which must stay the same type.
#pragma once

#include <cstdint>
#include <type_traits>

#include "host/HostInterface.h"

extern "C" void PluginMain(int16_t selector, void* record, intptr_t* data, int16_t* result);

static_assert(std::is_same_v<decltype(&PluginMain), host::PluginMainProc>,
              "PluginMain and the hosts' pointer to it must have the same signature");
