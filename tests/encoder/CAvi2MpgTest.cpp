// CAvi2Mpg on a worker thread, reporting to a window of the test.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <thread>

#include "SyntheticAvi.h"
#include "encoder/CAvi2Mpg.h"
#include "encoder/EncoderMessages.h"
#include "platform/core/Window.h"
#include "tests/support/TempEnvironment.h"

namespace {

using namespace platform;

class ProgressWindow : public Window {
public:
    std::vector<std::pair<UINT, WPARAM>> messages;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == encoder::WM_ENCODE_TOTAL || message == encoder::WM_ENCODE_PROGRESS) {
            messages.emplace_back(message, wParam);
            return 0;
        }
        return Window::WindowProc(message, wParam, lParam);
    }
};

template <typename Pred>
bool PumpUntil(Pred pred) {
    QElapsedTimer clock;
    clock.start();
    while (!pred()) {
        if (clock.elapsed() > 60000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

TEST(CAvi2MpgTest, ReportsTotalThenProgressToTheWindowAndNamesTheResult) {
    kivo::test::TempEnvironment env;
    const std::string avi = env.Root() + "/rec.avi";
    ASSERT_TRUE(encoder::test::MakeAvi(avi, encoder::test::AviRecipe{}));
    ProgressWindow window;
    ASSERT_TRUE(window.Create("progress", RECT{0, 0, 10, 10}));
    CAvi2Mpg encoderObject;
    encoderObject.SetHWnd(window.GetSafeHwnd());
    std::string result;
    std::atomic<int> code{-1};
    std::thread worker([&] { code = encoderObject.MakeMpgFromAvi(avi.c_str(), result); });
    ASSERT_TRUE(PumpUntil([&] { return code.load() != -1; }));
    worker.join();
    EXPECT_EQ(code.load(), 0);
    EXPECT_EQ(result, env.Root() + "/rec.mpg");
    // Queued messages still waiting are delivered after the call returns.
    ASSERT_TRUE(PumpUntil([&] { return !window.messages.empty() && window.messages.back().second == 90; }));
    EXPECT_EQ(window.messages.front(), std::make_pair(encoder::WM_ENCODE_TOTAL, WPARAM{90}));
    for (std::size_t i = 1; i < window.messages.size(); ++i) {
        EXPECT_EQ(window.messages[i].first, encoder::WM_ENCODE_PROGRESS);
        if (i > 1) {
            EXPECT_GE(window.messages[i].second, window.messages[i - 1].second);
        }
    }
}

TEST(CAvi2MpgTest, FailureLeavesTheResultAloneAndIsNonZero) {
    CAvi2Mpg encoderObject;
    std::string result = "before";
    EXPECT_NE(encoderObject.MakeMpgFromAvi("/nonexistent/x.avi", result), 0);
    EXPECT_NE(encoderObject.MakeMpgFromAvi(nullptr, result), 0);
    EXPECT_EQ(result, "before");
}

}  // namespace
