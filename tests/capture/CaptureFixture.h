#pragma once
// A camera component with the test camera, a real window of the window
// layer as its notify and video window, and helpers that wait for frames.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TempEnvironment.h"
#include "capture/CCapStuffp.h"
#include "capture/Frame.h"
#include "platform/core/Window.h"

namespace capture::test {

// Counts the WM_FRAME_READY messages it receives and keeps the reasons of
// recordings that stopped by themselves.
class NotifyWindow : public platform::Window {
public:
    int framesReady = 0;
    std::vector<platform::WPARAM> recordingsStopped;

protected:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
};

class CaptureFixture : public ::testing::Test {
protected:
    static constexpr int kWaitMs = 20000;

    void SetUp() override;
    void TearDown() override;

    // DeviceEnum with the settings, then the live picture of the test camera.
    void StartTestCamera(const CaptureSettings& settings = {});
    int TestCameraIndex() const;
    // Asks for a grab and waits for its WM_FRAME_READY; the copied frame, or
    // empty when none came or CopyBuffer said no.
    std::vector<std::uint8_t> Grab();
    // A frame of the component's current size whose bytes follow `seed`.
    Frame PatternFrame(int seed) const;

    kivo::test::TempEnvironment env;
    NotifyWindow window;
    std::unique_ptr<CCapStuffp> cap;
    std::vector<std::string> devices;
};

}  // namespace capture::test
