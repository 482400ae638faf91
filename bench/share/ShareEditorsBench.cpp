// A download driven through two editors, beside PeerAlbum alone and the
// lock-step ceiling, in the same run, the calls taking turns:
//   - share page: computer A's editor (the real share page, offscreen)
//     fetches a file from computer B as its user would: B's page accepts
//     peers, A's user adds B's address, clicks the file row and "파일 전송";
//     timed from that click to the completion box. Each computer has its
//     own PeerAlbum on its own loopback address (A 127.0.0.3, B 127.0.0.2),
//     started by its page;
//   - null editor: computer N's PeerAlbum (127.0.0.4) fetches the same file
//     from B for an editor that shows nothing and answers every record at
//     once: the same programs and the same records, without the page;
//   - PeerAlbum alone: the two protocol roles on two threads of this
//     process, no editor and no records (as bench_share_download);
//   - ceiling: the minimal lock-step loop, and the same loop saving the file.
// Every editor is this program run again as a helper process.
//
//   bench_share_editors [--rounds N] [--mb M] [--placement K]
// Placement (K, as in bench_share_download): 1 every process on one CPU;
// 2 the serving computer (its editor and PeerAlbum, the serving thread of
// PeerAlbum alone and of the ceilings) on one CPU and the fetching side on
// the other; 3 (default) where the scheduler puts them.
#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "CommandInput.h"
#include "CpuPlacement.h"
#include "Computer.h"
#include "LockStepCeiling.h"
#include "NullEditor.h"
#include "PageEditor.h"
#include "RunUntil.h"
#include "ThreadedDownload.h"
#include "platform/core/Controls.h"
#include "platform/net/AsyncListener.h"
#include "share/ShareMessages.h"
#include "share/protocol/ClientSession.h"
#include "share/protocol/Packet.h"

using namespace sharebench;

