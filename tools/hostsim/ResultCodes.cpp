/*
 * Maps the result codes that modules return to short English meanings, and formats a code together
 * with its meaning, or with "host/other" when ResultMeaning has none.
 */
#include "ResultCodes.h"

#include "common/ResultCode.h"

namespace hostsim {

const char* ResultMeaning(int16_t code) {
    switch (code) {
        case rc::kNoErr: return "success";
        case rc::kWriteErr: return "writing the output file failed";
        case rc::kOpenErr: return "opening the output file failed";
        case rc::kParamErr: return "bad parameter, or a stage failed";
        case rc::kMemFullErr: return "no memory for the state block";
        case rc::kUserCanceled: return "cancelled by the user";
        case rc::kInternalError: return "internal error in the module";
        case rc::kBadMode: return "image mode or depth not supported";
        case rc::kLaunchErr: return "the companion application could not be started";
        // Null rather than text, so that DescribeResult can tell an unknown code apart.
        default: return nullptr;
    }
}

std::string DescribeResult(int16_t code) {
    const char* meaning = ResultMeaning(code);
    return std::to_string(code) + " (" + (meaning != nullptr ? meaning : "host/other") + ")";
}

}  // namespace hostsim
