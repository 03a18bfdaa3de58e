// The host's side of the export interface: selectors, records and callbacks. The
// records are the host's, allocated and filled by it, so they are declared field by
// field in the host's 64-bit Windows layout, with the host API's names. The end of
// this file checks at compile time the size of each record and the offset of every
// field the module reads or writes against the host's numbers, written out.
#pragma once

#include <cstddef>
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
using Boolean = uint8_t;
using Fixed = int32_t;  // 16.16
using Str255 = uint8_t[256];  // a length byte, then up to 255 characters

struct Point {
    int16_t v;
    int16_t h;
};

struct Rect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

struct VPoint {
    int32_t v;
    int32_t h;
};

// Top and left inclusive, bottom and right exclusive.
struct VRect {
    int32_t top;
    int32_t left;
    int32_t bottom;
    int32_t right;
};

struct HandleProcs {
    int16_t handleProcsVersion;  // 1
    int16_t numHandleProcs;      // number of procedures that follow (8)
    Handle (*newProc)(int32_t size);
    void (*disposeProc)(Handle h);
    int32_t (*getSizeProc)(Handle h);
    int16_t (*setSizeProc)(Handle h, int32_t size);  // 0 on success
    void* (*lockProc)(Handle h, Boolean moveHigh);   // null on failure
    void (*unlockProc)(Handle h);
    void (*recoverSpaceProc)(int32_t size);
    void (*disposeRegularHandleProc)(Handle h);
};

constexpr int16_t kHandleProcsVersion = 1;
constexpr int16_t kHandleProcsCount = 8;

struct PlatformData {
    void* hwnd;  // the owner window
};

struct AboutRecord {
    PlatformData* platformData;
    void* sSPBasic;  // suite access
    void* plugInRef;
    uint8_t reserved[244];
};

// The host's description of the user's monitor, ten 16.16 numbers.
struct MonitorDescription {
    Fixed gamma;
    Fixed redX, redY;
    Fixed greenX, greenY;
    Fixed blueX, blueY;
    Fixed whiteX, whiteY;
    Fixed ambient;
};

struct ExportRecord {
    int32_t serialNumber;                               // obsolete, 0
    Boolean (*abortProc)();                             // non-zero: stop
    void (*progressProc)(int32_t done, int32_t total);
    int32_t maxData;                                    // bytes the plug-in may ask for at once
    int16_t imageMode;
    Point imageSize;                                    // 16-bit size; the module reads imageSize32
    int16_t depth;                                      // bits per channel
    int16_t planes;
    Fixed imageHRes;
    Fixed imageVRes;
    uint8_t redLUT[256];
    uint8_t greenLUT[256];
    uint8_t blueLUT[256];
    Rect theRect;                                       // 16-bit request; the module writes theRect32
    int16_t loPlane;                                    // first plane of a request
    int16_t hiPlane;                                    // last plane of a request (inclusive)
    void* data;                                         // returned samples, planes interleaved
    int32_t rowBytes;                                   // stride of the returned rows
    Str255 filename;                                    // the document's name
    int16_t vRefNum;                                    // obsolete
    Boolean dirty;
    Rect selectBBox;
    uint32_t hostSig;
    void* hostProc;
    Handle duotoneInfo;
    int16_t thePlane;
    MonitorDescription monitor;
    PlatformData* platformData;
    void* bufferProcs;
    void* resourceProcs;
    void* processEvent;
    void* displayPixels;
    HandleProcs* handleProcs;                           // may be null
    void* colorServices;
    void* getPropertyObsolete;
    int16_t (*advanceState)();                          // 0 on success; may be null
    int16_t layerPlanes;
    int16_t transparencyMask;
    int16_t layerMasks;
    int16_t invertedLayerMasks;
    int16_t nonLayerPlanes;
    void* imageServicesProcs;
    int16_t tileWidth;
    int16_t tileHeight;
    Point tileOrigin;
    void* propertyProcs;
    void* descriptorParameters;
    uint8_t* errorString;                               // a Str255 of the host's
    void* channelPortProcs;
    void* documentInfo;
    void* sSPBasic;                                     // suite access
    void* plugInRef;
    int32_t transparentIndex;
    Handle iCCprofileData;
    int32_t iCCprofileSize;
    int32_t canUseICCProfiles;
    int32_t lutCount;
    int32_t HostSupports32BitCoordinates;
    int32_t PluginUsing32BitCoordinates;
    VPoint imageSize32;                                 // rows (v), columns (h)
    VRect theRect32;                                    // requested rectangle; all 0: no more data
    VRect selectBBox32;
    uint8_t reserved[106];
};

