/*
 * Streams pictures from a V4L2 device through memory-mapped buffers. Start settles a format, maps
 * and queues the buffers and turns streaming on; Read then takes out one filled buffer, converts
 * it into the caller's frame and queues it again, so the buffers circulate between driver and
 * reader. Stop ends the stream and gives the buffers back, and serves a restart, the later
 * failures in Start and the destructor. Listing sizes and using controls need only the open
 * descriptor.
 */
#include "capture/V4l2Camera.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/mman.h>

#include "capture/PixelFormats.h"

namespace capture {
namespace {

// A request only: the driver may grant another number, and Start goes by the count it writes back.
constexpr int kBufferCount = 4;
// Longest wait in one Read, so a silent camera gives control back to the caller about twice a
// second.
constexpr int kPollMs = 500;

// The control class sits in the high bits of the id: brightness, 0x00980900, belongs to the user
// class 0x00980000.
std::string PageOf(std::uint32_t id) {
    switch (V4L2_CTRL_ID2CLASS(id)) {
    case V4L2_CTRL_CLASS_USER:
        return "Video Proc Amp";
    case V4L2_CTRL_CLASS_CAMERA:
        return "Camera Control";
    default:
        return "Other Controls";
    }
}

bool IsCaptureDevice(const v4l2_capability& cap) {
    // The field capabilities covers the whole physical device, device_caps just this node. A
    // camera's metadata node would pass on the first, so the second is preferred wherever the
    // driver fills it in.
    const std::uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
    return (caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_STREAMING);
}

}  // namespace

std::vector<V4l2DeviceInfo> V4l2Camera::Enumerate() {
    std::vector<std::pair<int, std::string>> paths;
    std::error_code error;
    // With an error code passed, a /dev that cannot be opened gives an empty list here, not an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator("/dev", error)) {
        const std::string name = entry.path().filename().string();
        // A length of 5 is the bare word "video". Its empty number would pass the digit test,
        // since all_of is true for empty text, and then make stoi throw.
        if (name.rfind("video", 0) != 0 || name.size() == 5) continue;
        const std::string number = name.substr(5);
        if (!std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c); })) continue;
        paths.emplace_back(std::stoi(number), entry.path().string());
    }
    // Sorting by the number puts video2 before video10; text order would reverse them.
    std::sort(paths.begin(), paths.end());

    std::vector<V4l2DeviceInfo> devices;
    for (const auto& [number, path] : paths) {
        const int fd = v4l2_open(path.c_str(), O_RDWR | O_NONBLOCK);
        if (fd < 0) continue;
        v4l2_capability cap{};
        if (v4l2_ioctl(fd, VIDIOC_QUERYCAP, &cap) == 0 && IsCaptureDevice(cap)) {
            const char* card = reinterpret_cast<const char*>(cap.card);
            // The name lies in a fixed array, and strnlen stops at its end even if no terminator
            // is found.
            devices.push_back({path, std::string(card, strnlen(card, sizeof cap.card))});
        }
        v4l2_close(fd);
    }
    return devices;
}

V4l2Camera::V4l2Camera(std::string path) : m_path(std::move(path)) {}

V4l2Camera::~V4l2Camera() {
    Stop();
    if (m_fd >= 0) v4l2_close(m_fd);
}

// Repeats a call that a signal broke off. On failure errno is left as the last call set it, and
// Read depends on that to tell a missing picture from a lost device.
int V4l2Camera::Ioctl(unsigned long request, void* arg) const {
    int result;
    do {
        result = v4l2_ioctl(m_fd, request, arg);
    } while (result < 0 && errno == EINTR);
    return result;
}

bool V4l2Camera::Open() {
    if (m_fd >= 0) return true;
    // In non-blocking mode VIDIOC_DQBUF fails with EAGAIN when no buffer is filled, which Read
    // turns into Retry; the waiting is left to poll.
    m_fd = v4l2_open(m_path.c_str(), O_RDWR | O_NONBLOCK);
    return m_fd >= 0;
}

