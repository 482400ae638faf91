// bench_startup: how long each installed program takes from its start to its
// first painted frame on a virtual display, beside a minimal Qt 6 program
// with a shaped window (bench_startup_minimal), the two taking turns call by
// call. See bench/README.md.
//
//   bench_startup [--rounds N] [--warmup N] [--manager none|openbox|both] [--build DIR]
//
// "Painted" is judged from outside, as a user sees it: the program's main
// window (found by its caption and process id) is viewable and shows, along
// three sampled rows, what it shows once it has settled (95 % of the pixels
// it draws within 16 per channel). The time runs from just before the
// process is made to the first sample that passes; the screen is sampled
// every millisecond.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "SpawnedProgram.h"
#include "StartupInstall.h"
#include "WindowSample.h"
#include "XScreen.h"

using namespace startupbench;
using Clock = SpawnedProgram::Clock;

namespace {

constexpr double kPaintedShare = 0.95;
constexpr auto kPollEvery = std::chrono::milliseconds(1);
constexpr auto kGiveUpAfter = std::chrono::seconds(15);
// A window counts as settled when it shows the same for this long.
constexpr auto kSettleFor = std::chrono::milliseconds(1500);

struct Options {
    int rounds = 15;
    int warmup = 2;
    std::vector<bool> managers{false, true};
    std::string build = KIVO_BENCH_BUILD_DIR;
};

struct Program {
    std::string label;
    std::string file;  // in the install's Bin folder, or a full path
    std::string caption;
    std::vector<std::string> args;
    WindowSample settled;
    std::vector<double> ms, referenceMs, ratios;
};

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--rounds" && hasValue) {
            o.rounds = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--warmup" && hasValue) {
            o.warmup = std::max(0, std::atoi(argv[++i]));
        } else if (arg == "--build" && hasValue) {
            o.build = argv[++i];
        } else if (arg == "--manager" && hasValue) {
            const std::string m = argv[++i];
            if (m == "none") o.managers = {false};
            else if (m == "openbox") o.managers = {true};
            else if (m == "both") o.managers = {false, true};
            else return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return o;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

class Runner {
public:
    Runner(XScreen& screen, const StartupInstall& install) : m_screen(screen), m_install(install) {}

    // Starts the program and waits until its main window has settled; keeps what it shows.
    bool Settle(Program& p) {
        SpawnedProgram child(PathOf(p), p.args, m_install.Environment(), m_install.Bin(), true);
        const auto until = Clock::now() + kGiveUpAfter;
        unsigned long window = 0;
        std::optional<WindowSample> last;
        auto sameSince = Clock::now();
        while (child.Running() && Clock::now() < until) {
            if (!window) window = m_screen.FindWindow(p.caption, child.Pid());
            if (window) {
                auto now = m_screen.Sample(window);
                if (!now || !last || now->pixels != last->pixels) {
                    sameSince = Clock::now();
                } else if (Clock::now() - sameSince >= kSettleFor) {
                    p.settled = *now;
                    break;
                }
                last = std::move(now);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        Close(child, window);
        // A quarter of the sampled pixels drawn at least, or the window is not what to wait for.
        const long drawn = std::count(p.settled.drawn.begin(), p.settled.drawn.end(), 1);
        const bool ok = !p.settled.pixels.empty() && drawn * 4 > static_cast<long>(p.settled.drawn.size());
        if (!ok)
            std::fprintf(stderr, "bench_startup: %s never showed a settled main window (%s)\n", p.label.c_str(),
                         !window ? "no window of that caption" : last ? "it kept changing" : "not viewable");
        return ok;
    }

    // Milliseconds from the start to the first painted frame; nullopt when it never came.
    std::optional<double> FirstFrame(const Program& p) {
        SpawnedProgram child(PathOf(p), p.args, m_install.Environment(), m_install.Bin(), true);
        const auto until = Clock::now() + kGiveUpAfter;
        unsigned long window = 0;
        std::optional<double> ms;
        while (child.Running() && Clock::now() < until) {
            if (!window) window = m_screen.FindWindow(p.caption, child.Pid());
            if (window) {
                const auto sample = m_screen.Sample(window);
                const auto seen = Clock::now();
                if (sample && MatchingShare(p.settled, *sample) >= kPaintedShare) {
                    ms = std::chrono::duration<double, std::milli>(seen - child.StartedAt()).count();
                    break;
                }
            }
            std::this_thread::sleep_for(kPollEvery);
        }
        Close(child, window);
        return ms;
    }

private:
    std::string PathOf(const Program& p) const {
        return p.file.find('/') != std::string::npos ? p.file : m_install.Bin() + "/" + p.file;
    }

    // Closes the main window as a user would; the signal only when that fails.
    void Close(SpawnedProgram& child, unsigned long window) {
        if (window) m_screen.AskToClose(window);
        if (!child.WaitForExit(std::chrono::seconds(5))) {
            std::fprintf(stderr, "bench_startup: pid %ld did not close; ending it\n", static_cast<long>(child.Pid()));
            child.End();
            m_install.ForgetProcess(child.Pid());
        }
        const auto until = Clock::now() + std::chrono::seconds(5);
        while (!m_screen.Empty() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    XScreen& m_screen;
    const StartupInstall& m_install;
};

bool RunOnScreen(const Options& o, bool withManager) {
    XScreen screen;
    StartupInstall install;
    if (!screen.Start(withManager) || !install.Prepare(o.build, screen.DisplayName())) return false;

    std::vector<Program> programs{
        {"KivoView (test camera)", "KivoView", "KIVOVIEW", {}, {}, {}, {}, {}},
        {"KivoEdit", "KivoEdit", "KIVOEDIT", {}, {}, {}, {}, {}},
        {"MpegPack", "MpegPack", "MPEG 압축", {}, {}, {}, {}, {}},
    };
    Runner runner(screen, install);
    // Each program's reference shows a window of the program's main window's
    // size: putting a window on the screen costs the X server in proportion
    // to its area (a pixmap to allocate and clear, the picture to copy), work
    // that is the same for both sides only at the same size.
    std::vector<Program> references;
    for (Program& p : programs) {
        if (!runner.Settle(p)) return false;
        references.push_back({"minimal Qt 6 (shaped)", o.build + "/Bin/bench_startup_minimal", "KivoStartupReference",
                              {std::to_string(p.settled.width), std::to_string(p.settled.height)}, {}, {}, {}, {}});
        if (!runner.Settle(references.back())) return false;
    }

    // Hot: the untimed warm-up calls leave every file the programs read in the page cache.
    for (int round = -o.warmup; round < o.rounds; ++round) {
        for (std::size_t i = 0; i < programs.size(); ++i) {
            Program& p = programs[i];
            const Program& reference = references[i];
            // The two sides alternate which goes first, round by round.
            std::optional<double> mine, minimal;
            if (round % 2 == 0) {
                minimal = runner.FirstFrame(reference);
                mine = runner.FirstFrame(p);
            } else {
                mine = runner.FirstFrame(p);
                minimal = runner.FirstFrame(reference);
            }
            if (!mine || !minimal) {
                std::fprintf(stderr, "bench_startup: %s: no painted frame within %lld s\n",
                             (mine ? reference.label : p.label).c_str(),
                             static_cast<long long>(std::chrono::seconds(kGiveUpAfter).count()));
                return false;
            }
            if (round < 0) continue;
            p.ms.push_back(*mine);
            p.referenceMs.push_back(*minimal);
            p.ratios.push_back(*mine / *minimal);
        }
    }

    std::printf("\n%s, %d rounds (after %d untimed), hot, build %s\n",
                withManager ? "Xvfb with openbox" : "Xvfb alone", o.rounds, o.warmup, KIVO_BENCH_BUILD_TYPE);
    std::printf("%-24s %10s %12s %14s %12s %18s\n", "program", "window", "median ms", "minimal ms", "ratio",
                "ratio min..max");
    for (const Program& p : programs) {
        const auto [lo, hi] = std::minmax_element(p.ratios.begin(), p.ratios.end());
        const std::string size = std::to_string(p.settled.width) + "x" + std::to_string(p.settled.height);
        std::printf("%-24s %10s %12.1f %14.1f %11.2fx %8.2f..%-8.2f\n", p.label.c_str(), size.c_str(), Median(p.ms),
                    Median(p.referenceMs), Median(p.ratios), *lo, *hi);
    }
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = ParseOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: bench_startup [--rounds N] [--warmup N] [--manager none|openbox|both] [--build DIR]\n");
        return 2;
    }
    std::printf("From process start to the main window's first painted frame; ratio = program / minimal Qt program,\n"
                "the median of the per-call ratios (calls alternating). Programs are free to use every core.\n");
    for (const bool withManager : options->managers)
        if (!RunOnScreen(*options, withManager)) return 1;
    return 0;
}
