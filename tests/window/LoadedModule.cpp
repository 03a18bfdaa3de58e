#include "window/LoadedModule.h"

#include "ModulePaths.h"

namespace test {

LoadedModule::LoadedModule(const std::string& name)
    : handle_(LoadLibraryA((std::string(KELVANE_MODULE_DIR) + name + ".8be").c_str())) {
    if (handle_ != nullptr)
        entry_ = reinterpret_cast<host::PluginMainProc>(reinterpret_cast<void*>(GetProcAddress(handle_, "PluginMain")));
}

LoadedModule::~LoadedModule() {
    if (handle_ != nullptr) FreeLibrary(handle_);
}

int16_t LoadedModule::About(host::PlatformData* platform) const {
    host::AboutRecord record{platform, nullptr};
    intptr_t data = 0;
    return Enter(host::kSelectorAbout, &record, &data);
}

int16_t LoadedModule::Call(int16_t selector, host::ExportRecord* record, intptr_t* data) const {
    return Enter(selector, record, data);
}

int16_t LoadedModule::Enter(int16_t selector, void* record, intptr_t* data) const {
    int16_t result = 0x5A5A;  // something PluginMain must overwrite
    entry_(selector, record, data, &result);
    return result;
}

}  // namespace test
