#include "plugin/AboutBox.h"

#include "common/EError.h"

ResultCode ShowAboutBox(const host::AboutRecord* record) {
    Require(record != nullptr);
    if (record->platformData == nullptr) return rc::kParamErr;
    return rc::kNoErr;
}
