// Faults that the operating system itself produces, for whole-export tests. Under
// Wine the test process is a Linux process, so it can ask the Linux kernel for them
// directly; nothing in the plug-in's path is replaced or faked.
#pragma once

#include <cstdint>
#include <string>

namespace test {

// Empty when these faults can be made here; otherwise why not, for a skip message.
std::string SystemFaultsUnavailable();

// While it exists, no regular file that this process writes can grow past limit
// bytes: the kernel cuts the write that crosses the limit short and refuses the next
// one (EFBIG), which is how a disk that fills up at that byte looks to a writer. The
// signal the kernel sends with the refusal (SIGXFSZ), which would end the process, is
// ignored meanwhile. Pipes are not limited.
class FileSizeLimit {
public:
    explicit FileSizeLimit(uint64_t limit);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False when the kernel refused the limit; it is then not in force.
    bool InForce() const { return inForce_; }

private:
    uint64_t previousSoftLimit_ = 0;
    uint64_t previousHardLimit_ = 0;
    unsigned char previousAction_[32] = {};
    bool inForce_ = false;
};

// While it exists, nothing can be created in or deleted from the folder, even by an
// administrator: Linux marks the folder immutable. Needs root and a file system that
// knows the mark (ext4, xfs, btrfs); Why() says what was missing.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::string& folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool InForce() const { return inForce_; }
    const std::string& Why() const { return why_; }

private:
    std::string unixPath_;
    std::string why_;
    bool inForce_ = false;
};

}  // namespace test
