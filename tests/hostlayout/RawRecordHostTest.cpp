// Each module this build makes, driven by a host that knows the records only as the
// host's table gives them (RawHost.h): a whole export of each of the six kinds of
// image, and About.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "BuiltModules.h"
#include "ModulePaths.h"
#include "RawHost.h"
#include "RawImages.h"
#include "support/ExportSandbox.h"
#include "support/TempFolder.h"

namespace rawhost {
namespace {

constexpr int16_t kAbout = 0, kStart = 1, kFinish = 3, kPrepare = 4;

std::string ModulePath(const char* file) { return std::string(KELVANE_MODULE_DIR) + file; }

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

class RawRecordExport : public testing::TestWithParam<std::tuple<const char*, ImageCase>> {};

TEST_P(RawRecordExport, ExportsThroughTheHostsOwnLayout) {
    const char* module = std::get<0>(GetParam());
    const ImageCase& image = std::get<1>(GetParam());
    const LoadedModule loaded(ModulePath(module));
    const Entry entry = loaded.PluginMain();
    ASSERT_NE(entry, nullptr) << module;
    test::ExportSandbox sandbox;
    ASSERT_TRUE(sandbox.Activate());
    ExportHost host(image.image, image.DocumentName());

    EXPECT_EQ(host.Call(entry, kPrepare), 0);
    EXPECT_EQ(Get<int32_t>(host.Record(), kMaxData), 524288);
    EXPECT_EQ(Get<int32_t>(host.Record(), kPluginUsing32), 1);
    EXPECT_EQ(host.Call(entry, kStart), 0);
    EXPECT_EQ(host.Requests(), image.image.rows);  // one request per row of 3 pixels
    EXPECT_EQ(Get<int32_t>(host.Record(), kTheRect32), 0);
    EXPECT_EQ(Get<int32_t>(host.Record(), kTheRect32 + 8), 0);
    EXPECT_EQ(host.Call(entry, kFinish), 0);
    EXPECT_TRUE(host.Problems().empty()) << Joined(host.Problems());

    const std::vector<test::StandInRecord> launches = sandbox.WaitForLaunches(1);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].verdict, "ok");
    EXPECT_EQ(test::ReadFileBytes(sandbox.ExchangeFile(image.ExportedName())), image.expectedFile);
}

INSTANTIATE_TEST_SUITE_P(EachModuleAndKind, RawRecordExport,
                         testing::Combine(testing::ValuesIn(kBuiltModules), testing::ValuesIn(SixKinds())),
                         [](const testing::TestParamInfo<RawRecordExport::ParamType>& info) {
                             std::string name = std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).kind;
                             for (char& c : name) {
                                 if (c == '.') c = '_';
                             }
                             return name;
                         });

class RawRecordAbout : public testing::TestWithParam<const char*> {};

// Without a display the dialog cannot be made and About answers at once: 0, having
// found the owner window through the platform data at the record's start, or -50
// when there is none; it writes nothing into either and keeps no state.
TEST_P(RawRecordAbout, AnswersThroughTheHostsOwnLayout) {
    ASSERT_EQ(std::getenv("DISPLAY"), nullptr) << "runs without a display, where About's dialog cannot open";
    const LoadedModule loaded(ModulePath(GetParam()));
    const Entry entry = loaded.PluginMain();
    ASSERT_NE(entry, nullptr) << GetParam();

    for (const bool withPlatformData : {true, false}) {
        SCOPED_TRACE(withPlatformData ? "with platform data" : "without platform data");
        AboutRecord about(withPlatformData, nullptr);
        const AboutRecord before = about;
        intptr_t data = 0;
        int16_t result = 0x5A5A;
        entry(kAbout, about.record, &data, &result);
        EXPECT_EQ(result, withPlatformData ? 0 : -50);
        EXPECT_EQ(data, 0);
        EXPECT_EQ(std::memcmp(about.record, before.record, kAboutSize), 0);
        EXPECT_EQ(std::memcmp(about.platformData, before.platformData, kPlatformDataSize), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(EachModule, RawRecordAbout, testing::ValuesIn(kBuiltModules),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (c == '.') c = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace rawhost
