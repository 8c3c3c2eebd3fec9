#pragma once
// The growth of the process's resident memory over a stretch of a test, for the tests that
// bound what a hostile input may take.
#include <cstdint>

namespace ovtest {

// The peak since it was made (the kernel's high-water mark, reset when it is made) less the
// resident size then.
class PeakMemory {
public:
    PeakMemory();
    // Bytes above the start; 0 when the peak is below it.
    std::int64_t growthBytes() const;

private:
    std::int64_t start_;
};

}  // namespace ovtest
