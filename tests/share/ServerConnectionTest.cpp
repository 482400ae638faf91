// A server connection in this process, on loopback, facing a client that
// asks for a whole picture at once and does not read the answers.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/net/AsyncListener.h"
#include "share/ServerConnection.h"
#include "tests/support/TempEnvironment.h"
#include "tests/support/WaitUntil.h"

namespace share {
namespace {

constexpr int kWaitMs = 60000;

class QuietOwner : public ShareOwner {
public:
    explicit QuietOwner(const std::string& config) : m_log(config) {}
    void Log(const std::string&) override {}
    platform::LRESULT ToEditor(unsigned, const Bytes&) override { return 0; }
    void BookWanted(int) override {}
    void ConnectFailed(const std::string&) override {}
    void ConnectionEnded() override {}
    TrafficLog& Traffic() override { return m_log; }

private:
    TrafficLog m_log;
};

// A blocking client socket whose reads never wait.
class RawClient {
public:
    RawClient() : m_fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        // A small receive buffer, so that what the client leaves unread stays
        // with the server.
        const int size = 64 * 1024;
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    }
    ~RawClient() { ::close(m_fd); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Connect(std::uint16_t port) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        ::inet_pton(AF_INET, "127.0.0.2", &to.sin_addr);
        return ::connect(m_fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    }
    bool Send(const Bytes& bytes) {
        return ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // Appends what has arrived so far to received.
    void ReadAvailable() {
        std::uint8_t buffer[65536];
        for (;;) {
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n <= 0) return;
            received.insert(received.end(), buffer, buffer + n);
        }
    }
    // Takes the next whole packet off received; false while none is whole.
    bool NextPacket(Bytes& packet) {
        if (received.size() < kHeaderSize) return false;
        const auto length = static_cast<std::size_t>(ReadInt32(received.data()));
        if (received.size() < length) return false;
        packet.assign(received.begin(), received.begin() + static_cast<std::ptrdiff_t>(length));
        received.erase(received.begin(), received.begin() + static_cast<std::ptrdiff_t>(length));
        return true;
    }
    Bytes received;

private:
    int m_fd;
};

TEST(ServerConnectionTest, OutputForAClientThatDoesNotReadStaysBounded) {
    kivo::test::TempEnvironment env;
    const std::string pictures = env.Root() + "/Pictures";
    std::filesystem::create_directories(pictures);
    // Larger than the system's socket buffers, so that most of it would wait in the program.
    std::string picture(24 << 20, '\0');
    for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>((i * 2654435761u) >> 13);
    std::ofstream(pictures + "/big.jpg", std::ios::binary) << picture;

    QuietOwner owner(env.Root());
    std::unique_ptr<ServerConnection> connection;
    platform::AsyncListener listener;
    listener.OnAccept([&](std::unique_ptr<platform::AsyncSocket> socket) {
        connection = std::make_unique<ServerConnection>(owner, std::move(socket), 1, pictures);
    });
    ASSERT_TRUE(listener.Listen("127.0.0.2", 0));
    RawClient client;
    ASSERT_TRUE(client.Connect(listener.Port()));
    ASSERT_TRUE(kivo::test::WaitUntil([&] { return connection != nullptr; }, kWaitMs));

    Bytes packet;
    ASSERT_TRUE(client.Send(MakePacket(PID_FILE_REQUEST, "big.jpg")));
    ASSERT_TRUE(kivo::test::WaitUntil([&] { return client.ReadAvailable(), client.NextPacket(packet); }, kWaitMs));
    ASSERT_EQ(PacketCommand(packet), PID_FILE_REQUEST);
    ASSERT_EQ(ReadInt32(packet.data() + kHeaderSize), static_cast<std::int32_t>(picture.size()));

    // Every chunk asked for at once, in one write; nothing read.
    const std::size_t chunks = (picture.size() + kMaxChunk - 1) / kMaxChunk;
    Bytes requests;
    const Bytes request = MakeControl(PID_FILE_DATA);
    for (std::size_t i = 0; i < chunks; ++i) requests.insert(requests.end(), request.begin(), request.end());
    ASSERT_TRUE(client.Send(requests));

    std::size_t mostQueued = 0;
    const auto queued = [&] {
        mostQueued = std::max(mostQueued, connection->QueuedOutput());
        return connection->QueuedOutput();
    };
    // The server answers until its output is full...
    ASSERT_TRUE(
        kivo::test::WaitUntil([&] { return queued() >= platform::AsyncSocket::kQueueLimit; }, kWaitMs));
    // ...and, given every chance to read on, stays there.
    for (int pass = 0; pass < 100; ++pass) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        static_cast<void>(queued());
    }
    const std::size_t bound = platform::AsyncSocket::kQueueLimit + kMaxPacket;
    EXPECT_LT(mostQueued, bound);

    // Now the client reads, and the whole picture arrives byte for byte.
    std::string got;
    ASSERT_TRUE(kivo::test::WaitUntil(
        [&] {
            static_cast<void>(queued());
            client.ReadAvailable();
            while (client.NextPacket(packet)) {
                if (PacketCommand(packet) != PID_FILE_DATA) return true;  // wrong: stop and fail below
                got.append(packet.begin() + kHeaderSize, packet.end());
            }
            return got.size() >= picture.size();
        },
        kWaitMs));
    EXPECT_LT(mostQueued, bound);
    EXPECT_TRUE(got == picture) << got.size() << " bytes of " << picture.size();
}

}  // namespace
}  // namespace share
