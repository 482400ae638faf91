#pragma once
// A V4L2 camera through libv4l2, which turns MJPEG, YUYV and the other
// common camera formats into BGR24 for us. Memory-mapped streaming; a device
// that vanishes (ENODEV, EIO, an error on poll) reports Lost.
#include <string>
#include <vector>

#include "capture/FrameSource.h"

namespace capture {

struct V4l2DeviceInfo {
    std::string path;  // /dev/videoN
    std::string name;  // the driver's card name
};

class V4l2Camera final : public FrameSource {
public:
    // The capture devices that can be opened now, in /dev/videoN order. Any thread.
    static std::vector<V4l2DeviceInfo> Enumerate();

    explicit V4l2Camera(std::string path);
    ~V4l2Camera() override;
    V4l2Camera(const V4l2Camera&) = delete;
    V4l2Camera& operator=(const V4l2Camera&) = delete;

    // Opens the device without streaming: enough for sizes and controls.
    bool Open();

    std::optional<FrameSize> Start(FrameSize wanted) override;
    ReadResult Read(Frame& frame) override;
    std::vector<FrameSize> Sizes() const override;
    std::vector<Control> Controls() const override;
    bool SetControl(std::uint32_t id, int value) override;
    double FrameRate() const override { return m_fps; }

private:
    struct Buffer {
        void* start = nullptr;
        std::size_t length = 0;
    };
    void Stop();
    int Ioctl(unsigned long request, void* arg) const;

    std::string m_path;
    int m_fd = -1;
    bool m_streaming = false;
    std::vector<Buffer> m_buffers;
    std::uint32_t m_pixelFormat = 0;
    int m_stride = 0;
    FrameSize m_size;
    double m_fps = 30.0;
};

}  // namespace capture
