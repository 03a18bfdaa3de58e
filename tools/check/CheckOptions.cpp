/*
 * Parses the check tool's command line into an Options value with a mode, and builds its usage
 * text. ParseOptions reads the arguments in one pass, taking the next argument as the value of any
 * option that needs one, and stops at the first unknown or malformed argument. It then checks
 * which options may be combined and finally sets the mode from the mode-selecting option given.
 * HelpText lists the invocations, the steps of the check and the exit codes, taking names and code
 * numbers from shared constants so the text follows them.
 */
#include "CheckOptions.h"

#include <cerrno>
#include <cstdlib>

#include "ExitCodes.h"
#include "common/SharedNames.h"

namespace check {

namespace {

// A positive whole number below 2^31, as the host's coordinates are.
bool ParseDimension(const std::string& text, uint32_t& value) {
    // Ten digits is as many as 2147483647 has. The digit-only loop rejects the signs and spaces
    // that strtoull would accept, so the conversion below cannot overflow.
    if (text.empty() || text.size() > 10) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    const unsigned long long number = std::strtoull(text.c_str(), nullptr, 10);
    // Zero and anything from 2147483648 up are refused, so "2147483648" passes the digit test but
    // fails here.
    if (number == 0 || number > 0x7FFFFFFFull) return false;
    value = static_cast<uint32_t>(number);
    return true;
}

// WIDTHxHEIGHT, for example 6000x4000.
bool ParseImageSize(const std::string& text, ImageSize& size) {
    // The first x or X splits the text, so "6000x4000" gives width 6000 and height 4000. "6000x"
    // fails because one side is empty, and "6x4x2" fails because "4x2" holds a non-digit.
    const size_t cross = text.find_first_of("xX");
    return cross != std::string::npos && ParseDimension(text.substr(0, cross), size.width) &&
           ParseDimension(text.substr(cross + 1), size.height);
}

}  // namespace

// The four flags record which options appeared, separately from the fields they fill. --is-copy
// and --host-machine share one field, and a bits value alone does not show whether --bits was
// given.
ParsedOptions ParseOptions(const std::vector<std::string>& arguments) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    bool bitsGiven = false;
    bool writeGiven = false;
    bool copyGiven = false;
    bool hostGiven = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // The value check comes before dispatch, so an option that needs a value cannot stand
        // last. Whatever follows it, even text beginning with --, is taken as its value.
        const bool takesValue = option == "--image" || option == "--bits" || option == "--write-settings" ||
                                option == "--is-copy" || option == "--host-machine" || option == "--document";
        if (takesValue && i + 1 >= arguments.size()) {
            parsed.error = option + " needs a value";
            return parsed;
        }
        // Help ends parsing with no error. Arguments before it have been parsed and checked, and
        // those after it are never read.
        if (option == "--help" || option == "-h" || option == "/?") {
            o.mode = Mode::kHelp;
            return parsed;
        } else if (option == "--quiet") {
            o.quiet = true;
        } else if (option == "--force") {
            o.force = true;
        } else if (option == "--keep-working") {
            o.keepWorking = true;
        } else if (option == "--image") {
            // ++i consumes the value so that the loop does not treat it as an option; the check
            // above guarantees the value exists.
            if (!ParseImageSize(arguments[++i], o.image)) {
                parsed.error = "--image wants WIDTHxHEIGHT in pixels, for example 6000x4000";
                return parsed;
            }
            // given is set only after a successful parse, so a refused --image never counts as
            // given.
            o.image.given = true;
        } else if (option == "--bits") {
            const std::string& bits = arguments[++i];
            // Only these exact strings pass, so " 8" and "08" are refused, and atoi below always
            // sees a valid number.
            if (bits != "8" && bits != "16" && bits != "32") {
                parsed.error = "--bits wants 8, 16 or 32";
                return parsed;
            }
            o.image.bits = std::atoi(bits.c_str());
            bitsGiven = true;
        } else if (option == "--document") {
            // A repeated option overwrites the earlier one, so the last --document, --image or
            // --bits wins.
            o.document = arguments[++i];
            if (o.document.empty()) {
                parsed.error = "--document needs the document's name";
                return parsed;
            }
        } else if (option == "--write-settings") {
            // An empty folder is accepted here and refused after the loop, which gives it its own
            // message.
            o.folder = arguments[++i];
            writeGiven = true;
        } else if (option == "--is-copy") {
            // --is-copy and --host-machine both store into o.file. The combination checks below
            // refuse the two together, so in a valid result only one of them has set it.
            o.file = arguments[++i];
            copyGiven = true;
        } else if (option == "--host-machine") {
            o.file = arguments[++i];
            hostGiven = true;
        } else {
            // Any other argument, including a stray value, stops parsing with an error.
            parsed.error = "unknown argument: " + option;
            return parsed;
        }
    }
    // --image and --bits must both appear or neither; image.given stands for --image.
    if (bitsGiven != o.image.given) {
        parsed.error = "--image and --bits go together";
    } else if (writeGiven && (o.image.given || o.quiet || !o.document.empty())) {
        parsed.error = "--write-settings takes only --force and --keep-working beside it";
    } else if (o.force && !writeGiven) {
        parsed.error = "--force goes with --write-settings";
    } else if (o.keepWorking && !writeGiven) {
        parsed.error = "--keep-working goes with --write-settings";
    } else if (writeGiven && o.folder.empty()) {
        parsed.error = "--write-settings needs a folder";
    } else if (copyGiven && (writeGiven || o.image.given || o.quiet || !o.document.empty())) {
        parsed.error = "--is-copy takes nothing beside it";
    } else if (copyGiven && o.file.empty()) {
        parsed.error = "--is-copy needs a file";
    } else if (hostGiven && (copyGiven || writeGiven || o.image.given || o.quiet || !o.document.empty())) {
        parsed.error = "--host-machine takes nothing beside it";
    } else if (hostGiven && o.file.empty()) {
        parsed.error = "--host-machine needs a file";
    }
    // These lines run even when an error was set, so a caller must look at error before mode. When
    // several modes were given, the last assignment decides, and with none the mode stays as
    // Options starts it.
    if (writeGiven) o.mode = Mode::kWriteSettings;
    if (copyGiven) o.mode = Mode::kIsCopy;
    if (hostGiven) o.mode = Mode::kHostMachine;
    return parsed;
}

