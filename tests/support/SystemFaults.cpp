#include "support/SystemFaults.h"

#include <windows.h>

#include <cstring>

#include "support/TestProfile.h"
#include "support/UnixPath.h"

namespace test {
namespace {

#if defined(__aarch64__)

// arm64 Linux system call numbers and the values they take (under qemu-user, the
// emulator passes them to the kernel as well).
constexpr long long kSysClose = 57;
constexpr long long kSysIoctl = 29;
constexpr long long kSysRtSigaction = 134;
constexpr long long kSysOpenAt = 56;
constexpr long long kSysPrlimit64 = 261;
constexpr long long kOpenDirectory = 040000;
constexpr long long kCurrentFolder = -100;  // AT_FDCWD

// Enters the Linux kernel directly; Wine passes the instruction through unchanged.
long long LinuxCall(long long number, long long a = 0, long long b = 0, long long c = 0, long long d = 0) {
    register long long x8 asm("x8") = number;
    register long long x0 asm("x0") = a;
    register long long x1 asm("x1") = b;
    register long long x2 asm("x2") = c;
    register long long x3 asm("x3") = d;
    asm volatile("svc #0" : "+r"(x0) : "r"(x8), "r"(x1), "r"(x2), "r"(x3) : "memory");
    return x0;
}

long long LinuxOpen(long long path, long long flags) { return LinuxCall(kSysOpenAt, kCurrentFolder, path, flags); }

#else

// x86-64 Linux system call numbers and the values they take.
constexpr long long kSysClose = 3;
constexpr long long kSysIoctl = 16;
constexpr long long kSysRtSigaction = 13;
constexpr long long kSysOpen = 2;
constexpr long long kSysPrlimit64 = 302;
constexpr long long kOpenDirectory = 0200000;

// Enters the Linux kernel directly; Wine passes the instruction through unchanged.
long long LinuxCall(long long number, long long a = 0, long long b = 0, long long c = 0, long long d = 0) {
    long long result;
    register long long r10 asm("r10") = d;
    asm volatile("syscall" : "=a"(result) : "a"(number), "D"(a), "S"(b), "d"(c), "r"(r10) : "rcx", "r11", "memory");
    return result;
}

long long LinuxOpen(long long path, long long flags) { return LinuxCall(kSysOpen, path, flags); }

#endif

// The same on both processors.
constexpr long long kRlimitFsize = 1;
constexpr long long kSigxfsz = 25;
constexpr long long kGetFlags = 0x80086601;  // FS_IOC_GETFLAGS
constexpr long long kSetFlags = 0x40086602;  // FS_IOC_SETFLAGS
constexpr int kImmutable = 0x10;             // FS_IMMUTABLE_FL

template <typename T>
long long Address(T* pointer) {
    return static_cast<long long>(reinterpret_cast<uintptr_t>(pointer));
}

struct ResourceLimit {
    uint64_t soft;
    uint64_t hard;
};

// The kernel's own sigaction layout on x86-64 and arm64.
struct KernelSigaction {
    uint64_t handler;
    uint64_t flags;
    uint64_t restorer;
    uint64_t mask;
};
static_assert(sizeof(KernelSigaction) == 32, "kernel sigaction layout");
constexpr uint64_t kIgnore = 1;  // SIG_IGN

bool HostIsLinux() {
    using HostVersion = void(CDECL*)(const char**, const char**);
    const auto query = reinterpret_cast<HostVersion>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_host_version")));
    if (query == nullptr) return false;
    const char* system = nullptr;
    const char* release = nullptr;
    query(&system, &release);
    return system != nullptr && std::strcmp(system, "Linux") == 0;
}

// Sets or clears the immutable mark of a Linux folder; 0 or the negative errno.
long long MarkImmutable(const std::string& unixPath, bool immutable) {
    const long long descriptor = LinuxOpen(Address(unixPath.c_str()), kOpenDirectory);
    if (descriptor < 0) return descriptor;
    int flags = 0;
    long long status = LinuxCall(kSysIoctl, descriptor, kGetFlags, Address(&flags));
    if (status == 0) {
        flags = immutable ? (flags | kImmutable) : (flags & ~kImmutable);
        status = LinuxCall(kSysIoctl, descriptor, kSetFlags, Address(&flags));
    }
    LinuxCall(kSysClose, descriptor);
    return status;
}

}  // namespace

std::string SystemFaultsUnavailable() {
    if (!RunsUnderWine()) return "needs Wine, whose test process is a Linux process";
    if (!HostIsLinux()) return "needs Wine on Linux";
    return std::string();
}

FileSizeLimit::FileSizeLimit(uint64_t limit) {
    if (!SystemFaultsUnavailable().empty()) return;
    KernelSigaction ignore = {kIgnore, 0, 0, 0};
    if (LinuxCall(kSysRtSigaction, kSigxfsz, Address(&ignore), Address(previousAction_), 8) != 0) return;
    ResourceLimit previous = {};
    if (LinuxCall(kSysPrlimit64, 0, kRlimitFsize, 0, Address(&previous)) != 0) return;
    previousSoftLimit_ = previous.soft;
    previousHardLimit_ = previous.hard;
    // Only the soft limit moves, so that it can be raised again without privileges.
    ResourceLimit limited = {limit, previous.hard};
    inForce_ = limit <= previous.hard && LinuxCall(kSysPrlimit64, 0, kRlimitFsize, Address(&limited), 0) == 0;
}

FileSizeLimit::~FileSizeLimit() {
    if (!SystemFaultsUnavailable().empty()) return;
    if (inForce_) {
        ResourceLimit previous = {previousSoftLimit_, previousHardLimit_};
        LinuxCall(kSysPrlimit64, 0, kRlimitFsize, Address(&previous), 0);
    }
    LinuxCall(kSysRtSigaction, kSigxfsz, Address(previousAction_), 0, 8);
}

ReadOnlyFolder::ReadOnlyFolder(const std::string& folder) {
    why_ = SystemFaultsUnavailable();
    if (!why_.empty()) return;
    unixPath_ = UnixPathOf(folder);
    if (unixPath_.empty()) {
        why_ = "Wine gives no Linux path for " + folder;
        return;
    }
    const long long status = MarkImmutable(unixPath_, true);
    if (status != 0) {
        why_ = "cannot mark " + unixPath_ + " immutable (errno " + std::to_string(-status) +
               "): needs root and a file system such as ext4";
        return;
    }
    inForce_ = true;
}

ReadOnlyFolder::~ReadOnlyFolder() {
    if (inForce_) MarkImmutable(unixPath_, false);
}

}  // namespace test
