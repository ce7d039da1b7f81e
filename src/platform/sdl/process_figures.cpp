// process_figures.cpp: the process's peak memory and whether its CPU time is measured, on the
// desktop and in a browser.
#include "platform/sdl/process_figures.hpp"

#include <sys/resource.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/heap.h>
#endif

#include "platform/sdl/browser_page.hpp"

namespace engine::sdl {

bool process_cpu_measured() {
    return !kRunsInPage;
}

PeakMemory peak_memory() {
#ifdef __EMSCRIPTEN__
    return {"peak_heap_mb", static_cast<double>(emscripten_get_heap_size()) / (1024.0 * 1024.0)};
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes.
    return {"peak_rss_mb", static_cast<double>(usage.ru_maxrss) / 1024.0};
#endif
}

}  // namespace engine::sdl
