// A 200 MB picture download between the two roles of the sharing protocol
// over loopback, beside what the machine allows:
//   - PeerDownload: ServerSession on one thread, ClientSession on another,
//     on our asynchronous sockets, traffic log at level 0 with its settings
//     watched as in the program (no editor: the progress records go nowhere);
//   - PlainStream: the same bytes as one TCP stream, blocking POSIX sockets;
//   - LockStepCeiling: a minimal request/response loop, 7 bytes asking for
//     8192 bytes (8186 of payload), which is the protocol's shape without
//     any of its work: the ceiling for a lock-step download.
// Counters: MB/s (bytes_per_second) and s_per_chunk, the time of one chunk
// round trip (printed with its unit, e.g. 40us).
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "platform/net/AsyncListener.h"
#include "platform/net/AsyncSocket.h"
#include "platform/net/ReadWatch.h"
#include "share/protocol/ClientSession.h"
#include "share/protocol/ServerSession.h"

namespace {

constexpr std::size_t kFileSize = 200u * 1024 * 1024;
constexpr double kChunks = static_cast<double>((kFileSize + share::kMaxChunk - 1) / share::kMaxChunk);

// --- the protocol -----------------------------------------------------------

struct ServerSide : share::ServerHost {
    std::unique_ptr<platform::AsyncSocket> socket;
    std::unique_ptr<share::ServerSession> session;
    void Send(const share::Bytes& p) override { socket->Send(p.data(), p.size()); }
    void Close() override { socket->Close(); }
    void WantAddressBook() override { session->SetAddressBook({}); }
    void Log(const std::string&) override {}
};

struct ClientSide : share::ClientHost {
    platform::AsyncSocket socket;
    std::unique_ptr<share::ClientSession> session;
    bool connected = false;
    bool finished = false;
    void Send(const share::Bytes& p) override { socket.Send(p.data(), p.size()); }
    // At level 0 no log lines come: the last progress record tells the end.
    void SendRecord(unsigned id, const share::Bytes& data) override {
        if (id == share::REC_CONNECT) connected = true;
        if (id == share::REC_FILE_REQUEST && std::string(data.begin(), data.end()) == std::to_string(kFileSize))
            finished = true;
    }
    void Log(const std::string&) override {}
    std::string PeerAddress() const override { return "127.0.0.2"; }
    std::string LocalAddress() const override { return socket.GetSockName(); }
};

template <typename Pred>
void RunUntil(Pred pred) {
    while (!pred()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void PeerDownload(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string pictures = dir.path().toStdString() + "/Pictures";
    const std::string received = dir.path().toStdString() + "/Received";
    std::filesystem::create_directories(pictures);
    std::filesystem::create_directories(received);
    {
        std::ofstream out(pictures + "/big.bin", std::ios::binary);
        const std::string block(1 << 20, 'k');
        for (std::size_t i = 0; i < kFileSize / block.size(); ++i) out << block;
    }
    share::TrafficLog serverLog(dir.path().toStdString());  // no Config.ini: level 0
    share::TrafficLog clientLog(dir.path().toStdString());

    std::promise<std::uint16_t> port;
    std::atomic<QEventLoop*> serverLoop{nullptr};
    std::thread server([&] {
        QEventLoop loop;
        // As the program does: the loop hears of settings changes, entries need not look.
        const platform::ReadWatch settings(serverLog.WatchSettings(), [&] { serverLog.SettingsTouched(); });
        platform::AsyncListener listener;
        ServerSide side;
        listener.OnAccept([&](std::unique_ptr<platform::AsyncSocket> s) {
            side.socket = std::move(s);
            side.session = std::make_unique<share::ServerSession>(side, serverLog, pictures);
            side.socket->OnReceive([&](const std::uint8_t* d, std::size_t n) { side.session->Receive(d, n); });
            side.session->Accept("BENCH");
        });
        listener.Listen("127.0.0.2", 0);
        serverLoop = &loop;
        port.set_value(listener.Port());
        loop.exec();
    });

    const platform::ReadWatch settings(clientLog.WatchSettings(), [&] { clientLog.SettingsTouched(); });
    ClientSide client;
    client.session = std::make_unique<share::ClientSession>(client, clientLog, received);
    client.socket.OnReceive([&](const std::uint8_t* d, std::size_t n) { client.session->Receive(d, n); });
    client.socket.Connect("127.0.0.2", port.get_future().get(), "127.0.0.3");
    RunUntil([&] { return client.connected; });

    for (auto _ : state) {
        client.finished = false;
        client.session->RequestFile("big.bin");
        RunUntil([&] { return client.finished; });
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
    state.counters["s_per_chunk"] =
        benchmark::Counter(kChunks, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);

    QMetaObject::invokeMethod(serverLoop.load(), "quit", Qt::QueuedConnection);
    server.join();
}
BENCHMARK(PeerDownload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// --- plain sockets ----------------------------------------------------------

struct Pair {
    int server = -1;
    int client = -1;
    ~Pair() {
        if (server >= 0) ::close(server);
        if (client >= 0) ::close(client);
    }
};

// A connected loopback pair with Nagle off on both ends.
bool Connect(Pair& pair) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(0x7F000002);
    socklen_t len = sizeof addr;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener, 1) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(listener);
        return false;
    }
    pair.client = ::socket(AF_INET, SOCK_STREAM, 0);
    if (::connect(pair.client, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return false;
    pair.server = ::accept(listener, nullptr, nullptr);
    ::close(listener);
    const int one = 1;
    ::setsockopt(pair.server, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ::setsockopt(pair.client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return pair.server >= 0;
}

bool ReadFully(int fd, char* buffer, std::size_t size) {
    for (std::size_t got = 0; got < size;) {
        const ssize_t n = ::read(fd, buffer + got, size - got);
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

void PlainStream(benchmark::State& state) {
    Pair pair;
    if (!Connect(pair)) return state.SkipWithError("no loopback pair");
    std::vector<char> block(1 << 20, 'k');
    for (auto _ : state) {
        std::thread sender([&] {
            for (std::size_t sent = 0; sent < kFileSize; sent += block.size())
                if (::write(pair.server, block.data(), block.size()) < 0) return;
        });
        std::vector<char> in(1 << 20);
        for (std::size_t got = 0; got < kFileSize;) {
            const ssize_t n = ::read(pair.client, in.data(), in.size());
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        sender.join();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}
BENCHMARK(PlainStream)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void LockStepCeiling(benchmark::State& state) {
    Pair pair;
    if (!Connect(pair)) return state.SkipWithError("no loopback pair");
    const auto chunks = static_cast<std::size_t>(kChunks);
    std::thread server([&] {
        char request[share::kControlSize];
        std::vector<char> answer(share::kMaxPacket, 'k');
        while (ReadFully(pair.server, request, sizeof request))
            if (::write(pair.server, answer.data(), answer.size()) < 0) return;
    });
    const char request[share::kControlSize] = {7, 0, 0, 0, 0, '2', 0};
    std::vector<char> answer(share::kMaxPacket);
    for (auto _ : state) {
        for (std::size_t i = 0; i < chunks; ++i) {
            if (::write(pair.client, request, sizeof request) < 0) break;
            if (!ReadFully(pair.client, answer.data(), answer.size())) break;
        }
    }
    ::shutdown(pair.client, SHUT_WR);
    server.join();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * chunks * share::kMaxChunk));
    state.counters["s_per_chunk"] =
        benchmark::Counter(kChunks, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(LockStepCeiling)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
