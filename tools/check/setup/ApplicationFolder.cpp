/*
 * Judges folder values by the plug-in's own settings rules and chooses the default companion
 * folder for the setup. UseApplicationFolder reduces a value to a folder, then checks it in order:
 * quotes or a partial path, the code-page spelling, and whether that spelling is still a full
 * path. The first failure fills problem and ends the checks. DefaultApplicationFolder runs each
 * candidate through UseApplicationFolder and HoldsCompanion, in the order the header gives.
 */
#include "setup/ApplicationFolder.h"

#include <vector>

#include "common/SharedNames.h"
#include "exchange/AbsolutePath.h"
#include "exchange/ApplicationPathValue.h"
#include "exchange/PathUtils.h"
#include "setup/SetupPaths.h"
#include "setup/Utf.h"

namespace check {

FolderUse UseApplicationFolder(const std::string& value, const TextRules& rules) {
    FolderUse use;
    // UTF-8 has no lead bytes: the plug-in's rule for the value, on the Unicode text.
    use.folder = CleanFolder(ApplicationFolderFromValue(value, LeadBytes()));
    // use.folder keeps the text even when it fails here, so the caller can quote it in its
    // message.
    if (use.folder.find('"') != std::string::npos || !IsFullPath(use.folder)) {
        use.problem = "is no full path of a folder (C:\\... or \\\\server\\share\\...) without quotation marks inside";
        return use;
    }
    // A folder that can only be spelled by its short name still passes; only kNoShortName is
    // refused.
    const SpelledPath spelled = SpellPath(Utf16(use.folder), rules.toAnsi, rules.shortName);
    if (spelled.spelling == FolderSpelling::kNoShortName) {
        use.problem =
            "has characters that this computer's language for non-Unicode programs cannot spell, and no short name "
            "that it can: the plug-in reads its settings only in that language";
        return use;
    }
    // use.ansi is the form the setup compares with the settings file's own folder when deciding
    // whether the file already names it.
    use.ansi = EnsureTrailingSeparator(spelled.text, rules.lead);
    use.usable = IsAbsolutePath(use.ansi, rules.lead);
    if (!use.usable) use.problem = "is no full path in this computer's language for non-Unicode programs";
    return use;
}

bool HoldsCompanion(const std::string& folder, const SetupMachine& machine) {
    return machine.KindOf(InFolder(folder, names::kCompanionFile)) == PathKind::kFile;
}

ApplicationChoice DefaultApplicationFolder(const SetupFacts& facts, const SetupMachine& machine) {
    const UserSettings& settings = facts.settings;
    // A settings folder that is usable but lacks the companion is not kept as a fallback. The
    // search moves on to the registered values and then the usual folder.
    if (settings.read) {
        ApplicationChoice choice{UseApplicationFolder(settings.folder, facts.text), "named in your settings file",
                                 false};
        choice.holdsCompanion = choice.use.usable && HoldsCompanion(choice.use.folder, machine);
        if (choice.holdsCompanion) return choice;
    }
    const std::vector<std::pair<std::string, std::string>> registered = {
        {facts.userCompanion.program, "registered for you under App Paths"},
        {facts.userCompanion.folder, "registered for you under App Paths (Path)"},
        {facts.machineCompanion.program, "registered for this computer under App Paths"},
        {facts.machineCompanion.folder, "registered for this computer under App Paths (Path)"},
    };
    ApplicationChoice first;
    // Empty values are skipped. first keeps the earliest usable entry, which is returned only if
    // no entry holds the companion.
    for (const auto& [value, source] : registered) {
        if (value.empty()) continue;
        ApplicationChoice choice{UseApplicationFolder(value, facts.text), source, false};
        if (!choice.use.usable) continue;
        choice.holdsCompanion = HoldsCompanion(choice.use.folder, machine);
        if (choice.holdsCompanion) return choice;
        if (!first.use.usable) first = choice;
    }
    if (first.use.usable) return first;
    // Returned even when unusable or without the companion: PlanApplication then reports
    // use.problem or asks about the missing companion.
    ApplicationChoice usual{UseApplicationFolder(InFolder(facts.programFiles, names::kApplicationFolderName), facts.text),
                            "its usual folder", false};
    usual.holdsCompanion = usual.use.usable && HoldsCompanion(usual.use.folder, machine);
    return usual;
}

}  // namespace check
