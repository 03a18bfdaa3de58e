/*
 * Computes a dialog's top-left corner from plain integers, with no window calls.
 */
#include "plugin/DialogPlacement.h"

#include <algorithm>

ScreenPoint PlaceDialog(const ScreenRect& reference, int32_t width, int32_t height, int32_t shift,
                        int32_t screenWidth, int32_t screenHeight) {
    ScreenPoint corner{};
    // For example, a reference from 100 to 900 with width 400 and shift 18 gives 400 / 2 + 100 -
    // 18 = 282; a dialog wider than its reference gets 0 free space.
    corner.x = std::max(reference.right - reference.left - width, 0) / 2 + reference.left - shift;
    if (corner.x + width > screenWidth) corner.x = std::max(0, screenWidth - width);
    corner.y = std::max(reference.bottom - reference.top - height, 0) / 3 + reference.top;
    if (corner.y + height > screenHeight) corner.y = std::max(0, screenHeight - height);
    return corner;
}
