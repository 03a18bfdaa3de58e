/*
 * Loads a built module from the build's module folder by file name, looks up its PluginMain export
 * once, frees the library on destruction, and calls that entry with the About selector.
 */
#include "window/LoadedModule.h"

#include "HostRecords.h"
#include "ModulePaths.h"

namespace test {

LoadedModule::LoadedModule(const std::string& name)
    : handle_(LoadLibraryA((std::string(KELVANE_MODULE_DIR) + name + ".8be").c_str())) {
    // When the load fails, entry_ stays null, so Loaded() reports false; About calls entry_
    // without a check and needs a loaded module.
    if (handle_ != nullptr)
        entry_ = reinterpret_cast<host::PluginMainProc>(reinterpret_cast<void*>(GetProcAddress(handle_, "PluginMain")));
}

LoadedModule::~LoadedModule() {
    if (handle_ != nullptr) FreeLibrary(handle_);
}

int16_t LoadedModule::About(host::PlatformData* platform) const {
    host::AboutRecord record = hostrecords::AboutRecordFor(platform);
    intptr_t data = 0;
    int16_t result = 0x5A5A;  // something PluginMain must overwrite
    entry_(host::kSelectorAbout, &record, &data, &result);
    return result;
}

}  // namespace test
