// Result codes as the host understands them; 0 is success.
#pragma once

#include <cstdint>

using ResultCode = int16_t;

namespace rc {
constexpr ResultCode kNoErr = 0;
constexpr ResultCode kWriteErr = -20;         // writing the output file failed
constexpr ResultCode kOpenErr = -23;          // opening the output file failed
constexpr ResultCode kParamErr = -50;         // bad parameter, or a stage's general failure
constexpr ResultCode kMemFullErr = -108;      // no state block
constexpr ResultCode kUserCanceled = -128;    // the abort callback said stop
constexpr ResultCode kInternalError = -1715;  // programming-error guard
constexpr ResultCode kBadMode = -30201;       // image mode or depth not supported
constexpr ResultCode kLaunchErr = -30901;     // the companion application could not be started
}  // namespace rc
