#pragma once
// The built-in test camera: a moving, colourful picture with a running clock
// at about 30 frames a second, in the seven sizes of resolution class 2.
// Frames fed through TestFrameFeed take precedence; else the BMP files of a
// chosen folder play as a loop; else the picture is drawn.
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "capture/FrameSource.h"
#include "capture/TestCameraControls.h"

namespace capture {

class TestCamera final : public FrameSource {
public:
    static constexpr const char* kName = "Kivo Test Camera";

    // `frameFolder`: BMP files played in name order as a loop (empty: none).
    // `controls`: the device's settings, shared with the test cameras made
    // before and after this one (a fresh set when none is given).
    TestCamera(int fps, std::string frameFolder,
               std::shared_ptr<TestCameraControls> controls = std::make_shared<TestCameraControls>());

    std::optional<FrameSize> Start(FrameSize wanted) override;
    ReadResult Read(Frame& frame) override;
    std::vector<FrameSize> Sizes() const override;
    std::vector<Control> Controls() const override;
    bool SetControl(std::uint32_t id, int value) override;
    double FrameRate() const override { return m_fps; }

    // Draws the picture for `elapsedMs` into `frame` (bottom-up BGR) at the
    // frame's size; exposed for the benchmark.
    void Draw(Frame& frame, std::int64_t elapsedMs) const;

private:
    bool NextFolderFrame(Frame& frame);

    int m_fps;
    std::string m_folder;
    std::vector<std::string> m_folderFiles;
    std::size_t m_nextFile = 0;
    FrameSize m_size{320, 240};
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_next;
    std::shared_ptr<TestCameraControls> m_controls;
};

}  // namespace capture
