#include "capture/CCapStuffp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "capture/AlsaSound.h"
#include "capture/AviRecorder.h"
#include "capture/CaptureThread.h"
#include "capture/ControlPageDialog.h"
#include "capture/PixelFormats.h"
#include "capture/PreviewWidget.h"
#include "capture/SoundThread.h"
#include "capture/TestCamera.h"
#include "capture/TestTone.h"
#include "capture/V4l2Camera.h"
#include "platform/core/Window.h"

using namespace capture;

namespace {

constexpr const char* kSoundPage = "Audio Capture Filter";

bool EnvironmentSays(const char* name) {
    const char* value = std::getenv(name);
    return value && std::strcmp(value, "1") == 0;
}

}  // namespace

// Who touches what: everything here belongs to the user-interface thread,
// except the members under "capture thread" which that thread reaches
// through the callbacks in StartThread.
struct CCapStuffp::Impl {
    struct Device {
        bool test = false;
        std::string path;
        std::string name;
    };

    explicit Impl(CCapStuffp& owner) : self(owner), bridge(std::make_unique<QObject>()) {}

    CCapStuffp& self;
    CaptureSettings settings;
    std::vector<Device> devices;
    std::optional<std::string> soundInput;  // found by DeviceEnum / GetDefaultAudioCapture
    int device = -1;                        // the device the source belongs to
    std::unique_ptr<FrameSource> source;
    std::unique_ptr<CaptureThread> thread;
    std::unique_ptr<SoundSource> sound;
    std::unique_ptr<SoundThread> soundThread;
    std::vector<std::string> pages;  // settings pages of the source, in order
    // The test camera's own settings, kept across rebuilds as a device keeps them.
    std::shared_ptr<TestCameraControls> testControls = std::make_shared<TestCameraControls>();
    QPointer<PreviewWidget> preview;
    int generation = 0;  // counts capture threads, so a late "lost" of an old one is ignored
    int recordings = 0;  // counts recordings, so a late "stopped" of an old one is ignored

    // Capture thread and user-interface thread.
    std::mutex mutex;
    FramePtr grabbed;                    // the frame CopyBuffer hands out
    FramePtr newest;                     // the frame waiting for the live picture
    bool previewScheduled = false;       // an update of the live picture is queued
    std::shared_ptr<AviRecorder> recorder;

    // Lives in the user-interface thread; queued calls on it run there and are
    // dropped when it goes, so nothing runs after the component's end.
    std::unique_ptr<QObject> bridge;

    void RunOnUiThread(std::function<void()> call) {
        QMetaObject::invokeMethod(bridge.get(), std::move(call), Qt::QueuedConnection);
    }

    // The video window takes the frame's size whenever the picture starts, so
    // the picture is never drawn stretched into whatever size the window had.
    void FitVideoWindow() {
        if (platform::Window* window = platform::Window::FromHandle(self.m_hVideoWnd))
            window->SetWindowPos(0, 0, self.m_nFrameWidth, self.m_nFrameHeight,
                                 platform::SWP_NOMOVE | platform::SWP_NOZORDER);
        if (preview && preview->parentWidget()) preview->setGeometry(preview->parentWidget()->rect());
    }

    std::unique_ptr<FrameSource> MakeSource(int index) const {
        if (index < 0 || index >= static_cast<int>(devices.size())) return nullptr;
        const Device& d = devices[static_cast<std::size_t>(index)];
        if (d.test) return std::make_unique<TestCamera>(settings.testCameraFps, settings.testFrameFolder, testControls);
        auto camera = std::make_unique<V4l2Camera>(d.path);
        if (!camera->Open()) return nullptr;
        return camera;
    }

    // Capture thread.
    void OnFrame(const FramePtr& frame) {
        bool schedulePreview = false;
        const bool grab = self.m_nGrabRequest.exchange(0) != 0;
        std::shared_ptr<AviRecorder> recording;
        {
            std::lock_guard lock(mutex);
            if (grab) grabbed = frame;
            newest = frame;
            schedulePreview = !std::exchange(previewScheduled, true);
            recording = recorder;
        }
        if (recording) recording->PushVideo(frame);
        if (grab) {
            RunOnUiThread([this] { platform::PostMessage(self.m_hNotifyWnd, kFrameReadyMessage, 0, 0); });
        }
        // Only one update waits in the queue at a time; newer frames replace
        // the waiting one, so a busy interface drops frames instead of piling them up.
        if (schedulePreview) RunOnUiThread([this] { ShowNewest(); });
    }

    void ShowNewest() {
        FramePtr frame;
        {
            std::lock_guard lock(mutex);
            frame = std::move(newest);
            previewScheduled = false;
        }
        if (preview && frame && thread) preview->SetFrame(std::move(frame));
    }

    void StartThread() {
        const int mine = ++generation;
        thread = std::make_unique<CaptureThread>(
            *source, [this](FramePtr frame) { OnFrame(frame); },
            [this, mine] { RunOnUiThread([this, mine] { OnLost(mine); }); });
    }

