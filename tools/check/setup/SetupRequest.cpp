/*
 * Parses the request file line by line. Each line ends at a newline, loses one trailing carriage
 * return, and splits at its first '=', so a value may itself hold '='. Empty lines are skipped, a
 * later line of the same name overwrites an earlier one, and names the file leaves out keep the
 * request's values.
 */
#include "setup/SetupRequest.h"

namespace check {

bool ParseSetupRequest(const std::string& text, SetupRequest& request, std::string& error) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const size_t equals = line.find('=');
        const std::string name = line.substr(0, equals);
        const std::string value = equals == std::string::npos ? std::string() : line.substr(equals + 1);
        if (equals == std::string::npos) {
            error = "a request line without '=': " + line;
            return false;
        } else if (name == "Action" && (value == "install" || value == "uninstall")) {
            request.action = value == "install" ? SetupAction::kInstall : SetupAction::kUninstall;
        } else if (name == "CommandLine") {
            request.line = value;
        } else if (name == "PluginFolder") {
            request.pluginChosen = true;
            request.pluginFolder = value;
        } else if (name == "Generation") {
            request.generation = value;
        } else if (name == "ApplicationFolder") {
            request.applicationChosen = true;
            request.applicationFolder = value;
        } else if (name == "Downgrade" && value == "1") {
            request.downgradeChosen = true;
        } else if (name == "UninstallerFolder") {
            request.uninstallerFolder = value;
        } else if (name == "Payload") {
            request.payload = value;
        } else {
            error = "a request line it does not know: " + line;
            return false;
        }
    }
    return true;
}

}  // namespace check
