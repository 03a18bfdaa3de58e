/*
 * Carries out the setup commands of the check program. The two dry runs fill a SetupRequest from
 * the check program's own options, gather the facts with an empty payload folder, and print the
 * install or uninstall plan in words. PlanForSetup instead reads the setup's UTF-16 request file
 * and splits its command line. It then gathers the facts for the request's payload folder, prints
 * the plan, and writes it as a UTF-16 plan file by way of a temporary file. Each command exits
 * with the plan's stop code, or with its own code when a file cannot be read or written.
 */
#include "setup/SetupPlanCommand.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>

#include "ExitCodes.h"
#include "setup/InstallPlan.h"
#include "setup/PlanFile.h"
#include "setup/PlanWords.h"
#include "setup/SetupPaths.h"
#include "setup/SystemMachine.h"
#include "setup/UninstallPlan.h"
#include "setup/Utf.h"
#include "setup/WideText.h"

namespace check {

namespace {

// The little-endian UTF-16 byte-order mark, bytes FF FE: the reader insists on it and the writer
// puts it first.
constexpr char kByteOrderMark[] = "\xFF\xFE";

// The words after the program's name, as Windows splits a command line.
std::vector<std::string> ArgumentsOf(const std::string& line) {
    std::vector<std::string> arguments;
    int count = 0;
    // CommandLineToArgvW gives the program's name as word 0, which the loop skips; a null list on
    // failure gives no arguments. The list is one block that LocalFree releases.
    wchar_t** list = CommandLineToArgvW(Wide(line).c_str(), &count);
    if (list == nullptr) return arguments;
    for (int i = 1; i < count; ++i) {
        const std::wstring word = list[i];
        arguments.push_back(Utf8(std::u16string(word.begin(), word.end())));
    }
    LocalFree(list);
    return arguments;
}

// Words joined by single spaces with no quoting, for the plan's wording only: {"/S", "/D=C:\A B"}
// gives "/S /D=C:\A B".
std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

bool ReadUtf16File(const std::string& path, std::string& text) {
    const HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::string bytes;
    char chunk[4096];
    DWORD read = 0;
    while (ReadFile(file, chunk, sizeof chunk, &read, nullptr) && read > 0) bytes.append(chunk, read);
    CloseHandle(file);
    // A file under two bytes, without the mark, or with an odd byte count is refused, so the loop
    // below always takes whole pairs.
    if (bytes.size() < 2 || bytes.compare(0, 2, kByteOrderMark, 2) != 0 || bytes.size() % 2 != 0) return false;
    std::u16string units;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        // Low byte first: the pair 41 00 gives the unit 0x0041.
        units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                       (static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
    text = Utf8(units);
    return true;
}

// Beside its name first: the setup never reads half a plan.
bool WriteUtf16File(const std::string& path, const std::string& text) {
    const std::u16string units = Utf16(text);
    std::string bytes(kByteOrderMark, 2);
    for (const char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    const std::wstring fresh = Wide(path + ".new");
    const HANDLE file =
        CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool complete =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
    CloseHandle(file);
    // The rename runs only after every byte was written and the handle closed; when either step
    // fails, the file at path keeps its old content.
    return complete && MoveFileExW(fresh.c_str(), Wide(path).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

}  // namespace

int PrintSetupPlan(const std::vector<std::string>& arguments, const std::string& line) {
    SetupRequest request;
    request.line = line;
    request.arguments = arguments;
    const SystemMachine machine;
    // The request keeps its default install action, and the facts are gathered with an empty
    // payload folder.
    const InstallPlan plan = PlanInstall(request, GatherSetupFacts(std::string()), machine);
    std::fputs(InstallPlanWords(plan, Joined(arguments)).c_str(), stdout);
    return plan.stop.exitCode;
}

int PrintUninstallPlan(const std::vector<std::string>& arguments, const std::string& line) {
    SetupRequest request;
    request.action = SetupAction::kUninstall;
    request.line = line;
    request.arguments = arguments;
    // As the registered uninstaller would run.
    const SetupFacts facts = GatherSetupFacts(std::string());
    std::string registered = facts.recorded.uninstallString;
    // A quoted command loses its quotes and what follows them: "\"C:\T\Uninstall.exe\" /S" gives
    // C:\T\Uninstall.exe, whose folder then matches the one PlanUninstall takes from the same
    // registry value.
    if (!registered.empty() && registered[0] == '"') registered = registered.substr(1, registered.find('"', 1) - 1);
    request.uninstallerFolder = ParentFolder(registered);
    const UninstallPlan plan = PlanUninstall(request, facts, SystemMachine());
    std::fputs(UninstallPlanWords(plan, Joined(arguments)).c_str(), stdout);
    return plan.stop.exitCode;
}

int PlanForSetup(const std::string& requestFile, const std::string& planFile) {
    std::string text;
    SetupRequest request;
    std::string error;
    if (!ReadUtf16File(requestFile, text) || !ParseSetupRequest(text, request, error)) {
        // A read failure leaves error empty, so the message ends with a full stop; a parse failure
        // adds its reason.
        std::printf("The setup's request %s cannot be read%s\n", ShownUtf8(requestFile).c_str(),
                    error.empty() ? "." : (": " + ShownUtf8(error)).c_str());
        return kExitUsage;
    }
    // ParseSetupRequest leaves arguments empty, so they are split from the request's command line
    // here.
    request.arguments = ArgumentsOf(request.line);
    const SetupFacts facts = GatherSetupFacts(request.payload);
    const SystemMachine machine;
    int exitCode = 0;
    std::string plan;
    // Any action other than install plans an uninstall.
    if (request.action == SetupAction::kInstall) {
        const InstallPlan install = PlanInstall(request, facts, machine);
        std::fputs(InstallPlanWords(install, Joined(request.arguments)).c_str(), stdout);
        plan = InstallPlanFile(install);
        exitCode = install.stop.exitCode;
    } else {
        const UninstallPlan uninstall = PlanUninstall(request, facts, machine);
        std::fputs(UninstallPlanWords(uninstall, Joined(request.arguments)).c_str(), stdout);
        plan = UninstallPlanFile(uninstall);
        exitCode = uninstall.stop.exitCode;
    }
    // The plan file is written even when the plan stops; only a failed write replaces the plan's
    // exit code, with kSetupFileError.
    if (!WriteUtf16File(planFile, plan)) {
        std::printf("The plan %s cannot be written.\n", ShownUtf8(planFile).c_str());
        return kSetupFileError;
    }
    return exitCode;
}

}  // namespace check
