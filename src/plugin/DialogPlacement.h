// Where a dialog goes over its reference window: horizontally centred and
// nudged left, a third of the free height above it, kept off the right and
// bottom screen edges. Pure arithmetic, so it is tested without windows.
#pragma once

#include <cstdint>

// A rectangle in screen coordinates; right and bottom are exclusive.
struct ScreenRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

struct ScreenPoint {
    int32_t x;
    int32_t y;
};

// Top-left corner for a width x height dialog over the reference client area,
// shifted shift pixels left, on a screen of screenWidth x screenHeight.
// Only the right and bottom edges are enforced: x or y may be negative.
ScreenPoint PlaceDialog(const ScreenRect& reference, int32_t width, int32_t height, int32_t shift,
                        int32_t screenWidth, int32_t screenHeight);
