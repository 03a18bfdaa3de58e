// The printed form of text outside plain ASCII, against Unicode numbers written out.
#include <gtest/gtest.h>

#include "AsciiForm.h"

namespace {

TEST(AsciiForm, ShowsEveryOtherCharacterByItsNumber) {
    struct Row {
        std::u16string text;
        const char* shown;
    } rows[] = {
        {u"C:\\Program Files (x86)\\~a b", "C:\\Program Files (x86)\\~a b"},
        {u"C:\\Users\\Jos\u00E9", "C:\\Users\\Jos<U+00E9>"},
        {u"\u8868", "<U+8868>"},
        {u"a\tb\rc\x7F", "a<U+0009>b<U+000D>c<U+007F>"},
        {u"\U0001F600!", "<U+1F600>!"},
        {u"\x1F \x7E", "<U+001F> ~"},  // the edges of printable ASCII
        // The edges of the surrogate ranges: DBFF is the last high one, DC00 the first low one.
        {u"\xDBFF\xDC00", "<U+10FC00>"},
        {u"\xD800\xDFFF", "<U+103FF>"},
        {u"\xD800x", "<U+D800>x"},  // a high surrogate without its pair
        {u"x\xDC00", "x<U+DC00>"},
        {u"", ""},
    };
    for (const Row& row : rows) EXPECT_EQ(check::AsciiForm(row.text), row.shown);
}

}  // namespace
