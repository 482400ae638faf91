// The camera component with the test camera: the device list, starting and
// sizing the live picture, grabbing fed frames byte for byte through
// WM_FRAME_READY, settings pages, and a camera that goes away.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <numeric>

#include "CaptureFixture.h"
#include "capture/PreviewWidget.h"
#include "capture/TestCamera.h"
#include "capture/TestFrameFeed.h"
#include "capture/TestTone.h"
#include "capture/V4l2Camera.h"

using namespace capture;
using namespace capture::test;

namespace {

double Mean(const std::vector<std::uint8_t>& bytes) {
    return bytes.empty() ? -1.0 : std::accumulate(bytes.begin(), bytes.end(), 0.0) / static_cast<double>(bytes.size());
}

// Runs `drive` on the settings dialog once it is open; the dialog is closed afterwards.
void WhenDialogOpens(std::function<void(QDialog&)> drive) {
    QTimer::singleShot(0, [drive = std::move(drive)] {
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 10000));
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        drive(*dialog);
        dialog->reject();
    });
}

using CaptureTest = CaptureFixture;

TEST_F(CaptureTest, TestCameraIsListedWhenNoCameraOpensOrWhenAsked) {
    const bool noCamera = V4l2Camera::Enumerate().empty();
    cap->DeviceEnum(devices);
    if (noCamera)
        EXPECT_EQ(devices, std::vector<std::string>{TestCamera::kName});
    else
        EXPECT_EQ(TestCameraIndex(), -1);

    CaptureSettings settings;
    settings.alwaysListTestCamera = true;
    cap->SetSettings(settings);
    cap->DeviceEnum(devices);
    EXPECT_EQ(TestCameraIndex(), static_cast<int>(V4l2Camera::Enumerate().size()));

    cap->SetSettings({});
    setenv("KIVO_TEST_CAMERA", "1", 1);
    cap->DeviceEnum(devices);
    unsetenv("KIVO_TEST_CAMERA");
    EXPECT_GE(TestCameraIndex(), 0);
}

TEST_F(CaptureTest, TestSoundFollowsTheVideoDevicesAfterASeparator) {
    CaptureSettings settings;
    settings.alwaysListTestCamera = true;
    settings.testSound = true;
    cap->SetSettings(settings);
    cap->DeviceEnum(devices);
    ASSERT_GE(devices.size(), 3u);
    EXPECT_EQ(devices[devices.size() - 2], "SEPARATOR");
    EXPECT_EQ(devices.back(), TestTone::kName);
    std::string name;
    int available = 0;
    cap->GetDefaultAudioCapture(&name, available);
    EXPECT_EQ(available, 1);
    EXPECT_EQ(name, TestTone::kName);
    // The separator and the sound input are no video devices.
    EXPECT_NE(cap->InitStillGraph(static_cast<int>(devices.size()) - 2), 0);
    EXPECT_NE(cap->InitStillGraph(static_cast<int>(devices.size()) - 1), 0);
    EXPECT_EQ(cap->m_nPreviewing, 0);
}

TEST_F(CaptureTest, StartShowsTheLivePictureAtTheDefaultSize) {
    StartTestCamera();
    EXPECT_EQ(cap->m_nPreviewing, 1);
    EXPECT_EQ(cap->m_nFrameWidth, 320);
    EXPECT_EQ(cap->m_nFrameHeight, 240);
    EXPECT_EQ(cap->m_nResolutionClass, 2);
    auto* preview = window.Widget()->findChild<PreviewWidget*>();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview->CurrentFrame() != nullptr; }, kWaitMs));
    // The video window takes the frame's size, so the picture is not stretched.
    EXPECT_EQ(window.Widget()->size(), QSize(320, 240));
    EXPECT_EQ(preview->geometry(), window.Widget()->rect());

    cap->StopPreview();
    EXPECT_EQ(cap->m_nPreviewing, 0);
    EXPECT_FALSE(preview->isVisible());
    cap->CamPreview();
    EXPECT_EQ(cap->m_nPreviewing, 1);
    EXPECT_EQ(Grab().size(), 320u * 240 * 3);
}

TEST_F(CaptureTest, DevicesOutsideTheListAreRefused) {
    StartTestCamera();
    for (int device : {-1, static_cast<int>(devices.size()), 1000}) {
        EXPECT_NE(cap->InitStillGraph(device), 0) << device;
        EXPECT_EQ(cap->m_nPreviewing, 0);
    }
}

