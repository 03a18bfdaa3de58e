// Folders that the system gives in UTF-16, in a code page that cannot spell every
// name: a Western code page (Latin-1 here) against a Cyrillic user name. The short
// names are as a volume keeps them; a volume without short names gives none, or
// answers with the long name again.
#include "exchange/FolderSpelling.h"

#include <gtest/gtest.h>

#include <string>

#include "support/FakeSpelling.h"

namespace {

using test::Latin1;
using test::Volume;

const std::u16string kUser = u"C:\\users\\\u0414\u0438\u043C\u0430";  // Дима

const std::u16string kMixedUser = u"C:\\users\\\u0414ima";  // Дima: the first letter only is Cyrillic

const ShortNameFunction kShortNames = Volume({{kUser, u"C:\\users\\____~UJG"}, {kMixedUser, u"C:\\users\\_IMA~1"}});
const ShortNameFunction kNoShortNames = Volume({});
// With short names turned off, Windows answers with the long name itself.
const ShortNameFunction kLongNamesOnly = Volume({{kUser, kUser}});

struct PathCase {
    const char* name;
    std::u16string path;
    const ShortNameFunction* volume;
    FolderSpelling spelling;
    std::string text;
};

class SpelledPaths : public testing::TestWithParam<PathCase> {};

TEST_P(SpelledPaths, UseTheShortNameOnlyWhereTheCodePageCannotSpell) {
    const PathCase& c = GetParam();
    const SpelledPath spelled = SpellPath(c.path, Latin1, *c.volume);
    EXPECT_EQ(spelled.spelling, c.spelling);
    EXPECT_EQ(spelled.text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, SpelledPaths,
    testing::Values(
        PathCase{"Ascii", u"C:\\users\\root\\Temp\\", &kShortNames, FolderSpelling::kAsGiven,
                 "C:\\users\\root\\Temp\\"},
        PathCase{"Latin1", u"C:\\users\\Jos\u00E9\\", &kNoShortNames, FolderSpelling::kAsGiven,
                 "C:\\users\\Jos\xE9\\"},
        PathCase{"TempBelowTheUser", kUser + u"\\Temp\\", &kShortNames, FolderSpelling::kShortName,
                 "C:\\users\\____~UJG\\Temp\\"},
        PathCase{"TheProfile", kUser + u"\\", &kShortNames, FolderSpelling::kShortName, "C:\\users\\____~UJG\\"},
        PathCase{"WithoutBackslash", kUser, &kShortNames, FolderSpelling::kShortName, "C:\\users\\____~UJG"},
        // The short name stands for the whole component, not for the part up to the character.
        PathCase{"InsideAComponent", kMixedUser + u"\\Temp\\", &kShortNames, FolderSpelling::kShortName,
                 "C:\\users\\_IMA~1\\Temp\\"},
        PathCase{"NoShortNames", kUser + u"\\Temp\\", &kNoShortNames, FolderSpelling::kNoShortName, ""},
        PathCase{"LongNameAnswered", kUser + u"\\Temp\\", &kLongNamesOnly, FolderSpelling::kNoShortName, ""},
        PathCase{"Empty", u"", &kNoShortNames, FolderSpelling::kAsGiven, ""}),
    [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST(EndOfLastUnspellable, CountsASurrogatePairAsOneCharacter) {
    EXPECT_EQ(EndOfLastUnspellable(u"abc", Latin1), 0u);
    EXPECT_EQ(EndOfLastUnspellable(u"a\u0414b\u0414c", Latin1), 4u);
    EXPECT_EQ(EndOfLastUnspellable(u"a\U0001F600b", Latin1), 3u);
}

}  // namespace
