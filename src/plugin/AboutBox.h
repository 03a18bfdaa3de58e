// The About selector's modal dialog.
#pragma once

#include "common/ResultCode.h"
#include "host/HostInterface.h"

// 0 once the dialog has ended (or could not be shown); kParamErr without platform data.
ResultCode ShowAboutBox(const host::AboutRecord* record);
