#include "testsupport/PeakMemory.h"

#include <fstream>
#include <string>

namespace ovtest {
namespace {

// A "Name:   1234 kB" line of /proc/self/status, in bytes.
std::int64_t statusBytes(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(name + ":", 0) == 0) return std::stoll(line.substr(name.size() + 1)) * 1024;
    return 0;
}

}  // namespace

PeakMemory::PeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";  // the high-water mark restarts from here
    start_ = statusBytes("VmRSS");
}

std::int64_t PeakMemory::growthBytes() const {
    const std::int64_t peak = statusBytes("VmHWM");
    return peak > start_ ? peak - start_ : 0;
}

}  // namespace ovtest
