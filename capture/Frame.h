#pragma once
// One picture from a camera: width × height pixels of blue, green, red bytes,
// rows bottom-up and unpadded. Frames are shared read-only between the
// capture thread, the live picture and the recorder.
#include <cstdint>
#include <memory>
#include <vector>

namespace capture {

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bgr;  // width * height * 3 bytes
    std::int64_t timeUs = 0;        // steady-clock microseconds when the frame was taken
};

using FramePtr = std::shared_ptr<const Frame>;

}  // namespace capture
