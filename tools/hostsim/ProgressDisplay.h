// Shows the progress a module reports: a bar redrawn in place on a console, plain
// lines at every tenth when the output goes to a file or a pipe.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace hostsim {

// Percent of done in total, 0..100; 0 when total is not positive.
int ProgressPercent(int64_t done, int64_t total);

// For example "[##########----------]  50%" for a width of 20.
std::string ProgressBar(int64_t done, int64_t total, int width);

class ProgressDisplay {
public:
    ProgressDisplay(std::FILE* out, bool console) : out_(out), console_(console) {}

    void Update(int32_t done, int32_t total);
    // Ends a bar that is on screen, so that other output starts on a line of its own.
    void BreakLine();
    uint64_t Calls() const { return calls_; }

private:
    std::FILE* out_;
    bool console_;
    bool barShown_ = false;
    int lastShown_ = -1;  // percent (console) or tenth (plain) last written
    uint64_t calls_ = 0;
};

}  // namespace hostsim
