// process_figures.hpp: what the system running the window can tell of the process: its peak
// memory, and whether its CPU time means anything. A browser measures neither as a desktop does.
#pragma once

#include <string_view>

namespace engine::sdl {

// The process's peak memory, under the name of its stats line.
struct PeakMemory {
    std::string_view name = "peak_rss_mb";
    double megabytes = 0.0;
};

// Whether the system measures the process's CPU time (a browser does not: it reports the same
// fixed figure at every call).
bool process_cpu_measured();

// The process's peak resident memory so far (peak_rss_mb); in a browser, which has no such
// figure, the size of the program's heap, which never shrinks (peak_heap_mb).
PeakMemory peak_memory();

}  // namespace engine::sdl