TEST_F(CaptureTest, FedFramesComeBackByteForByteThroughTheGrab) {
    StartTestCamera();
    for (int seed : {1, 2, 3}) {
        const Frame frame = PatternFrame(seed);
        ASSERT_TRUE(TestFrameFeed::Get().Push(frame));
        ASSERT_TRUE(QTest::qWaitFor([] { return TestFrameFeed::Get().Pending() == 0; }, kWaitMs));
        // Held until the next one: two grabs in a row both give it.
        EXPECT_EQ(Grab(), frame.bgr) << seed;
        EXPECT_EQ(Grab(), frame.bgr) << seed;
    }
    TestFrameFeed::Get().Clear();
    EXPECT_NE(Grab(), PatternFrame(3).bgr);  // back to the drawn picture
}

TEST_F(CaptureTest, FeedRefusesFramesWhoseBytesDoNotMatchTheirSize) {
    Frame frame;
    frame.width = 4;
    frame.height = 2;
    frame.bgr.resize(4 * 2 * 3 - 1);
    EXPECT_FALSE(TestFrameFeed::Get().Push(frame));
    frame.width = 0;
    EXPECT_FALSE(TestFrameFeed::Get().Push(frame));
}

TEST_F(CaptureTest, FramesFromABmpFolderComeBackByteForByte) {
    const std::filesystem::path folder = std::filesystem::path(env.Root()) / "frames";
    std::filesystem::create_directories(folder);
    QImage image(320, 240, QImage::Format_RGB888);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) image.setPixelColor(x, y, QColor(x % 256, y, (x * y) % 256));
    ASSERT_TRUE(image.save(QString::fromStdString((folder / "a.bmp").string()), "BMP"));
    std::filesystem::create_directories(folder / "not-a-frame.bmp");  // a folder with the suffix is skipped

    CaptureSettings settings;
    settings.testFrameFolder = folder.string();
    StartTestCamera(settings);
    const std::vector<std::uint8_t> got = Grab();
    ASSERT_EQ(got.size(), 320u * 240 * 3);
    // Bottom-up BGR: the first bytes are the lowest row's first pixel.
    EXPECT_EQ(got[0], (0 * 239) % 256);
    EXPECT_EQ(got[1], 239);
    EXPECT_EQ(got[2], 0);
    const std::size_t topRow = 239u * 320 * 3;
    EXPECT_EQ(got[topRow + 5 * 3 + 2], 5);  // red of pixel (5, 0)
    EXPECT_EQ(got[topRow + 5 * 3 + 1], 0);
}

struct SizeCase {
    int width, height;
    int expectedWidth, expectedHeight;
};

class ResolutionTest : public CaptureFixture, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(ResolutionTest, ChangeResolutionSizesFramesAndTheVideoWindow) {
    const SizeCase& c = GetParam();
    StartTestCamera();
    cap->m_nFrameWidth = c.width;
    cap->m_nFrameHeight = c.height;
    cap->ClearGraphs();
    cap->ChangeResolution(TestCameraIndex());
    EXPECT_EQ(cap->m_nPreviewing, 1);
    EXPECT_EQ(cap->m_nFrameWidth, c.expectedWidth);
    EXPECT_EQ(cap->m_nFrameHeight, c.expectedHeight);
    const platform::RECT client = window.GetClientRect();
    EXPECT_EQ(client.right - client.left, c.expectedWidth);
    EXPECT_EQ(client.bottom - client.top, c.expectedHeight);
    auto* preview = window.Widget()->findChild<PreviewWidget*>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->size(), QSize(c.expectedWidth, c.expectedHeight));
    EXPECT_EQ(Grab().size(), static_cast<std::size_t>(c.expectedWidth * c.expectedHeight * 3));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ResolutionTest,
                         ::testing::Values(SizeCase{640, 480, 640, 480}, SizeCase{352, 288, 352, 288},
                                           SizeCase{176, 144, 176, 144}, SizeCase{80, 60, 80, 60},
                                           // A size the camera does not offer falls back to 320 x 240.
                                           SizeCase{100, 100, 320, 240}));

TEST_F(CaptureTest, CopyBufferWithoutAGrabOrBufferCopiesNothing) {
    StartTestCamera();
    std::vector<std::uint8_t> buffer(CCapStuffp::kMaxFrameBytes);
    int ok = -1;
    cap->CopyBuffer(buffer.data(), ok);
    EXPECT_EQ(ok, 0);
    ASSERT_FALSE(Grab().empty());
    cap->CopyBuffer(nullptr, ok);
    EXPECT_EQ(ok, 0);
    // A grab of another size than the viewer now expects is not handed out.
    cap->m_nFrameWidth = 640;
    cap->m_nFrameHeight = 480;
    cap->CopyBuffer(buffer.data(), ok);
    EXPECT_EQ(ok, 0);
}

