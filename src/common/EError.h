// The programming-error guard. Raised where an argument that must be present is
// missing or a count is out of range; caught only at the plug-in's entry point.
#pragma once

#include "common/ResultCode.h"

class EError {
public:
    ResultCode Value() const { return rc::kInternalError; }
};

// Raises EError unless the condition holds.
inline void Require(bool condition) {
    if (!condition) throw EError();
}
