#include "plugin/Transfer.h"

#include "common/EError.h"

ResultCode TransferImage(ExportState* state) {
    Require(state != nullptr && state->hostRecord != nullptr);
    return rc::kParamErr;
}