    // The camera went away: stop the picture, finish a recording, keep the viewer running.
    void OnLost(int which) {
        if (which != generation) return;
        if (StopRecording()) PostRecordingStopped(CCapStuffp::kStoppedCameraLost);
        thread.reset();
        source.reset();
        self.m_nPreviewing = 0;
        if (preview) preview->SetFrame(nullptr);
    }

    void StopThread() {
        thread.reset();
        std::lock_guard lock(mutex);
        newest.reset();
    }

    // Finishes a running recording; false when none ran.
    bool StopRecording() {
        soundThread.reset();
        std::shared_ptr<AviRecorder> finishing;
        {
            std::lock_guard lock(mutex);
            finishing = std::move(recorder);
        }
        if (finishing && !finishing->Finish())
            std::fprintf(stderr, "capture: recording %s: %s\n", self.m_strFileName.c_str(), finishing->Error().c_str());
        sound.reset();
        self.m_nRecording = 0;
        return finishing != nullptr;
    }

    // The recorder stopped by itself (no room, a failed write): the file is
    // finished here and the viewer told, unless the recording has ended since.
    void OnRecorderStopped(int which) {
        if (which != recordings) return;
        if (StopRecording()) PostRecordingStopped(CCapStuffp::kStoppedDiskFull);
    }

    void PostRecordingStopped(platform::WPARAM reason) {
        platform::PostMessage(self.m_hNotifyWnd, CCapStuffp::kRecordingStoppedMessage, reason, 0);
    }

    void EnsurePreview() {
        if (preview) return;
        platform::Window* window = platform::Window::FromHandle(self.m_hVideoWnd);
        if (!window || !window->Widget()) return;
        preview = new PreviewWidget(window->Widget());  // owned by the video window
        preview->show();
    }

    std::optional<std::string> FindSoundInput() const {
        if (settings.testSound || EnvironmentSays("KIVO_TEST_SOUND")) return std::string(TestTone::kName);
        return AlsaSound::FindDefaultInput();
    }

    bool ApplyControl(std::uint32_t id, int value) { return source && source->SetControl(id, value); }
};

CCapStuffp::CCapStuffp() : m_pImpl(std::make_unique<Impl>(*this)) {}

CCapStuffp::~CCapStuffp() {
    ClearGraphs();
    delete m_pImpl->preview.data();
}

void CCapStuffp::SetSettings(const capture::CaptureSettings& settings) { m_pImpl->settings = settings; }

void CCapStuffp::DeviceEnum(std::vector<std::string>& devices) {
    Impl& d = *m_pImpl;
    d.devices.clear();
    for (const V4l2DeviceInfo& info : V4l2Camera::Enumerate()) {
        // Two cameras of one model get told apart by their number.
        std::string name = info.name;
        const auto same = std::count_if(d.devices.begin(), d.devices.end(),
                                        [&](const Impl::Device& other) { return other.name.rfind(info.name, 0) == 0; });
        if (same > 0) name += " (" + std::to_string(same + 1) + ")";
        d.devices.push_back({false, info.path, name});
    }
    if (d.devices.empty() || d.settings.alwaysListTestCamera || EnvironmentSays("KIVO_TEST_CAMERA"))
        d.devices.push_back({true, {}, TestCamera::kName});

    devices.clear();
    for (const Impl::Device& device : d.devices) devices.push_back(device.name);
    d.soundInput = d.FindSoundInput();
    if (d.soundInput) {
        devices.push_back(CCapStuffp::kSeparator);
        devices.push_back(*d.soundInput);
    }
}

long CCapStuffp::InitStillGraph(int device) {
    Impl& d = *m_pImpl;
    d.StopRecording();
    d.StopThread();
    d.source.reset();
    d.pages.clear();
    m_nPreviewing = 0;
    if (d.devices.empty()) {
        std::vector<std::string> ignored;
        DeviceEnum(ignored);
    }
    d.source = d.MakeSource(device);
    if (!d.source) return 1;
    const auto size = d.source->Start({m_nFrameWidth, m_nFrameHeight});
    if (!size) {
        d.source.reset();
        return 2;
    }
    d.device = device;
    m_nFrameWidth = size->width;
    m_nFrameHeight = size->height;
    m_nResolutionClass = ResolutionClass(d.source->Sizes());
    for (const Control& control : d.source->Controls())
        if (std::find(d.pages.begin(), d.pages.end(), control.page) == d.pages.end()) d.pages.push_back(control.page);
    d.EnsurePreview();
    d.FitVideoWindow();
    if (d.preview) {
        d.preview->SetFrame(nullptr);
        d.preview->show();
    }
    d.StartThread();
    m_nPreviewing = 1;
    return 0;
}

void CCapStuffp::InitSnapShot(std::string, int) {
    // Grabbing needs nothing beyond the running capture thread: a request is
    // served from the next frame it reads. A request already made stays.
}

