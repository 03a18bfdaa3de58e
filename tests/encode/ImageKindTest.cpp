/*
 * Checks how a host export record's mode, depth and planes fields are sorted into four answers:
 * image kind, colour layout, sample converter and file kind. One table holds accepted combinations
 * and one holds refused combinations, and each case is checked against all four getters at once. A
 * sweep then shows that every mode outside the six accepted ones is refused, whatever its depth
 * and plane count. A null record makes the getters throw EError.
 */
#include "encode/ImageKind.h"

#include <gtest/gtest.h>

#include "common/EError.h"
#include "support/HostRecord.h"

namespace {

// The first three fields build the record through RecordFor, in that order. The other four fields
// are the answers each getter must give. A refused case expects the "none" or unsupported value
// from every getter.
struct KindCase {
    int16_t mode;
    int16_t depth;
    int16_t planes;
    ImageKind kind;
    ColorLayout layout;
    ConverterKind converter;
    FileKind file;
};

using test::RecordFor;

class ImageKindTable : public testing::TestWithParam<KindCase> {};

TEST_P(ImageKindTable, ClassifiesModeDepthAndPlanes) {
    const KindCase& c = GetParam();
    const host::ExportRecord record = RecordFor(c.mode, c.depth, c.planes);
    EXPECT_EQ(GetImageKind(&record), c.kind);
    EXPECT_EQ(GetColorLayout(&record), c.layout);
    EXPECT_EQ(GetConverterKind(&record), c.converter);
    EXPECT_EQ(GetFileKind(&record), c.file);
}

// Modes 3, 11 and 16 mean RGB, and modes 1, 10 and 17 mean gray. RGB accepts 3 or 4 planes and
// gray accepts 1 or 2. Depth 8 or 16 gives a PPM file with an integer converter, and depth 32
// gives a PFM file with the float converter.
INSTANTIATE_TEST_SUITE_P(
    Accepted, ImageKindTable,
    testing::Values(KindCase{3, 8, 3, kImageRgb8, kLayoutRgb, kConverter8To16, kFilePpm},
                    KindCase{3, 8, 4, kImageRgb8, kLayoutRgb, kConverter8To16, kFilePpm},  // extra channel
                    KindCase{11, 16, 3, kImageRgb16, kLayoutRgb, kConverter16To16, kFilePpm},
                    KindCase{16, 32, 3, kImageRgb32, kLayoutRgb, kConverterFloat, kFilePfm},
                    KindCase{1, 8, 1, kImageGray8, kLayoutGray, kConverter8To16, kFilePpm},
                    KindCase{1, 8, 2, kImageGray8, kLayoutGray, kConverter8To16, kFilePpm},  // gray + alpha
                    KindCase{10, 16, 1, kImageGray16, kLayoutGray, kConverter16To16, kFilePpm},
                    KindCase{17, 32, 1, kImageGray32, kLayoutGray, kConverterFloat, kFilePfm},
                    // The mode picks RGB or gray; the depth field alone gives the bits.
                    KindCase{3, 16, 3, kImageRgb16, kLayoutRgb, kConverter16To16, kFilePpm},
                    KindCase{11, 8, 3, kImageRgb8, kLayoutRgb, kConverter8To16, kFilePpm},
                    KindCase{1, 32, 1, kImageGray32, kLayoutGray, kConverterFloat, kFilePfm}));

// The refused cases cover plane counts that do not fit the colour (RGB with 2 or -1, gray with 0)
// and depths outside 8, 16 and 32 (1, 24, 0). A refusal on either ground blanks all four answers,
// not just the image kind.
INSTANTIATE_TEST_SUITE_P(
    Refused, ImageKindTable,
    testing::Values(KindCase{3, 8, 2, kImageUnsupported, kLayoutNone, kConverterNone, kFileNone},
                    KindCase{3, 8, -1, kImageUnsupported, kLayoutNone, kConverterNone, kFileNone},
                    KindCase{1, 8, 0, kImageUnsupported, kLayoutNone, kConverterNone, kFileNone},
                    KindCase{1, 1, 1, kImageUnsupported, kLayoutNone, kConverterNone, kFileNone},
                    KindCase{3, 1, 3, kImageUnsupported, kLayoutNone, kConverterNone, kFileNone},
                    KindCase{16, 24, 3, kImageUnsupported, kLayoutNone, kConverterNone, kFileNone},
                    KindCase{10, 0, 1, kImageUnsupported, kLayoutNone, kConverterNone, kFileNone}));

// Depths and plane counts here are ones an accepted mode would take. Any refusal must therefore
// come from the mode itself, and a refused mode counts as neither RGB nor gray.
TEST(ImageKind, EveryOtherModeIsRefusedWhateverDepthAndPlanes) {
    for (int16_t mode = -1; mode <= 40; ++mode) {
        if (mode == 1 || mode == 3 || mode == 10 || mode == 11 || mode == 16 || mode == 17) continue;
        for (int16_t depth : {8, 16, 32}) {
            for (int16_t planes : {1, 3, 4}) {
                const host::ExportRecord record = RecordFor(mode, depth, planes);
                EXPECT_EQ(GetImageKind(&record), kImageUnsupported) << mode << "/" << depth << "/" << planes;
                EXPECT_FALSE(IsRgbImage(&record));
                EXPECT_FALSE(IsGrayImage(&record));
            }
        }
    }
}

// Each getter checks its record pointer before reading a field.
TEST(ImageKind, MissingRecordRaisesTheGuard) {
    EXPECT_THROW(GetImageKind(nullptr), EError);
    EXPECT_THROW(GetFileKind(nullptr), EError);
    EXPECT_THROW(IsRgbImage(nullptr), EError);
}

}  // namespace