extern "C" {
using PluginMainProc = void (*)(int16_t selector, void* record, intptr_t* data, int16_t* result);
}

// The host's numbers for 64-bit Windows. A declaration that drifts from them stops the build.
static_assert(sizeof(ExportRecord) == 1528 && alignof(ExportRecord) == 8, "export record");
static_assert(sizeof(AboutRecord) == 272, "About record");
static_assert(sizeof(PlatformData) == 8, "platform data");
static_assert(sizeof(HandleProcs) == 72, "handle procedures");

static_assert(offsetof(ExportRecord, abortProc) == 8, "abortProc");
static_assert(offsetof(ExportRecord, progressProc) == 16, "progressProc");
static_assert(offsetof(ExportRecord, maxData) == 24, "maxData");
static_assert(offsetof(ExportRecord, imageMode) == 28, "imageMode");
static_assert(offsetof(ExportRecord, depth) == 34, "depth");
static_assert(offsetof(ExportRecord, planes) == 36, "planes");
static_assert(offsetof(ExportRecord, loPlane) == 824, "loPlane");
static_assert(offsetof(ExportRecord, hiPlane) == 826, "hiPlane");
static_assert(offsetof(ExportRecord, data) == 832, "data");
static_assert(offsetof(ExportRecord, rowBytes) == 840, "rowBytes");
static_assert(offsetof(ExportRecord, filename) == 844, "filename");
static_assert(offsetof(ExportRecord, handleProcs) == 1224, "handleProcs");
static_assert(offsetof(ExportRecord, advanceState) == 1248, "advanceState");
static_assert(offsetof(ExportRecord, sSPBasic) == 1328, "sSPBasic");
static_assert(offsetof(ExportRecord, HostSupports32BitCoordinates) == 1372, "HostSupports32BitCoordinates");
static_assert(offsetof(ExportRecord, PluginUsing32BitCoordinates) == 1376, "PluginUsing32BitCoordinates");
static_assert(offsetof(ExportRecord, imageSize32.v) == 1380, "imageSize32.v");
static_assert(offsetof(ExportRecord, imageSize32.h) == 1384, "imageSize32.h");
static_assert(offsetof(ExportRecord, theRect32.top) == 1388, "theRect32.top");
static_assert(offsetof(ExportRecord, theRect32.left) == 1392, "theRect32.left");
static_assert(offsetof(ExportRecord, theRect32.bottom) == 1396, "theRect32.bottom");
static_assert(offsetof(ExportRecord, theRect32.right) == 1400, "theRect32.right");

static_assert(offsetof(AboutRecord, platformData) == 0, "About platformData");
static_assert(offsetof(AboutRecord, sSPBasic) == 8, "About sSPBasic");
static_assert(offsetof(PlatformData, hwnd) == 0, "hwnd");

static_assert(offsetof(HandleProcs, handleProcsVersion) == 0, "handleProcsVersion");
static_assert(offsetof(HandleProcs, numHandleProcs) == 2, "numHandleProcs");
static_assert(offsetof(HandleProcs, newProc) == 8, "newProc");
static_assert(offsetof(HandleProcs, disposeProc) == 16, "disposeProc");
static_assert(offsetof(HandleProcs, getSizeProc) == 24, "getSizeProc");
static_assert(offsetof(HandleProcs, setSizeProc) == 32, "setSizeProc");
static_assert(offsetof(HandleProcs, lockProc) == 40, "lockProc");
static_assert(offsetof(HandleProcs, unlockProc) == 48, "unlockProc");

}  // namespace host
