// The stand-in as the plug-in starts it: on a file in a folder, with its record in
// received.log beside itself, its exit status, and the preview beside the file.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "ImageDecoder.h"
#include "RunProcess.h"
#include "common/SharedNames.h"
#include "support/StandIn.h"
#include "support/TempFolder.h"

namespace {

using test::StandInRecord;

// The exit code and output of one run, paired with the single record it left in received.log.
struct Outcome {
    hostsim_test::ProcessResult process;
    StandInRecord record;
};

class StandInRun : public testing::Test {
protected:
    void SetUp() override { test::InstallStandIn(app_); }

    // Starts the stand-in with these arguments after its own path; expects one record.
    Outcome Start(const std::vector<std::string>& arguments) {
        Outcome run;
        // If the log does not hold exactly one record, the EXPECT fails but the test goes on with
        // a default record. Later field checks then report mismatches instead of reading out of
        // range.
        run.process = hostsim_test::RunProcess(Executable(), arguments);
        const std::vector<StandInRecord> records = test::ReadStandInLog(app_);
        EXPECT_EQ(records.size(), 1u);
        if (!records.empty()) run.record = records.back();
        return run;
    }

    // Writes the bytes under the temp folder and returns the full path that Start passes on.
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = folder_.File(name);
        test::WriteFileBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
        return path;
    }

    std::string Executable() const { return app_ + "\\" + names::kCompanionFile; }

