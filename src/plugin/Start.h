// The Start selector: the whole export happens in this one call.
#pragma once

#include "plugin/ExportState.h"

void DoStart(ExportState* state);
