#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <algorithm>
#include <thread>

namespace alq_test {

// The machine's load over the last minute, and its cores: a timing check that fails while more
// work waits than there are cores measures the machine rather than the code.
struct MachineLoad {
    double load = 0.0;
    unsigned cores = 1;

    bool busy() const { return load > static_cast<double>(cores); }

    std::string text() const {
        std::ostringstream out;
        out << "load " << load << " on " << cores << " cores";
        return out.str();
    }
};

// Reads /proc/loadavg; where it cannot be read, the machine counts as idle, so the check runs.
inline MachineLoad machine_load() {
    MachineLoad result;
    result.cores = std::max(1u, std::thread::hardware_concurrency());
    std::ifstream file("/proc/loadavg");
    if (!(file >> result.load)) {
        result.load = 0.0;
    }
    return result;
}

}  // namespace alq_test
