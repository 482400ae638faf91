// Two computers on one machine: this process is A's editor, with the real
// share page over its own install root; the page starts A's PeerAlbum
// itself (127.0.0.3). Two peers serve: B (127.0.0.2), whose editor accepts,
// and C (127.0.0.4), whose editor refuses; each is a PeerAlbum with
// share_editor_stub as its editor, in a runtime folder of its own. The user
// adds addresses in the address dialog, clicks and double-clicks rows, and
// the downloads are found byte for byte in A's Pictures/<peer> folder. An
// address where nobody listens (127.0.0.6) is reported on the page. A
// PeerAlbum whose editor is gone ends by itself.
#include <QProcess>
#include <QTest>

#include <filesystem>
#include <fstream>

#include "ByteFiles.h"
#include "SharePageFixture.h"
#include "WaitUntil.h"
#include "editor/share/ShareTemplate.h"
#include "platform/net/AsyncListener.h"
#include "platform/net/AsyncSocket.h"
#include "toolkit/KivoMessages.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;
using kivo::test::WaitUntil;

constexpr int kWaitMs = 120000;

using kivo::test::Pattern;
using kivo::test::ReadAll;

// A peer computer: PeerAlbum and its stub editor, ended by their pids.
class Peer {
public:
    Peer(const std::string& base, const std::string& address, std::uint16_t port, int accepts) {
        const std::string root = base + "/root", config = base + "/config", runtime = base + "/runtime";
        for (const char* folder : {"Bin", "Pictures", "Config", "Data"}) fs::create_directories(root + "/" + folder);
        fs::create_directories(config + "/kivo");
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        std::ofstream(root + "/Config/Config.ini")
            << "[COMMMGR]\nSHOW=0\nPORT=" << port << "\nADDRESS=" << address << "\n";
        std::ofstream(config + "/kivo/registry.ini")
            << "[HKEY_CURRENT_USER\\SoftWare\\Velmora_Com\\Kivo\\MainPath]\nMainPath=\"" << root << "\"\n";
        pictures = root + "/Pictures";
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(config));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime));
        env.remove("KIVO_START_HIDDEN");
        m_stub.setProcessEnvironment(env);
        m_peer.setProcessEnvironment(env);
        m_stub.start(STUB_PATH, {QString::number(accepts)});
        if (!WaitUntil([&] { return m_stub.canReadLine(); }, kWaitMs)) return;
        const QString ready = QString::fromUtf8(m_stub.readLine().trimmed());
        if (!ready.startsWith("ready ")) return;
        m_peer.start(PEERALBUM_PATH, {ready.mid(6)});
        m_started = m_peer.waitForStarted(kWaitMs);
    }
    ~Peer() {
        for (QProcess* p : {&m_peer, &m_stub}) {
            p->kill();
            p->waitForFinished(kWaitMs);
        }
    }
    bool Started() const { return m_started; }
    // Ends the editor by its pid, as a crash would; whether PeerAlbum then ends by itself.
    bool EndsWithoutItsEditor() {
        m_stub.kill();
        m_stub.waitForFinished(kWaitMs);
        return WaitUntil([&] { return m_peer.state() == QProcess::NotRunning; }, kWaitMs) &&
               m_peer.exitStatus() == QProcess::NormalExit;
    }
    std::string pictures;

private:
    QProcess m_stub, m_peer;
    bool m_started = false;
};

class SharePairTest : public SharePageFixture {
protected:
    static std::uint16_t FreePort() {
        AsyncListener probe;
        return probe.Listen("127.0.0.2", 0) ? probe.Port() : 0;
    }
    // Whether something listens at address: a probe connection from 127.0.0.5.
    static bool Listening(const std::string& address, std::uint16_t port) {
        AsyncSocket probe;
        bool up = false, down = false;
        probe.OnConnect([&] { up = true; });
        probe.OnClose([&] { down = true; });
        if (!probe.Connect(address, port, "127.0.0.5")) return false;
        static_cast<void>(WaitUntil([&] { return up || down; }, 2000));
        return up;
    }
    bool WaitForBoxes(std::size_t count) {
        return WaitUntil([&] { return m_dialogs->Calls().size() >= count; }, kWaitMs);
    }
};

