/*
 * Turns done and total into a percent and a fixed-width bar. ProgressDisplay writes output only
 * when the shown value changes, and lastShown_ holds a percent or a tenth depending on the mode.
 */
#include "ProgressDisplay.h"

namespace hostsim {

namespace {
constexpr int kBarWidth = 40;
}

int ProgressPercent(int64_t done, int64_t total) {
    if (total <= 0 || done <= 0) return 0;
    if (done >= total) return 100;
    // Rounds down: 1 of 3 gives 33, so 100 appears only once done reaches total.
    return static_cast<int>(done * 100 / total);
}

std::string ProgressBar(int64_t done, int64_t total, int width) {
    const int percent = ProgressPercent(done, total);
    const int filled = percent * width / 100;
    std::string bar = "[" + std::string(static_cast<size_t>(filled), '#') +
                      std::string(static_cast<size_t>(width - filled), '-') + "] ";
    const std::string number = std::to_string(percent);
    // Pads to three characters, so 5 reads "  5%" and the line keeps its width.
    return bar + std::string(3 - number.size(), ' ') + number + "%";
}

void ProgressDisplay::Update(int32_t done, int32_t total) {
    ++calls_;
    const int percent = ProgressPercent(done, total);
    if (console_) {
        // After BreakLine the bar is drawn again, even at an unchanged percent.
        if (percent == lastShown_ && barShown_) return;
        lastShown_ = percent;
        barShown_ = true;
        std::fprintf(out_, "\rprogress %s  %ld of %ld", ProgressBar(done, total, kBarWidth).c_str(),
                     static_cast<long>(done), static_cast<long>(total));
    } else {
        const int tenth = percent / 10;
        // lastShown_ starts at -1, so the first call prints 0 %, and each later tenth is printed
        // once.
        if (tenth <= lastShown_) return;
        lastShown_ = tenth;
        std::fprintf(out_, "progress %3d%%  %ld of %ld\n", tenth * 10, static_cast<long>(done),
                     static_cast<long>(total));
    }
    std::fflush(out_);
}

void ProgressDisplay::BreakLine() {
    if (!barShown_) return;
    std::fputc('\n', out_);
    std::fflush(out_);
    barShown_ = false;
}

}  // namespace hostsim
