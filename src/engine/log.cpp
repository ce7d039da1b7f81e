// log.cpp: the stock debug-log receivers.
#include "engine/log.hpp"

#include <algorithm>
#include <cstdio>

namespace engine {

void StderrLog::write(std::string_view line) {
    // The view need not end in a null character, so its length decides how many bytes go out.
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

int CapturedLog::count(std::string_view line) const {
    return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace engine
