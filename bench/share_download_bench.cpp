// A picture download between the two roles of the sharing protocol over
// loopback, beside the lock-step ceiling, with both ends pinned:
//   - PeerAlbum: ServerSession on one thread, ClientSession on another, on
//     the program's asynchronous sockets, traffic log at level 0 (no editor);
//   - ceiling: a minimal request/answer loop on blocking sockets, 7 bytes
//     asking for 8192, the protocol's shape without any of its work;
//   - ceiling that saves: the same loop writing each payload to a file as
//     PeerAlbum saves a download, so the receiving side does equal work.
// For each placement (both ends on one CPU, one CPU each, unpinned) the
// three take turns call by call in the same run (their order rotating from
// round to round); a share of a ceiling is the median of the per-round
// ratios.
//
//   bench_share_download [--rounds N] [--mb M] [--placement K]
// (K: 1 for the first placement alone, 2 for the second, ...)
#include <QCoreApplication>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "share/BenchFigures.h"
#include "share/CpuPlacement.h"
#include "share/LockStepCeiling.h"
#include "share/ThreadedDownload.h"
#include "share/protocol/Packet.h"

using namespace sharebench;

namespace {

struct Side {
    Placement placement;
    std::unique_ptr<ThreadedDownload> download;
    std::unique_ptr<LockStepCeiling> ceiling;
    std::string savePath;
    std::vector<double> peer, top, saving, shares, savingShares;
};

int Argument(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::max(0, std::atoi(argv[i + 1]));
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = Argument(argc, argv, "--rounds", 5);
    const std::int64_t size = std::int64_t{Argument(argc, argv, "--mb", 200)} * 1024 * 1024;
    const double chunks = std::ceil(static_cast<double>(size) / share::kMaxChunk);

    QTemporaryDir dir;
    const std::string pictures = dir.path().toStdString() + "/Pictures";
    std::filesystem::create_directories(pictures);
    {
        std::ofstream out(pictures + "/big.bin", std::ios::binary);
        const std::string block(1 << 20, 'k');
        for (std::int64_t i = 0; i < size / static_cast<std::int64_t>(block.size()); ++i) out << block;
    }

    std::vector<Placement> placements = Placements();
    const int only = Argument(argc, argv, "--placement", 0);
    if (only > 0 && only <= static_cast<int>(placements.size())) placements = {placements[static_cast<std::size_t>(only - 1)]};
    std::vector<Side> sides;
    for (const Placement& placement : placements) {
        Side side{placement, {}, {}, {}, {}, {}, {}, {}, {}};
        const std::string received = dir.path().toStdString() + "/Received" + std::to_string(sides.size());
        std::filesystem::create_directories(received);
        side.download = std::make_unique<ThreadedDownload>(pictures, received, "big.bin", size, placement.serverCpu);
        side.ceiling = std::make_unique<LockStepCeiling>(placement.serverCpu, pictures + "/big.bin");
        side.savePath = received + "/ceiling.bin";
        if (!side.download->Ready() || !side.ceiling->Ready()) {
            std::fprintf(stderr, "bench_share_download: no loopback connection for %s\n", placement.name.c_str());
            return 1;
        }
        sides.push_back(std::move(side));
    }

    // Untimed: the file comes into the page cache and every connection warms up once.
    for (Side& side : sides) {
        Pin(0, side.placement.clientCpu);
        side.download->Run();
        side.ceiling->Run(static_cast<std::size_t>(chunks), side.savePath);
    }
    for (int round = 0; round < rounds; ++round) {
        for (Side& side : sides) {
            Pin(0, side.placement.clientCpu);
            // The order rotates, so none always follows another's cache state.
            double times[3] = {};
            for (int turn = 0; turn < 3; ++turn) {
                const int which = (turn + round) % 3;
                if (which == 0) times[0] = side.download->Run();
                if (which == 1) times[1] = side.ceiling->Run(static_cast<std::size_t>(chunks));
                if (which == 2) times[2] = side.ceiling->Run(static_cast<std::size_t>(chunks), side.savePath);
            }
            if (times[0] <= 0 || times[1] <= 0 || times[2] <= 0) {
                std::fprintf(stderr, "bench_share_download: a download broke (%s)\n", side.placement.name.c_str());
                return 1;
            }
            side.peer.push_back(times[0]);
            side.top.push_back(times[1]);
            side.saving.push_back(times[2]);
            side.shares.push_back(times[1] / times[0]);
            side.savingShares.push_back(times[2] / times[0]);
        }
    }
    Pin(0, -1);

    std::printf("%lld MB, %d rounds, medians; a share is the median of the per-round ceiling/PeerAlbum times\n\n",
                static_cast<long long>(size >> 20), rounds);
    std::printf("| Placement (server, client) | PeerAlbum | Ceiling | Share (min-max) | Ceiling that saves | Share (min-max) |\n");
    std::printf("|---|---|---|---|---|---|\n");
    const auto range = [](const std::vector<double>& v) {
        char text[48];
        std::snprintf(text, sizeof text, "%.0f %% (%.0f-%.0f)", Median(v) * 100,
                      *std::min_element(v.begin(), v.end()) * 100, *std::max_element(v.begin(), v.end()) * 100);
        return std::string(text);
    };
    for (const Side& side : sides) {
        const double peer = Median(side.peer), top = Median(side.top), saving = Median(side.saving);
        std::printf("| %s (%s, %s) | %.0f MB/s, %.1f us a chunk | %.0f MB/s, %.1f us | %s | %.0f MB/s, %.1f us | %s |\n",
                    side.placement.name.c_str(), CpuName(side.placement.serverCpu).c_str(),
                    CpuName(side.placement.clientCpu).c_str(), MBps(peer, static_cast<double>(size)),
                    MicrosPerChunk(peer, chunks), MBps(top, chunks * share::kMaxChunk), MicrosPerChunk(top, chunks),
                    range(side.shares).c_str(), MBps(saving, chunks * share::kMaxChunk), MicrosPerChunk(saving, chunks),
                    range(side.savingShares).c_str());
    }
    return 0;
}
