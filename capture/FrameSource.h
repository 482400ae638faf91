#pragma once
// A camera the capture thread reads from: a V4L2 device or the test camera.
#include <optional>
#include <string>
#include <vector>

#include "capture/Control.h"
#include "capture/Frame.h"

namespace capture {

struct FrameSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const FrameSize&, const FrameSize&) = default;
};

enum class ReadResult { Frame, Retry, Lost };

class FrameSource {
public:
    virtual ~FrameSource() = default;
    // Starts delivering frames of about the asked size; the size actually
    // used is returned. nullopt when the device cannot start. Caller thread.
    virtual std::optional<FrameSize> Start(FrameSize wanted) = 0;
    // Waits for the next frame (capture thread). Lost: the device is gone or
    // broken and will deliver no more; Retry: nothing this time.
    virtual ReadResult Read(Frame& frame) = 0;
    // The sizes the device offers.
    virtual std::vector<FrameSize> Sizes() const = 0;
    // Settings pages and their controls; SetControl may be called from the
    // user-interface thread while the capture thread reads. False when refused.
    virtual std::vector<Control> Controls() const = 0;
    virtual bool SetControl(std::uint32_t id, int value) = 0;
    // Frames a second the device delivers at the started size.
    virtual double FrameRate() const = 0;
};

}  // namespace capture