void CCapStuffp::MakeOptionMenu(std::vector<std::string>& pages) { pages = m_pImpl->pages; }

void CCapStuffp::GetDefaultAudioCapture(std::string* audioFilter, int& available) {
    Impl& d = *m_pImpl;
    d.soundInput = d.FindSoundInput();
    available = d.soundInput ? 1 : 0;
    if (audioFilter) *audioFilter = d.soundInput.value_or(std::string());
}

void CCapStuffp::CamPreview() {
    Impl& d = *m_pImpl;
    if (d.thread) {
        m_nPreviewing = 1;
        return;
    }
    if (!d.source) {
        // Lost or never started: try the device again from scratch.
        if (d.device >= 0) InitStillGraph(d.device);
        return;
    }
    if (!d.source->Start({m_nFrameWidth, m_nFrameHeight})) return;
    if (d.preview) d.preview->show();
    d.StartThread();
    m_nPreviewing = 1;
}

void CCapStuffp::StopPreview() {
    Impl& d = *m_pImpl;
    d.StopRecording();
    d.StopThread();
    // The video window's own background shows while the picture is stopped.
    if (d.preview) d.preview->hide();
    m_nPreviewing = 0;
}

void CCapStuffp::ClearGraphs() {
    Impl& d = *m_pImpl;
    d.StopRecording();
    d.StopThread();
    d.source.reset();
    m_nPreviewing = 0;
}

long CCapStuffp::InitCaptureGraph(std::string file, int device) {
    Impl& d = *m_pImpl;
    m_strFileName = file;
    if (const long result = InitStillGraph(device); result != 0) return result;
    std::unique_ptr<SoundSource> sound;
    if (m_nAudioOn && m_nAudioAvailable && d.soundInput) {
        if (*d.soundInput == TestTone::kName)
            sound = std::make_unique<TestTone>();
        else
            sound = std::make_unique<AlsaSound>(*d.soundInput);
        if (!sound->Open()) sound.reset();  // record the picture without sound rather than nothing
    }
    auto recorder = std::make_shared<AviRecorder>();
    const int mine = ++d.recordings;
    recorder->OnStopped([&d, mine] { d.RunOnUiThread([&d, mine] { d.OnRecorderStopped(mine); }); });
    if (!recorder->Open(file, m_nFrameWidth, m_nFrameHeight, d.source->FrameRate(), sound != nullptr)) {
        std::fprintf(stderr, "capture: starting the recording %s failed: %s\n", file.c_str(), recorder->Error().c_str());
        ClearGraphs();
        return 3;
    }
    {
        std::lock_guard lock(d.mutex);
        d.recorder = recorder;
    }
    m_nRecording = 1;
    if (sound) {
        d.sound = std::move(sound);
        d.soundThread = std::make_unique<SoundThread>(
            *d.sound, [recorder](std::vector<std::int16_t> block) { recorder->PushSound(std::move(block)); });
    }
    return 0;
}

void CCapStuffp::ChangeResolution(int device) {
    Impl& d = *m_pImpl;
    if (InitStillGraph(device) != 0) d.FitVideoWindow();  // the stored size, also without a picture
}

void CCapStuffp::CapturePinFilter(int index) {
    Impl& d = *m_pImpl;
    QWidget* parent = nullptr;
    if (platform::Window* window = platform::Window::FromHandle(m_hVideoWnd)) parent = window->Widget();
    if (!parent && m_pOwner) parent = m_pOwner->Widget();

    if (index >= 0 && index < static_cast<int>(d.pages.size()) && d.source) {
        const std::string& page = d.pages[static_cast<std::size_t>(index)];
        std::vector<Control> controls;
        for (const Control& control : d.source->Controls())
            if (control.page == page) controls.push_back(control);
        ControlPageDialog dialog(parent, page, controls,
                                 [&d](std::uint32_t id, int value) { return d.ApplyControl(id, value); });
        dialog.exec();
        return;
    }
    if (index == static_cast<int>(d.pages.size())) {
        const std::string note = d.soundInput ? "Sound input: " + *d.soundInput : "No sound input was found.";
        ControlPageDialog dialog(parent, kSoundPage, {}, [](std::uint32_t, int) { return false; }, note);
        dialog.exec();
    }
}

void CCapStuffp::CopyBuffer(unsigned char* buffer, int& ok) {
    ok = 0;
    if (!buffer) return;
    FramePtr frame;
    {
        std::lock_guard lock(m_pImpl->mutex);
        frame = m_pImpl->grabbed;
    }
    if (!frame || frame->width != m_nFrameWidth || frame->height != m_nFrameHeight) return;
    if (frame->bgr.size() > static_cast<std::size_t>(kMaxFrameBytes)) return;
    std::memcpy(buffer, frame->bgr.data(), frame->bgr.size());
    ok = 1;
}

void CCapStuffp::SnapShotDestroy() {
    ClearGraphs();
    delete m_pImpl->preview.data();
}
