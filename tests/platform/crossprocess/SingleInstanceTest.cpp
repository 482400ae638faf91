// Single-instance start-up between this test and the window peer program:
// which start goes on, which one brings the other forward and ends, and two
// starts at nearly the same instant.
#include "WindowPeerProcess.h"
#include "WindowPeerProtocol.h"

#include "TempEnvironment.h"
#include "platform/core/Window.h"
#include "platform/ipc/Hub.h"
#include "toolkit/SingleInstance.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <memory>

using namespace platform;
using namespace crossprocess_test;

namespace {

constexpr const char* kCaption = "MPEG 압축";
// A start-up that takes this long before its window exists.
constexpr int kSlowStartMs = 500;

QStringList ClaimArguments(int waitMs, int windowDelayMs) {
    return {QStringLiteral("--claim"), QString::fromUtf8(kCaption), QString::number(waitMs),
            QString::number(windowDelayMs)};
}

class SingleInstanceTest : public ::testing::Test {
protected:
    void TearDown() override {
        window.DestroyWindow();
        ipc::Hub::Instance().Stop();  // the next test has another runtime folder
    }

    // This process's own copy of the captioned window, minimised.
    void ShowOwnWindowMinimised() {
        ASSERT_TRUE(window.Create(kCaption, RECT{0, 0, 100, 100}));
        window.ShowWindow(SW_SHOWMINIMIZED);
        ASSERT_TRUE(window.IsIconic());
    }

    std::unique_ptr<WindowPeerProcess> StartPeer(const QStringList& arguments) {
        auto peer = std::make_unique<WindowPeerProcess>(arguments, env.RuntimeDir());
        EXPECT_TRUE(peer->Started());
        return peer;
    }

    kivo::test::TempEnvironment env;
    Window window;
};

TEST_F(SingleInstanceTest, FirstStartGoesOn) {
    EXPECT_FALSE(ActivateRunningInstance(kCaption));
    EXPECT_FALSE(ActivateRunningInstance(kCaption)) << "our own claim does not hold us back";
}

TEST_F(SingleInstanceTest, SecondStartBringsTheFirstForwardAndEnds) {
    ShowOwnWindowMinimised();
    auto second = StartPeer(ClaimArguments(WindowPeerProcess::kWaitMs, -1));

    EXPECT_EQ(second->NextLine(), "checking");
    EXPECT_EQ(second->NextLine(), "activated");
    ASSERT_TRUE(second->WaitForExit());
    EXPECT_EQ(second->ExitCode(), 0);
    EXPECT_FALSE(window.IsIconic());
    EXPECT_TRUE(window.IsWindowVisible());
}

// The first start has claimed the caption but is still making its window
// when the second one looks: the second waits and brings it forward.
TEST_F(SingleInstanceTest, StartDuringTheFirstStartUpWaitsForItsWindow) {
    auto first = StartPeer(ClaimArguments(0, kSlowStartMs));
    ASSERT_EQ(first->NextLine(), "checking");
    ASSERT_EQ(first->NextLine(), "alone");

    EXPECT_TRUE(ActivateRunningInstance(kCaption, std::chrono::milliseconds(WindowPeerProcess::kWaitMs)));

    const HWND firstWindow = first->ReadyWindow();
    ASSERT_NE(firstWindow, 0);
    EXPECT_EQ(SendMessage(firstWindow, kIsIconic), 0) << "the first copy's window was not restored";
}

TEST_F(SingleInstanceTest, ClaimantWithoutAWindowDoesNotBlockForever) {
    auto first = StartPeer(ClaimArguments(0, -1));
    ASSERT_EQ(first->NextLine(), "checking");
    ASSERT_EQ(first->NextLine(), "alone");

    EXPECT_FALSE(ActivateRunningInstance(kCaption, std::chrono::milliseconds(100)));
}

TEST_F(SingleInstanceTest, ClaimPassesOnWhenTheClaimantDies) {
    auto first = StartPeer(ClaimArguments(0, -1));
    ASSERT_EQ(first->NextLine(), "checking");
    ASSERT_EQ(first->NextLine(), "alone");
    first->Kill();

    EXPECT_FALSE(ActivateRunningInstance(kCaption, std::chrono::milliseconds(WindowPeerProcess::kWaitMs)));

    // We hold the claim now: a later start that finds no window yet waits
    // for ours instead of going on alone.
    auto later = StartPeer(ClaimArguments(WindowPeerProcess::kWaitMs, -1));
    ASSERT_EQ(later->NextLine(), "checking");
    QTimer::singleShot(kSlowStartMs, [this] { ShowOwnWindowMinimised(); });
    EXPECT_EQ(later->NextLine(), "activated");
    EXPECT_TRUE(later->WaitForExit());
    EXPECT_FALSE(window.IsIconic());
}

}  // namespace
