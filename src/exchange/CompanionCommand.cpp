/*
 * Joins the companion's file name to an absolute folder and formats the quoted command line into a
 * buffer of kCommandLineSize bytes.
 */
#include "exchange/CompanionCommand.h"

#include "common/SharedNames.h"
#include "encode/FormatText.h"
#include "exchange/AbsolutePath.h"
#include "exchange/PathUtils.h"

bool MakeCompanionCommand(const std::string& folder, const std::string& filePath, const LeadBytes& lead,
                          std::string& executable, std::string& commandLine) {
    executable.clear();
    commandLine.clear();
    if (!IsAbsolutePath(folder, lead)) return false;
    executable = JoinPath(folder, names::kCompanionFile, lead);
    char buffer[kCommandLineSize] = {};
    // Besides the two paths, the four quotes, the space and the terminator must fit.
    if (!FormatText(buffer, sizeof buffer, "\"%s\" \"%s\"", executable.c_str(), filePath.c_str())) return false;
    commandLine = buffer;
    return true;
}
