// Window messages between this test and a second program with a real
// top-level window: finding it by caption, records both ways (also nested),
// posts, a receiver that has gone away, bringing it to the front, WM_CLOSE.
#include "RecordingWindow.h"
#include "WindowPeerProcess.h"
#include "WindowPeerProtocol.h"

#include "TempEnvironment.h"
#include "platform/core/Window.h"
#include "platform/ipc/Hub.h"
#include "toolkit/SingleInstance.h"

#include <gtest/gtest.h>

#include <QTest>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace platform;
using namespace crossprocess_test;

namespace {

constexpr const char* kPeerCaption = "KIVO 상대 창";

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

LRESULT SendRecord(HWND to, HWND from, ULONG_PTR kind, const std::vector<std::uint8_t>& bytes) {
    COPYDATASTRUCT record;
    record.dwData = kind;
    record.cbData = static_cast<DWORD>(bytes.size());
    record.lpData = bytes.empty() ? nullptr : bytes.data();
    return SendMessage(to, WM_COPYDATA, static_cast<WPARAM>(from), reinterpret_cast<LPARAM>(&record));
}

// Each test: a private runtime folder, a window of this process, one peer
// program showing a window captioned kPeerCaption.
class CrossProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(self.Create("crossprocess test", RECT{0, 0, 100, 100}));
        ASSERT_TRUE(ipc::Hub::Instance().Running()) << ipc::Hub::Instance().LastError();
        peer = std::make_unique<WindowPeerProcess>(QStringList{QString::fromUtf8(kPeerCaption)}, env.RuntimeDir());
        ASSERT_TRUE(peer->Started());
        peerWindow = peer->ReadyWindow();
        ASSERT_NE(peerWindow, 0);
    }
    void TearDown() override {
        peer.reset();
        self.DestroyWindow();
        ipc::Hub::Instance().SetReplyTimeout(std::chrono::seconds(30));
        ipc::Hub::Instance().Stop();  // the next test has another runtime folder
    }

    kivo::test::TempEnvironment env;
    RecordingWindow self;
    std::unique_ptr<WindowPeerProcess> peer;
    HWND peerWindow = 0;
};

TEST_F(CrossProcessTest, PeerWindowIsFoundByCaptionAndIsAWindow) {
    EXPECT_EQ(FindWindow(kPeerCaption), peerWindow);
    EXPECT_EQ(peerWindow >> 32, peer->Pid()) << "the handle names the peer's process";
    EXPECT_TRUE(IsWindow(peerWindow));
    EXPECT_EQ(FindWindow("KIVO 상대"), 0) << "captions match whole";
    EXPECT_FALSE(IsWindow(peerWindow + 1));
}

TEST_F(CrossProcessTest, RecordBytesArriveIntact) {
    const std::string korean = "안녕하세요, 카메라";
    const std::string withZero = std::string("앞\0뒤", 7);
    std::vector<std::uint8_t> large(1 << 20);
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>(i * 131 + 17);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"one zero byte", {0}},
        {"Korean text", Bytes(korean)},
        {"Korean text around a zero byte", Bytes(withZero)},
        {"one MiB", large},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SendRecord(peerWindow, self.GetSafeHwnd(), kChecksum, c.bytes),
                  static_cast<LRESULT>(Checksum(c.bytes)));
    }
    EXPECT_EQ(SendRecord(peerWindow, self.GetSafeHwnd(), 999, Bytes(korean)), 0) << "an unknown record kind";
}

TEST_F(CrossProcessTest, PeerAnswersWithARecordOfItsOwnWhileOurSendWaits) {
    const std::vector<std::uint8_t> bytes = Bytes(std::string("사진 목록\0끝", 15));
    const std::vector<std::uint8_t> reversed(bytes.rbegin(), bytes.rend());

    const LRESULT answer = SendRecord(peerWindow, self.GetSafeHwnd(), kAskBack, bytes);

    // The peer knew our window's answer before it answered us: the nested
    // record was handled while our send still waited.
    ASSERT_EQ(self.Received().size(), 1u);
    const ReceivedRecord& nested = self.Received().front();
    EXPECT_EQ(nested.kind, kReversed);
    EXPECT_EQ(nested.from, peerWindow);
    EXPECT_EQ(nested.bytes, reversed);
    EXPECT_EQ(answer, static_cast<LRESULT>(Checksum(reversed)) + 1);
}

TEST_F(CrossProcessTest, PostedMessagesArriveInOrder) {
    const std::vector<std::uint64_t> values = {7, 0x1234'5678'9ABC'DEF0ULL, 3};
    const auto replyTo = static_cast<LPARAM>(self.GetSafeHwnd());
    for (const std::uint64_t v : values) ASSERT_TRUE(PostMessage(peerWindow, kNotePost, static_cast<WPARAM>(v), replyTo));

    ASSERT_TRUE(QTest::qWaitFor([&] { return self.Received().size() >= values.size(); }, WindowPeerProcess::kWaitMs));
    ASSERT_EQ(self.Received().size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const ReceivedRecord& seen = self.Received()[i];
        EXPECT_EQ(seen.kind, kPostSeen);
        EXPECT_EQ(seen.from, peerWindow);
        std::uint64_t value = 0;
        ASSERT_EQ(seen.bytes.size(), sizeof value);
        std::memcpy(&value, seen.bytes.data(), sizeof value);
        EXPECT_EQ(value, values[i]);
    }
}

TEST_F(CrossProcessTest, VanishedReceiverAnswersZeroAtOnce) {
    const std::vector<std::uint8_t> bytes = {1, 2, 3};
    ASSERT_EQ(SendRecord(peerWindow, self.GetSafeHwnd(), kChecksum, bytes), static_cast<LRESULT>(Checksum(bytes)));
    peer->Kill();
    // Waiting for the reply timeout instead of noticing the dead peer would
    // run into the test's own time limit.
    ipc::Hub::Instance().SetReplyTimeout(std::chrono::hours(1));

    EXPECT_EQ(SendRecord(peerWindow, self.GetSafeHwnd(), kChecksum, bytes), 0);
    EXPECT_EQ(SendMessage(peerWindow, kMinimise), 0);
    EXPECT_FALSE(PostMessage(peerWindow, kNotePost, 1, static_cast<LPARAM>(self.GetSafeHwnd())));
    EXPECT_FALSE(IsWindow(peerWindow));
    EXPECT_FALSE(SetForegroundWindow(peerWindow));
    EXPECT_EQ(FindWindow(kPeerCaption), 0);
}

TEST_F(CrossProcessTest, RunningInstanceIsRestoredAndBroughtToTheFront) {
    ASSERT_EQ(SendMessage(peerWindow, kMinimise), 1);
    ASSERT_EQ(SendMessage(peerWindow, kIsIconic), 1);

    EXPECT_TRUE(ActivateRunningInstance(kPeerCaption));

    EXPECT_EQ(SendMessage(peerWindow, kIsIconic), 0) << "the peer still sees its window minimised";
}

TEST_F(CrossProcessTest, CloseEndsThePeer) {
    EXPECT_EQ(SendMessage(peerWindow, WM_CLOSE), 0);
    ASSERT_TRUE(peer->WaitForExit()) << "the peer still runs after its last window was closed";
    EXPECT_TRUE(peer->ExitedNormally());
    EXPECT_EQ(peer->ExitCode(), 0);
    EXPECT_FALSE(IsWindow(peerWindow));
}

}  // namespace
