// Messages between this test and real peer processes.
#include "platform/ipc/Frame.h"
#include "platform/ipc/Hub.h"
#include "platform/ipc/RuntimeFolder.h"

#include "PeerProcess.h"
#include "PeerProtocol.h"
#include "TempEnvironment.h"

#include <gtest/gtest.h>

#include <QTest>

#include <csignal>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <numeric>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace platform;
using namespace platform::ipc;
using namespace ipc_test;

namespace {

constexpr int kWaitMs = 10000;

LPARAM AsLParam(const COPYDATASTRUCT& record) { return reinterpret_cast<LPARAM>(&record); }

std::vector<std::uint8_t> Pattern(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 31 + 7);
    return bytes;
}

std::string SocketOf(qint64 pid) { return RuntimeFolder::Path() + "/" + std::to_string(pid) + ".sock"; }

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// A record received by this test's own window.
struct Received {
    HWND from = 0;
    ULONG_PTR kind = 0;
    std::vector<std::uint8_t> bytes;
};

class HubTest : public ::testing::Test {
protected:
    void SetUp() override {
        LocalWindows hooks;
        hooks.findByCaption = [this](std::string_view caption) { return caption == "SELF" ? self : 0; };
        hooks.exists = [this](HWND hwnd) { return hwnd == self; };
        hooks.send = [this](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (hwnd != self) return 0;
            if (msg != 0x004A) return onMessage ? onMessage(msg, wParam, lParam) : 0;
            const auto& record = *reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            const auto* bytes = static_cast<const std::uint8_t*>(record.lpData);
            received.push_back({static_cast<HWND>(wParam), record.dwData, {bytes, bytes + record.cbData}});
            return onRecord ? onRecord(received.back()) : 0;
        };
        ASSERT_TRUE(hub.Start(hooks)) << hub.LastError();
    }
    void TearDown() override {
        hub.SetReplyTimeout(std::chrono::seconds(30));
        hub.Stop();
    }

    // Sends a record from this test's window.
    LRESULT SendRecord(HWND to, ULONG_PTR kind, const std::vector<std::uint8_t>& bytes) {
        COPYDATASTRUCT record;
        record.dwData = kind;
        record.cbData = static_cast<DWORD>(bytes.size());
        record.lpData = bytes.data();
        return hub.Send(to, 0x004A, static_cast<WPARAM>(self), AsLParam(record));
    }

    kivo::test::TempEnvironment env;
    Hub& hub = Hub::Instance();
    const HWND self = (static_cast<HWND>(::getpid()) << 32) | 7;
    std::vector<Received> received;
    std::function<LRESULT(const Received&)> onRecord;
    std::function<LRESULT(UINT, WPARAM, LPARAM)> onMessage;
};

#define START_PEER(name, caption)   \
    PeerProcess name(caption);      \
    ASSERT_TRUE(name.Ready()) << name.Failure()

TEST_F(HubTest, FindsAWindowOfAnotherProcessByItsCaptionOnly) {
    START_PEER(one, "PEER-ONE");
    START_PEER(two, "PEER-TWO");
    EXPECT_EQ(hub.FindWindow("PEER-ONE"), one.Window());
    EXPECT_EQ(hub.FindWindow("PEER-TWO"), two.Window());
    EXPECT_EQ(hub.FindWindow("PEER-"), 0);
    EXPECT_EQ(hub.FindWindow("NOBODY"), 0);
    // Our own windows are the caller's to search.
    EXPECT_EQ(hub.FindWindow("SELF"), 0);
    EXPECT_EQ(hub.FindWindow(std::string(kMaxCaption + 1, 'x')), 0);
}

TEST_F(HubTest, FindWindowClearsSocketsOfDeadProcessesAndLeavesOtherFiles) {
    // A socket nobody listens on any more, as a crashed program leaves it.
    const std::string stale = RuntimeFolder::Path() + "/2147483646.sock";
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof(addr.sun_path), "%s", stale.c_str());
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
        ::close(fd);
    }
    const std::string notASocket = RuntimeFolder::Path() + "/777.sock";
    env.WriteFile(notASocket, "x");
    START_PEER(peer, "PEER");

    EXPECT_EQ(hub.FindWindow("PEER"), peer.Window());
    EXPECT_FALSE(Exists(stale));
    EXPECT_TRUE(Exists(notASocket));
}

