// The conversion without windows: format choices, movies made by the test
// converted and decoded back, bad inputs, cancel and a full disk.
#include <gtest/gtest.h>


#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "SyntheticAvi.h"
#include "encoder/AviToMpeg.h"
#include "encoder/MpegChoices.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempEnvironment.h"
#include "tests/support/Unprivileged.h"

extern "C" {
#include <libavutil/log.h>
}

namespace encoder {
namespace {

namespace fs = std::filesystem;
using test::AviRecipe;
using test::MakeAvi;
using test::ReadMovie;

TEST(MpegChoicesTest, OutputNameReplacesTheLastExtensionOfTheFileName) {
    // Only a dot inside the file name counts: the one in the folder a.b is left alone, and a
    // leading dot as in .hidden starts a name, not an extension. An input already ending in .MPG
    // maps to itself, which Convert refuses, as the clip.mpg case below shows.
    const struct {
        const char* input;
        const char* output;
    } cases[] = {
        {"/m/Movie/rec.avi", "/m/Movie/rec.mpg"},   {"/m/Movie/REC.AVI", "/m/Movie/REC.mpg"},
        {"/m/a.b/rec", "/m/a.b/rec.mpg"},           {"rec.x.avi", "rec.x.mpg"},
        {"/m/.hidden", "/m/.hidden.mpg"},           {"/m/same.MPG", "/m/same.MPG"},
        {"/m/영상 1.avi", "/m/영상 1.mpg"},
    };
    for (const auto& c : cases) EXPECT_EQ(OutputPathFor(c.input), c.output) << c.input;
}

TEST(MpegChoicesTest, CodecBySize) {
    EXPECT_EQ(VideoCodecFor(640, 480), VideoCodec::Mpeg1);
    // MPEG-1 stores width and height in 12 bits each, so 4095 is the last size that fits. MPEG-2
    // has 14 bits, which makes 16384 too wide for either.
    EXPECT_EQ(VideoCodecFor(4095, 4095), VideoCodec::Mpeg1);
    EXPECT_EQ(VideoCodecFor(4096, 2160), VideoCodec::Mpeg2);
    EXPECT_EQ(VideoCodecFor(16384, 100), VideoCodec::None);
    EXPECT_EQ(VideoCodecFor(0, 100), VideoCodec::None);
}

TEST(MpegChoicesTest, FrameRateIsTheSourcesOrTheNearestCarried) {
    // A rate that MPEG carries is kept, and others go to the closest one: 27 is 2 away from 25 but
    // almost 3 from 29.97, while 28 is nearer to 29.97. Rates outside the range go to its ends, 15
    // to 23.976 and 120 to 60. A rate of zero falls back to 25.
    const struct {
        Rate source;
        Rate expected;
    } cases[] = {
        {{30, 1}, {30, 1}},       {{25, 1}, {25, 1}},         {{30000, 1001}, {30000, 1001}},
        {{2997, 100}, {30000, 1001}}, {{15, 1}, {24000, 1001}}, {{10, 1}, {24000, 1001}},
        {{27, 1}, {25, 1}}, {{28, 1}, {30000, 1001}}, {{120, 1}, {60, 1}},        {{0, 1}, {25, 1}},
    };
    for (const auto& c : cases) {
        const Rate r = OutputFrameRate(c.source);
        EXPECT_EQ(r, c.expected) << c.source.num << "/" << c.source.den;
    }
}

TEST(MpegChoicesTest, VideoRateGrowsWithThePixelsAndTheBufferFitsTheHeader) {
    const VideoRateLimits vga = OutputVideoRate(640, 480, {30, 1});
    // Three bits for each pixel: 640 x 480 x 30 x 3 is 27,648,000, and the buffer holds half a
    // second of that.
    EXPECT_EQ(vga.maxBitRate, 27'648'000);
    EXPECT_EQ(vga.bufferBits, 13'824'000);
    const VideoRateLimits small = OutputVideoRate(176, 144, {24000, 1001});
    // The same sum gives only about 1.8 million here, so the lower limit of 4 million applies.
    EXPECT_EQ(small.maxBitRate, 4'000'000);
    EXPECT_EQ(small.bufferBits, 2'000'000);
    // Half a second would be far more than the header can state. MPEG-1 gives the buffer size in
    // 10 bits, in units of 16384 bits, so 1023 units is the most.
    EXPECT_EQ(OutputVideoRate(1920, 1080, {60, 1}).bufferBits, 1023 * 16384);
}

TEST(MpegChoicesTest, SoundFormat) {
    // MPEG-1 sound has three sample rates, 32000, 44100 and 48000. A source goes up to the next of
    // them, so 44101 already becomes 48000, and anything higher comes down to 48000.
    EXPECT_EQ(OutputSampleRate(8000), 32000);
    EXPECT_EQ(OutputSampleRate(44100), 44100);
    EXPECT_EQ(OutputSampleRate(44101), 48000);
    EXPECT_EQ(OutputSampleRate(96000), 48000);
    EXPECT_EQ(OutputChannels(1), 1);
    EXPECT_EQ(OutputChannels(6), 2);
}

class ConversionTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return env.Root() + "/" + name; }
    // Files in the scratch folder other than the inputs the test made.
    std::vector<std::string> Leftovers(const std::string& except) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(env.Root())) {
            const std::string name = entry.path().filename().string();
            if (name != except) names.push_back(name);
        }
        return names;
    }
    kivo::test::TempEnvironment env;
    // Handed to each Convert call of a test. The fixture is built anew for each test, so a cancel
    // never carries over into the next one.
    std::atomic<bool> cancel{false};
};

