// The live picture at 640 x 480 and 30 frames a second from the test camera:
// CPU seconds the whole process spends per second of picture, and the time
// from a frame's capture to its paint in the video window. Also the test
// camera's drawing and the grab copy on their own.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <ctime>

#include "capture/CCapStuffp.h"
#include "capture/PreviewWidget.h"
#include "capture/TestCamera.h"
#include "platform/core/Window.h"

namespace {

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void RunEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Whole live picture: test camera thread, hand-over, paint into the window.
void BM_LivePicture640x480(benchmark::State& state) {
    constexpr int kSeconds = 5;
    platform::Window window;
    window.Create("bench video", platform::RECT{0, 0, 640, 480});
    window.ShowWindow(platform::SW_SHOW);
    for (auto _ : state) {
        CCapStuffp cap;
        cap.m_hVideoWnd = window.GetSafeHwnd();
        cap.m_hNotifyWnd = window.GetSafeHwnd();
        capture::CaptureSettings settings;
        settings.alwaysListTestCamera = true;
        cap.SetSettings(settings);
        std::vector<std::string> devices;
        cap.DeviceEnum(devices);
        cap.m_nFrameWidth = 640;
        cap.m_nFrameHeight = 480;
        const int device = static_cast<int>(std::find(devices.begin(), devices.end(),
                                                      capture::TestCamera::kName) - devices.begin());
        if (cap.InitStillGraph(device) != 0) {
            state.SkipWithError("test camera did not start");
            return;
        }
        RunEventsFor(500);  // settle
        auto* preview = window.Widget()->findChild<capture::PreviewWidget*>();
        const long long shownBefore = preview->FramesShown();
        const double cpuBefore = ProcessCpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        RunEventsFor(kSeconds * 1000);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        const double cpu = ProcessCpuSeconds() - cpuBefore;
        state.SetIterationTime(wall);
        state.counters["cpu_s_per_s"] = cpu / wall;
        state.counters["fps_shown"] = static_cast<double>(preview->FramesShown() - shownBefore) / wall;
        state.counters["latency_ms_mean"] = preview->MeanLatencyMs();
        state.counters["latency_ms_max"] = preview->MaxLatencyMs();
        cap.SnapShotDestroy();
    }
}
BENCHMARK(BM_LivePicture640x480)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// The test camera's own share: drawing one picture.
void BM_TestCameraDraw640x480(benchmark::State& state) {
    capture::TestCamera camera(30, {});
    capture::Frame frame;
    frame.width = 640;
    frame.height = 480;
    std::int64_t ms = 0;
    for (auto _ : state) {
        camera.Draw(frame, ms += 33);
        benchmark::DoNotOptimize(frame.bgr.data());
    }
}
BENCHMARK(BM_TestCameraDraw640x480)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