// Returns the size the driver settled on, which may differ from the wanted one. After nullopt no
// stream runs, and Read answers Lost.
std::optional<FrameSize> V4l2Camera::Start(FrameSize wanted) {
    if (!Open()) return std::nullopt;
    // Drivers refuse a new format while buffers are allocated, so an earlier stream has to be
    // taken down first.
    Stop();
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.width = static_cast<std::uint32_t>(wanted.width);
    format.fmt.pix.height = static_cast<std::uint32_t>(wanted.height);
    format.fmt.pix.pixelformat = V4L2_PIX_FMT_BGR24;
    format.fmt.pix.field = V4L2_FIELD_ANY;
    // The call overwrites the structure with what the device will deliver, so the format, size and
    // stride are read back from it rather than taken from the request.
    if (Ioctl(VIDIOC_S_FMT, &format) < 0) return std::nullopt;
    m_pixelFormat = format.fmt.pix.pixelformat;
    m_size = {static_cast<int>(format.fmt.pix.width), static_cast<int>(format.fmt.pix.height)};
    m_stride = static_cast<int>(format.fmt.pix.bytesperline);
    // Without a stride from the driver, rows are taken as unpadded: 640 pixels give 1280 bytes in
    // YUYV and 1920 in a 24-bit format.
    if (m_stride == 0) m_stride = m_size.width * (m_pixelFormat == V4L2_PIX_FMT_YUYV ? 2 : 3);
    // A format the conversion helper cannot take (libv4l2 could not convert it) is refused.
    if (m_pixelFormat != V4L2_PIX_FMT_BGR24 && m_pixelFormat != V4L2_PIX_FMT_RGB24 &&
        m_pixelFormat != V4L2_PIX_FMT_YUYV)
        return std::nullopt;

    v4l2_streamparm parm{};
    parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // The driver gives seconds per frame, so the rate is the inverse: 1/30 becomes 30, and
    // 1001/30000 about 29.97. If the call fails or the numerator is 0, m_fps keeps its previous
    // value.
    if (Ioctl(VIDIOC_G_PARM, &parm) == 0 && parm.parm.capture.timeperframe.numerator > 0)
        m_fps = static_cast<double>(parm.parm.capture.timeperframe.denominator) /
                parm.parm.capture.timeperframe.numerator;

    v4l2_requestbuffers request{};
    request.count = kBufferCount;
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    if (Ioctl(VIDIOC_REQBUFS, &request) < 0 || request.count == 0) return std::nullopt;
    for (std::uint32_t i = 0; i < request.count; ++i) {
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        buffer.index = i;
        if (Ioctl(VIDIOC_QUERYBUF, &buffer) < 0) return Stop(), std::nullopt;
        void* start = v4l2_mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, buffer.m.offset);
        if (start == MAP_FAILED) return Stop(), std::nullopt;
        // Stored before queueing, so that Stop also unmaps this buffer if the next call fails. Its
        // position equals the driver's index, which Read uses for the lookup.
        m_buffers.push_back({start, buffer.length});
        // The driver fills only queued buffers, so they are all handed over before streaming
        // starts.
        if (Ioctl(VIDIOC_QBUF, &buffer) < 0) return Stop(), std::nullopt;
    }
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (Ioctl(VIDIOC_STREAMON, &type) < 0) return Stop(), std::nullopt;
    m_streaming = true;
    return m_size;
}

// Can be called in any state, as each step checks whether there is something to undo. The order
// matters: streaming ends before the memory is unmapped, and the mappings go before the request
// with count 0 that frees the buffers, because a driver may refuse to free mapped ones.
void V4l2Camera::Stop() {
    if (m_streaming) {
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        Ioctl(VIDIOC_STREAMOFF, &type);
        m_streaming = false;
    }
    for (const Buffer& buffer : m_buffers) v4l2_munmap(buffer.start, buffer.length);
    if (!m_buffers.empty() && m_fd >= 0) {
        v4l2_requestbuffers release{};
        release.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        release.memory = V4L2_MEMORY_MMAP;
        Ioctl(VIDIOC_REQBUFS, &release);
    }
    m_buffers.clear();
}