struct RoundTrip {
    const char* name;
    AviRecipe recipe;
    double outputRate;
    int outputFrames;
    int outputSampleRate;  // 0: no sound expected
    int outputChannels;
};

TEST_F(ConversionTest, MoviesConvertAndDecodeBack) {
    // A recipe lists width, height, the frame rate as a fraction, the frame count, the sample
    // rate, the channels and whether the pictures are raw. In the webcam case 45 frames at 15 fps
    // last 3 seconds, and 3 x 23.976 is 71.9, so 72 frames are expected: pictures are repeated
    // rather than played faster.
    const RoundTrip cases[] = {
        {"mjpeg 30 fps, mono PCM", {320, 240, 30, 1, 90, 22050, 1, false}, 30.0, 90, 32000, 1},
        {"webcam 15 fps keeps its 3 s", {176, 144, 15, 1, 45, 11025, 1, false}, 23.976, 72, 32000, 1},
        {"stereo 44.1 kHz", {320, 240, 25, 1, 50, 44100, 2, false}, 25.0, 50, 44100, 2},
        {"raw pictures, no sound", {160, 120, 25, 1, 25, 0, 0, true}, 25.0, 25, 0, 0},
        {"odd size", {161, 121, 25, 1, 25, 0, 0, false}, 25.0, 25, 0, 0},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string avi = Path("in.avi");
        ASSERT_TRUE(MakeAvi(avi, c.recipe));
        std::vector<int> totals, counts;
        AviToMpeg conversion;
        conversion.OnTotal([&](int n) { totals.push_back(n); });
        conversion.OnProgress([&](int n) { counts.push_back(n); });
        std::string output;
        ASSERT_EQ(conversion.Convert(avi, &output, cancel), EncodeResult::Ok);
        EXPECT_EQ(output, Path("in.mpg"));
        EXPECT_EQ(Leftovers("in.avi"), std::vector<std::string>{"in.mpg"});

        // The total is reported once, and both callbacks count source frames, not written ones:
        // the webcam movie ends at 45 although its output has 72 frames.
        EXPECT_EQ(totals, std::vector<int>{c.recipe.frames});
        ASSERT_FALSE(counts.empty());
        EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
        EXPECT_EQ(counts.back(), c.recipe.frames);

        const test::MovieFacts facts = ReadMovie(output);
        ASSERT_TRUE(facts.opened);
        EXPECT_EQ(facts.format, "mpeg");
        EXPECT_EQ(facts.videoCodec, "mpeg1video");
        EXPECT_EQ(facts.width, c.recipe.width);
        EXPECT_EQ(facts.height, c.recipe.height);
        EXPECT_NEAR(facts.frameRate, c.outputRate, 0.01);
        EXPECT_EQ(facts.videoFrames, c.outputFrames);
        const double seconds = double(c.recipe.frames) * c.recipe.fpsDen / c.recipe.fpsNum;
        // Rounding to whole frames may cost up to one output frame: 72 frames at 23.976 fps last
        // 3.003 seconds instead of 3.
        EXPECT_NEAR(facts.videoFrames / facts.frameRate, seconds, 1.0 / c.outputRate + 1e-6);
        if (c.outputSampleRate) {
            EXPECT_EQ(facts.audioCodec, "mp2");
            EXPECT_EQ(facts.sampleRate, c.outputSampleRate);
            EXPECT_EQ(facts.channels, c.outputChannels);
            // The sound lasts as long as the pictures, to within one MP2 frame.
            EXPECT_NEAR(double(facts.audioSamples) / facts.sampleRate, seconds, 1152.0 / facts.sampleRate + 1e-6);
            // The level of a sine with a peak of 12000 on the 16-bit scale is about 0.259, so lost
            // or badly distorted sound falls outside the margin.
            EXPECT_NEAR(facts.audioRms, 12000.0 / 32768 / std::sqrt(2.0), 0.03);  // the tone survived
        } else {
            EXPECT_TRUE(facts.audioCodec.empty());
        }
        // The next case uses the same names, so an output left here could pass for its result.
        fs::remove(output);
    }
}

