// Play with sound on a file sink (no sound card needed): the sound arrives
// whole and in its place, the pictures come in order, the end is reported
// once; without a sound device the picture still plays.
#include <gtest/gtest.h>

#include <alsa/asoundlib.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "NumberedMovie.h"
#include "TempEnvironment.h"
#include "imaging/ErrorCodes.h"
#include "media/Movie.h"

namespace media::test {
namespace {

// An ALSA configuration of our own: "kivofile" writes raw samples to a file
// (through a null device, which takes them as fast as they come), "kivonone"
// cannot be opened.
class SoundSink {
public:
    explicit SoundSink(const std::string& dir) : m_file(dir + "/sound.raw"), m_config(dir + "/asound.conf") {
        std::ofstream(m_config) << "pcm.kivonull { type null }\n"
                                << "pcm.kivofile { type file slave.pcm \"kivonull\" file \"" << m_file
                                << "\" format \"raw\" }\n"
                                << "pcm.kivonone { type hw card 97 }\n";
        ::setenv("ALSA_CONFIG_PATH", m_config.c_str(), 1);
        snd_config_update_free_global();  // read it on the next open
    }
    ~SoundSink() {
        ::unsetenv("ALSA_CONFIG_PATH");
        snd_config_update_free_global();
    }
    SoundSink(const SoundSink&) = delete;
    SoundSink& operator=(const SoundSink&) = delete;

    std::vector<std::int16_t> Samples() const {
        std::ifstream in(m_file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        std::vector<std::int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }

private:
    std::string m_file;
    std::string m_config;
};

// Records what a movie hands out while it plays.
struct Watcher {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> events;
    std::vector<int> numbers;

    void Attach(Movie& movie) {
        movie.SetSinks(
            [this](std::shared_ptr<const imaging::Pixels> pixels) {
                std::lock_guard lock(mutex);
                numbers.push_back(ReadNumber(*pixels));
            },
            [this](int code) {
                std::lock_guard lock(mutex);
                events.push_back(code);
                changed.notify_all();
            });
    }
    // A guard against a hang, not a measure: play of a few seconds ends long before.
    bool WaitForEnd() {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(60), [this] { return !events.empty(); });
    }
};

// Where the sound first rises above a whisper, from sample `from` on (mono
// or the first channel), in seconds; -1 when it never does.
double FirstSound(const std::vector<std::int16_t>& samples, int channels, int rate, double from) {
    for (std::size_t i = static_cast<std::size_t>(from * rate) * channels; i < samples.size(); i += channels)
        if (std::abs(samples[i]) > 3000) return double(i / channels) / rate;
    return -1;
}

// The start of the first stretch of 20 ms without sound after `from`.
double FirstSilence(const std::vector<std::int16_t>& samples, int channels, int rate, double from) {
    const std::size_t quiet = static_cast<std::size_t>(rate / 50);
    std::size_t run = 0;
    for (std::size_t i = static_cast<std::size_t>(from * rate) * channels; i < samples.size(); i += channels) {
        run = std::abs(samples[i]) < 300 ? run + 1 : 0;
        if (run == quiet) return double(i / channels + 1 - quiet) / rate;
    }
    return -1;
}

struct SoundCase {
    const char* name;
    const char* file;
    MovieRecipe recipe;
    double startTolerance;  // coded sound starts a little late (MP2's delay)
};

std::ostream& operator<<(std::ostream& os, const SoundCase& c) { return os << c.name; }

class PlaybackSoundTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(PlaybackSoundTest, SoundArrivesWholeAndInItsPlace) {
    kivo::test::TempEnvironment env;
    SoundSink sink(env.Root());
    const SoundCase& c = GetParam();
    const std::string path = env.Root() + "/" + c.file;
    ASSERT_TRUE(MakeNumberedMovie(path, c.recipe));

    Movie movie;
    Watcher watcher;
    watcher.Attach(movie);
    movie.SetSoundDevice("kivofile");
    ASSERT_EQ(movie.Load(path), imaging::kSuccess);
    ASSERT_EQ(movie.Play(), imaging::kSuccess);
    ASSERT_TRUE(watcher.WaitForEnd());
    EXPECT_FALSE(movie.IsPlaying());
    EXPECT_EQ(watcher.events, std::vector<int>{Movie::kEventEnded});
    EXPECT_EQ(movie.GetCurrentPos(), c.recipe.frames - 1);

    const PlaybackStats stats = movie.LastStats();
    ASSERT_TRUE(stats.sound);
    const int rate = stats.soundRate;
    const int channels = stats.soundChannels;
    const std::vector<std::int16_t> samples = sink.Samples();
    const double seconds = double(c.recipe.frames) / c.recipe.fps;
    const double heard = double(samples.size()) / channels / rate;
    // Whole: all of the movie's sound, not cut and not padded.
    EXPECT_NEAR(heard, seconds, 0.05);
    // In its place: the tone starts with the movie, falls silent at 1.0 s and
    // comes back at 1.5 s; a sound clock that drifted would move both edges.
    const double start = FirstSound(samples, channels, rate, 0);
    EXPECT_GE(start, 0);
    EXPECT_LE(start, c.startTolerance);
    const double silence = FirstSilence(samples, channels, rate, 0.5);
    const double back = FirstSound(samples, channels, rate, 1.1);
    EXPECT_NEAR(silence - start, 1.0, 0.01) << "start offset " << start;
    EXPECT_NEAR(back - silence, 0.5, 0.01) << "drift over 0.5 s";
    // Volume 50 is the recorded level: 12000 peak.
    double sum = 0;
    long count = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.9 * rate) * channels; ++i, ++count)
        sum += double(samples[i]) * samples[i];
    EXPECT_NEAR(std::sqrt(sum / static_cast<double>(count)), 12000 / std::sqrt(2.0), 600);