TEST_F(HubTest, CarriesIntegersAndAnswers) {
    START_PEER(peer, "PEER");
    EXPECT_EQ(hub.Send(peer.Window(), kPing, 0, -8), -7);
    EXPECT_EQ(hub.Send(peer.Window(), kPing, 0, 41), 42);
    // A window the process does not have answers 0.
    EXPECT_EQ(hub.Send(peer.Window() + 1, kPing, 0, 41), 0);
    EXPECT_TRUE(hub.IsWindow(peer.Window()));
    EXPECT_FALSE(hub.IsWindow(peer.Window() + 1));
}

TEST_F(HubTest, CopiesRecordsBothWays) {
    START_PEER(peer, "PEER");
    onRecord = [](const Received& r) { return r.kind == kEchoed ? LRESULT{1000} : LRESULT{0}; };
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{8186}, std::size_t{4} << 20}) {
        SCOPED_TRACE(size);
        const auto bytes = Pattern(size);
        EXPECT_EQ(SendRecord(peer.Window(), kCountBytes, bytes), static_cast<LRESULT>(size));
        EXPECT_EQ(SendRecord(peer.Window(), kSumBytes, bytes), std::accumulate(bytes.begin(), bytes.end(), LRESULT{0}));

        received.clear();
        EXPECT_EQ(SendRecord(peer.Window(), kEchoBack, bytes), 1001);
        ASSERT_EQ(received.size(), 1U);
        EXPECT_EQ(received[0].kind, kEchoed);
        EXPECT_TRUE(received[0].bytes == bytes);
    }
}

TEST_F(HubTest, RefusesRecordsItCannotCarry) {
    START_PEER(peer, "PEER");
    std::vector<std::uint8_t> small(16, 1);
    COPYDATASTRUCT tooBig;
    tooBig.dwData = kCountBytes;
    tooBig.cbData = kMaxPayload + 1;  // never read: refused before any byte is touched
    tooBig.lpData = small.data();
    EXPECT_EQ(hub.Send(peer.Window(), 0x004A, 0, AsLParam(tooBig)), 0);
    COPYDATASTRUCT noBytes;
    noBytes.cbData = 4;
    EXPECT_EQ(hub.Send(peer.Window(), 0x004A, 0, AsLParam(noBytes)), 0);
    EXPECT_EQ(hub.Send(peer.Window(), 0x004A, 0, 0), 0);
    // The bytes of a record would be gone before a posted message is read.
    COPYDATASTRUCT fine;
    EXPECT_FALSE(hub.Post(peer.Window(), 0x004A, 0, AsLParam(fine)));
    EXPECT_EQ(hub.Send(peer.Window(), kPing, 0, 1), 2);
}

