// The module's only export. Exceptions stop here: every other layer raises,
// this one turns what it catches into the host's result code.
#include <new>

#include "common/EError.h"
#include "encode/ConvertBuffer.h"
#include "exchange/FileAccess.h"
#include "host/HostInterface.h"
#include "host/Module.h"
#include "host/StateBlock.h"
#include "plugin/AboutBox.h"
#include "plugin/ExportState.h"
#include "plugin/PluginMain.h"
#include "plugin/Selectors.h"
#include "plugin/Start.h"

namespace {

void Dispatch(int16_t selector, ExportState* state) {
    switch (selector) {
        case host::kSelectorStart: DoStart(state); break;
        case host::kSelectorContinue: DoContinue(state); break;
        case host::kSelectorFinish: DoFinish(state); break;
        case host::kSelectorPrepare: DoPrepare(state); break;
        default: break;  // unknown selectors are answered with 0
    }
}

// Releases what a call may hold when it ends by an exception.
void CleanUp(ExportState* state, host::ExportRecord* record, intptr_t* data) {
    if (state != nullptr) {
        // The file, converter and request are released before the unlock, because state points
        // into the locked block.
        CloseDescriptor(state->outputFile);
        DeleteConverter(state->converter);
        ResetRequest(state);
        UnlockState(record->handleProcs, data);
    }
}

}  // namespace

extern "C" void PluginMain(int16_t selector, void* record, intptr_t* data, int16_t* result) {
    // With any of these pointers null there is nowhere to report a result, so the call returns
    // without touching anything.
    if (record == nullptr || data == nullptr || result == nullptr) return;

    // These are declared outside the try so the clean-up after a catch sees how far the call got;
    // state stays null until AcquireState succeeds.
    ExportState* state = nullptr;
    host::ExportRecord* exportRecord = nullptr;
    ResultCode failure = rc::kNoErr;
    try {
        // About receives an AboutRecord rather than an ExportRecord and takes no state block, so
        // the data slot is left alone.
        if (selector == host::kSelectorAbout) {
            auto* about = static_cast<host::AboutRecord*>(record);
            SetSuiteAccess(about->sSPBasic);
            *result = ShowAboutBox(about);
            return;
        }
        exportRecord = static_cast<host::ExportRecord*>(record);
        SetSuiteAccess(exportRecord->sSPBasic);
        *result = AcquireState(&state, exportRecord, data, result);
        if (*result != rc::kNoErr) return;
        Dispatch(selector, state);
        // The block is unlocked but not disposed of, so the handle stays in *data for the next
        // selector.
        UnlockState(exportRecord->handleProcs, data);
        return;
    } catch (const EError& error) {
        failure = error.Value();
    } catch (const std::bad_alloc&) {
        failure = rc::kMemFullErr;
    } catch (...) {
        failure = rc::kInternalError;
    }
    // The caught code overwrites whatever RecordResult had stored earlier in the call.
    CleanUp(state, exportRecord, data);
    *result = failure;
}
