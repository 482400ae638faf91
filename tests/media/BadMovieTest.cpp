// Files that are not movies, or damaged ones: the load fails with a code,
// or loads what is there; nothing crashes or hangs.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "NumberedMovie.h"
#include "TempEnvironment.h"
#include "Unprivileged.h"
#include "imaging/ErrorCodes.h"
#include "media/Movie.h"

namespace media::test {
namespace {

using Bytes = std::vector<char>;

// A file that cannot be opened gives an empty vector, not a failure, so callers check that the
// movie was made before they read it.
Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const Bytes& bytes) {
    // The stream is a temporary and closes at the end of this statement, so the bytes are in the
    // file before a caller loads it. An old file is replaced, and empty bytes leave an empty file.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Overwrites the 32-bit field `offset` bytes into the first chunk named tag.
void Patch(Bytes& bytes, const char* tag, std::size_t offset, std::uint32_t value) {
    // A RIFF chunk is a 4-byte tag, a 4-byte size and then its data, so offset counts from 8 bytes
    // after the tag. The loop bound keeps the whole field inside the buffer. The value is copied
    // in the machine's byte order, which matches the file on little-endian machines.
    for (std::size_t i = 0; i + 8 + offset + 4 <= bytes.size(); ++i) {
        if (std::memcmp(bytes.data() + i, tag, 4) == 0) {
            std::memcpy(bytes.data() + i + 8 + offset, &value, 4);
            return;
        }
    }
    // FAIL returns from this function alone, which must therefore return void; the calling test is
    // marked as failed but runs on.
    FAIL() << "no " << tag;
}

struct BadCase {
    const char* name;
    // Gets the temporary folder and the path of an intact movie, and returns the path to load. A
    // case that changes the movie writes its result to a new file.
    std::function<std::string(const std::string& dir, const std::string& good)> make;
    int expected;  // the load's code
};

// GoogleTest prints the parameter through this when a case fails; the name says more than the
// bytes of the struct.
std::ostream& operator<<(std::ostream& os, const BadCase& c) { return os << c.name; }

class BadMovieTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadMovieTest, LoadFailsWithItsCode) {
    kivo::test::TempEnvironment env;
    const std::string good = env.Root() + "/good.avi";
    // The movie of 50 frames is made for each case, also for those that ignore it, so a failure to
    // make movies at all shows here and not as a wrong code.
    ASSERT_TRUE(MakeNumberedMovie(good, {Kind::AviMjpeg, 160, 120, 25, 50, 1, 0, 22050, 1}));
    const std::string path = GetParam().make(env.Root(), good);
    Movie movie;
    EXPECT_EQ(movie.Load(path), GetParam().expected);
    EXPECT_FALSE(movie.IsLoaded());
    // A failed load must leave an empty object: length 0, and calls that need a movie answer
    // kErrorNoMovie rather than the code of the load.
    EXPECT_EQ(movie.Length(), 0);
    imaging::Pixels picture;
    EXPECT_EQ(movie.GetFrame(0, picture), imaging::kErrorNoMovie);
    EXPECT_EQ(movie.Play(), imaging::kErrorNoMovie);
}

const BadCase kBadCases[] = {
    {"Missing", [](const std::string& dir, const std::string&) { return dir + "/none.avi"; }, imaging::kErrorFileNotFound},
    {"Folder", [](const std::string& dir, const std::string&) { return dir; }, imaging::kErrorFileRead},
    {"Fifo",
     [](const std::string& dir, const std::string&) {
         // As with a folder, the path exists but is no regular file, so the code is kErrorFileRead
         // and not kErrorFileNotFound. A load that opened the pipe and waited for a writer would
         // hang the test.
         const std::string path = dir + "/pipe.avi";
         ::mkfifo(path.c_str(), 0600);
         return path;
     },
     imaging::kErrorFileRead},
    {"Empty",
     [](const std::string& dir, const std::string&) {
         WriteAll(dir + "/empty.avi", {});
         return dir + "/empty.avi";
     },
     imaging::kErrorMovieFormat},
    {"Text",
     [](const std::string& dir, const std::string&) {
         const std::string text = "This is not a movie, only a few words of text.\n";
         WriteAll(dir + "/text.mpg", Bytes(text.begin(), text.end()));
         return dir + "/text.mpg";
     },
     imaging::kErrorMovieFormat},
    {"HeaderOnly",
     [](const std::string& dir, const std::string& good) {
         Bytes bytes = ReadAll(good);
         bytes.resize(2048);
         WriteAll(dir + "/cut.avi", bytes);
         return dir + "/cut.avi";
     },
     imaging::kErrorMovieFormat},
    {"NoFrames",
     [](const std::string& dir, const std::string&) {
         // With 0 frames the container is still a known format, so the expected code is
         // kErrorMovieDamaged; kErrorMovieFormat is for files not recognised as a movie.
         MakeNumberedMovie(dir + "/zero.avi", {Kind::AviMjpeg, 160, 120, 25, 0, 1, 0, 0, 1});
         return dir + "/zero.avi";
     },
     imaging::kErrorMovieDamaged},
    {"GarbagePictures",
     [](const std::string& dir, const std::string& good) {
         // Every picture's bytes replaced by noise: the index is fine, nothing decodes.
         Bytes bytes = ReadAll(good);
         for (std::size_t i = 0; i + 8 < bytes.size(); ++i) {
             // "00dc" marks a compressed picture of stream 0, followed by its size. The noise
             // starts after these 8 bytes, so the picture chunk keeps its own tag and size. The
             // upper bound is cut to the buffer in case the size read points past its end.
             if (std::memcmp(bytes.data() + i, "00dc", 4) == 0) {
                 std::uint32_t size = 0;
                 std::memcpy(&size, bytes.data() + i + 4, 4);
                 for (std::size_t k = i + 8; k < std::min(bytes.size(), i + 8 + size); ++k)
                     bytes[k] = static_cast<char>(k * 7919 % 251);
             }
         }
         WriteAll(dir + "/noise.avi", bytes);
         return dir + "/noise.avi";
     },
     imaging::kErrorMovieDamaged},
};

// The case name becomes the end of the test name, as in LoadFailsWithItsCode/Fifo, so names must
// be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Files, BadMovieTest, ::testing::ValuesIn(kBadCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(DamagedMovieTest, ALyingFrameCountGivesTheFramesThatAreThere) {
    kivo::test::TempEnvironment env;
    const std::string path = env.Root() + "/lying.avi";
    ASSERT_TRUE(MakeNumberedMovie(path, {Kind::AviMjpeg, 160, 120, 25, 30, 1, 0, 0, 1}));
    Bytes bytes = ReadAll(path);
    // Both counts are changed, in the main header and in the stream header, so neither can give
    // away the true 30. Load has to find the number from the pictures themselves.
    Patch(bytes, "avih", 16, 100000);  // total frames
    Patch(bytes, "strh", 32, 100000);  // the stream's length
    WriteAll(path, bytes);
    Movie movie;
    ASSERT_EQ(movie.Load(path), imaging::kSuccess);
    EXPECT_EQ(movie.Length(), 30);
    imaging::Pixels picture;
    // Reading the last position shows that the length of 30 is not just a number: frame 29 is
    // there and is the right one.
    ASSERT_EQ(movie.GetFrame(29, picture), imaging::kSuccess);
    EXPECT_EQ(ReadNumber(picture), 29);
}

