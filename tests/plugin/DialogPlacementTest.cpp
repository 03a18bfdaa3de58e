// Where the About box lands over its reference area, on a 1024 x 768 screen with
// a shift of 12 pixels (an 18-pixel caption button less a third).
#include <gtest/gtest.h>

#include <string>

#include "plugin/DialogPlacement.h"

namespace {

constexpr int32_t kScreenWidth = 1024;
constexpr int32_t kScreenHeight = 768;
constexpr int32_t kShift = 12;

struct PlacementCase {
    const char* name;
    ScreenRect reference;
    int32_t width;
    int32_t height;
    ScreenPoint expected;
};

class PlacementTable : public testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTable, PlacesTheTopLeftCorner) {
    const PlacementCase& c = GetParam();
    const ScreenPoint corner = PlaceDialog(c.reference, c.width, c.height, kShift, kScreenWidth, kScreenHeight);
    EXPECT_EQ(corner.x, c.expected.x);
    EXPECT_EQ(corner.y, c.expected.y);
}

INSTANTIATE_TEST_SUITE_P(
    CenterOnParent, PlacementTable,
    testing::Values(
        // Centred, then s to the left; a third of the free height above.
        PlacementCase{"CentredOverALargeArea", {0, 0, 800, 600}, 300, 150, {238, 150}},
        PlacementCase{"DivisionsTruncate", {10, 20, 311, 421}, 100, 100, {98, 120}},
        // No free room: top at the client top, left edge s left of the client left.
        PlacementCase{"SmallerClientArea", {100, 100, 250, 180}, 300, 200, {88, 100}},
        // Pushed back so that it ends exactly at the screen edge.
        PlacementCase{"PastTheRightEdge", {900, 100, 1200, 400}, 200, 100, {824, 166}},
        PlacementCase{"PastTheBottomEdge", {100, 700, 500, 900}, 200, 150, {188, 618}},
        PlacementCase{"LargerThanTheScreen", {0, 0, 1024, 768}, 1100, 800, {0, 0}},
        // Larger than the screen and ending exactly at its edge: left where it is.
        PlacementCase{"WiderThanTheScreenEndingAtItsRightEdge", {-64, 100, 0, 400}, 1100, 100, {-76, 166}},
        PlacementCase{"TallerThanTheScreenEndingAtItsBottomEdge", {100, -32, 500, 0}, 200, 800, {188, -32}},
        // The desktop as reference, for a dialog without owner.
        PlacementCase{"OverTheDesktop", {0, 0, 1024, 768}, 300, 150, {350, 206}},
        // Only the right and bottom edges are enforced.
        PlacementCase{"ClientLeftSmallerThanTheShift", {5, 50, 205, 250}, 200, 100, {-7, 83}},
        PlacementCase{"ReferenceLeftOfTheScreen", {-800, 100, -200, 500}, 200, 100, {-612, 200}},
        PlacementCase{"ReferenceAboveTheScreen", {100, -300, 600, -100}, 200, 100, {238, -267}}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

}  // namespace
