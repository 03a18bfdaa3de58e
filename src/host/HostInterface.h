// The host's side of the export interface: selectors, records and callbacks as the
// host lays them out. Every host of ours (the test fixtures, the host simulator)
// shares this file with the modules; it is the one file to replace by the vendor's
// headers when building against the real SDK.
#pragma once

#include <cstdint>

namespace host {

// Selectors of PluginMain.
enum Selector : int16_t {
    kSelectorAbout = 0,
    kSelectorStart = 1,
    kSelectorContinue = 2,
    kSelectorFinish = 3,
    kSelectorPrepare = 4,
};

// Image modes as the host numbers them.
enum ImageMode : int16_t {
    kModeGray = 1,
    kModeRgb = 3,
    kModeGray16 = 10,
    kModeRgb16 = 11,
    kModeRgb32 = 16,
    kModeGray32 = 17,
};

// The host's 16-bit sample scale: 32768 is full white.
constexpr uint32_t kMax16BitSample = 32768;

using Handle = void*;

struct HandleProcs {
    int16_t version;  // 1
    int16_t count;    // number of procedures that follow (8)
    Handle (*newHandle)(int32_t size);
    void (*disposeHandle)(Handle h);
    int32_t (*getSize)(Handle h);
    int16_t (*setSize)(Handle h, int32_t size);  // 0 on success
    void* (*lock)(Handle h, uint8_t moveHigh);   // null on failure
    void (*unlock)(Handle h);
    void (*recoverSpace)(int32_t size);
    void (*disposeRegular)(Handle h);
};

constexpr int16_t kHandleProcsVersion = 1;
constexpr int16_t kHandleProcsCount = 8;

struct PlatformData {
    void* ownerWindow;  // HWND
};

struct AboutRecord {
    PlatformData* platformData;
    void* suiteAccess;
};

struct Rect32 {
    int32_t top;
    int32_t left;
    int32_t bottom;
    int32_t right;
};

struct ExportRecord {
    uint8_t (*abortProc)();                         // non-zero: stop
    void (*progressProc)(int32_t done, int32_t total);
    int32_t maxData;                                // bytes the plug-in may ask for at once
    int16_t imageMode;
    int16_t depth;                                  // bits per channel
    int16_t planes;
    int16_t loPlane;                                // first plane of a request
    int16_t hiPlane;                                // last plane of a request (inclusive)
    void* data;                                     // returned samples, planes interleaved
    int32_t rowBytes;                               // stride of the returned rows
    uint8_t filename[256];                          // length byte, then up to 255 characters
    HandleProcs* handleProcs;                       // may be null
    int16_t (*advanceState)();                      // 0 on success; may be null
    void* suiteAccess;
    int32_t hostSupports32BitCoordinates;
    int32_t pluginUsing32BitCoordinates;
    int32_t imageRows;
    int32_t imageColumns;
    Rect32 theRect32;                               // requested rectangle; all 0: no more data
};

extern "C" {
using PluginMainProc = void (*)(int16_t selector, void* record, intptr_t* data, int16_t* result);
}

}  // namespace host