TEST_F(ConversionTest, BadInputsFailAndLeaveNothing) {
    ASSERT_TRUE(MakeAvi(Path("good.avi"), AviRecipe{}));
    const std::string good = kivo::test::TempEnvironment::ReadFile(Path("good.avi"));
    env.WriteFile(Path("text.avi"), "just some words, not a movie\n");
    env.WriteFile(Path("empty.avi"), "");
    // The first 200 bytes of a good movie: it begins properly and breaks off early.
    env.WriteFile(Path("cut.avi"), good.substr(0, 200));
    std::string noise = good.substr(0, 12);  // a RIFF AVI header over noise
    // Computed rather than random, so each run tests the same bytes.
    for (int i = 0; i < 5000; ++i) noise += static_cast<char>((i * 7919) >> 3);
    env.WriteFile(Path("noise.avi"), noise);
    fs::create_directory(Path("folder.avi"));
    env.WriteFile(Path("clip.mpg"), "not converted onto itself");

    const struct {
        std::string path;
        EncodeResult expected;
    } cases[] = {
        {"", EncodeResult::BadArgument},
        {Path("missing.avi"), EncodeResult::MissingFile},
        {Path("nofolder/x.avi"), EncodeResult::MissingFile},
        {Path("folder.avi"), EncodeResult::NotAMovie},
        {Path("text.avi"), EncodeResult::NotAMovie},
        {Path("empty.avi"), EncodeResult::NotAMovie},
        {Path("cut.avi"), EncodeResult::NotAMovie},
        {Path("noise.avi"), EncodeResult::NotAMovie},
        {Path("clip.mpg"), EncodeResult::BadArgument},
        {"/dev/zero", EncodeResult::NotAMovie},
    };
    // Listed after the inputs above are made, so any file a failed conversion adds or removes
    // shows up as a difference.
    const auto before = Leftovers("");
    for (const auto& c : cases) {
        // A failed conversion must not touch the caller's string, and the marker text would reveal
        // it.
        std::string output = "unchanged";
        EXPECT_EQ(AviToMpeg().Convert(c.path, &output, cancel), c.expected) << c.path;
        EXPECT_EQ(output, "unchanged") << c.path;
        EXPECT_EQ(Leftovers(""), before) << c.path;
    }
}

TEST_F(ConversionTest, PicturesThatDoNotMatchTheDeclaredSizeFail) {
    // The file holds raw 64 x 48 pictures while its header will declare a smaller size. It still
    // opens as a movie, so the failure expected is UnreadableStream and not NotAMovie.
    AviRecipe lying{64, 48, 25, 1, 10, 0, 0, true};
    const struct {
        const char* name;
        int width;
        int height;
    } cases[] = {
        {"1 x 1 declared", 1, 1},
        {"smaller declared", 32, 48},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lying.declaredWidth = c.width;
        lying.declaredHeight = c.height;
        ASSERT_TRUE(MakeAvi(Path("lying.avi"), lying));
        std::string output = "unchanged";
        EXPECT_EQ(AviToMpeg().Convert(Path("lying.avi"), &output, cancel), EncodeResult::UnreadableStream);
        EXPECT_EQ(output, "unchanged");
        EXPECT_EQ(Leftovers("lying.avi"), std::vector<std::string>{});
    }
}

TEST_F(ConversionTest, CancelStopsAndKeepsTheOlderResult) {
    ASSERT_TRUE(MakeAvi(Path("in.avi"), AviRecipe{}));
    env.WriteFile(Path("in.mpg"), "older result");
    AviToMpeg conversion;
    conversion.OnProgress([&](int n) {
        // The flag is set from inside the conversion, through its own progress callback, so the
        // stop comes at a known point, after work has been done.
        if (n >= 10) cancel = true;
    });
    EXPECT_EQ(conversion.Convert(Path("in.avi"), nullptr, cancel), EncodeResult::Cancelled);
    // The earlier file has to survive with its content, so the conversion may not write to the
    // final name before it has succeeded. The listing below shows that nothing else stays behind
    // either.
    EXPECT_EQ(kivo::test::TempEnvironment::ReadFile(Path("in.mpg")), "older result");
    EXPECT_EQ(Leftovers("in.avi"), std::vector<std::string>{"in.mpg"});
}

