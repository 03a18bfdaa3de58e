/*
 * Checks the fake host after a call. It reads the state block and gathers into one message
 * everything the plug-in left held: an open output descriptor, a converter, a still-locked handle
 * or a non-empty requested rectangle.
 */
#include "support/NothingHeld.h"

#include <string>

#include "plugin/ExportState.h"

namespace test {

testing::AssertionResult NothingHeld(const FakeHost& host) {
    // A copy of the block's bytes; StateBlockBytes throws when the data slot is empty.
    const ExportState state = host.StateBlock<ExportState>();
    std::string held;
    if (state.outputFile != -1) held += " descriptor " + std::to_string(state.outputFile) + ";";
    if (state.converter != nullptr) held += " a converter;";
    if (host.lockedHandles != 0) held += " the locked state block;";
    const host::VRect& r = host.record.theRect32;
    if (r.top != 0 || r.left != 0 || r.bottom != 0 || r.right != 0) {
        held += " the request " + std::to_string(r.top) + " " + std::to_string(r.left) + " " +
                std::to_string(r.bottom) + " " + std::to_string(r.right) + ";";
    }
    if (held.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the plug-in still holds" << held;
}

}  // namespace test
