// Asynchronous sockets over loopback: accept, both directions, the addresses
// of both ends, closing from either side, large blocks sent whole.
#include <gtest/gtest.h>

#include <QTest>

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
