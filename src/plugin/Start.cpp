#include "plugin/Start.h"

#include "common/EError.h"

void DoStart(ExportState* state) {
    Require(state != nullptr && state->hostRecord != nullptr);
}
