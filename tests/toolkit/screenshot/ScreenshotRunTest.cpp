// The programs' --screenshot run on a dialog run modally as a program's main
// window: it grabs once everything is ready, gives up when something never
// shows, and ends the main window either way.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <filesystem>
#include <string>
#include <vector>

#include "TempEnvironment.h"
#include "platform/core/Controls.h"
#include "platform/core/Dialog.h"
#include "toolkit/ScreenshotRun.h"

namespace {

const platform::DialogTemplate kMainTemplate{102, "SHOT", platform::RECT{0, 0, 120, 80}, platform::WS_POPUP, {}};

struct Case {
    const char* name;
    bool popupShown;   // the second window the plan waits for exists
    bool readyHolds;   // the plan's own condition
    bool written;      // the picture is expected
};

class ScreenshotRunTest : public ::testing::TestWithParam<Case> {};

TEST_P(ScreenshotRunTest, GrabsOnlyWhenAllIsReadyAndEndsTheMainWindow) {
    const Case& c = GetParam();
    kivo::test::TempEnvironment env;
    const std::string file = env.Root() + "/shot.png";
    platform::Dialog main(kMainTemplate);
    platform::Dialog popup(kMainTemplate);
    int arranged = 0;
    int readyAsked = 0;

    CScreenshotRun::Plan plan;
    plan.program = "ShotTest";
    plan.awaited = "the windows";
    plan.readyPolls = 3;
    // Ample time where the picture is due; where it is not, the run must give up.
    plan.maxPolls = c.written ? 1500 : 25;
    plan.arrange = [&] {
        ++arranged;
        if (c.popupShown && popup.Create(&main)) popup.ShowWindow(platform::SW_SHOW);
    };
    plan.windows = [&] {
        return std::vector<const platform::Window*>{&main, popup.Widget() ? &popup : nullptr};
    };
    plan.ready = [&] {
        ++readyAsked;
        return c.readyHolds;
    };
    CScreenshotRun run(main, file, plan);
    run.Start();
    main.DoModal();  // returns only when the run ended it

    EXPECT_EQ(arranged, 1);
    EXPECT_EQ(run.Succeeded(), c.written);
    EXPECT_EQ(std::filesystem::exists(file), c.written);
    if (c.written) {
        // Taken after the third ready poll, not the first.
        EXPECT_EQ(readyAsked, 3);
        const QImage picture(QString::fromStdString(file));
        EXPECT_FALSE(picture.isNull());
    }
}

INSTANTIATE_TEST_SUITE_P(Plans, ScreenshotRunTest,
                         ::testing::Values(Case{"AllReady", true, true, true},
                                           Case{"PopupNeverShown", false, true, false},
                                           Case{"ConditionNeverHolds", true, false, false}),
                         [](const ::testing::TestParamInfo<Case>& shot) { return std::string(shot.param.name); });

}  // namespace
