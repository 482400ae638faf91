// Frames at a position are exactly the frames shown there, in every kind of
// movie the movie viewer opens: the picture of each captured position shows
// that position's own number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NumberedMovie.h"
#include "TempEnvironment.h"
#include "imaging/ErrorCodes.h"
#include "media/Movie.h"

namespace media::test {
namespace {

struct ExactCase {
    const char* name;
    const char* file;
    MovieRecipe recipe;
};

std::ostream& operator<<(std::ostream& os, const ExactCase& c) { return os << c.name; }

class FrameExactTest : public ::testing::TestWithParam<ExactCase> {};

TEST_P(FrameExactTest, EveryCapturedPositionShowsItsOwnFrame) {
    kivo::test::TempEnvironment env;
    const ExactCase& c = GetParam();
    const std::string path = env.Root() + "/" + c.file;
    ASSERT_TRUE(MakeNumberedMovie(path, c.recipe));

    const std::vector<Signature> truth = DecodeAll(path);
    Movie movie;
    ASSERT_EQ(movie.Load(path), imaging::kSuccess);
    const int frames = c.recipe.frames;
    ASSERT_EQ(movie.Length(), frames);
    ASSERT_EQ(static_cast<int>(truth.size()), frames);
    EXPECT_EQ(movie.Width(), c.recipe.width);
    EXPECT_EQ(movie.Height(), c.recipe.height);

    // First, second, middle, last; then backwards and across groups of
    // pictures, so every read needs its own seek.
    const std::vector<int> positions = {0, 1, frames / 2, frames - 1, frames / 2 - 1, 2, frames - 2,
                                        frames / 3, c.recipe.gop + 1, c.recipe.gop - 1, 1, 0};
    for (int n : positions) {
        imaging::Pixels picture;
        ASSERT_EQ(movie.GetFrame(n, picture), imaging::kSuccess) << "position " << n;
        EXPECT_EQ(picture.width, c.recipe.width);
        // The frame a plain decode shows there; its drawn number too, where
        // the coding left it readable.
        EXPECT_TRUE(Same(SignatureOf(picture), truth[n])) << "position " << n;
        const int number = ReadNumber(picture);
        if (number >= 0) {
            EXPECT_EQ(number, n);
        }
    }
    imaging::Pixels none;
    EXPECT_EQ(movie.GetFrame(frames, none), imaging::kErrorInvalidParameter);
    EXPECT_EQ(movie.GetFrame(-1, none), imaging::kErrorInvalidParameter);
}

TEST_P(FrameExactTest, ReadingOnwardWithinAGroupStaysExact) {
    kivo::test::TempEnvironment env;
    const ExactCase& c = GetParam();
    const std::string path = env.Root() + "/" + c.file;
    ASSERT_TRUE(MakeNumberedMovie(path, c.recipe));
    const std::vector<Signature> truth = DecodeAll(path);
    Movie movie;
    ASSERT_EQ(movie.Load(path), imaging::kSuccess);
    ASSERT_EQ(movie.Length(), static_cast<int>(truth.size()));
    for (int n = 0; n < movie.Length(); n += 3) {
        imaging::Pixels picture;
        ASSERT_EQ(movie.GetFrame(n, picture), imaging::kSuccess) << "position " << n;
        ASSERT_TRUE(Same(SignatureOf(picture), truth[n])) << "position " << n;
    }
}

const ExactCase kCases[] = {
    {"AviMjpeg", "rec.avi", {Kind::AviMjpeg, 320, 240, 15, 100, 1, 0, 44100, 1}},
    {"AviRaw", "raw.avi", {Kind::AviRaw, 160, 120, 30, 40, 1, 0, 22050, 1}},
    {"Mpeg1LongGroups", "conv.mpg", {Kind::Mpeg1Ps, 320, 240, 25, 150, 60, 2, 44100, 2}},
    {"Mpeg2OpenGroups", "dvd.mpg", {Kind::Mpeg2Ps, 352, 288, 25, 120, 45, 2, 48000, 2}},
    {"Mpeg1Elementary", "clip.m1v", {Kind::Mpeg1Elementary, 320, 240, 25, 90, 30, 2, 0, 1}},
    {"VideoCd", "avseq01.dat", {Kind::Mpeg1Ps, 352, 240, 30, 90, 18, 2, 44100, 2}},
    {"Asf", "clip.asf", {Kind::Asf, 320, 240, 25, 80, 25, 0, 0, 1}},
};

INSTANTIATE_TEST_SUITE_P(Movies, FrameExactTest, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace media::test
