// Asynchronous sockets over loopback: accept, both directions, the addresses
// of both ends, closing from either side, large blocks sent whole.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "platform/net/AsyncListener.h"
#include "platform/net/AsyncSocket.h"

namespace platform {
namespace {

constexpr int kWaitMs = 10000;

// A listener on 127.0.0.2 (any free port) and one caller from 127.0.0.3,
// both connected once the fixture is built.
class AsyncSocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        listener.OnAccept([this](std::unique_ptr<AsyncSocket> s) { accepted = std::move(s); });
        ASSERT_TRUE(listener.Listen("127.0.0.2", 0));
        caller.OnConnect([this] { connected = true; });
        ASSERT_TRUE(caller.Connect("127.0.0.2", listener.Port(), "127.0.0.3"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return connected && accepted; }, kWaitMs));
    }

    AsyncListener listener;
    AsyncSocket caller;
    std::unique_ptr<AsyncSocket> accepted;
    bool connected = false;
};

std::vector<std::uint8_t> Pattern(std::size_t size) {
    std::vector<std::uint8_t> v(size);
    for (std::size_t i = 0; i < size; ++i) v[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    return v;
}

TEST_F(AsyncSocketTest, BothEndsKnowTheirAddresses) {
    EXPECT_EQ(caller.GetPeerName(), "127.0.0.2");
    EXPECT_EQ(caller.GetSockName(), "127.0.0.3");
    EXPECT_EQ(accepted->GetPeerName(), "127.0.0.3");
    EXPECT_EQ(accepted->GetSockName(), "127.0.0.2");
    EXPECT_EQ(caller.GetPeerPort(), listener.Port());
}

TEST_F(AsyncSocketTest, LargeBlocksArriveWholeInReadsOfAtMost8192) {
    const auto block = Pattern(3 * 1024 * 1024 + 5);
    std::vector<std::uint8_t> got;
    std::size_t largestRead = 0;
    accepted->OnReceive([&](const std::uint8_t* d, std::size_t n) {
        got.insert(got.end(), d, d + n);
        largestRead = std::max(largestRead, n);
    });
    caller.Send(block.data(), block.size());
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.size() >= block.size(); }, kWaitMs));
    EXPECT_EQ(got, block);
    EXPECT_LE(largestRead, AsyncSocket::kReadSize);
}

TEST_F(AsyncSocketTest, LastBytesBeforeCloseStillArriveThenTheCloseIsTold) {
    std::vector<std::uint8_t> got;
    bool closed = false;
    caller.OnReceive([&](const std::uint8_t* d, std::size_t n) { got.insert(got.end(), d, d + n); });
    caller.OnClose([&] { closed = true; });
    const std::uint8_t last[] = {7, 0, 0, 0, 0, '6', 0};
    accepted->Send(last, sizeof last);
    accepted->Close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }, kWaitMs));
    EXPECT_EQ(got, std::vector<std::uint8_t>(last, last + sizeof last));
    EXPECT_FALSE(accepted->IsConnected());
}

TEST_F(AsyncSocketTest, AHandlerMayDestroyItsSocket) {
    int calls = 0;
    accepted->OnReceive([&](const std::uint8_t*, std::size_t) {
        ++calls;
        accepted.reset();
    });
    const auto block = Pattern(100000);
    caller.Send(block.data(), block.size());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !accepted; }, kWaitMs));
    QTest::qWait(20);
    EXPECT_EQ(calls, 1);
}

// Lock-step exchanges: each receive answers with one byte, so the socket
// waits for the peer's answer outside the event loop.
TEST_F(AsyncSocketTest, ALockStepPeerOnTheSameThreadStillGetsItsTurn) {
    // Both ends run on this thread, so an awaited answer can only come once
    // the waiting read has given up: the exchange must still finish.
    constexpr int kExchanges = 100;
    int received = 0;
    const std::uint8_t byte = 1;
    accepted->OnReceive([&](const std::uint8_t*, std::size_t n) { accepted->Send(&byte, n); });
    caller.OnReceive([&](const std::uint8_t*, std::size_t n) {
        received += static_cast<int>(n);
        if (received < kExchanges) caller.Send(&byte, 1);
    });
    caller.Send(&byte, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return received >= kExchanges; }, kWaitMs));
    EXPECT_EQ(received, kExchanges);
}

TEST(AsyncSocketLockStep, AnExchangeWithAQuickPeerLeavesTheEventLoopRoom) {
    // An echo peer on a thread of its own answers every byte at once.
    const int listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listenFd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(0x7f000005);  // 127.0.0.5
    socklen_t len = sizeof addr;
    ASSERT_EQ(::bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(listenFd, 1), 0);
    ASSERT_EQ(::getsockname(listenFd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    std::thread echo([listenFd] {
        const int fd = ::accept(listenFd, nullptr, nullptr);
        std::uint8_t buffer[64];
        ssize_t n = 0;
        while (fd >= 0 && (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) ::send(fd, buffer, static_cast<std::size_t>(n), MSG_NOSIGNAL);
        if (fd >= 0) ::close(fd);
    });

    constexpr int kExchanges = 3000;
    int received = 0;
    int ticks = 0, ticksAtFirst = -1, ticksAtLast = -1;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(0);
    const std::uint8_t byte = 1;
    {
        AsyncSocket socket;
        socket.OnConnect([&] { socket.Send(&byte, 1); });
        socket.OnReceive([&](const std::uint8_t*, std::size_t n) {
            if (received == 0) ticksAtFirst = ticks;
            received += static_cast<int>(n);
            if (received < kExchanges) socket.Send(&byte, 1);
            else ticksAtLast = ticks;
        });
        EXPECT_TRUE(socket.Connect("127.0.0.5", ntohs(addr.sin_port)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return received >= kExchanges; }, kWaitMs));
    }  // closing ends the echo thread
    ::shutdown(listenFd, SHUT_RDWR);  // and this one, should nobody have connected
    echo.join();
    ::close(listenFd);
    EXPECT_EQ(received, kExchanges);
    // The exchange kept returning to the event loop, where the timer ran.
    EXPECT_GT(ticksAtLast - ticksAtFirst, 0);
}

TEST(AsyncSocketAddresses, OnlyDottedIPv4IsTaken) {
    AsyncSocket socket;
    for (const char* address : {"", "host.example", "::1", "1.2.3", "300.1.1.1"})
        EXPECT_FALSE(socket.Connect(address, 2000)) << address;
    AsyncListener listener;
    EXPECT_FALSE(listener.Listen("not an address", 0));
    EXPECT_EQ(listener.Port(), 0);
}

TEST(AsyncSocketAddresses, ConnectWhereNobodyListensEndsInClose) {
    AsyncListener probe;
    ASSERT_TRUE(probe.Listen("127.0.0.4", 0));
    const std::uint16_t port = probe.Port();
    probe.Close();
    AsyncSocket socket;
    bool closed = false;
    socket.OnClose([&] { closed = true; });
    ASSERT_TRUE(socket.Connect("127.0.0.4", port));
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }, kWaitMs));
}

}  // namespace
}  // namespace platform
