// The main window on the test camera fed chosen frames: the surveillance mode
// stores exactly the frames that differ from the one before by more than the
// sensitivity, as numbered JPEGs and in the album; the still-picture button
// puts the shown frame into the album byte for byte, with no stamp.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "capture/TestFrameFeed.h"
#include "imaging/ErrorCodes.h"
#include "imaging/LBitmapBase.h"
#include "platform/dialogs/ScopedDialogProvider.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "tests/support/TempEnvironment.h"
#include "tests/support/WaitUntil.h"
#include "ViewerInstall.h"
#include "toolkit/InstallFolders.h"
#include "toolkit/KivoMessages.h"
#include "viewer/app/CViewerDlg.h"
#include "viewer/surveillance/Surveillance.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;
using namespace viewer;

// Generous: the surveillance timer ticks every 500 ms, slower under sanitizers.
constexpr int kWaitMs = 20000;

template <typename Pred>
bool WaitUntil(Pred pred, int ms = kWaitMs) {
    return kivo::test::WaitUntil(pred, ms);
}

// The picture's bytes as the bottom-up frame it was made from (rows of width × 3).
std::vector<std::uint8_t> FrameOf(const imaging::LBitmapBase& picture) {
    imaging::LBitmapBase copy(picture);
    const int width = copy.GetWidth(), height = copy.GetHeight();
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint8_t> frame(row * static_cast<std::size_t>(height));
    imaging::LBuffer buffer;
    copy.Access();
    for (int y = 0; y < height; ++y) {
        if (copy.GetRow(buffer, height - 1 - y) < static_cast<int>(row)) return {};
        std::copy_n(buffer.Lock(), row, frame.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    }
    copy.Release();
    return frame;
}

class SurveillanceEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // Its font is all transparent: the stamp leaves the fed frames as they are.
        ASSERT_TRUE(m_install.Prepare(m_env.Root() + "/Kivo"));
        m_root = m_install.Root();
        m_scopedDialogs = std::make_unique<ScopedDialogProvider>(std::make_unique<ScriptedDialogs>());
        capture::TestFrameFeed::Get().Clear();

        m_viewer = std::make_unique<CViewerDlg>(m_install.Skin(), m_install.Own(), kivo::test::ViewerInstall::Settings());
        ASSERT_TRUE(m_viewer->Create());
        m_viewer->SendMessage(WM_VIEWER_START);
        ASSERT_EQ(m_viewer->Capture().m_nPreviewing, 1);
        m_width = m_viewer->Capture().m_nFrameWidth;
        m_height = m_viewer->Capture().m_nFrameHeight;
        ASSERT_GT(m_width, 0);
        ASSERT_GT(m_height, 0);
    }
    void TearDown() override {
        m_viewer.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        capture::TestFrameFeed::Get().Clear();
        m_scopedDialogs.reset();
    }

    // A frame whose every byte is value.
    std::vector<std::uint8_t> Flat(int value) const {
        return std::vector<std::uint8_t>(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 3,
                                         static_cast<std::uint8_t>(value));
    }
    // Feeds a frame and waits until the camera shows it.
    void Show(const std::vector<std::uint8_t>& bgr) {
        capture::Frame frame;
        frame.width = m_width;
        frame.height = m_height;
        frame.bgr = bgr;
        ASSERT_TRUE(capture::TestFrameFeed::Get().Push(std::move(frame)));
        ASSERT_TRUE(WaitUntil([] { return capture::TestFrameFeed::Get().Pending() == 0; }));
    }
    // Waits until a surveillance tick has taken the shown frame as its reference.
    bool ReferenceBecomes(const std::vector<std::uint8_t>& bgr) {
        return WaitUntil([&] {
            const imaging::LBitmapBase* reference = m_viewer->Surveillance()->Reference();
            return reference && FrameOf(*reference) == bgr;
        });
    }
    std::set<std::string> CctvFiles() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_root + "/Cctv")) names.insert(entry.path().filename().string());
        return names;
    }
    void Click(int id) { m_viewer->SendMessage(WM_STATIC_LBUTTONUP, static_cast<WPARAM>(id), 0); }

    kivo::test::TempEnvironment m_env;
    kivo::test::ViewerInstall m_install;
    std::string m_root;
    std::unique_ptr<ScopedDialogProvider> m_scopedDialogs;
    std::unique_ptr<CViewerDlg> m_viewer;
    int m_width = 0, m_height = 0;
};

// Equal frames store nothing, an average difference above the sensitivity
// (10) stores, one equal to it does not; numbering starts again at cctv000.
TEST_F(SurveillanceEndToEnd, StoresExactlyTheFramesThatMovedAndNumbersThemFromZero) {
    std::ofstream(m_root + "/Cctv/cctv007.jpg") << "left from an earlier run";
    const auto a = Flat(100), b = Flat(200), c = Flat(210), d = Flat(221);
    Show(a);
    Click(IDC_SURVEILLANCE);
    ASSERT_TRUE(m_viewer->SurveillanceOn());
    ASSERT_TRUE(ReferenceBecomes(a)) << "the first frame only becomes the reference";
    EXPECT_TRUE(CctvFiles().empty()) << "the earlier run's pictures are deleted";

    Show(b);  // average 100 > 10
    ASSERT_TRUE(ReferenceBecomes(b));
    Show(c);  // average 10: not above the sensitivity
    ASSERT_TRUE(ReferenceBecomes(c));
    Show(d);  // average 11
    ASSERT_TRUE(ReferenceBecomes(d));
    // Equal frames keep coming while the timer runs; they store nothing.
    const int counter = m_viewer->Surveillance()->Counter();
    Click(IDC_SURVEILLANCE);
    EXPECT_FALSE(m_viewer->SurveillanceOn());

    EXPECT_EQ(counter, 2);
    EXPECT_EQ(CctvFiles(), (std::set<std::string>{"cctv000.jpg", "cctv001.jpg"}));
    ASSERT_EQ(m_viewer->Album().PictureCount(), 2);
    EXPECT_EQ(FrameOf(*m_viewer->Album().Picture(0)), b);
    EXPECT_EQ(FrameOf(*m_viewer->Album().Picture(1)), d);
    imaging::LBitmapBase stored;
    ASSERT_EQ(stored.Load(m_root + "/Cctv/cctv001.jpg"), imaging::kSuccess);
    EXPECT_EQ(stored.GetWidth(), m_width);
    EXPECT_EQ(stored.GetHeight(), m_height);
}

// A still picture is the shown frame as it is, with no stamp.
TEST_F(SurveillanceEndToEnd, StillPictureButtonAddsTheShownFrameByteForByte) {
    std::vector<std::uint8_t> frame = Flat(0);
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint8_t>(i * 7 + i / 999);
    Show(frame);
    Click(IDC_STILL);
    ASSERT_TRUE(WaitUntil([&] { return m_viewer->Album().PictureCount() == 1; }));
    EXPECT_EQ(FrameOf(*m_viewer->Album().Picture(0)), frame);
    EXPECT_TRUE(CctvFiles().empty());
}

}  // namespace
