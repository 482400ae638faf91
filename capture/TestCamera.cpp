/*
 * Stands in for a camera in software. Start fixes the size, lists the folder's files and resets
 * the timing, so it must come before Read. Each Read waits for its time slot, then fills the frame
 * from the test feed, the folder or Draw, in that order. The settings are shared atomics, so
 * SetControl can run on another thread while Read draws. They affect the drawn picture alone; fed
 * and folder frames do not pass through them.
 */
#include "capture/TestCamera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <thread>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QString>

#include <linux/videodev2.h>

#include "capture/TestFrameFeed.h"

namespace capture {
namespace {

constexpr std::array<FrameSize, 7> kSizes{{
    {640, 480}, {352, 288}, {320, 240}, {176, 144}, {160, 120}, {128, 96}, {80, 60}}};
constexpr std::uint32_t kClockControl = V4L2_CID_PRIVATE_BASE;
constexpr const char* kPage = "Video Proc Amp";

// Top-down BGR888 image rows into a bottom-up frame.
void CopyFlipped(const QImage& image, Frame& frame) {
    // QImage pads its rows to a multiple of 4 bytes and Frame does not, so the rows are copied one
    // at a time.
    const std::size_t row = static_cast<std::size_t>(frame.width) * 3;
    frame.bgr.resize(row * static_cast<std::size_t>(frame.height));
    for (int y = 0; y < frame.height; ++y)
        std::copy_n(image.constScanLine(y), row, frame.bgr.data() + row * static_cast<std::size_t>(frame.height - 1 - y));
}

}  // namespace

// The clamp rules out a division by zero in Read and keeps the period between 8333 microseconds
// and one second.
TestCamera::TestCamera(int fps, std::string frameFolder, std::shared_ptr<TestCameraControls> controls)
    : m_fps(std::clamp(fps, 1, 120)), m_folder(std::move(frameFolder)), m_controls(std::move(controls)) {}

std::optional<FrameSize> TestCamera::Start(FrameSize wanted) {
    // Only an exact match is taken, with no search for the nearest size: 800 × 600 gives 320 ×
    // 240.
    m_size = std::find(kSizes.begin(), kSizes.end(), wanted) != kSizes.end() ? wanted : FrameSize{320, 240};
    m_folderFiles.clear();
    m_nextFile = 0;
    std::error_code error;
    if (!m_folder.empty()) {
        // With the error code, a folder that cannot be opened yields no entries instead of
        // throwing, and the camera draws its own picture.
        for (const auto& entry : std::filesystem::directory_iterator(m_folder, error)) {
            std::string ext = entry.path().extension().string();
            // tolower is undefined for negative values, hence the unsigned char. This lets .BMP
            // match too.
            std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
            if (entry.is_regular_file(error) && ext == ".bmp") m_folderFiles.push_back(entry.path().string());
        }
        // The directory order is unspecified. The sort compares characters, so 10.bmp plays before
        // 2.bmp.
        std::sort(m_folderFiles.begin(), m_folderFiles.end());
    }
    m_start = std::chrono::steady_clock::now();
    m_next = m_start;
    return m_size;
}

ReadResult TestCamera::Read(Frame& frame) {
    // Keeps the pace of a real camera: one frame a period, never a burst after a stall.
    const auto period = std::chrono::microseconds(1000000 / m_fps);
    const auto now = std::chrono::steady_clock::now();
    // Normally the first term wins and the slots stay 33333 microseconds apart at 30 frames a
    // second. After a stall of a second the other term is later, so the missed slots are dropped.
    m_next = std::max(m_next + period, now - period);
    std::this_thread::sleep_until(m_next);

    // Taking the mark clears it, so one unplug ends one camera and the next one made can run.
    if (TestFrameFeed::Get().TakeUnplug()) return ReadResult::Lost;
    const auto taken = std::chrono::steady_clock::now();
    frame.timeUs = std::chrono::duration_cast<std::chrono::microseconds>(taken.time_since_epoch()).count();
    // Next takes a queued frame even when its size is wrong here; that frame is used up without
    // being shown.
    if (TestFrameFeed::Get().Next(frame) && frame.width == m_size.width && frame.height == m_size.height)
        return ReadResult::Frame;
    if (NextFolderFrame(frame)) return ReadResult::Frame;
    // Set again because Next may have left the size of an unsuitable fed frame here.
    frame.width = m_size.width;
    frame.height = m_size.height;
    Draw(frame, std::chrono::duration_cast<std::chrono::milliseconds>(taken - m_start).count());
    return ReadResult::Frame;
}

// Tries each file at most once a call, so a folder without a readable image returns false and Read
// draws instead. With an empty list the loop body, and its modulo by the list size, never runs.
bool TestCamera::NextFolderFrame(Frame& frame) {
    // The folder plays as a loop, one file a frame; unreadable files are skipped.
    for (std::size_t tries = 0; tries < m_folderFiles.size(); ++tries) {
        QImage image(QString::fromStdString(m_folderFiles[m_nextFile]));
        // Moved on before the null test, so that an unreadable file does not hold up the loop.
        m_nextFile = (m_nextFile + 1) % m_folderFiles.size();
        if (image.isNull()) continue;
        if (image.width() != m_size.width || image.height() != m_size.height)
            image = image.scaled(m_size.width, m_size.height);
        image = image.convertToFormat(QImage::Format_BGR888);
        frame.width = m_size.width;
        frame.height = m_size.height;
        CopyFlipped(image, frame);
        return true;
    }
    return false;
}

// The caller sets the frame's width and height first; CopyFlipped sizes the pixel buffer.
void TestCamera::Draw(Frame& frame, std::int64_t elapsedMs) const {
    QImage image(frame.width, frame.height, QImage::Format_BGR888);
    const double w = frame.width;
    const double h = frame.height;
    const double t = static_cast<double>(elapsedMs) / 1000.0;
    {
        // The inner block ends the painter before the image is read for the copy.
        QPainter painter(&image);
        // A rainbow that slides sideways, and three discs circling over it.
        QLinearGradient gradient(0, 0, w, h * 0.3);
        for (int i = 0; i <= 6; ++i) {
            // The wrap keeps the hue below 1, as fromHsvF needs: at t = 5 and i = 3, 0.5 + 0.5
            // becomes 0. The colours repeat every ten seconds.
            const double hue = std::fmod(t * 0.1 + i / 6.0, 1.0);
            gradient.setColorAt(i / 6.0, QColor::fromHsvF(static_cast<float>(hue), 0.8f, 0.9f));
        }
        painter.fillRect(image.rect(), gradient);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        const std::array<QColor, 3> colours{QColor(255, 255, 255, 200), QColor(20, 20, 160, 200),
                                            QColor(200, 30, 30, 200)};
        for (int i = 0; i < 3; ++i) {
            const double angle = t * (1.0 + 0.4 * i) + i * 2.1;
            const double r = h * (0.12 + 0.04 * i);
            painter.setBrush(colours[static_cast<std::size_t>(i)]);
            painter.drawEllipse(QPointF(w / 2 + std::cos(angle) * w * 0.3, h / 2 + std::sin(angle) * h * 0.28), r, r);
        }
        if (m_controls->clock.load()) {
            const std::time_t now = std::time(nullptr);
            std::tm local{};
            localtime_r(&now, &local);
            const QString text = QString::asprintf("%02d:%02d:%02d.%d", local.tm_hour, local.tm_min, local.tm_sec,
                                                   static_cast<int>((elapsedMs / 100) % 10));
            QFont font;
            // At 80 × 60 an eighth of the height is 7, so the lower limit of 8 applies.
            font.setPixelSize(std::max(8, frame.height / 8));
            font.setBold(true);
            painter.setFont(font);
            const QRectF box(0, h - h / 6, w, h / 6);
            painter.fillRect(box, QColor(0, 0, 0, 150));
            painter.setPen(Qt::white);
            painter.drawText(box, Qt::AlignCenter, text);
        }
    }
    CopyFlipped(image, frame);
    const int brightness = m_controls->brightness.load();
    const int contrast = m_controls->contrast.load();
    if (brightness != 0 || contrast != 100) {
        // One table entry for each byte value saves doing the sum for every byte. Contrast is a
        // percentage about the middle value 128: with contrast 150 and brightness 10, 200 becomes
        // 72 * 150 / 100 + 128 + 10 = 246.
        std::array<std::uint8_t, 256> table{};
        for (int v = 0; v < 256; ++v)
            table[static_cast<std::size_t>(v)] =
                static_cast<std::uint8_t>(std::clamp((v - 128) * contrast / 100 + 128 + brightness, 0, 255));
        for (std::uint8_t& byte : frame.bgr) byte = table[byte];
    }
}

std::vector<FrameSize> TestCamera::Sizes() const { return {kSizes.begin(), kSizes.end()}; }

std::vector<Control> TestCamera::Controls() const {
    return {
        {V4L2_CID_BRIGHTNESS, "Brightness", kPage, Control::Kind::Integer, -64, 64, 1, m_controls->brightness.load()},
        {V4L2_CID_CONTRAST, "Contrast", kPage, Control::Kind::Integer, 0, 200, 1, m_controls->contrast.load()},
        {kClockControl, "Clock", kPage, Control::Kind::Boolean, 0, 1, 1, m_controls->clock.load()},
    };
}

// Controls() supplies the valid ids and ranges, so a new setting needs an entry there and a store
// here, or it would be accepted without effect. Values out of range are refused, not clamped:
// brightness 65 returns false.
bool TestCamera::SetControl(std::uint32_t id, int value) {
    for (const Control& control : Controls()) {
        if (control.id != id) continue;
        if (value < control.minimum || value > control.maximum) return false;
        if (id == V4L2_CID_BRIGHTNESS) m_controls->brightness = value;
        if (id == V4L2_CID_CONTRAST) m_controls->contrast = value;
        if (id == kClockControl) m_controls->clock = value;
        return true;
    }
    return false;
}

}  // namespace capture