    bool Exists(const std::string& path) const { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

    // folder_ must be declared before app_, because app_'s initialiser calls folder_.File and
    // members are built in declaration order.
    test::TempFolder folder_;
    const std::string app_ = folder_.File("Kelvane 4 stand-in");
};

// A 3 x 2 PPM: top row red, mid gray (0x8080), black; bottom row white, a widened
// 8-bit 200, and 0x00FF.
const std::string kGoodPpm = std::string("P6\n3\n2\n65535\n", 13) +
                             std::string("\xFF\xFF\0\0\0\0" "\x80\x80\x80\x80\x80\x80" "\0\0\0\0\0\0", 18) +
                             std::string("\xFF\xFF\xFF\xFF\xFF\xFF" "\xC8\xC8\xC8\xC8\xC8\xC8" "\0\xFF\0\xFF\0\xFF", 18);

// The file is 13 + 3·2·6 = 49 bytes. In the preview, 0x8080 becomes 128, 0xC8C8 becomes 200, and
// 0x00FF = 255 becomes 255/257, rounded to 1.
TEST_F(StandInRun, AcceptsAGoodPpmAndWritesItsPreview) {
    const std::string file = Write("my image.ppm", kGoodPpm);
    const Outcome run = Start({file});
    EXPECT_EQ(run.process.exitCode, 0) << run.process.out << run.process.err;
    EXPECT_NE(run.process.out.find("not the real application"), std::string::npos) << run.process.out;
    const StandInRecord& r = run.record;
    EXPECT_EQ(r.arguments, (std::vector<std::string>{Executable(), file}));
    EXPECT_EQ(r.file, file);
    EXPECT_EQ(r.kind, "PPM");
    EXPECT_EQ(r.size, "3x2");
    EXPECT_EQ(r.length, "49 bytes, header promises 49: ok");
    EXPECT_EQ(r.preview, file + ".preview.png");
    EXPECT_EQ(r.verdict, "ok");

    // The preview decodes as 8-bit, three-channel, same size as the file, with pixels in the
    // file's order.
    const hostsim::DecodedImage preview = hostsim::DecodeImageFile(file + ".preview.png");
    EXPECT_EQ(preview.type, hostsim::SampleType::Uint8);
    EXPECT_EQ(preview.columns, 3);
    EXPECT_EQ(preview.rows, 2);
    EXPECT_EQ(preview.channels, 3);
    EXPECT_EQ(preview.samples8,
              (std::vector<uint8_t>{255, 0, 0, 128, 128, 128, 0, 0, 0, 255, 255, 255, 200, 200, 200, 1, 1, 1}));
}

// The file is 15 + 1·2·12 = 39 bytes. The first pixel (2, 1, 0.5) becomes 255, 255, 128, and the
// second (-1, 0, 0.25) becomes 0, 0, 64, since 0.25·255 = 63.75.
TEST_F(StandInRun, AcceptsAGoodPfmAndPreviewsItTopRowFirst) {
    // 1 x 2: the top pixel bright and out of range, the bottom one dark and negative.
    const float samples[6] = {2.0f, 1.0f, 0.5f, -1.0f, 0.0f, 0.25f};
    std::string bytes = "PF\n1\n2\n-1.0000\n";
    bytes.append(reinterpret_cast<const char*>(samples), sizeof samples);  // little-endian, as on the writer
    const std::string file = Write("float.pfm", bytes);
    const Outcome run = Start({file});
    EXPECT_EQ(run.process.exitCode, 0) << run.process.out << run.process.err;
    EXPECT_EQ(run.record.kind, "PFM");
    EXPECT_EQ(run.record.size, "1x2");
    EXPECT_EQ(run.record.length, "39 bytes, header promises 39: ok");
    EXPECT_EQ(run.record.verdict, "ok");
    const hostsim::DecodedImage preview = hostsim::DecodeImageFile(file + ".preview.png");
    EXPECT_EQ(preview.samples8, (std::vector<uint8_t>{255, 255, 128, 0, 0, 64}));
}

// The record fields a refused file must produce. Only the verdict and preview texts vary between a
// header problem and a length problem.
struct BadFile {
    const char* name;
    std::string bytes;
    const char* size;    // empty when the header is not ours
    const char* length;  // likewise
    const char* verdict;
    const char* preview;
};

class StandInBadFiles : public StandInRun, public testing::WithParamInterface<BadFile> {};

TEST_P(StandInBadFiles, AreReportedWithoutPreviewAndEndWithStatusOne) {
    const BadFile& c = GetParam();
    // Every case is named bad.ppm whatever its content, so the extension cannot decide the
    // outcome.
    const std::string file = Write("bad.ppm", c.bytes);
    const Outcome run = Start({file});
    EXPECT_EQ(run.process.exitCode, 1) << run.process.out << run.process.err;
    EXPECT_EQ(run.record.file, file);
    EXPECT_EQ(run.record.size, c.size);
    EXPECT_EQ(run.record.length, c.length);
    EXPECT_EQ(run.record.verdict, c.verdict);
    EXPECT_EQ(run.record.preview, c.preview);
    EXPECT_FALSE(Exists(file + ".preview.png"));
}

// When the header parses, the size is still reported and the length line compares actual to
// promised bytes: 48, 50 or 13 against 49. When the header is refused, the parse problem becomes
// the verdict after "bad: ".
INSTANTIATE_TEST_SUITE_P(
    StandIn, StandInBadFiles,
    testing::Values(
        BadFile{"OneByteShort", kGoodPpm.substr(0, 48), "3x2", "48 bytes, header promises 49: mismatch",
                "bad: shorter than its header promises", "none: the file is not as its header says"},
        BadFile{"OneByteLong", kGoodPpm + "x", "3x2", "50 bytes, header promises 49: mismatch",
                "bad: longer than its header promises", "none: the file is not as its header says"},
        BadFile{"HeaderOnly", "P6\n3\n2\n65535\n", "3x2", "13 bytes, header promises 49: mismatch",
                "bad: shorter than its header promises", "none: the file is not as its header says"},
        BadFile{"EightBitPpm", "P6\n1\n1\n255\nabc", "", "", "bad: the fourth line is not \"65535\"",
                "none: the header is not one of ours"},
        BadFile{"Empty", "", "", "", "bad: no line feed ends the first line within the first 0 bytes",
                "none: the header is not one of ours"}),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST_F(StandInRun, MissingFileIsBad) {
    const Outcome run = Start({folder_.File("gone.ppm")});
    EXPECT_EQ(run.process.exitCode, 1);
    EXPECT_EQ(run.record.file, folder_.File("gone.ppm"));
    // Error 2 is the Windows code for a file that was not found.
    EXPECT_EQ(run.record.verdict, "bad: cannot open the file (error 2)");
    EXPECT_EQ(run.record.preview, "none: the file cannot be read");
}

TEST_F(StandInRun, WantsExactlyOneArgument) {
    const Outcome none = Start({});
    EXPECT_EQ(none.process.exitCode, 1);
    EXPECT_EQ(none.record.argumentCount, 1);
    EXPECT_EQ(none.record.file, "");
    EXPECT_EQ(none.record.verdict, "bad: started with 0 arguments instead of one file");
}

// A good file too large for a preview: its length is right, its pixels are never read
// (the file is sparse).
TEST_F(StandInRun, LargeGoodFileGetsNoPreview) {
    // The header is 3+5+5+6 = 19 bytes. 8193 × 8193 = 67,125,249 pixels, just over the 67,108,864
    // = 8192 × 8192 limit the preview texts name.
    const std::string header = "P6\n8193\n8193\n65535\n";
    const std::string file = Write("large.ppm", header);
    const HANDLE handle = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    LARGE_INTEGER end;
    // The end is set at 19 + 67,125,249 × 6 = 402,751,513 bytes, so the length matches the header
    // without writing any pixels.
    end.QuadPart = static_cast<LONGLONG>(header.size() + 8193ull * 8193 * 6);
    // SetEndOfFile only runs when moving the file pointer succeeded.
    EXPECT_TRUE(SetFilePointerEx(handle, end, nullptr, FILE_BEGIN) && SetEndOfFile(handle));
    CloseHandle(handle);
    const Outcome run = Start({file});
    EXPECT_EQ(run.process.exitCode, 0);
    EXPECT_EQ(run.record.verdict, "ok");
    EXPECT_EQ(run.record.preview, "none: more than 67108864 pixels");
    EXPECT_FALSE(Exists(file + ".preview.png"));
}

}  // namespace