TEST_F(HubTest, AnswersSendsThatArriveWhileItWaits) {
    START_PEER(peer, "PEER");
    // Test -> peer (kCallBack); peer -> test (record) while the test waits.
    onRecord = [](const Received& r) { return r.kind == kCallBackRecord ? LRESULT{41} : LRESULT{0}; };
    EXPECT_EQ(hub.Send(peer.Window(), kCallBack, static_cast<WPARAM>(self), 0), 42);
    ASSERT_EQ(received.size(), 1U);
    EXPECT_EQ(received[0].bytes, (std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'}));

    // Three deep on the same pair of connections: test -> peer -> test -> peer.
    received.clear();
    onRecord = [&](const Received& r) { return SendRecord(peer.Window(), kCountBytes, r.bytes) + 100; };
    EXPECT_EQ(SendRecord(peer.Window(), kEchoBack, Pattern(300)), 300 + 100 + 1);
    EXPECT_EQ(received.size(), 1U);
}

TEST_F(HubTest, AGoneReceiverAnswersZeroAtOnce) {
    START_PEER(peer, "GONE");
    const HWND window = peer.Window();
    ASSERT_EQ(hub.Send(window, kPing, 0, 1), 2);
    peer.Kill();

    EXPECT_EQ(hub.Send(window, kPing, 0, 1), 0);
    EXPECT_FALSE(hub.Post(window, kRecordPost, 1, 0));
    EXPECT_FALSE(hub.IsWindow(window));
    EXPECT_FALSE(hub.BringToFront(window));
    EXPECT_EQ(hub.FindWindow("GONE"), 0);
    EXPECT_FALSE(Exists(SocketOf(peer.Pid())));
    // A process number that never ran anything.
    EXPECT_EQ(hub.Send(static_cast<HWND>(2147483645) << 32 | 1, kPing, 0, 1), 0);
}

TEST_F(HubTest, AReceiverThatDiesWhileHandlingAnswersZero) {
    START_PEER(peer, "PEER");
    // The peer's handler calls back; our answer kills the peer before it can answer us.
    onRecord = [&](const Received&) {
        ::kill(static_cast<pid_t>(peer.Pid()), SIGKILL);
        return LRESULT{41};
    };
    EXPECT_EQ(hub.Send(peer.Window(), kCallBack, static_cast<WPARAM>(self), 0), 0);
    EXPECT_EQ(received.size(), 1U);
}

TEST_F(HubTest, GivesUpOnAFrozenReceiverAndReconnectsLater) {
    START_PEER(peer, "PEER");
    ASSERT_EQ(hub.Send(peer.Window(), kPing, 0, 1), 2);
    peer.Suspend();
    hub.SetReplyTimeout(std::chrono::milliseconds(200));
    EXPECT_EQ(hub.Send(peer.Window(), kPing, 0, 1), 0);
    peer.Resume();
    hub.SetReplyTimeout(std::chrono::seconds(30));
    EXPECT_EQ(hub.Send(peer.Window(), kPing, 0, 5), 6);
}

TEST_F(HubTest, PostsArriveInTheOrderTheyWereSent) {
    START_PEER(peer, "PEER");
    constexpr std::uint64_t kCount = 200;
    for (std::uint64_t i = 1; i <= kCount; ++i) {
        ASSERT_TRUE(hub.Post(peer.Window(), kRecordPost, i, 0));
        if (i % 50 == 0) {
            EXPECT_EQ(hub.Send(peer.Window(), kPing, 0, 0), 1);  // sends share the way
        }
    }
    ASSERT_TRUE(hub.Post(peer.Window(), kReportPosts, static_cast<WPARAM>(self), 0));
    // The report comes back as a send that our event loop serves.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !received.empty(); }, kWaitMs));
    ASSERT_EQ(received[0].kind, kPostList);
    ASSERT_EQ(received[0].bytes.size(), kCount * sizeof(std::uint64_t));
    std::vector<std::uint64_t> order(kCount);
    std::memcpy(order.data(), received[0].bytes.data(), received[0].bytes.size());
    std::vector<std::uint64_t> expected(kCount);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(order, expected);
}

TEST_F(HubTest, BringsAWindowOfAnotherProcessToTheFront) {
    START_PEER(peer, "PEER");
    EXPECT_TRUE(hub.BringToFront(peer.Window()));
    EXPECT_FALSE(hub.BringToFront(peer.Window() + 1));
    EXPECT_EQ(hub.Send(peer.Window(), kFrontCount, 0, 0), 1);
}

TEST_F(HubTest, LocalTargetsGoStraightToTheWindowLayer) {
    onMessage = [](UINT msg, WPARAM, LPARAM lParam) { return msg == kPing ? lParam * 2 : 0; };
    EXPECT_EQ(hub.Send(self, kPing, 0, 21), 42);
    EXPECT_TRUE(hub.IsWindow(self));
    EXPECT_FALSE(hub.IsWindow(self + 1));
}

TEST_F(HubTest, AMalformedFrameClosesItsConnectionOnly) {
    START_PEER(peer, "PEER");
    auto header = [](FrameType type, UINT msg, std::uint32_t size) {
        FrameHeader h;
        h.type = type;
        h.msg = msg;
        h.payloadSize = size;
        const auto bytes = EncodeHeader(h);
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"garbage", std::vector<std::uint8_t>(200, 0xFF)},
        {"record size past the bound", header(FrameType::Send, 0x004A, kMaxPayload + 1)},
        {"a reply nobody asked for", header(FrameType::Reply, 0, 0)},
        {"payload on a posted message", header(FrameType::Post, kPing, 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof(addr.sun_path), "%s", SocketOf(peer.Pid()).c_str());
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
        ASSERT_EQ(::send(fd, c.bytes.data(), c.bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(c.bytes.size()));
        // The peer hangs up on us: end of stream (or a reset) within the bound.
        pollfd p{fd, POLLIN, 0};
        ASSERT_EQ(::poll(&p, 1, kWaitMs), 1);
        char byte;
        EXPECT_LE(::recv(fd, &byte, 1, 0), 0);
        ::close(fd);
        // And keeps serving everyone else.
        EXPECT_EQ(hub.Send(peer.Window(), kPing, 0, 1), 2);
    }
}

// The child of this test connects as another user (keeping only the right to
// pass the private folder) and sends a request: it must be hung up on
// without an answer. Exit codes: 0 refused, 1 answered, 2 cannot pose as
// another user here.
int ConnectAsAnotherUser(const std::string& socketPath) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (::seteuid(65534) != 0) ::_exit(2);
        __user_cap_header_struct capHeader{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct caps[2]{};
        if (::syscall(SYS_capget, &capHeader, caps) != 0) ::_exit(2);
        caps[0].effective |= 1U << CAP_DAC_OVERRIDE;
        if (::syscall(SYS_capset, &capHeader, caps) != 0) ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof(addr.sun_path), "%s", socketPath.c_str());
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) ::_exit(2);
        FrameHeader ping;
        ping.type = FrameType::IsWindow;
        ping.id = 1;
        const auto bytes = EncodeHeader(ping);
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, kWaitMs) != 1) ::_exit(1);
        char byte;
        ::_exit(::recv(fd, &byte, 1, 0) > 0 ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(HubTest, HangsUpOnAnotherUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "posing as another user needs root";
    START_PEER(peer, "PEER");
    const int outcome = ConnectAsAnotherUser(SocketOf(peer.Pid()));
    if (outcome == 2) GTEST_SKIP() << "cannot pose as another user here";
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(hub.Send(peer.Window(), kPing, 0, 1), 2);
}

TEST_F(HubTest, StopRemovesTheSocketAndCloseEndsThePeer) {
    const std::string ours = SocketOf(::getpid());
    EXPECT_TRUE(Exists(ours));
    EXPECT_TRUE(hub.Start({}));  // already running: nothing changes
    EXPECT_TRUE(hub.IsWindow(self));
    hub.Stop();
    EXPECT_FALSE(Exists(ours));
    EXPECT_EQ(hub.Send(self, kPing, 0, 1), 0);

    ASSERT_TRUE(hub.Start({})) << hub.LastError();
    START_PEER(peer, "PEER");
    const std::string theirs = SocketOf(peer.Pid());
    EXPECT_TRUE(Exists(theirs));
    EXPECT_TRUE(hub.Post(peer.Window(), kWmClose, 0, 0));
    ASSERT_TRUE(peer.WaitForExit());
    EXPECT_FALSE(Exists(theirs));
}

TEST_F(HubTest, StopFromInsideAHookTakesEffectAfterIt) {
    START_PEER(peer, "PEER");
    const std::string ours = SocketOf(::getpid());
    onRecord = [&](const Received&) {
        hub.Stop();
        return LRESULT{41};
    };
    EXPECT_EQ(hub.Send(peer.Window(), kCallBack, static_cast<WPARAM>(self), 0), 42);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !hub.Running(); }, kWaitMs));
    EXPECT_FALSE(Exists(ours));
}

}  // namespace
