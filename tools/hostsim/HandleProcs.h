// The host's handle procedures: movable blocks that the module allocates (its state
// block) and locks only while it runs. The host owns them; it frees whatever the
// module left in its data slot when the session ends.
#pragma once

#include "host/HostInterface.h"

namespace hostsim {

// A procedures record whose entries all work.
host::HandleProcs MakeHandleProcs();

// True for a handle that these procedures made and that is not yet disposed of.
bool IsLiveHandle(host::Handle handle);
void DisposeLiveHandle(host::Handle handle);

}  // namespace hostsim
