/*
 * Sets up a capture component whose notify, video and owner window is one real test window, and
 * drives it through a grab cycle. SetUp wires the two together, StartTestCamera fills the device
 * list and starts the picture, and Grab then waits on the window's message counter. The frame feed
 * is shared between tests, so it is cleared at both ends.
 */
#include "CaptureFixture.h"

#include <QTest>
#include <algorithm>

#include "capture/TestCamera.h"
#include "capture/TestFrameFeed.h"

namespace capture::test {

platform::LRESULT NotifyWindow::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) {
    if (message == CCapStuffp::kFrameReadyMessage) ++framesReady;
    if (message == CCapStuffp::kRecordingStoppedMessage) recordingsStopped.push_back(wParam);
    return Window::WindowProc(message, wParam, lParam);
}

void CaptureFixture::SetUp() {
    TestFrameFeed::Get().Clear();
    ASSERT_TRUE(window.Create("capture test", platform::RECT{0, 0, 200, 150}));
    window.ShowWindow(platform::SW_SHOW);
    cap = std::make_unique<CCapStuffp>();
    cap->m_hNotifyWnd = window.GetSafeHwnd();
    cap->m_hVideoWnd = window.GetSafeHwnd();
    cap->m_pOwner = &window;
}

void CaptureFixture::TearDown() {
    cap->SnapShotDestroy();
    cap.reset();
    TestFrameFeed::Get().Clear();
}

// Searches the list of the last DeviceEnum, so it gives -1 until that has run.
int CaptureFixture::TestCameraIndex() const {
    const auto it = std::find(devices.begin(), devices.end(), TestCamera::kName);
    return it == devices.end() ? -1 : static_cast<int>(it - devices.begin());
}

void CaptureFixture::StartTestCamera(const CaptureSettings& settings) {
    CaptureSettings always = settings;
    always.alwaysListTestCamera = true;
    cap->SetSettings(always);
    cap->DeviceEnum(devices);
    ASSERT_GE(TestCameraIndex(), 0);
    ASSERT_EQ(cap->InitStillGraph(TestCameraIndex()), 0);
    cap->InitSnapShot(devices[static_cast<std::size_t>(TestCameraIndex())], TestCameraIndex());
}

std::vector<std::uint8_t> CaptureFixture::Grab() {
    // Taken before the request, so earlier messages cannot end the wait.
    const int before = window.framesReady;
    cap->m_nGrabRequest = 1;
    if (!QTest::qWaitFor([&] { return window.framesReady > before; }, kWaitMs)) return {};
    // The 16 extra bytes and the 0xCD fill expose a copy that runs past the frame.
    std::vector<std::uint8_t> buffer(CCapStuffp::kMaxFrameBytes + 16, 0xCD);
    int ok = -1;
    cap->CopyBuffer(buffer.data(), ok);
    if (ok != 1) return {};
    // Nothing past the frame is touched.
    const std::size_t used = static_cast<std::size_t>(cap->m_nFrameWidth * cap->m_nFrameHeight * 3);
    EXPECT_TRUE(std::all_of(buffer.begin() + static_cast<std::ptrdiff_t>(used), buffer.end(),
                            [](std::uint8_t b) { return b == 0xCD; }));
    buffer.resize(used);
    return buffer;
}

Frame CaptureFixture::PatternFrame(int seed) const {
    Frame frame;
    frame.width = cap->m_nFrameWidth;
    frame.height = cap->m_nFrameHeight;
    frame.bgr.resize(static_cast<std::size_t>(frame.width * frame.height * 3));
    // The pattern repeats every 251 bytes; a 320-pixel row has 960, so neighbouring rows differ.
    // Seed 1 starts 31, 38, 45 and wraps at byte 32: 255 % 251 = 4.
    for (std::size_t i = 0; i < frame.bgr.size(); ++i)
        frame.bgr[i] = static_cast<std::uint8_t>((i * 7 + static_cast<std::size_t>(seed) * 31) % 251);
    return frame;
}

}  // namespace capture::test