TEST_F(CaptureTest, SettingsPageSlidersApplyToTheLivePicture) {
    StartTestCamera();
    std::vector<std::string> pages;
    cap->MakeOptionMenu(pages);
    ASSERT_EQ(pages, std::vector<std::string>{"Video Proc Amp"});

    // Contrast 0 turns every byte into mid grey plus the brightness.
    WhenDialogOpens([](QDialog& dialog) {
        auto* contrast = dialog.findChild<QSlider*>("Contrast");
        auto* brightness = dialog.findChild<QSlider*>("Brightness");
        ASSERT_TRUE(contrast && brightness);
        contrast->setValue(0);
        brightness->setValue(10);
        brightness->setValue(500);  // beyond the range: the slider keeps 64
        EXPECT_EQ(brightness->value(), 64);
    });
    cap->CapturePinFilter(0);
    std::vector<std::uint8_t> frame = Grab();
    ASSERT_FALSE(frame.empty());
    frame = Grab();  // the first may have been read before the change
    EXPECT_EQ(std::count(frame.begin(), frame.end(), 128 + 64), static_cast<std::ptrdiff_t>(frame.size()));

    WhenDialogOpens([](QDialog& dialog) {
        auto* contrast = dialog.findChild<QSlider*>("Contrast");
        auto* clock = dialog.findChild<QCheckBox*>("Clock");
        ASSERT_TRUE(contrast && clock);
        EXPECT_EQ(contrast->value(), 0);  // the page shows the current values
        contrast->setValue(100);
        clock->setChecked(false);
    });
    cap->CapturePinFilter(0);
    Grab();
    EXPECT_GT(Mean(Grab()), 128 + 20);  // still brighter than the plain picture would be on average
}

// A camera keeps its settings when the graph is rebuilt for a recording, a
// size change or a return to the live picture; so does the test camera.
TEST_F(CaptureTest, SettingsPageValuesSurviveEveryRebuildOfTheGraph) {
    StartTestCamera();
    WhenDialogOpens([](QDialog& dialog) {
        auto* brightness = dialog.findChild<QSlider*>("Brightness");
        ASSERT_TRUE(brightness);
        brightness->setValue(40);
    });
    cap->CapturePinFilter(0);
    const int device = TestCameraIndex();
    const std::string movie = env.Root() + "/rec.avi";
    const std::vector<std::function<void()>> rebuilds = {
        [&] { ASSERT_EQ(cap->InitCaptureGraph(movie, device), 0); },
        [&] { cap->ClearGraphs(); ASSERT_EQ(cap->InitStillGraph(device), 0); },
        [&] { cap->m_nFrameWidth = 160; cap->m_nFrameHeight = 120; cap->ClearGraphs(); cap->ChangeResolution(device); },
    };
    for (std::size_t i = 0; i < rebuilds.size(); ++i) {
        SCOPED_TRACE(i);
        rebuilds[i]();
        int shown = 0;
        WhenDialogOpens([&shown](QDialog& dialog) {
            auto* brightness = dialog.findChild<QSlider*>("Brightness");
            ASSERT_TRUE(brightness);
            shown = brightness->value();
        });
        cap->CapturePinFilter(0);
        EXPECT_EQ(shown, 40);
    }
}

TEST_F(CaptureTest, SoundPageFollowsTheDevicePages) {
    CaptureSettings settings;
    settings.testSound = true;
    StartTestCamera(settings);
    bool opened = false;
    WhenDialogOpens([&](QDialog& dialog) {
        opened = true;
        EXPECT_EQ(dialog.windowTitle(), "Audio Capture Filter");
    });
    cap->CapturePinFilter(1);
    EXPECT_TRUE(opened);
}

TEST_F(CaptureTest, ACameraThatGoesAwayStopsThePictureAndCanBeStartedAgain) {
    StartTestCamera();
    ASSERT_FALSE(Grab().empty());
    TestFrameFeed::Get().Unplug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cap->m_nPreviewing == 0; }, kWaitMs));
    auto* preview = window.Widget()->findChild<PreviewWidget*>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->CurrentFrame(), nullptr);
    // Stopping what is already stopped is harmless; starting again reopens the device.
    cap->StopPreview();
    cap->ClearGraphs();
    cap->CamPreview();
    EXPECT_EQ(cap->m_nPreviewing, 1);
    EXPECT_FALSE(Grab().empty());
}

TEST_F(CaptureTest, ComponentEndsCleanlyWithGrabsAndUpdatesInFlight) {
    StartTestCamera();
    cap->m_nGrabRequest = 1;
    cap.reset();  // queued frame-ready and picture updates must not reach the gone component
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    cap = std::make_unique<CCapStuffp>();
}

}  // namespace
