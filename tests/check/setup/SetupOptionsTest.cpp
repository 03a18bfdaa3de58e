// The setup's command line as administrators type it: what it understands, and a
// message naming the option for what it does not.
#include "setup/SetupOptions.h"

#include <gtest/gtest.h>

#include "setup/Computer.h"

namespace {

// Parses a command line typed as one string. test::Started builds the request, and both its split
// arguments and its whole line go to ParseSetupOptions. The whole line is how a quoted "/D=..." is
// told apart from the " /D=" that NSIS looks for, as a row below shows.
check::SetupOptions Parse(const std::string& options) {
    const check::SetupRequest request = test::Started(options);
    return check::ParseSetupOptions(request.arguments, request.line);
}

TEST(SetupOptions, Understood) {
    // Every option appears at once. /module= in lower case is still read, and its value comes back
    // upper case as "PH6". /D= comes last and keeps its folder's blank without any quotation
    // marks.
    const check::SetupOptions all =
        Parse("/S /module=ph6 /APPDIR=\"C:\\Program Files\\Kelvane 4\" /DOWNGRADE /D=C:\\Plug ins\\CC");
    EXPECT_EQ(all.error, "");
    EXPECT_TRUE(all.silent);
    EXPECT_EQ(all.generation, "PH6");
    EXPECT_TRUE(all.applicationGiven);
    // The pair of quotation marks around the /APPDIR= value is taken off.
    EXPECT_EQ(all.applicationFolder, "C:\\Program Files\\Kelvane 4");
    EXPECT_TRUE(all.downgrade);
    EXPECT_TRUE(all.pluginGiven);
    EXPECT_EQ(all.pluginFolder, "C:\\Plug ins\\CC");

    // An /APPDIR= typed without quotation marks goes on to the next option.
    const check::SetupOptions unquoted = Parse("/APPDIR=C:\\Program Files\\Kelvane 4 /S");
    // The blanks inside the folder are kept. Only the blank before "/S" ends the value.
    EXPECT_EQ(unquoted.applicationFolder, "C:\\Program Files\\Kelvane 4");
    EXPECT_TRUE(unquoted.silent);

    // An empty line is no error: every flag stays false and no generation is set.
    const check::SetupOptions none = Parse("");
    EXPECT_EQ(none.error, "");
    EXPECT_FALSE(none.silent || none.applicationGiven || none.pluginGiven || none.downgrade);
    EXPECT_EQ(none.generation, "");
}

// Each row pairs a command line with the exact error it must give. The option is quoted back as
// typed, letter case and all.
TEST(SetupOptions, EachMistakeNamed) {
    const struct {
        const char* options;
        const char* error;
    } rows[] = {
        {"/FOO", "\"/FOO\" is not an option of this setup."},
        {"/MODUL=PH6", "\"/MODUL=PH6\" is not an option of this setup."},
        // NSIS's own /S is exact.
        {"/s", "\"/s\" is not an option of this setup."},
        {"/MODULE=PH5", "/MODULE= takes PH6 or PH7, not \"PH5\"."},
        {"/MODULE=PH6 /MODULE=PH7", "/MODULE= is given twice."},
        {"/APPDIR=C:\\A /APPDIR=C:\\B", "/APPDIR= is given twice."},
        {"/DOWNGRADE /downgrade", "/DOWNGRADE is given twice."},
        {"/D=C:\\Plugins /MODULE=PH6", "/D= must come last on the command line: /MODULE=PH6 follows it."},
        // Quoted whole, the line holds no " /D=": NSIS would not see it.
        {"/MODULE=PH6 \"/D=C:\\Plugins\"", "/D= takes its folder without quotation marks, after a blank."},
        {"/D=\"C:\\Plugins\"", "/D= takes its folder without quotation marks: \"C:\\Plugins\""},
    };
    // The typed options are streamed on failure, so a failing row names itself.
    for (const auto& row : rows) EXPECT_EQ(Parse(row.options).error, row.error) << row.options;
}

// The uninstaller understands /S. The "_?=" folder argument, NSIS's own uninstaller parameter, is
// no error even though it holds blanks.
TEST(UninstallOptions, SilentAndNsisOwn) {
    const check::SetupRequest quiet = test::Uninstalling("/S _?=C:\\Program Files\\Kelvane 4 Export Plug-in");
    EXPECT_TRUE(check::ParseUninstallOptions(quiet.arguments).silent);
    EXPECT_EQ(check::ParseUninstallOptions(quiet.arguments).error, "");
    // An accepted /S before /KEEP does not hide it: the unknown option is still named.
    const check::SetupRequest wrong = test::Uninstalling("/S /KEEP");
    EXPECT_EQ(check::ParseUninstallOptions(wrong.arguments).error,
              "\"/KEEP\" is not an option of this uninstaller, which takes /S.");
}

}  // namespace
