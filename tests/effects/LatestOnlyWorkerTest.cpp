// The live preview's engine with jobs that block until the test lets them go:
// newer requests replace waiting ones, the shown result is always the newest
// finished one, and Finish makes it exactly the last request's.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "effects/EffectRunner.h"
#include "effects/LatestOnlyWorker.h"

namespace {

// A gate a job waits at until the test opens it; the test can wait until a
// job has arrived at the gate.
class Gate {
public:
    void Arrive() {
        std::unique_lock lock(m_mutex);
        ++m_arrived;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    void WaitForArrivals(int count) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_arrived >= count; });
    }
    void Open() {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_arrived = 0;
    bool m_open = false;
};

// A one-pixel picture whose blue byte records the position applied.
void Mark(imaging::LBitmap& picture, int position) {
    imaging::Pixels pixels = picture.GetPixels();
    pixels.data[0] = static_cast<std::uint8_t>(position);
    picture.SetPixels(std::move(pixels));
}

imaging::LBitmap OnePixel() {
    imaging::LBitmap picture;
    picture.SetPixels(imaging::Pixels::Make(1, 1, 24));
    return picture;
}

}  // namespace

TEST(LatestOnlyWorkerTest, WaitingJobsReplaceEachOtherAndOnlyTheNewestRuns) {
    Gate gate;
    std::mutex mutex;
    std::vector<int> ran;
    auto job = [&](int n) {
        return [&, n] {
            if (n == 1) gate.Arrive();
            std::lock_guard lock(mutex);
            ran.push_back(n);
        };
    };
    LatestOnlyWorker worker;
    EXPECT_EQ(worker.Submit(job(1)), 1u);
    gate.WaitForArrivals(1);
    EXPECT_EQ(worker.RunningTicket(), 1u);
    for (int n = 2; n <= 5; ++n) worker.Submit(job(n));
    gate.Open();
    worker.WaitIdle();
    EXPECT_EQ(ran, (std::vector<int>{1, 5}));
    EXPECT_EQ(worker.RunningTicket(), 0u);
}

TEST(LatestOnlyWorkerTest, DroppedJobNeverRuns) {
    Gate gate;
    int ran = 0;
    LatestOnlyWorker worker;
    worker.Submit([&] { gate.Arrive(); });
    gate.WaitForArrivals(1);
    worker.Submit([&] { ++ran; });
    worker.DropPending();
    gate.Open();
    worker.WaitIdle();
    EXPECT_EQ(ran, 0);
}

class EffectRunnerTest : public ::testing::Test {
protected:
    EffectRunnerTest() : runner(context, [this](imaging::LBitmap&& picture) { shown.push_back(picture.GetPixels().data[0]); }) {
        runner.SetSource(&source);
    }
    // A change that marks the picture with position, after waiting at the gate
    // when asked to.
    EffectRunner::Apply Change(int position, Gate* gate = nullptr) {
        return [this, position, gate](imaging::LBitmap& picture) {
            ++applied;
            if (gate) gate->Arrive();
            Mark(picture, position);
        };
    }

    imaging::LBitmap source = OnePixel();
    QObject context;
    std::vector<int> shown;
    std::atomic<int> applied = 0;
    EffectRunner runner;
};

TEST_F(EffectRunnerTest, StepsDuringAnApplicationShowOnlyTheNewestPosition) {
    Gate first, last;
    runner.Request(Change(1, &first));
    first.WaitForArrivals(1);
    for (int position = 2; position <= 9; ++position) runner.Request(Change(position, position == 9 ? &last : nullptr));
    first.Open();
    last.WaitForArrivals(1);  // 2 to 8 were replaced before they started
    last.Open();
    runner.Finish();
    QCoreApplication::processEvents();  // the worker's late notice finds nothing newer
    EXPECT_EQ(applied.load(), 2);  // 1, then straight to 9
    EXPECT_EQ(shown.back(), 9);
    EXPECT_LE(shown.size(), 2u);
    EXPECT_EQ(runner.LastShown(), runner.LastRequest());
}

TEST_F(EffectRunnerTest, FinishAppliesTheLastPositionWhenItHasNotStarted) {
    Gate gate;
    runner.Request(Change(1, &gate));
    gate.WaitForArrivals(1);
    runner.Request(Change(2));
    runner.Request(Change(3));
    // Position 1 still runs; 3 is applied on this thread instead of waiting for both.
    runner.Finish();
    EXPECT_EQ(shown, (std::vector<int>{3}));
    gate.Open();
    runner.Stop();
    QCoreApplication::processEvents();  // 1's result is older than the one shown
    EXPECT_EQ(shown, (std::vector<int>{3}));
}

TEST_F(EffectRunnerTest, NothingIsShownAfterStop) {
    Gate gate;
    runner.Request(Change(4, &gate));
    gate.WaitForArrivals(1);
    gate.Open();
    runner.Stop();
    QCoreApplication::processEvents();
    runner.Finish();
    EXPECT_TRUE(shown.empty());
}
