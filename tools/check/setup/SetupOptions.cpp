/*
 * Checks the form of the setup's and the uninstaller's command lines word by word, and stops at
 * the first word it cannot take, naming that word in error. The /D= folder is not taken from the
 * split words. It is read afterwards from the whole line, so words after /D= are only checked and
 * skipped.
 */
#include "setup/SetupOptions.h"

#include "common/SharedNames.h"

namespace check {

namespace {

std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// NSIS's own options compare exactly; this setup's own in any letter case, as NSIS's
// string comparison does.
bool StartsWithAnyCase(const std::string& text, const std::string& prefix) {
    // A word shorter than the prefix compares as itself and so never matches.
    return Upper(text.substr(0, prefix.size())) == Upper(prefix);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

std::string SetupUsage() {
    return std::string("The setup takes /S, /MODULE=") + names::kEarlierGeneration + "|" + names::kLaterGeneration +
           ", /APPDIR=\"<folder>\", /DOWNGRADE and, last, /D=<folder> without quotation marks.";
}

SetupOptions ParseSetupOptions(const std::vector<std::string>& arguments, const std::string& line) {
    SetupOptions o;
    // Sets the error and returns a copy of the options as they stand, which the caller returns at
    // once.
    const auto refuse = [&o](const std::string& why) {
        o.error = why;
        return o;
    };
    bool moduleGiven = false;
    bool continuesApplication = false;  // a word without "/" after /APPDIR= is its folder's next part
    for (const std::string& word : arguments) {
        if (o.pluginGiven) {
            // Any later word that starts with "/" is refused, and this also refuses a second /D=.
            if (!word.empty() && word[0] == '/') return refuse("/D= must come last on the command line: " + word + " follows it.");
            continue;
        }
        // Windows splits an unquoted folder at its blanks: /APPDIR=C:\My App arrives as two words
        // and is joined back here as C:\My App, with one blank between the parts.
        if (continuesApplication && (word.empty() || word[0] != '/')) {
            o.applicationFolder += " " + word;
            continue;
        }
        continuesApplication = false;
        if (word == "/S") {
            o.silent = true;
        } else if (word == "/NCRC") {
            // NSIS's own: no check of the setup's own integrity.
        } else if (StartsWithAnyCase(word, "/MODULE=")) {
            if (moduleGiven) return refuse("/MODULE= is given twice.");
            moduleGiven = true;
            // The value after the eight characters of "/MODULE=" is upper-cased, so a lower-case
            // generation name is accepted.
            o.generation = Upper(word.substr(8));
            if (o.generation != names::kEarlierGeneration && o.generation != names::kLaterGeneration) {
                return refuse(std::string("/MODULE= takes ") + names::kEarlierGeneration + " or " +
                              names::kLaterGeneration + ", not " + Quoted(word.substr(8)) + ".");
            }
        } else if (StartsWithAnyCase(word, "/APPDIR=")) {
            if (o.applicationGiven) return refuse("/APPDIR= is given twice.");
            o.applicationGiven = true;
            o.applicationFolder = word.substr(8);
            continuesApplication = true;
        } else if (Upper(word) == "/DOWNGRADE") {
            if (o.downgrade) return refuse("/DOWNGRADE is given twice.");
            o.downgrade = true;
        } else if (word.compare(0, 3, "/D=") == 0) {
            o.pluginGiven = true;
        } else {
            return refuse(Quoted(word) + " is not an option of this setup.");
        }
    }
    if (o.pluginGiven) {
        // NSIS reads /D= only unquoted and after a blank, and takes the rest of the line.
        const size_t at = line.rfind(" /D=");
        if (at == std::string::npos || at + 4 == line.size()) {
            return refuse("/D= takes its folder without quotation marks, after a blank.");
        }
        // For setup.exe /S /D=C:\Program Files\X the folder is everything after the last " /D=",
        // blanks included: C:\Program Files\X.
        o.pluginFolder = line.substr(at + 4);
        if (o.pluginFolder.find('"') != std::string::npos) {
            return refuse("/D= takes its folder without quotation marks: " + o.pluginFolder);
        }
    }
    return o;
}

UninstallOptions ParseUninstallOptions(const std::vector<std::string>& arguments) {
    UninstallOptions o;
    for (const std::string& word : arguments) {
        // _?= is NSIS's own and takes the rest of the line.
        if (word.compare(0, 3, "_?=") == 0) break;
        if (word == "/S") {
            o.silent = true;
        } else if (word != "/NCRC") {
            o.error = Quoted(word) + " is not an option of this uninstaller, which takes /S.";
            break;
        }
    }
    return o;
}

}  // namespace check
