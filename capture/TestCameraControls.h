#pragma once
// The settings of the test camera as the device itself keeps them. A real
// camera holds its brightness and contrast across every rebuild of the
// capture graph; the component keeps one of these for as long as it lives and
// hands it to each test camera it makes, so the test camera does the same.
#include <atomic>

namespace capture {

struct TestCameraControls {
    std::atomic<int> brightness{0};
    std::atomic<int> contrast{100};
    std::atomic<int> clock{1};
};

}  // namespace capture