TEST_F(ConversionTest, OutputThatCannotBePlacedFails) {
    ASSERT_TRUE(MakeAvi(Path("in.avi"), AviRecipe{}));
    fs::create_directory(Path("in.mpg"));  // the target name is taken by a folder
    // The conversion itself can run here, but its result cannot take the place of a folder. The
    // folder must remain, with no other file beside it.
    EXPECT_EQ(AviToMpeg().Convert(Path("in.avi"), nullptr, cancel), EncodeResult::UnwritableFolder);
    EXPECT_TRUE(fs::is_directory(Path("in.mpg")));
    EXPECT_EQ(Leftovers("in.avi"), std::vector<std::string>{"in.mpg"});
}

TEST_F(ConversionTest, FullDiskFailsWithoutAPartialFile) {
    ASSERT_TRUE(MakeAvi(Path("in.avi"), AviRecipe{}));
    // Set only after the input is written and lifted before the checks, so that just the
    // conversion runs under the limit.
    kivo::test::FileSizeLimit limit(64 * 1024);
    ASSERT_TRUE(limit.Set());
    const EncodeResult result = AviToMpeg().Convert(Path("in.avi"), nullptr, cancel);
    limit.Lift();
    EXPECT_EQ(result, EncodeResult::WriteFailed);
    EXPECT_TRUE(Leftovers("in.avi").empty());
}

TEST_F(ConversionTest, ReadOnlyFolderFails) {
    // With a user's rights: root writes into read-only folders.
    kivo::test::UnprivilegedRun user;
    const std::string folder = user.Folder() + "/ro";
    EXPECT_TRUE(user.Run([&] {
        fs::create_directory(folder);
        if (!MakeAvi(folder + "/in.avi", AviRecipe{})) return false;
        // Taken away after the movie is written. Read and search rights remain, so the input can
        // still be opened but no file can be created next to it.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        return AviToMpeg().Convert(folder + "/in.avi", nullptr, cancel) == EncodeResult::UnwritableFolder;
    }));
}

// FFmpeg's log lines while it lives; encoder threads may log too.
class FfmpegLogCapture {
public:
    // FFmpeg has one log callback for the whole process, so only one capture may be alive at a
    // time. The destructor puts the default callback back.
    FfmpegLogCapture() { av_log_set_callback(&Collect); }
    ~FfmpegLogCapture() { av_log_set_callback(&av_log_default_callback); }
    FfmpegLogCapture(const FfmpegLogCapture&) = delete;
    FfmpegLogCapture& operator=(const FfmpegLogCapture&) = delete;

    // Counts the lines that contain the text; a line holding it twice counts once.
    static int Count(const std::string& text) {
        const std::lock_guard lock(s_mutex);
        int n = 0;
        for (const std::string& line : s_lines) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

private:
    static void Collect(void*, int level, const char* format, va_list args) {
        // FFmpeg's levels grow as messages matter less, so this keeps warnings and errors and
        // drops the rest.
        if (level > AV_LOG_WARNING) return;
        std::string line(1024, '\0');
        const int length = std::vsnprintf(line.data(), line.size(), format, args);
        // vsnprintf returns the length the whole text needs, not what it wrote: for 2000
        // characters it returns 2000 while 1023 are in the buffer, so the smaller number is used.
        // A negative result means failure and gives an empty line.
        line.resize(length < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(length), line.size() - 1));
        const std::lock_guard lock(s_mutex);
        s_lines.push_back(std::move(line));
    }
    // Static because the callback is a plain function that gets no pointer to the capture. The
    // lines of successive captures therefore add up.
    static inline std::mutex s_mutex;
    static inline std::vector<std::string> s_lines;
};

TEST_F(ConversionTest, OutputKeepsItsBufferModel) {
    // A 640x480 recording: its pictures need more than the muxer's default
    // rate, which the buffer model must account for.
    ASSERT_TRUE(MakeAvi(Path("vga.avi"), AviRecipe{640, 480, 30, 1, 120, 22050, 1, false}));
    std::string output;
    {
        // The inner block ends the capture before the output is decoded below, so messages from
        // reading it back are not collected.
        const FfmpegLogCapture log;
        ASSERT_EQ(AviToMpeg().Convert(Path("vga.avi"), &output, cancel), EncodeResult::Ok);
        EXPECT_EQ(log.Count("buffer underflow"), 0);
    }
    EXPECT_EQ(ReadMovie(output).videoFrames, 120);
}

}  // namespace
}  // namespace encoder