// The text is built by concatenation so that the program name, the companion file, the settings
// path and each exit code come from shared constants. The settings path keeps %USERPROFILE%
// unexpanded, as a user would type it.
std::string HelpText(const char* program) {
    const std::string p = program;
    const std::string companion = names::kCompanionFile;
    const std::string settings = std::string("%USERPROFILE%\\") + names::kSettingsFolder + "\\" + names::kSettingsFile;
    return "Usage:\n"
           "  " +
           p +
           "                      check what an export needs, step by step\n"
           "  " +
           p +
           " --quiet              print only the line of the step that fails\n"
           "  " +
           p +
           " --image WIDTHxHEIGHT --bits 8|16|32\n"
           "                                        also check that an image of that size fits\n"
           "  " +
           p +
           " --document NAME      also check the file that exporting the document NAME\n"
           "                                        (for example photo.tif) makes\n"
           "  " +
           p +
           " --write-settings FOLDER [--force] [--keep-working]\n"
           "                                        write " +
           settings +
           "\n"
           "                                        naming FOLDER as the folder of " +
           companion +
           "\n"
           "  " +
           p +
           " --is-copy FILE        tell whether FILE is a copy of the plug-in, as step 5 does\n"
           "  " +
           p +
           " --host-machine FILE   tell which module the host program FILE loads, as step 5 does\n"
           "  " +
           p +
           " --setup-plan [SETUP OPTIONS]\n"
           "                                        say what the setup would do here with those options\n"
           "  " +
           p +
           " --uninstall-plan [/S] say what the uninstaller would remove here\n"
           "  " +
           p +
           " --help               this text\n"
           "\n"
           "The check walks the steps of an export in the order the plug-in takes them,\n"
           "prints one line per step and stops at the first that fails, saying what to do:\n"
           "  1 the temporary folder, the exchange folder %TEMP%\\" +
           names::kExchangeFolder +
           " and the free space\n"
           "  2 your profile folder\n"
           "  3 the settings file " +
           settings +
           "\n"
           "  4 the folder named in it, " +
           companion +
           " there and the command line\n"
           "  5 the copies of the plug-in installed for Adobe Photoshop\n"
           "It changes nothing. Characters outside plain ASCII are shown as <U+XXXX>.\n"
           "\n"
           "Exit codes of the check:\n"
           "  " +
           std::to_string(kExitLaunchReached) + "  an export reaches the start of " + companion +
           "\n"
           "  " +
           std::to_string(kExitTemporaryFolder) +
           "  step 1 fails: temporary folder, exchange folder or free space\n"
           "  " +
           std::to_string(kExitProfileFolder) +
           "  step 2 fails: no profile folder\n"
           "  " +
           std::to_string(kExitSettingsFile) +
           "  step 3 fails: the settings file\n"
           "  " +
           std::to_string(kExitApplication) + "  step 4 fails: the folder, " + companion +
           " or the command line\n"
           "  " +
           std::to_string(kExitCopiesNeedCare) + "  an export reaches the start of " + companion +
           " (as with 0), but\n"
           "     step 5 names a problem with the installed copies of the plug-in\n"
           "  " +
           std::to_string(kExitUsage) +
           "  the command line was not understood\n"
           "Exit codes of --write-settings:\n"
           "  " +
           std::to_string(kExitSettingsWritten) +
           "  the settings file names FOLDER (written now, or already so)\n"
           "  " +
           std::to_string(kExitNoCompanion) + " FOLDER holds no " + companion +
           "; nothing written (--force writes anyway)\n"
           "  " +
           std::to_string(kExitWriteFailed) + " the settings file, its folder or the backup " + names::kSettingsFile +
           ".bak could not be written\n"
           "  " +
           std::to_string(kExitFolderUnusable) +
           " FOLDER is not a full path that the plug-in can use; nothing written\n"
           "  " +
           std::to_string(kExitSettingsKept) +
           " --keep-working: the file names a folder that holds " + companion +
           "\n     and FOLDER holds none; nothing written\n"
           "  " +
           std::to_string(kExitUsage) +
           "  the command line was not understood\n"
           "Exit codes of --is-copy:\n"
           "  " +
           std::to_string(kExitIsCopy) +
           "  FILE is a copy of the plug-in (its About text is the plug-in's)\n"
           "  " +
           std::to_string(kExitNotACopy) +
           " FILE is not, or cannot be read\n"
           "  " +
           std::to_string(kExitUsage) +
           "  the command line was not understood\n"
           "Exit codes of --setup-plan and --uninstall-plan: the code the setup or the\n"
           "uninstaller would end with before changing anything, 0 when it would go on\n"
           "(INSTALL.txt lists them), or 9 for its command line.\n"
           "Exit codes of --host-machine:\n"
           "  " +
           std::to_string(kExitHostX64) +
           "  FILE is an x64 program, or cannot be read as a program (taken as x64)\n"
           "  " +
           std::to_string(kExitHostArm64) +
           " FILE is an ARM64 program: it loads only ARM64 modules\n"
           "  " +
           std::to_string(kExitUsage) + "  the command line was not understood\n";
}

}  // namespace check