TEST(DamagedMovieTest, ACutMovieLoadsTheFramesBeforeTheCut) {
    kivo::test::TempEnvironment env;
    const std::string path = env.Root() + "/cut.mpg";
    ASSERT_TRUE(MakeNumberedMovie(path, {Kind::Mpeg1Ps, 320, 240, 25, 100, 12, 2, 44100, 2}));
    Bytes bytes = ReadAll(path);
    bytes.resize(bytes.size() / 2);
    WriteAll(path, bytes);
    Movie movie;
    ASSERT_EQ(movie.Load(path), imaging::kSuccess);
    // Half the bytes do not mean exactly half the frames, so the length is held only between loose
    // bounds.
    ASSERT_GT(movie.Length(), 10);
    ASSERT_LT(movie.Length(), 100);
    // Every position either gives its own picture or a code; the last
    // picture may be the one cut through.
    for (int n = 0; n < movie.Length(); n += 7) {
        imaging::Pixels picture;
        const int result = movie.GetFrame(n, picture);
        // ReadNumber gives a negative value when the drawn number cannot be read, which is allowed
        // here. A readable number has to match its position: a cut may lose a picture but must not
        // shift the others.
        if (result == imaging::kSuccess && ReadNumber(picture) >= 0) {
            EXPECT_EQ(ReadNumber(picture), n);
        }
        if (result != imaging::kSuccess) {
            EXPECT_EQ(result, imaging::kErrorMovieFrame);
        }
    }
}

TEST(DamagedMovieTest, DamagedPicturesFailAloneAndTheRestStayExact) {
    kivo::test::TempEnvironment env;
    const std::string path = env.Root() + "/hurt.avi";
    ASSERT_TRUE(MakeNumberedMovie(path, {Kind::AviMjpeg, 160, 120, 25, 40, 1, 0, 0, 1}));
    Bytes bytes = ReadAll(path);
    // Noise over the middle of the file: some pictures lose their data.
    for (std::size_t k = bytes.size() * 2 / 5; k < bytes.size() * 3 / 5; ++k) bytes[k] = static_cast<char>(k * 31 % 256);
    WriteAll(path, bytes);
    Movie movie;
    ASSERT_EQ(movie.Load(path), imaging::kSuccess);
    int exact = 0;
    for (int n = 0; n < movie.Length(); ++n) {
        imaging::Pixels picture;
        if (movie.GetFrame(n, picture) == imaging::kSuccess && ReadNumber(picture) == n) ++exact;
    }
    // The noise covers one fifth of the file. If the length is still 40, at least 40 / 3 = 13
    // pictures must be exact, well below the share left untouched, so the test does not depend on
    // where chunks fall.
    EXPECT_GE(exact, movie.Length() / 3);  // the undamaged ends
    imaging::Pixels first;
    ASSERT_EQ(movie.GetFrame(0, first), imaging::kSuccess);
    EXPECT_EQ(ReadNumber(first), 0);
}

TEST(DamagedMovieTest, AFileWithoutReadRightsIsRefused) {
    // With a user's rights: root reads every file.
    kivo::test::UnprivilegedRun user;
    const std::string path = user.Folder() + "/locked.avi";
    EXPECT_TRUE(user.Run([&] {
        // The movie has to be written before its rights are removed. The outcome travels out as a
        // bool, so a movie that could not be made also fails the test.
        if (!MakeNumberedMovie(path, {Kind::AviMjpeg, 160, 120, 25, 5, 1, 0, 0, 1})) return false;
        ::chmod(path.c_str(), 0);
        Movie movie;
        return movie.Load(path) == imaging::kErrorFileRead;
    }));
}

}  // namespace
}  // namespace media::test