namespace {

int Argument(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::max(1, std::atoi(argv[i + 1]));
    return fallback;
}

bool HasArgument(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return true;
    return false;
}

void Answer(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string Seconds(double seconds) { return seconds < 0 ? "failed" : "done " + std::to_string(seconds); }

// The helper with the share page: "connect ADDRESS" and "fetch".
int RunPage(bool accept) {
    PageEditor page(QCoreApplication::applicationDirPath().toStdString() + "/KvRes2.kvpack");
    if (!page.HasSharingProgram()) return 1;
    if (accept) page.AcceptPeers();
    CommandInput input;
    Answer("ready");
    for (std::string command; !(command = input.Next()).empty();) {
        if (command.rfind("connect ", 0) == 0) Answer(page.Connect(command.substr(8)) ? "connected" : "failed");
        if (command == "fetch") Answer(Seconds(page.FetchFirstFile()));
    }
    return 0;
}

// The helper with the editor that shows nothing; it starts its PeerAlbum itself.
int RunNull(const std::string& peerAlbum) {
    NullEditor editor;
    if (!editor.Start()) return 1;
    QProcess program;
    program.start(QString::fromStdString(peerAlbum), {QString::number(editor.GetSafeHwnd())});
    platform::HWND sharing = 0;
    if (!RunUntil([&] { return (sharing = platform::FindWindow(share::kShareCaption)) != 0; }, 10000)) return 1;
    const auto send = [&](unsigned id, const std::string& data) {
        platform::COPYDATASTRUCT record;
        record.dwData = id;
        record.cbData = static_cast<platform::DWORD>(data.size());
        record.lpData = const_cast<char*>(data.data());
        platform::SendMessage(sharing, platform::WM_COPYDATA, 0, reinterpret_cast<platform::LPARAM>(&record));
    };
    CommandInput input;
    Answer("ready");
    for (std::string command; !(command = input.Next()).empty();) {
        if (command.rfind("connect ", 0) == 0) {
            std::string field = command.substr(8);
            field.resize(share::kTextField, '\0');
            send(share::REC_CONNECT, field);
            Answer(RunUntil([&] { return editor.names > 0; }) ? "connected" : "failed");
        }
        if (command == "fetch") {
            editor.complete = false;
            const auto start = std::chrono::steady_clock::now();
            send(share::REC_FILE_REQUEST, editor.firstName);
            const bool done = RunUntil([&] { return editor.complete; });
            Answer(Seconds(done ? std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() : -1));
        }
    }
    platform::SendMessage(sharing, platform::WM_CLOSE, 0, 0);
    program.waitForFinished(10000);
    return 0;
}

double AskSeconds(Computer& computer) {
    const std::string answer = computer.Ask("fetch");
    return answer.rfind("done ", 0) == 0 ? std::atof(answer.c_str() + 5) : -1;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--role") != 0) continue;
        if (std::strcmp(argv[i + 1], "page") == 0) return RunPage(HasArgument(argc, argv, "--accept"));
        if (std::strcmp(argv[i + 1], "null") == 0 && i + 2 < argc) return RunNull(argv[i + 2]);
        return 2;
    }
    const int rounds = Argument(argc, argv, "--rounds", 5);
    const std::int64_t size = std::int64_t{Argument(argc, argv, "--mb", 50)} * 1024 * 1024;
    const std::vector<Placement> placements = Placements();
    const Placement placement =
        placements[std::min<std::size_t>(placements.size(), static_cast<std::size_t>(Argument(argc, argv, "--placement", 3))) - 1];
    const double chunks = std::ceil(static_cast<double>(size) / share::kMaxChunk);

    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    std::uint16_t port = 0;
    {
        platform::AsyncListener probe;
        if (probe.Listen("127.0.0.2", 0)) port = probe.Port();
    }
    Computer b(base + "/b", "127.0.0.2", port, PEERALBUM_PATH);
    Computer a(base + "/a", "127.0.0.3", port, PEERALBUM_PATH);
    Computer n(base + "/n", "127.0.0.4", port, PEERALBUM_PATH);
    {
        std::ofstream out(b.Pictures() + "/big.bin", std::ios::binary);
        const std::string block(1 << 20, 'k');
        for (std::int64_t i = 0; i < size / static_cast<std::int64_t>(block.size()); ++i) out << block;
    }
    const int server = placement.serverCpu, client = placement.clientCpu;
    if (port == 0 || !b.Start({"--role", "page", "--accept"}, server) || !a.Start({"--role", "page"}, client) ||
        !n.Start({"--role", "null", PEERALBUM_PATH}, client) || a.Ask("connect 127.0.0.2") != "connected" ||
        n.Ask("connect 127.0.0.2") != "connected") {
        std::fprintf(stderr, "bench_share_editors: the computers did not come up\n");
        return 1;
    }
    const std::string received = base + "/received";
    std::filesystem::create_directories(received);
    ThreadedDownload alone(b.Pictures(), received, "big.bin", size, server);
    LockStepCeiling ceiling(server, b.Pictures() + "/big.bin");
    Pin(0, client);
    if (!alone.Ready() || !ceiling.Ready()) {
        std::fprintf(stderr, "bench_share_editors: no loopback connection\n");
        return 1;
    }
    const std::string pageFile = base + "/a/root/Pictures/127.0.0.2/big.bin";
    const std::string ceilingFile = received + "/ceiling.bin";

    // Five ways, taking turns; the order rotates from round to round. Round 0 warms up, untimed.
    std::vector<double> times[5];
    for (int round = 0; round <= rounds; ++round) {
        double t[5] = {};
        for (int turn = 0; turn < 5; ++turn) {
            switch ((turn + round) % 5) {
            case 0:
                t[0] = AskSeconds(a);
                if (std::filesystem::file_size(pageFile) != static_cast<std::uintmax_t>(size)) t[0] = -1;
                break;
            case 1: t[1] = AskSeconds(n); break;
            case 2: t[2] = alone.Run(); break;
            case 3: t[3] = ceiling.Run(static_cast<std::size_t>(chunks)); break;
            default: t[4] = ceiling.Run(static_cast<std::size_t>(chunks), ceilingFile); break;
            }
        }
        for (const double v : t) {
            if (v > 0) continue;
            std::fprintf(stderr, "bench_share_editors: a download failed in round %d\n", round);
            return 1;
        }
        if (round == 0) continue;
        for (int i = 0; i < 5; ++i) times[i].push_back(t[i]);
    }

    const auto ratios = [&](int of, int to) {
        std::vector<double> r;
        for (std::size_t i = 0; i < times[of].size(); ++i) r.push_back(times[to][i] / times[of][i]);
        return r;
    };
    Pin(0, -1);
    std::printf("%lld MB, %d rounds, %s (serving side %s, fetching side %s), medians; a share is the median of "
                "the per-round time ratios\n\n",
                static_cast<long long>(size >> 20), rounds, placement.name.c_str(), CpuName(server).c_str(),
                CpuName(client).c_str());
    std::printf("| Download | Throughput | Time a chunk | Share page's throughput, as a share of this |\n");
    std::printf("|---|---|---|---|\n");
    const char* names[5] = {"Share page (two editors, two PeerAlbums)", "Null editor (same programs, no page)",
                            "PeerAlbum alone (two threads, no records)", "Lock-step ceiling",
                            "Lock-step ceiling that saves the file"};
    for (int i = 0; i < 5; ++i) {
        const double m = Median(times[i]);
        const std::vector<double> r = ratios(0, i);
        std::printf("| %s | %.0f MB/s | %.1f us | %.0f %% (%.0f-%.0f) |\n", names[i],
                    MBps(m, i < 3 ? static_cast<double>(size) : chunks * share::kMaxChunk), MicrosPerChunk(m, chunks),
                    Median(r) * 100, *std::min_element(r.begin(), r.end()) * 100,
                    *std::max_element(r.begin(), r.end()) * 100);
    }
    return 0;
}