    // The pictures came in order, each shown or dropped once.
    std::lock_guard lock(watcher.mutex);
    EXPECT_TRUE(std::is_sorted(watcher.numbers.begin(), watcher.numbers.end()));
    EXPECT_EQ(stats.shown + stats.dropped, c.recipe.frames);
    EXPECT_LT(stats.dropped, c.recipe.frames / 2);
}

const SoundCase kSoundCases[] = {
    {"AviPcm", "rec.avi", {Kind::AviMjpeg, 160, 120, 25, 50, 1, 0, 22050, 1}, 0.005},
    {"MpegMp2", "conv.mpg", {Kind::Mpeg1Ps, 160, 120, 25, 50, 12, 2, 44100, 2}, 0.03},
};

INSTANTIATE_TEST_SUITE_P(Movies, PlaybackSoundTest, ::testing::ValuesIn(kSoundCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(PlaybackTest, WithoutASoundDeviceThePictureStillPlaysToTheEnd) {
    kivo::test::TempEnvironment env;
    SoundSink sink(env.Root());
    const std::string path = env.Root() + "/rec.avi";
    ASSERT_TRUE(MakeNumberedMovie(path, {Kind::AviMjpeg, 160, 120, 25, 25, 1, 0, 22050, 1}));
    Movie movie;
    Watcher watcher;
    watcher.Attach(movie);
    movie.SetSoundDevice("kivonone");
    ASSERT_EQ(movie.Load(path), imaging::kSuccess);
    ASSERT_EQ(movie.Play(), imaging::kSuccess);
    ASSERT_TRUE(watcher.WaitForEnd());
    EXPECT_FALSE(movie.LastStats().sound);
    EXPECT_EQ(movie.LastStats().shown + movie.LastStats().dropped, 25);
    EXPECT_EQ(movie.GetCurrentPos(), 24);
}

TEST(PlaybackTest, AMarkedClipPlaysFromItsFirstToItsLastFrame) {
    kivo::test::TempEnvironment env;
    SoundSink sink(env.Root());
    const std::string path = env.Root() + "/conv.mpg";
    ASSERT_TRUE(MakeNumberedMovie(path, {Kind::Mpeg1Ps, 160, 120, 25, 60, 15, 2, 0, 1}));
    Movie movie;
    Watcher watcher;
    watcher.Attach(movie);
    movie.SetSoundDevice("kivonone");
    ASSERT_EQ(movie.Load(path), imaging::kSuccess);
    {
        std::lock_guard lock(watcher.mutex);
        watcher.numbers.clear();  // the first frame shown at load
    }
    ASSERT_EQ(movie.MarkClip(20, 35), imaging::kSuccess);
    ASSERT_EQ(movie.Play(), imaging::kSuccess);
    ASSERT_TRUE(watcher.WaitForEnd());
    EXPECT_EQ(movie.GetCurrentPos(), 35);
    std::lock_guard lock(watcher.mutex);
    ASSERT_FALSE(watcher.numbers.empty());
    EXPECT_EQ(watcher.numbers.front(), 20);  // the clip's own first frame, not its key frame
    EXPECT_LE(watcher.numbers.back(), 35);
}

TEST(PlaybackTest, PauseKeepsThePlaceAndStopEndsWithoutAnEvent) {
    kivo::test::TempEnvironment env;
    SoundSink sink(env.Root());
    const std::string path = env.Root() + "/rec.avi";
    ASSERT_TRUE(MakeNumberedMovie(path, {Kind::AviMjpeg, 160, 120, 25, 500, 1, 0, 0, 1}));
    Movie movie;
    Watcher watcher;
    watcher.Attach(movie);
    ASSERT_EQ(movie.Load(path), imaging::kSuccess);
    ASSERT_EQ(movie.SetCurrentPos(100), imaging::kSuccess);
    ASSERT_EQ(movie.Play(), imaging::kSuccess);
    EXPECT_TRUE(movie.IsPlaying());
    ASSERT_EQ(movie.Pause(), imaging::kSuccess);
    EXPECT_FALSE(movie.IsPlaying());
    const int paused = movie.GetCurrentPos();
    EXPECT_GE(paused, 100);
    EXPECT_LT(paused, 499);
    // Seeking while playing goes on from the new place.
    ASSERT_EQ(movie.Play(), imaging::kSuccess);
    ASSERT_EQ(movie.SetCurrentPos(400), imaging::kSuccess);
    EXPECT_TRUE(movie.IsPlaying());
    EXPECT_GE(movie.GetCurrentPos(), 400);
    ASSERT_EQ(movie.Stop(), imaging::kSuccess);
    EXPECT_FALSE(movie.IsPlaying());
    std::lock_guard lock(watcher.mutex);
    EXPECT_TRUE(watcher.events.empty());
}

}  // namespace
}  // namespace media::test
