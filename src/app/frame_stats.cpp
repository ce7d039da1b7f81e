// frame_stats.cpp: frame-time percentiles, idle CPU and peak memory of a window run.
#include "app/frame_stats.hpp"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <iomanip>

namespace alq::app {

void FrameStats::add(const FrameSample& sample) {
    // Samples stay in frame order, which max_after_first_ms() relies on to skip the first one.
    busy_ms_.push_back(sample.busy_ms);
    partial_presents_ += sample.partial ? 1 : 0;
    if (sample.idle) {
        idle_cpu_seconds_ += sample.cpu_seconds;
        idle_wall_seconds_ += sample.wall_seconds;
    }
}

double FrameStats::idle_cpu_percent() const {
    // A ratio of sums, so long idle frames weigh more than short ones: 0.02 s of CPU over 0.5 s of
    // wall time gives 4. Several busy threads can push it past 100.
    return idle_wall_seconds_ > 0.0 ? 100.0 * idle_cpu_seconds_ / idle_wall_seconds_ : 0.0;
}

// Takes its own copy, since sorting the caller's samples would lose their frame order.
double FrameStats::percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    // With five values and p = 50, 2.5 rounds up to rank 3, index 2: the middle one.
    const double rank =
        std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(values.size()));
    // A p of 0 gives rank 0; raising it to 1 keeps the unsigned subtraction from wrapping round.
    const std::size_t index = static_cast<std::size_t>(std::max(rank, 1.0)) - 1;
    return values[std::min(index, values.size() - 1)];
}

void FrameStats::print(std::ostream& out, const PeakMemory& memory, bool cpu_measured) const {
    const auto figure = [&](std::string_view name, double value) {
        // The format flags stay set on `out` afterwards; the counts are integers, so they print
        // unchanged.
        out << "stats " << name << ' ' << std::fixed << std::setprecision(2) << value << '\n';
    };
    out << "stats frames " << frames() << '\n';
    figure("frame_p50_ms", percentile(busy_ms_, 50.0));
    figure("frame_p95_ms", percentile(busy_ms_, 95.0));
    figure("frame_max_ms",
           busy_ms_.empty() ? 0.0 : *std::max_element(busy_ms_.begin(), busy_ms_.end()));
    // Prints 0.00 if set_first_frame_ms() was never called.
    figure("first_frame_ms", first_frame_ms_.value_or(0.0));
    if (cpu_measured) {
        figure("idle_cpu_percent", idle_cpu_percent());
    }
    figure(memory.name, memory.megabytes);
    figure("frame_max_after_first_ms", max_after_first_ms());
    out << "stats presents_partial " << partial_presents_ << '\n';
}

double FrameStats::max_after_first_ms() const {
    return busy_ms_.size() < 2 ? 0.0 : *std::max_element(busy_ms_.begin() + 1, busy_ms_.end());
}

// The process's CPU time, all its threads, in user and system mode.
double process_cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace alq::app
