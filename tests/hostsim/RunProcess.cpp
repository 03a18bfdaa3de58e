#include "RunProcess.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include <windows.h>

namespace hostsim_test {

namespace {

std::string Quote(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    return quoted + "\"";
}

// An inheritable scratch file that disappears when the last handle closes.
HANDLE ScratchFile() {
    char folder[MAX_PATH] = {};
    char name[MAX_PATH] = {};
    GetTempPathA(sizeof folder, folder);
    GetTempFileNameA(folder, "out", 0, name);
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE file = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create a scratch file");
    return file;
}

std::string ReadAll(HANDLE file) {
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    CloseHandle(file);
    // The runtime writes text-mode line ends into files.
    std::string lines;
    for (const char c : text) {
        if (c != '\r') lines += c;
    }
    return lines;
}

}  // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& text) {
    std::string commandLine = Quote(program);
    for (const std::string& argument : arguments) commandLine += " " + Quote(argument);

    const HANDLE input = ScratchFile();
    DWORD written = 0;
    WriteFile(input, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    SetFilePointer(input, 0, nullptr, FILE_BEGIN);
    const HANDLE out = ScratchFile();
    const HANDLE err = ScratchFile();
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    // Wine has been seen to fail a start on a machine loaded by builds running beside
    // the tests, with nothing in the child's error output. The test command runs no
    // build beside them now; one more try stays for Wine's own sake, on a line
    // beginning "retry:" that the test command counts.
    BOOL started = FALSE;
    DWORD error = 0;
    for (int attempt = 1;; ++attempt) {
        started = CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                 nullptr, &startup, &process);
        if (started) break;
        error = GetLastError();
        if (attempt == 2) break;
        std::fprintf(stderr, "retry: RunProcess: Wine could not start %s (error %lu); once more in 0.5 s\n",
                     commandLine.c_str(), static_cast<unsigned long>(error));
        Sleep(500);
    }
    CloseHandle(input);
    ProcessResult result;
    if (!started) {
        CloseHandle(out);
        // A child that died while it started may have said why.
        throw std::runtime_error("cannot start " + commandLine + " (error " + std::to_string(error) + ")" +
                                 ReadAll(err));
    }
    if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 99);
        WaitForSingleObject(process.hProcess, INFINITE);
        result.err = "(did not end within a minute) ";
    }
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    result.exitCode = static_cast<int>(code);
    result.out = ReadAll(out);
    result.err += ReadAll(err);
    return result;
}

}  // namespace hostsim_test