TEST_F(SharePairTest, AddAcceptBrowseDownloadAndRefuse) {
    const std::uint16_t port = FreePort();
    ASSERT_NE(port, 0);
    m_env.WriteFile(m_root + "/Config/Config.ini",
                    "[COMMMGR]\nSHOW=0\nPORT=" + std::to_string(port) + "\nADDRESS=127.0.0.3\n");
    fs::create_symlink(PEERALBUM_PATH, m_root + "/Bin/PeerAlbum");

    Peer b(m_env.Root() + "/b", "127.0.0.2", port, 1);
    Peer c(m_env.Root() + "/c", "127.0.0.4", port, 0);
    ASSERT_TRUE(b.Started() && c.Started());
    const std::string small = Pattern(20000, 1), big = Pattern(50u * 1024 * 1024, 2);
    std::ofstream(b.pictures + "/a.jpg", std::ios::binary) << small;
    std::ofstream(b.pictures + "/big.bin", std::ios::binary) << big;
    std::ofstream(c.pictures + "/secret.jpg", std::ios::binary) << "secret";
    ASSERT_TRUE(WaitUntil([&] { return Listening("127.0.0.2", port) && Listening("127.0.0.4", port); }, kWaitMs));

    // The page starts A's PeerAlbum with its own handle and finds its window
    // while the event loop runs on.
    OpenPage(false);
    ASSERT_TRUE(WaitUntil([&] { return m_page->SharingWindow() != 0; }, kWaitMs));

    // C refuses: no row, no file list. Nobody listens at 127.0.0.6: the user is told.
    AddAddress("127.0.0.4");
    AddAddress("127.0.0.6");
    EXPECT_TRUE(WaitUntil([&] { return ControlText(editor::IDC_SHARE_FILE_NAME) == "[127.0.0.6] 연결 실패"; }, kWaitMs));
    // B accepts: the row comes connected, with B's two pictures.
    AddAddress("127.0.0.2");
    ASSERT_TRUE(WaitUntil([&] { return m_page->FileList().GetItemCount() == 2; }, kWaitMs));
    const auto peers = Rows(m_page->AddressList());
    ASSERT_EQ(peers.size(), 1u);
    EXPECT_EQ(peers[0].substr(0, 2), "1|");
    EXPECT_EQ(peers[0].substr(peers[0].size() - 10), "|127.0.0.2");
    EXPECT_EQ(Rows(m_page->FileList()), (std::vector<std::string>{"a.jpg|20000", "big.bin|52428800"}));

    // A click on the connected row shows the list as the table kept it.
    ClickRow(m_page->AddressList(), 0);
    EXPECT_EQ(m_page->FileList().GetItemCount(), 2);

    m_dialogs->QueueMessageBoxAnswer(IDOK);
    DoubleClickRow(m_page->FileList(), 0);
    ASSERT_TRUE(WaitForBoxes(1));
    const std::string folder = m_root + "/Pictures/127.0.0.2";
    EXPECT_TRUE(ReadAll(folder + "/a.jpg") == small);

    m_dialogs->QueueMessageBoxAnswer(IDOK);
    ClickRow(m_page->FileList(), 1);
    ClickControl(editor::IDC_SHARE_FETCH);
    ASSERT_TRUE(WaitForBoxes(2));
    EXPECT_TRUE(ReadAll(folder + "/big.bin") == big);
    const auto calls = m_dialogs->Calls();
    ASSERT_EQ(calls.size(), 2u);
    for (const auto& call : calls) EXPECT_EQ(call.text, CSharePage::kDoneText);
    EXPECT_EQ(ProgressPosition(), 0);
    // The pictures pages were told twice; the new folder once.
    std::size_t changed = 0, folders = 0;
    for (const auto& sent : m_main->sent) {
        changed += sent.message == WM_FOLDERS_CHANGED;
        folders += sent.message == WM_NEW_PICTURE_FOLDER && sent.path == folder;
    }
    EXPECT_EQ(changed, 2u);
    EXPECT_EQ(folders, 1u);

    // Nothing of C's arrived, and A's address book holds B alone.
    EXPECT_FALSE(fs::exists(m_root + "/Pictures/127.0.0.4"));
    EXPECT_FALSE(m_dialogs->HadUnexpectedCall());
    EXPECT_EQ(m_page->AddressList().GetItemCount(), 1);

    EXPECT_TRUE(c.EndsWithoutItsEditor());

    // The page's end ends A's PeerAlbum.
    const HWND sharing = m_page->SharingWindow();
    m_page.reset();
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(sharing); }, kWaitMs));
}

}  // namespace
