/*
 * Implements the fake machine as a map from a normalized key to an entry. Folder, File, Copy and
 * Module all go through Put, which also creates every parent folder; the query overrides read back
 * through Find. Keys come from CleanFolder followed by ASCII lowercasing, so paths that differ
 * only in that case or form hit one entry. Same records pairs in both directions, and SameBytes
 * also requires both paths to exist as files.
 */
#include "setup/FakeMachine.h"

#include "setup/SetupPaths.h"

namespace test {

namespace {

// Only A to Z are lowered; letters outside ASCII keep their case and so compare case-sensitively.
std::string Key(const std::string& path) {
    std::string key = check::CleanFolder(path);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

bool EndsWithModuleExtension(const std::string& key) {
    // Requires more than four characters, so a name that is just ".8be" does not count.
    return key.size() > 4 && key.compare(key.size() - 4, 4, ".8be") == 0;
}

}  // namespace

FakeMachine::Entry& FakeMachine::Put(const std::string& path, check::PathKind kind) {
    // Walks up through ParentFolder until it returns empty, marking each level as a folder, so a
    // single File call makes its whole chain of folders exist.
    for (std::string parent = check::ParentFolder(path); !parent.empty(); parent = check::ParentFolder(parent)) {
        Entry& folder = entries_[Key(parent)];
        folder.path = check::CleanFolder(parent);
        folder.kind = check::PathKind::kFolder;
    }
    Entry& entry = entries_[Key(path)];
    // Resetting drops any module or machine from an earlier put of the same path.
    entry = Entry();
    entry.path = check::CleanFolder(path);
    entry.kind = kind;
    return entry;
}

const FakeMachine::Entry* FakeMachine::Find(const std::string& path) const {
    const auto found = entries_.find(Key(path));
    return found == entries_.end() ? nullptr : &found->second;
}

FakeMachine& FakeMachine::Folder(const std::string& path) {
    Put(path, check::PathKind::kFolder);
    return *this;
}

FakeMachine& FakeMachine::File(const std::string& path, uint16_t machine) {
    Entry& entry = Put(path, check::PathKind::kFile);
    entry.machine = machine;
    // A plain file reads back from ModuleAt as another maker's module.
    entry.module.kind = check::ModuleKind::kForeign;
    entry.module.machine = machine;
    return *this;
}

FakeMachine& FakeMachine::Copy(const std::string& path, const std::string& version, uint16_t machine) {
    Entry& entry = Put(path, check::PathKind::kFile);
    entry.machine = machine;
    entry.module = check::ModuleFile{check::ModuleKind::kCopy, version, machine};
    return *this;
}

FakeMachine& FakeMachine::Module(const std::string& path, check::ModuleKind kind) {
    // Only the folder module kind makes a folder entry; every other kind is a file.
    Entry& entry = Put(path, kind == check::ModuleKind::kFolder ? check::PathKind::kFolder : check::PathKind::kFile);
    entry.module.kind = kind;
    return *this;
}

FakeMachine& FakeMachine::Remove(const std::string& path) {
    const std::string key = Key(path);
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Erases the key itself and every key below it; comparing with the separator appended
        // keeps "c:\a" from removing "c:\ab".
        it = it->first == key || it->first.compare(0, key.size() + 1, key + "\\") == 0 ? entries_.erase(it) : ++it;
    }
    return *this;
}

FakeMachine& FakeMachine::Same(const std::string& a, const std::string& b) {
    same_.insert({Key(a), Key(b)});
    same_.insert({Key(b), Key(a)});
    return *this;
}

check::PathKind FakeMachine::KindOf(const std::string& path) const {
    const Entry* entry = Find(path);
    return entry == nullptr ? check::PathKind::kMissing : entry->kind;
}

check::ModuleFile FakeMachine::ModuleAt(const std::string& path) const {
    const Entry* entry = Find(path);
    if (entry == nullptr) return check::ModuleFile();
    // A folder always reads as the folder module kind, whatever module fields it holds.
    if (entry->kind == check::PathKind::kFolder) return check::ModuleFile{check::ModuleKind::kFolder, "", 0};
    return entry->module;
}

std::vector<std::string> FakeMachine::ModuleFilesIn(const std::string& folder) const {
    std::vector<std::string> files;
    // The separator makes only entries inside the folder match, at any depth rather than only as
    // direct children.
    const std::string below = Key(folder) + "\\";
    for (const auto& [key, entry] : entries_) {
        if (entry.kind == check::PathKind::kFile && key.compare(0, below.size(), below) == 0 &&
            EndsWithModuleExtension(key)) {
            files.push_back(entry.path);
        }
    }
    return files;
}

uint16_t FakeMachine::MachineOf(const std::string& path) const {
    const Entry* entry = Find(path);
    return entry == nullptr ? 0 : entry->machine;
}

bool FakeMachine::SameBytes(const std::string& a, const std::string& b) const {
    return KindOf(a) == check::PathKind::kFile && KindOf(b) == check::PathKind::kFile &&
           same_.count({Key(a), Key(b)}) > 0;
}

}  // namespace test
