// frame_stats.hpp: the figures `alquerque --stats` prints at the end of a window run: frame
// times, the time to the first frame, the CPU used while idle and the peak memory.
//
//   stats frames N
//   stats frame_p50_ms X        frame_p95_ms, frame_max_ms: the frames' busy times
//   stats first_frame_ms X      from the start of main to the end of the first frame
//   stats idle_cpu_percent X    process CPU time per wall second over the idle frames
//   stats peak_rss_mb X         (in a browser, which measures neither: no idle_cpu_percent, and
//                               peak_heap_mb, the program's heap, in place of peak_rss_mb)
//   stats frame_max_after_first_ms X   the longest busy time of the frames after the first
//   stats presents_partial N    the frames shown by copying only their changed parts
#pragma once

#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

namespace alq::app {

// One frame as measured around the backend's frame().
struct FrameSample {
    // The frame's busy time (its wall time less its deliberate waits).
    double busy_ms = 0.0;
    // Nothing happened in it (no input, no scene load, no pointer change, no visible change).
    bool idle = false;
    // Process CPU time and wall time that the frame took, waits included.
    double cpu_seconds = 0.0;
    double wall_seconds = 0.0;
    // It was shown by copying only its changed parts to the window.
    bool partial = false;
};

// The process's peak memory, under the name of its stats line.
struct PeakMemory {
    std::string_view name = "peak_rss_mb";
    double megabytes = 0.0;
};

// Collects frame samples and prints the summary.
class FrameStats {
public:
    void add(const FrameSample& sample);
    void set_first_frame_ms(double ms) { first_frame_ms_ = ms; }
    long frames() const { return static_cast<long>(busy_ms_.size()); }

    // CPU time per wall second over the idle frames, in percent of one core; 0 when no frame
    // was idle.
    double idle_cpu_percent() const;
    // The longest busy time of the frames after the first (the first starts the window and
    // the scene); 0 with fewer than two frames.
    double max_after_first_ms() const;
    long partial_presents() const { return partial_presents_; }
    // Prints the nine lines, numbers but the counts with two decimals; without
    // idle_cpu_percent where the process's CPU time is not measured.
    void print(std::ostream& out, const PeakMemory& memory, bool cpu_measured) const;

    // The nearest-rank percentile (0 < p <= 100) of `values`; 0 for none.
    static double percentile(std::vector<double> values, double p);

private:
    std::vector<double> busy_ms_;
    double idle_cpu_seconds_ = 0.0;
    double idle_wall_seconds_ = 0.0;
    std::optional<double> first_frame_ms_;
    long partial_presents_ = 0;
};

// The process's CPU time so far (all its threads), in seconds.
double process_cpu_seconds();

}  // namespace alq::app
