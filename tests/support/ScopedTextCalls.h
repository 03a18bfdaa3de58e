// Other text calls in place of the system's (exchange/TextCalls.h) while it exists,
// for the tests that show our code against Windows as documented; the calls in
// force before come back at its end.
#pragma once

#include "exchange/TextCalls.h"

namespace test {

class ScopedTextCalls {
public:
    explicit ScopedTextCalls(const TextCalls& calls) : previous_(SystemTextCalls()) { SystemTextCalls() = calls; }
    ~ScopedTextCalls() { SystemTextCalls() = previous_; }
    ScopedTextCalls(const ScopedTextCalls&) = delete;
    ScopedTextCalls& operator=(const ScopedTextCalls&) = delete;

private:
    TextCalls previous_;
};

}  // namespace test
