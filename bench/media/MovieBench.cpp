// The movie layer as the movie viewer uses it, one measurement per process
// so that compare_movies.py can alternate it call by call with the FFmpeg
// libraries and ffplay (bench/README.md):
//
//   bench_movie open FILE      Load until the first frame is handed to the
//                              picture sink; prints "open_ms X".
//   bench_movie play FILE W H  plays the whole movie with its sound on the
//                              ALSA null device (KIVO_BENCH_SOUND names
//                              another), pictures fitted into W x H;
//                              prints what was shown and dropped (the driver
//                              takes the process's CPU time).
//   bench_movie capture FILE   loads, then reads frame numbers from standard
//                              input, one a line, and answers each with
//                              "capture_ms X" for the exact frame at it.
//   bench_movie ffopen FILE, bench_movie ffcapture FILE
//                              the same with the FFmpeg libraries used the
//                              plain way (LibavReference), to compare with.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "LibavReference.h"
#include "imaging/ErrorCodes.h"
#include "imaging/Pixels.h"
#include "media/Movie.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int Open(const std::string& path) {
    media::Movie movie;
    Clock::time_point shown{};
    movie.SetSinks([&](std::shared_ptr<const imaging::Pixels>) { shown = Clock::now(); }, {});
    const auto start = Clock::now();
    if (movie.Load(path) != imaging::kSuccess || shown == Clock::time_point{}) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return 1;
    }
    std::printf("open_ms %.3f\n", std::chrono::duration<double, std::milli>(shown - start).count());
    return 0;
}

int Play(const std::string& path, int width, int height) {
    media::Movie movie;
    movie.SetSinks([](std::shared_ptr<const imaging::Pixels>) {}, {});
    const char* device = std::getenv("KIVO_BENCH_SOUND");
    movie.SetSoundDevice(device ? device : "null");
    movie.SetViewSize(width, height);
    if (movie.Load(path) != imaging::kSuccess) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return 1;
    }
    const auto start = Clock::now();
    movie.Play();
    // The end is looked for every 100 ms; the looks cost nothing measurable.
    while (movie.IsPlaying()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const media::PlaybackStats stats = movie.LastStats();
    std::printf("play_s %.3f frames %d shown %d dropped %d sound %d\n", MsSince(start) / 1000, movie.Length(),
                stats.shown, stats.dropped, stats.sound ? 1 : 0);
    return 0;
}

// Answers the frame numbers on standard input, one a line, with the time
// capture(n) took; capture returns false on failure.
template <typename CaptureFn>
int AnswerCaptures(int frames, CaptureFn capture) {
    std::printf("frames %d\n", frames);
    std::fflush(stdout);
    int n = 0;
    while (std::cin >> n) {
        const auto start = Clock::now();
        const bool ok = capture(n);
        const double ms = MsSince(start);
        if (ok) {
            std::printf("capture_ms %.3f\n", ms);
        } else {
            std::printf("error at %d\n", n);
        }
        std::fflush(stdout);
    }
    return 0;
}

int Capture(const std::string& path) {
    media::Movie movie;
    if (movie.Load(path) != imaging::kSuccess) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return 1;
    }
    imaging::Pixels frame;
    return AnswerCaptures(movie.Length(), [&](int n) { return movie.GetFrame(n, frame) == imaging::kSuccess; });
}

int LibavOpen(const std::string& path) {
    bench::LibavReference reference;
    const auto start = Clock::now();
    if (!reference.Open(path)) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return 1;
    }
    std::printf("open_ms %.3f\n", MsSince(start));
    return 0;
}

int LibavCapture(const std::string& path) {
    bench::LibavReference reference;
    if (!reference.Open(path)) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return 1;
    }
    return AnswerCaptures(reference.Frames(), [&](int n) { return reference.Capture(n); });
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 2 ? argv[1] : "";
    if (mode == "open" && argc == 3) return Open(argv[2]);
    if (mode == "play" && argc == 5) return Play(argv[2], std::stoi(argv[3]), std::stoi(argv[4]));
    if (mode == "capture" && argc == 3) return Capture(argv[2]);
    if (mode == "ffopen" && argc == 3) return LibavOpen(argv[2]);
    if (mode == "ffcapture" && argc == 3) return LibavCapture(argv[2]);
    std::fprintf(stderr, "usage: bench_movie open|ffopen FILE | play FILE WIDTH HEIGHT | capture|ffcapture FILE\n");
    return 2;
}
