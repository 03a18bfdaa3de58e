// What the check looks at on the system for each step, through the plug-in's own
// functions wherever the export uses one. Nothing here changes the user's files:
// probes are made under names no export uses and removed at once.
#pragma once

#include <string>

#include "ApplicationStep.h"
#include "SettingsFileStep.h"
#include "TemporaryFolderStep.h"

namespace check {

// exchangeFolder receives the exchange folder's path (ANSI), empty without a
// temporary folder.
// document and bits: the --document and --bits options, for the files the next
// export makes (none when document is empty).
TemporaryFolderFacts GatherTemporaryFolder(std::string& exchangeFolder, const std::string& document = std::string(),
                                           int bits = 0);

// value and folder receive the plug-in's reading (ANSI) when it gives one.
SettingsFacts GatherSettings(const std::string& profileFolder, std::string& value, std::string& folder);

ApplicationFacts GatherApplication(const std::string& value, const std::string& folder,
                                   const std::string& exchangeFolder);

}  // namespace check
