#include "RunCheck.h"

#include <cstdio>

#include "ExitCodes.h"

namespace check {

int RunCheck(const Options&) {
    std::printf("The steps of the check are not built yet.\n");
    return kExitUsage;
}

}  // namespace check
