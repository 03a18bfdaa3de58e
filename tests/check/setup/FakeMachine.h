// A computer for the planner's tests, written as a table: its folders, its files and
// what each file is. Paths compare as Windows compares them (letter case, either
// slash); a file's folders exist with it.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "setup/SetupFacts.h"

namespace test {

constexpr uint16_t kX64 = 0x8664;
constexpr uint16_t kArm64 = 0xAA64;

class FakeMachine : public check::SetupMachine {
public:
    FakeMachine& Folder(const std::string& path);
    // A plain file, or a program of the given machine.
    FakeMachine& File(const std::string& path, uint16_t machine = 0);
    // A copy of the plug-in (its About version), or another kind of module file.
    FakeMachine& Copy(const std::string& path, const std::string& version = "v1.71", uint16_t machine = kX64);
    FakeMachine& Module(const std::string& path, check::ModuleKind kind);
    FakeMachine& Remove(const std::string& path);
    // Two files with the same bytes.
    FakeMachine& Same(const std::string& a, const std::string& b);

    check::PathKind KindOf(const std::string& path) const override;
    check::ModuleFile ModuleAt(const std::string& path) const override;
    std::vector<std::string> ModuleFilesIn(const std::string& folder) const override;
    uint16_t MachineOf(const std::string& path) const override;
    bool SameBytes(const std::string& a, const std::string& b) const override;

private:
    struct Entry {
        std::string path;  // as written
        check::PathKind kind = check::PathKind::kMissing;
        check::ModuleFile module;
        uint16_t machine = 0;
    };
    Entry& Put(const std::string& path, check::PathKind kind);
    const Entry* Find(const std::string& path) const;

    std::map<std::string, Entry> entries_;  // by the path's key
    std::set<std::pair<std::string, std::string>> same_;
};

}  // namespace test
