// What every call of the plug-in must leave behind, seen from the fake host: a state
// block that holds no open file and no converter and is unlocked again, and an empty
// requested rectangle.
#pragma once

#include <gtest/gtest.h>

#include "support/FakeHost.h"

namespace test {

// Success, or a failure that names everything still held.
testing::AssertionResult NothingHeld(const FakeHost& host);

}  // namespace test
