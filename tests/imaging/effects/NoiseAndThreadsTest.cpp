// AddNoise, and the split of large pictures across threads.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <set>
#include <thread>
#include <vector>

#include "EffectsTestSupport.h"
#include "imaging/effects/Effects.h"
#include "imaging/effects/EffectThreads.h"

namespace effects_test {
namespace {

namespace fx = imaging::effects;
using imaging::Pixels;

TEST(AddNoiseTest, IsRepeatableForASeedAndDiffersBetweenSeeds) {
    const Pixels source = Textured(40, 30, 24);
    Pixels first = source;
    Pixels again = source;
    Pixels other = source;
    ASSERT_TRUE(fx::AddNoise(first, 400, 0, 1234));
    ASSERT_TRUE(fx::AddNoise(again, 400, 0, 1234));
    ASSERT_TRUE(fx::AddNoise(other, 400, 0, 1235));
    EXPECT_EQ(first.data, again.data);
    EXPECT_NE(first.data, other.data);
    EXPECT_NE(first.data, source.data);
}

// Range 200 adds whole numbers in [-51, 51]; the draws cover the interval.
TEST(AddNoiseTest, StaysWithinTheRangeAndUsesAllOfIt) {
    const Pixels source = Grey(64, 64, Bytes(64 * 64, 128));
    Pixels p = source;
    ASSERT_TRUE(fx::AddNoise(p, 200, 0, 7));
    std::set<int> offsets;
    for (int v : BytesOf(p)) {
        ASSERT_LE(std::abs(v - 128), 51);
        offsets.insert(v - 128);
    }
    EXPECT_EQ(offsets.size(), 103u);
}

TEST(AddNoiseTest, ClampsAtBlackAndWhite) {
    Pixels p = Grey(32, 32, Bytes(32 * 32, 0));
    ASSERT_TRUE(fx::AddNoise(p, 1000, 0, 5));
    const Bytes bytes = BytesOf(p);
    const auto blacks = std::count(bytes.begin(), bytes.end(), 0);
    EXPECT_GT(blacks, 400);  // about half the draws are below 0
    EXPECT_LT(blacks, 650);
    EXPECT_GT(*std::max_element(bytes.begin(), bytes.end()), 200);
}

TEST(AddNoiseTest, TouchesOnlyTheChosenChannel) {
    struct Case {
        int channel;
        bool blue;
        bool green;
        bool red;
    };
    const Case cases[] = {
        {0, true, true, true}, {1, false, false, true}, {2, false, true, false}, {3, true, false, false},
        {4, true, true, true}, {-1, true, true, true},
    };
    for (const Case& c : cases) {
        const Pixels source = Filled(16, 16, 100, 100, 100);
        Pixels p = source;
        ASSERT_TRUE(fx::AddNoise(p, 500, c.channel, 11));
        bool changed[3] = {};
        for (int y = 0; y < p.height; ++y) {
            for (int i = 0; i < p.width * 3; ++i) changed[i % 3] |= p.Row(y)[i] != source.Row(y)[i];
        }
        EXPECT_EQ(changed[0], c.blue) << "channel " << c.channel;
        EXPECT_EQ(changed[1], c.green) << "channel " << c.channel;
        EXPECT_EQ(changed[2], c.red) << "channel " << c.channel;
    }
}

TEST(AddNoiseTest, RangeZeroOrBelowChangesNothing) {
    for (int range : {0, 1, -300}) {  // 1 rounds to an amplitude of 0
        Pixels p = Textured(8, 8, 24);
        const Pixels before = p;
        ASSERT_TRUE(fx::AddNoise(p, range, 0, 1));
        EXPECT_EQ(p.data, before.data) << range;
    }
}

// Splitting across threads must not change a single byte: once on a picture
// over the default threshold, once with small bands forced on a small picture
// so that windows reach across several bands.
TEST(EffectThreadsTest, SplitPicturesComeOutAsWhole) {
    struct Split {
        int width;
        int height;
        imaging::effects::ThreadPolicy policy;
    };
    const Split splits[] = {
        {1100, 1000, imaging::effects::ThreadPolicy{}},
        {37, 29, imaging::effects::ThreadPolicy{5, 1}},
    };
    for (const Split& split : splits) {
        for (int bits : {24, 8}) {
            const Pixels source = Textured(split.width, split.height, bits);
            for (const NamedEffect& effect : AllEffects()) {
                Pixels whole = source;
                {
                    ScopedThreadPolicy one({1, 1});
                    ASSERT_TRUE(effect.apply(whole)) << effect.name;
                }
                Pixels split_ = source;
                {
                    ScopedThreadPolicy many(split.policy);
                    ASSERT_TRUE(effect.apply(split_)) << effect.name;
                }
                ASSERT_EQ(split_.width, whole.width) << effect.name;
                ASSERT_EQ(split_.bitsPerPixel, whole.bitsPerPixel) << effect.name;
                EXPECT_TRUE(split_.data == whole.data) << effect.name << ", " << bits << " bits, " << split.width;
            }
        }
    }
}

// Every band runs exactly once, and a band's exception reaches the caller
// after all bands have ended, whichever thread ran it (the second band runs
// on the kept helper thread).
TEST(EffectThreadsTest, RunsEveryBandOnceAndPassesOnFailures) {
    for (std::size_t count : {2u, 4u}) {
        const std::vector<imaging::effects::Band> bands(count);
        for (int failing = -1; failing < static_cast<int>(count); ++failing) {
            std::vector<std::atomic<int>> runs(count);
            const auto work = [&](std::size_t band) {
                runs[band].fetch_add(1);
                if (static_cast<int>(band) == failing) throw std::runtime_error("band failed");
            };
            if (failing < 0) {
                imaging::effects::RunBands(bands, work);
            } else {
                EXPECT_THROW(imaging::effects::RunBands(bands, work), std::runtime_error) << count << " " << failing;
            }
            for (std::size_t band = 0; band < count; ++band) EXPECT_EQ(runs[band].load(), 1) << count << " " << failing;
        }
    }
}

// Effects on several threads at once: all but one find the kept helper busy
// and start threads of their own; every picture comes out as when alone.
TEST(EffectThreadsTest, EffectsOnSeveralThreadsAtOnceComeOutAsAlone) {
    ScopedThreadPolicy policy({2, 1});
    const Pixels source = Textured(301, 203, 24);
    Pixels alone = source;
    ASSERT_TRUE(fx::GrayScale8(alone));
    std::vector<Pixels> results(4, source);
    std::vector<std::thread> callers;
    for (Pixels& result : results) {
        callers.emplace_back([&result] {
            for (int round = 0; round < 20; ++round) {
                Pixels p = result;
                if (!fx::GrayScale8(p)) return;
                if (round == 19) result = p;
            }
        });
    }
    for (std::thread& caller : callers) caller.join();
    for (const Pixels& result : results) EXPECT_TRUE(result.data == alone.data);
}

TEST(EffectThreadsTest, PlansBandsByTheThreshold) {
    ScopedThreadPolicy policy({2, 100});
    EXPECT_EQ(imaging::effects::PlanBands(10, 99).size(), 1u);
    const auto bands = imaging::effects::PlanBands(11, 100);
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0].first, 0);
    EXPECT_EQ(bands[0].end, 5);
    EXPECT_EQ(bands[1].first, 5);
    EXPECT_EQ(bands[1].end, 11);
    EXPECT_EQ(imaging::effects::PlanBands(1, 1000).size(), 1u);
    EXPECT_TRUE(imaging::effects::PlanBands(0, 1000).empty());
}

}  // namespace
}  // namespace effects_test