// Retry means no picture this time while the stream still stands; Lost means the stream cannot go
// on. The frame's size and time are set only when a picture is returned.
ReadResult V4l2Camera::Read(Frame& frame) {
    if (!m_streaming) return ReadResult::Lost;
    pollfd fd{m_fd, POLLIN, 0};
    const int ready = poll(&fd, 1, kPollMs);
    if (ready < 0) return errno == EINTR ? ReadResult::Retry : ReadResult::Lost;
    if (ready == 0) return ReadResult::Retry;
    if (fd.revents & (POLLERR | POLLHUP | POLLNVAL)) return ReadResult::Lost;

    v4l2_buffer buffer{};
    buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffer.memory = V4L2_MEMORY_MMAP;
    if (Ioctl(VIDIOC_DQBUF, &buffer) < 0) return errno == EAGAIN ? ReadResult::Retry : ReadResult::Lost;
    // A damaged or unconvertible buffer must not cause an early return: it still has to be queued
    // below, or each one would leave the driver a buffer short until no picture came at all.
    bool converted = false;
    if (buffer.index < m_buffers.size() && !(buffer.flags & V4L2_BUF_FLAG_ERROR)) {
        const Buffer& mapped = m_buffers[buffer.index];
        // Some drivers leave bytesused at 0 for formats of a fixed size.
        const std::size_t used = buffer.bytesused ? std::min<std::size_t>(buffer.bytesused, mapped.length)
                                                  : mapped.length;
        converted = ToBottomUpBgr(m_pixelFormat, static_cast<const std::uint8_t*>(mapped.start), used, m_size.width,
                                  m_size.height, m_stride, frame.bgr);
    }
    // Queued only after the conversion, because the driver may overwrite the memory from here on.
    // An error other than ENODEV does not discard the picture already converted.
    if (Ioctl(VIDIOC_QBUF, &buffer) < 0 && errno == ENODEV) return ReadResult::Lost;
    if (!converted) return ReadResult::Retry;
    frame.width = m_size.width;
    frame.height = m_size.height;
    // The time is taken after conversion on the steady clock, not from the driver's buffer, so it
    // compares only with other steady clock times.
    frame.timeUs = std::chrono::duration_cast<std::chrono::microseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                       .count();
    return ReadResult::Frame;
}

std::vector<FrameSize> V4l2Camera::Sizes() const {
    std::vector<FrameSize> sizes;
    if (m_fd < 0) return sizes;
    v4l2_frmsizeenum size{};
    size.pixel_format = V4L2_PIX_FMT_BGR24;
    // The driver marks the end of the list by failing at the first index beyond it.
    for (size.index = 0; Ioctl(VIDIOC_ENUM_FRAMESIZES, &size) == 0; ++size.index) {
        if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
            sizes.push_back({static_cast<int>(size.discrete.width), static_cast<int>(size.discrete.height)});
        } else {
            // Stepwise and continuous devices give one entry with limits instead of a list, so the
            // standard sizes within those limits are returned.
            const auto& s = size.stepwise;
            return StandardSizesWithin({static_cast<int>(s.min_width), static_cast<int>(s.min_height)},
                                       {static_cast<int>(s.max_width), static_cast<int>(s.max_height)},
                                       {static_cast<int>(s.step_width), static_cast<int>(s.step_height)});
        }
    }
    return sizes;
}

std::vector<Control> V4l2Camera::Controls() const {
    std::vector<Control> controls;
    if (m_fd < 0) return controls;
    v4l2_queryctrl query{};
    // This flag asks for the first control with an id above the given one. The driver replaces
    // query.id with the id it found, so the flag is set again after each round; without it the
    // loop would query the same control for ever.
    query.id = V4L2_CTRL_FLAG_NEXT_CTRL;
    while (Ioctl(VIDIOC_QUERYCTRL, &query) == 0) {
        const bool usable = !(query.flags & (V4L2_CTRL_FLAG_DISABLED | V4L2_CTRL_FLAG_READ_ONLY)) &&
                            (query.type == V4L2_CTRL_TYPE_INTEGER || query.type == V4L2_CTRL_TYPE_BOOLEAN ||
                             query.type == V4L2_CTRL_TYPE_MENU);
        if (usable) {
            v4l2_control value{};
            value.id = query.id;
            // The result is not checked: a control whose value cannot be read is still listed.
            Ioctl(VIDIOC_G_CTRL, &value);
            const char* name = reinterpret_cast<const char*>(query.name);
            // A menu is passed on as an integer over its entry numbers, so limits of 0 and 3 stand
            // for four choices. A step of 0 is raised to 1.
            controls.push_back({query.id, std::string(name, strnlen(name, sizeof query.name)), PageOf(query.id),
                                query.type == V4L2_CTRL_TYPE_BOOLEAN ? Control::Kind::Boolean
                                                                     : Control::Kind::Integer,
                                query.minimum, query.maximum, std::max(1, query.step), value.value});
        }
        query.id |= V4L2_CTRL_FLAG_NEXT_CTRL;
    }
    return controls;
}

bool V4l2Camera::SetControl(std::uint32_t id, int value) {
    if (m_fd < 0) return false;
    v4l2_control control{};
    control.id = id;
    control.value = value;
    return Ioctl(VIDIOC_S_CTRL, &control) == 0;
}

}  // namespace capture
