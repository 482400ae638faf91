// Effects that read neighbouring pixels: Sharpen, Mosaic, AverageFilter and
// Emboss; and what every effect does with parameters outside their ranges.
#include <gtest/gtest.h>

#include <algorithm>

#include "EffectsTestSupport.h"
#include "imaging/effects/Effects.h"

namespace effects_test {
namespace {

namespace fx = imaging::effects;
using imaging::Pixels;

TEST(SharpenTest, MovesPixelsAwayFromOrTowardTheirNeighbourhoodMean) {
    struct Case {
        int amount;
        Bytes in;
        Bytes out;
    };
    const Case cases[] = {
        // A bright centre on 100: 500 doubles the difference from the 3x3 mean.
        {500, {100, 100, 100, 100, 110, 100, 100, 100, 100}, {98, 98, 98, 98, 128, 98, 98, 98, 98}},
        // -1000 is the 3x3 mean; with edges repeated every window holds the centre once.
        {-1000, {0, 0, 0, 0, 90, 0, 0, 0, 0}, {10, 10, 10, 10, 10, 10, 10, 10, 10}},
        {1000, {0, 0, 0, 0, 90, 0, 0, 0, 0}, {0, 0, 0, 0, 255, 0, 0, 0, 0}},
        {1000, {50, 50, 50, 50, 50, 50, 50, 50, 50}, {50, 50, 50, 50, 50, 50, 50, 50, 50}},
        {-1000, {7, 7, 7, 7, 7, 7, 7, 7, 7}, {7, 7, 7, 7, 7, 7, 7, 7, 7}},
        {0, {0, 0, 0, 0, 90, 0, 0, 0, 0}, {0, 0, 0, 0, 90, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Pixels grey = Grey(3, 3, c.in);
        ASSERT_TRUE(fx::Sharpen(grey, c.amount));
        EXPECT_EQ(BytesOf(grey), c.out) << "amount " << c.amount;
        // Each channel of a colour picture on its own: the picture in one
        // channel, flat 60 in the others.
        Bytes in;
        Bytes out;
        for (std::size_t i = 0; i < c.in.size(); ++i) {
            in.insert(in.end(), {60, c.in[i], 60});
            out.insert(out.end(), {60, c.out[i], 60});
        }
        Pixels colour = Colour(3, 3, in);
        ASSERT_TRUE(fx::Sharpen(colour, c.amount));
        EXPECT_EQ(BytesOf(colour), out) << "amount " << c.amount;
    }
}

TEST(MosaicTest, FillsTilesWithTheirRoundedMean) {
    struct Case {
        int tile;
        int width;
        int height;
        Bytes in;
        Bytes out;
    };
    const Bytes ramp16{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const Case cases[] = {
        {2, 4, 2, {0, 10, 20, 30, 40, 50, 60, 70}, {25, 25, 45, 45, 25, 25, 45, 45}},
        // Tiles cut short at the right and bottom edges.
        {3, 4, 4, ramp16, {5, 5, 5, 7, 5, 5, 5, 7, 5, 5, 5, 7, 13, 13, 13, 15}},
        // A tile larger than the picture: one tile; 3.5 rounds up.
        {100, 3, 2, {1, 2, 3, 4, 5, 6}, {4, 4, 4, 4, 4, 4}},
        {1, 3, 2, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
        {0, 3, 2, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
        {-8, 3, 2, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        Pixels grey = Grey(c.width, c.height, c.in);
        ASSERT_TRUE(fx::Mosaic(grey, c.tile));
        EXPECT_EQ(BytesOf(grey), c.out) << "tile " << c.tile;
    }
    Pixels colour = Colour(2, 1, {0, 10, 100, 2, 20, 201});
    ASSERT_TRUE(fx::Mosaic(colour, 2));
    EXPECT_EQ(BytesOf(colour), (Bytes{1, 15, 151, 1, 15, 151}));
}

TEST(AverageFilterTest, AveragesTheSquareWithEdgesRepeated) {
    struct Case {
        int size;
        Bytes in;
        Bytes out;
    };
    const Case cases[] = {
        {3, {0, 90, 180}, {30, 90, 150}},
        {2, {0, 90, 180}, {30, 90, 150}},  // even sizes round up
        {3, {0, 0, 1}, {0, 0, 1}},         // 1/3 rounds down, 2/3 up
        {5, {0, 90, 180}, {54, 90, 126}},  // 0 0 0 90 180, 0 0 90 180 180, 0 90 180 180 180
        {1, {0, 90, 180}, {0, 90, 180}},
        {-4, {0, 90, 180}, {0, 90, 180}},
    };
    for (const Case& c : cases) {
        Pixels row = Grey(3, 1, c.in);
        ASSERT_TRUE(fx::AverageFilter(row, c.size));
        EXPECT_EQ(BytesOf(row), c.out) << "row, size " << c.size;
        Pixels column = Grey(1, 3, c.in);
        ASSERT_TRUE(fx::AverageFilter(column, c.size));
        EXPECT_EQ(BytesOf(column), c.out) << "column, size " << c.size;
    }
}

// The sliding sums against the definition, on a picture larger than the window.
TEST(AverageFilterTest, MatchesTheDirectMeanOnATexturedPicture) {
    for (int bits : {8, 24}) {
        const Pixels source = Textured(23, 17, bits);
        Pixels p = source;
        constexpr int kSize = 7;
        ASSERT_TRUE(fx::AverageFilter(p, kSize));
        const int bytes = bits / 8;
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                for (int c = 0; c < bytes; ++c) {
                    int sum = 0;
                    for (int dy = -kSize / 2; dy <= kSize / 2; ++dy) {
                        for (int dx = -kSize / 2; dx <= kSize / 2; ++dx) {
                            const int sx = std::clamp(x + dx, 0, p.width - 1);
                            const int sy = std::clamp(y + dy, 0, p.height - 1);
                            sum += source.Row(sy)[sx * bytes + c];
                        }
                    }
                    const int mean = (sum + kSize * kSize / 2) / (kSize * kSize);
                    ASSERT_EQ(p.Row(y)[x * bytes + c], mean) << bits << " bits at " << x << "," << y;
                }
            }
        }
    }
}

// 10  20  30
// 40 100  60   embossed at depth 1000: 128 + centre - neighbour in the direction.
// 70  80  90
TEST(EmbossTest, TakesTheNeighbourInEachDirection) {
    const Bytes in{10, 20, 30, 40, 100, 60, 70, 80, 90};
    const int centre[8] = {208, 198, 168, 138, 148, 158, 188, 218};  // 12, 1:30, 3, ... 10:30 o'clock
    for (int direction = 0; direction < 8; ++direction) {
        Pixels grey = Grey(3, 3, in);
        ASSERT_TRUE(fx::Emboss(grey, direction, 1000));
        EXPECT_EQ(PixelAt(grey, 1, 1), (Bytes{centre[direction]})) << "direction " << direction;
        // A colour picture of the same greys gets the level in all channels.
        Bytes colourIn;
        for (int v : in) colourIn.insert(colourIn.end(), {v, v, v});
        Pixels colour = Colour(3, 3, colourIn);
        ASSERT_TRUE(fx::Emboss(colour, direction, 1000));
        EXPECT_EQ(PixelAt(colour, 1, 1), (Bytes{centre[direction], centre[direction], centre[direction]}));
    }
}

TEST(EmbossTest, ScalesByDepthUsesLumaAndRepeatsEdges) {
    Pixels grey = Grey(3, 3, {10, 20, 30, 40, 100, 60, 70, 80, 90});
    ASSERT_TRUE(fx::Emboss(grey, 0, 500));
    EXPECT_EQ(PixelAt(grey, 1, 1), (Bytes{168}));  // 128 + 80 / 2
    EXPECT_EQ(PixelAt(grey, 0, 0), (Bytes{128}));  // the top row is its own neighbour above

    Pixels flat = Grey(3, 3, {10, 20, 30, 40, 100, 60, 70, 80, 90});
    ASSERT_TRUE(fx::Emboss(flat, 5, 0));
    EXPECT_EQ(BytesOf(flat), Bytes(9, 128));

    // Red beside black, lit from 3 o'clock: the luma of red is 77.
    Pixels colour = Colour(2, 1, {0, 0, 255, 0, 0, 0});
    ASSERT_TRUE(fx::Emboss(colour, 2, 1000));
    EXPECT_EQ(BytesOf(colour), (Bytes{205, 205, 205, 128, 128, 128}));
}

// Values outside the documented ranges act as the value named beside them.
TEST(OutOfRangeTest, ParametersAreClampedOrWrapped) {
    struct Case {
        const char* what;
        std::function<bool(Pixels&)> outside;
        std::function<bool(Pixels&)> inside;
    };
    const Case cases[] = {
        {"sharpen 5000", [](Pixels& p) { return fx::Sharpen(p, 5000); }, [](Pixels& p) { return fx::Sharpen(p, 1000); }},
        {"sharpen -5000", [](Pixels& p) { return fx::Sharpen(p, -5000); }, [](Pixels& p) { return fx::Sharpen(p, -1000); }},
        {"intensity -7000", [](Pixels& p) { return fx::ChangeIntensity(p, -7000); },
         [](Pixels& p) { return fx::ChangeIntensity(p, -1000); }},
        {"contrast 1001", [](Pixels& p) { return fx::ChangeContrast(p, 1001); },
         [](Pixels& p) { return fx::ChangeContrast(p, 1000); }},
        {"hue 400", [](Pixels& p) { return fx::ChangeHue(p, 400); }, [](Pixels& p) { return fx::ChangeHue(p, 40); }},
        {"hue -320", [](Pixels& p) { return fx::ChangeHue(p, -320); }, [](Pixels& p) { return fx::ChangeHue(p, 40); }},
        {"mosaic huge", [](Pixels& p) { return fx::Mosaic(p, 1 << 30); }, [](Pixels& p) { return fx::Mosaic(p, 9); }},
        {"average 4", [](Pixels& p) { return fx::AverageFilter(p, 4); }, [](Pixels& p) { return fx::AverageFilter(p, 5); }},
        {"average 1000", [](Pixels& p) { return fx::AverageFilter(p, 1000); },
         [](Pixels& p) { return fx::AverageFilter(p, 101); }},
        {"noise 5000", [](Pixels& p) { return fx::AddNoise(p, 5000, 0, 3); },
         [](Pixels& p) { return fx::AddNoise(p, 1000, 0, 3); }},
        {"noise channel 9", [](Pixels& p) { return fx::AddNoise(p, 300, 9, 3); },
         [](Pixels& p) { return fx::AddNoise(p, 300, 0, 3); }},
        {"emboss direction 9", [](Pixels& p) { return fx::Emboss(p, 9, 600); },
         [](Pixels& p) { return fx::Emboss(p, 1, 600); }},
        {"emboss direction -1", [](Pixels& p) { return fx::Emboss(p, -1, 600); },
         [](Pixels& p) { return fx::Emboss(p, 7, 600); }},
        {"emboss depth 2000", [](Pixels& p) { return fx::Emboss(p, 2, 2000); },
         [](Pixels& p) { return fx::Emboss(p, 2, 1000); }},
        {"emboss depth -5", [](Pixels& p) { return fx::Emboss(p, 2, -5); }, [](Pixels& p) { return fx::Emboss(p, 2, 0); }},
        {"rotate 45000", [](Pixels& p) { return fx::Rotate(p, 45000, true, 0); },
         [](Pixels& p) { return fx::Rotate(p, 9000, true, 0); }},
        {"rotate -33000", [](Pixels& p) { return fx::Rotate(p, -33000, true, 7); },
         [](Pixels& p) { return fx::Rotate(p, 3000, true, 7); }},
    };
    for (int bits : {24, 8}) {
        for (const Case& c : cases) {
            Pixels outside = Textured(9, 7, bits);
            Pixels inside = outside;
            ASSERT_TRUE(c.outside(outside)) << c.what;
            ASSERT_TRUE(c.inside(inside)) << c.what;
            EXPECT_EQ(outside.width, inside.width) << c.what;
            EXPECT_EQ(BytesOf(outside), BytesOf(inside)) << c.what << ", " << bits << " bits";
        }
    }
}

// An empty picture, or fields that do not describe one, fail and stay as they are.
TEST(OutOfRangeTest, PicturesThatAreNotPicturesFail) {
    Pixels shortBuffer = Pixels::Make(4, 4, 24);
    shortBuffer.data.resize(20);
    Pixels oddDepth = Pixels::Make(4, 4, 24);
    oddDepth.bitsPerPixel = 16;
    Pixels narrowStride = Pixels::Make(4, 4, 24);
    narrowStride.stride = 8;
    for (const Pixels& bad : {Pixels{}, shortBuffer, oddDepth, narrowStride}) {
        for (const NamedEffect& effect : AllEffects()) {
            Pixels p = bad;
            EXPECT_FALSE(effect.apply(p)) << effect.name;
            EXPECT_EQ(p.data, bad.data) << effect.name;
            EXPECT_EQ(p.bitsPerPixel, bad.bitsPerPixel) << effect.name;
        }
        EXPECT_FALSE(fx::IsGrayScale(bad));
    }
}

}  // namespace
}  // namespace effects_test
