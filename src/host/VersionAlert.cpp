#include "host/VersionAlert.h"

#include <string>

#include <windows.h>

#include "common/EError.h"
#include "host/Module.h"
#include "resources/ResourceIds.h"

namespace {
constexpr int kAlertTextLimit = 256;
constexpr char kVersionPlaceholder[] = "^1";
}  // namespace

void ShowVersionAlert(const char* version) {
    Require(version != nullptr);
    char buffer[kAlertTextLimit] = {};
    LoadStringA(static_cast<HINSTANCE>(ModuleInstance()), IDS_VERSION_ALERT, buffer, kAlertTextLimit);
    std::string text = buffer;
    const size_t at = text.find(kVersionPlaceholder);
    if (at != std::string::npos) text.replace(at, sizeof kVersionPlaceholder - 1, version);
    // No owner and no caption of our own: the system titles the box with its default.
    MessageBoxA(nullptr, text.c_str(), nullptr, MB_OK | MB_ICONWARNING);
}
