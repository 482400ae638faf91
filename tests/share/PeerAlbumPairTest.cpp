// Two PeerAlbum programs on one machine, each with its own install root and
// its own loopback address: B (127.0.0.2) serves, A (127.0.0.3) fetches.
// This test plays A's editor through real WM_COPYDATA records; B's editor is
// share_editor_stub, in B's own runtime folder (B is another user session, so
// its single-instance claim does not meet A's).
#include <gtest/gtest.h>

#include <QProcess>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include "platform/core/Controls.h"
#include "platform/core/Window.h"
#include "platform/net/AsyncListener.h"
#include "platform/net/AsyncSocket.h"
#include "share/protocol/Packet.h"
#include "tests/support/ByteFiles.h"
#include "tests/support/TempEnvironment.h"
#include "toolkit/KivoCaptions.h"

namespace share {
namespace {

namespace fs = std::filesystem;
using namespace platform;

constexpr int kWaitMs = 60000;

// Runs the event loop until pred holds or ms have passed. Unlike
// QTest::qWaitFor it does not sleep between looks, so each of the many
// records the programs send is answered at once; a timer wakes the loop to
// look at conditions that no event announces (a file growing on disk).
template <typename Pred>
bool WaitUntil(Pred pred, int ms = kWaitMs) {
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.start(20);
    while (!pred()) {
        if (clock.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

struct Received {
    unsigned id;
    std::string data;
};

// A's editor: records what A sends and answers as the share page does.
class EditorWindow : public Window {
public:
    std::vector<Received> records;
    int accept = 1;
    std::string book;  // record 56 sent back on A's address-book request

    std::vector<Received> Of(unsigned id) const {
        std::vector<Received> out;
        for (const auto& r : records)
            if (r.id == id) out.push_back(r);
        return out;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_COPYDATA || !lParam) return Window::WindowProc(message, wParam, lParam);
        const auto& r = *reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        records.push_back({static_cast<unsigned>(r.dwData),
                           r.lpData ? std::string(static_cast<const char*>(r.lpData), r.cbData) : std::string()});
        return r.dwData == 52 ? accept : 0;
    }
};

// A child program with its own environment; lines of its output on request.
class Child {
public:
    Child(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program, args);
    }
    ~Child() {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    bool Started() { return m_process.waitForStarted(kWaitMs); }
    std::string NextLine() {
        static_cast<void>(WaitUntil([&] { return m_process.canReadLine() || m_process.state() == QProcess::NotRunning; }, kWaitMs));
        return m_process.readLine().trimmed().toStdString();
    }
    std::vector<std::string> LinesSoFar() {
        std::vector<std::string> out;
        while (m_process.canReadLine()) out.push_back(m_process.readLine().trimmed().toStdString());
        return out;
    }
    bool WaitForExit() {
        return WaitUntil([&] { return m_process.state() == QProcess::NotRunning; }, kWaitMs);
    }
    int ExitCode() const { return m_process.exitCode(); }
    // Ends the child at once (SIGKILL to its pid) and waits until it is gone.
    void Kill() {
        m_process.kill();
        m_process.waitForFinished(kWaitMs);
    }

private:
    QProcess m_process;
};

using kivo::test::Pattern;
using kivo::test::ReadAll;

std::string Field15(const std::string& text) {
    std::string f = text;
    f.resize(15, '\0');
    return f;
}

class PeerAlbumPair : public ::testing::Test {
protected:
    void SetUp() override {
        port = FreePort();
        ASSERT_NE(port, 0);
        MakeRoot(RootA(), ConfigA(), "127.0.0.3");
        MakeRoot(RootB(), ConfigB(), "127.0.0.2");
        fs::create_directories(RuntimeB());
        fs::permissions(RuntimeB(), fs::perms::owner_all, fs::perm_options::replace);
        ASSERT_TRUE(editor.Create("test editor", RECT{0, 0, 10, 10}));
    }

    // Starts B with its stub editor, then A with this test as its editor.
    void StartBoth(int bAccepts, const QStringList& bBook) {
        auto envB = Env(ConfigB(), RuntimeB());
        QStringList stubArgs{QString::number(bAccepts)};
        stubArgs += bBook;
        stub = std::make_unique<Child>(STUB_PATH, stubArgs, envB);
        ASSERT_TRUE(stub->Started());
        const std::string ready = stub->NextLine();
        ASSERT_EQ(ready.rfind("ready ", 0), 0u) << ready;
        peerB = std::make_unique<Child>(PEERALBUM_PATH, QStringList{QString::fromStdString(ready.substr(6))}, envB);
        ASSERT_TRUE(peerB->Started());
        peerA = std::make_unique<Child>(PEERALBUM_PATH, QStringList{QString::number(editor.GetSafeHwnd())},
                                        Env(ConfigA(), env.RuntimeDir()));
        ASSERT_TRUE(peerA->Started());
        ASSERT_TRUE(WaitUntil([&] { return (windowA = FindWindow(kShareCaption)) != 0; }, kWaitMs));
        // B listens once its window exists; a probe connection from 127.0.0.5 tells.
        ASSERT_TRUE(WaitUntil([&] { return Listening("127.0.0.2"); }, kWaitMs));
    }

    LRESULT Record(unsigned id, const std::string& data) {
        COPYDATASTRUCT r;
        r.dwData = id;
        r.cbData = static_cast<DWORD>(data.size());
        r.lpData = data.data();
        return platform::SendMessage(windowA, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&r));
    }

    // Connects A to B and waits for the listing and address book to end.
    void ConnectAndList(std::size_t names) {
        Record(48, Field15("127.0.0.2"));
        ASSERT_TRUE(WaitUntil([&] { return editor.Of(55).size() >= names && BookDone(); }, kWaitMs));
    }
    bool BookDone() {
        const auto lines = stub->LinesSoFar();
        stubLines.insert(stubLines.end(), lines.begin(), lines.end());
        return std::find(stubLines.begin(), stubLines.end(), "record 56") != stubLines.end() &&
               !editor.Of(53).empty();
    }

    // Downloads name and checks it byte for byte. A repeated download is
    // told apart from the earlier one by the progress records after it.
    void Download(const std::string& name, std::size_t size) {
        const std::string target = RootA() + "/Pictures/127.0.0.2/" + name;
        const std::size_t mark = editor.records.size();
        Record(50, name);
        const auto done = [&] {
            if (size == 0) return fs::exists(target);
            for (std::size_t i = mark; i < editor.records.size(); ++i)
                if (editor.records[i].id == 50 && editor.records[i].data == std::to_string(size)) return true;
            return false;
        };
        ASSERT_TRUE(WaitUntil(done)) << name;
        // The last progress record comes once every byte is on disk.
        EXPECT_TRUE(ReadAll(target) == ReadAll(RootB() + "/Pictures/" + name)) << name;
    }

    void WritePicture(const std::string& name, const std::string& bytes) {
        std::ofstream(RootB() + "/Pictures/" + name, std::ios::binary) << bytes;
    }

    std::string RootA() const { return base + "/a"; }
    std::string RootB() const { return base + "/b"; }
    std::string ConfigA() const { return base + "/config-a"; }
    std::string ConfigB() const { return base + "/config-b"; }
    std::string RuntimeB() const { return base + "/runtime-b"; }

    // One runtime folder for the whole suite: this process's message hub
    // keeps the folder it started in. Each test has its own folder below it.
    static void SetUpTestSuite() { s_env = std::make_unique<kivo::test::TempEnvironment>(); }
    static void TearDownTestSuite() { s_env.reset(); }
    void TearDown() override {
        if (windowA != 0) {
            platform::PostMessage(windowA, WM_CLOSE);
            EXPECT_TRUE(peerA->WaitForExit());
        }
        peerA.reset();
        if (peerB) peerB->Kill();
    }

    static inline std::unique_ptr<kivo::test::TempEnvironment> s_env;
    static inline int s_counter = 0;
    const std::string base = s_env->Root() + "/test" + std::to_string(++s_counter);
    kivo::test::TempEnvironment& env = *s_env;
    EditorWindow editor;
    std::uint16_t port = 0;
    std::unique_ptr<Child> stub, peerB, peerA;
    HWND windowA = 0;
    std::vector<std::string> stubLines;

private:
    static std::uint16_t FreePort() {
        AsyncListener probe;
        if (!probe.Listen("127.0.0.2", 0)) return 0;
        return probe.Port();
    }
    bool Listening(const std::string& address) {
        AsyncSocket probe;
        bool up = false, down = false;
        probe.OnConnect([&] { up = true; });
        probe.OnClose([&] { down = true; });
        if (!probe.Connect(address, port, "127.0.0.5")) return false;
        static_cast<void>(WaitUntil([&] { return up || down; }, 2000));
        return up;
    }
    void MakeRoot(const std::string& root, const std::string& config, const std::string& address) {
        for (const char* folder : {"Bin", "Pictures", "Config", "Data"}) fs::create_directories(root + "/" + folder);
        env.WriteFile(root + "/Config/Config.ini", "[COMMMGR]\nSHOW=0\nPORT=" + std::to_string(port) +
                                                       "\nADDRESS=" + address + "\n");
        fs::create_directories(config + "/kivo");
        env.WriteFile(config + "/kivo/registry.ini",
                      "[HKEY_CURRENT_USER\\SoftWare\\Velmora_Com\\Kivo\\MainPath]\nMainPath=\"" + root + "\"\n");
    }

protected:
    static QProcessEnvironment Env(const std::string& config, const std::string& runtime) {
        auto e = QProcessEnvironment::systemEnvironment();
        e.insert("QT_QPA_PLATFORM", "offscreen");
        e.insert("XDG_CONFIG_HOME", QString::fromStdString(config));
        e.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime));
        return e;
    }
};

TEST_F(PeerAlbumPair, ListsAddressBookAndDownloadsByteForByte) {
    const std::pair<std::string, std::size_t> files[] = {
        {"empty.jpg", 0}, {"one.jpg", 8186}, {"three.jpg", 20000}, {"big.jpg", 50u * 1024 * 1024}};
    unsigned seed = 1;
    for (const auto& [name, size] : files) WritePicture(name, Pattern(size, seed++));
    fs::create_directories(RootB() + "/Pictures/subfolder");
    StartBoth(1, {"127.0.0.3=self", "10.0.0.9=kim"});
    ConnectAndList(4);

    // Connected: B's address in 15 bytes, then its computer name.
    const auto connected = editor.Of(48);
    ASSERT_EQ(connected.size(), 1u);
    EXPECT_EQ(connected[0].data.substr(0, 15), Field15("127.0.0.2"));
    EXPECT_GT(connected[0].data.size(), 15u);
    EXPECT_LE(connected[0].data.size(), 30u);
    // B's editor was asked about the caller from 127.0.0.3.
    ASSERT_FALSE(stubLines.empty());
    // The four files, not the folder; each record is the size then the name.
    std::map<std::string, std::int32_t> listed;
    for (const auto& r : editor.Of(55))
        listed[r.data.substr(4)] = ReadInt32(reinterpret_cast<const std::uint8_t*>(r.data.data()));
    EXPECT_EQ(listed.size(), 4u);
    for (const auto& [name, size] : files) EXPECT_EQ(listed[name], static_cast<std::int32_t>(size)) << name;
    // The entry naming A itself is skipped; the other arrives whole.
    const auto entries = editor.Of(53);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].data, Field15("10.0.0.9") + Field15("kim"));

    for (const auto& [name, size] : files) Download(name, size);
    // A second download over the same connection.
    Download("three.jpg", 20000);
    const auto folders = editor.Of(66);
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0].data, RootA() + "/Pictures/127.0.0.2");

    // WM_CLOSE ends A.
    platform::PostMessage(windowA, WM_CLOSE);
    ASSERT_TRUE(peerA->WaitForExit());
    EXPECT_EQ(peerA->ExitCode(), 0);
}

TEST_F(PeerAlbumPair, RefusedCallerIsToldNothingAndFileRequestsWithoutConnectionAreIgnored) {
    WritePicture("a.jpg", "abc");
    env.WriteFile(RootA() + "/Config/Config.ini",
                  "[COMMMGR]\nSHOW=1\nPORT=" + std::to_string(port) + "\nADDRESS=127.0.0.3\n");
    StartBoth(0, {});
    Record(50, "a.jpg");  // no connection yet: ignored
    Record(48, Field15("127.0.0.2"));
    // B's editor is asked about the caller by its address (the probes that
    // found B listening came from 127.0.0.5 and were refused too).
    const std::string prompt = "[127.0.0.3]의 접속을 허용하시겠습니까?";
    std::string hex;
    char two[3];
    for (unsigned char c : prompt) {
        std::snprintf(two, sizeof two, "%02x", c);
        hex += two;
    }
    ASSERT_TRUE(WaitUntil([&] {
        const auto lines = stub->LinesSoFar();
        stubLines.insert(stubLines.end(), lines.begin(), lines.end());
        return std::find(stubLines.begin(), stubLines.end(), "record 52 " + hex) != stubLines.end();
    }));
    // A logs the refusal once it has arrived; by then nothing went to its editor.
    const std::string logA = RootA() + "/Config/Comm.log";
    ASSERT_TRUE(WaitUntil([&] { return ReadAll(logA).find("[Client]접속이 거부 당했슴.") != std::string::npos; }));
    EXPECT_TRUE(editor.records.empty());
    EXPECT_FALSE(fs::exists(RootA() + "/Pictures/127.0.0.2"));
}

TEST_F(PeerAlbumPair, ASecondStartLeavesTheFirstCopyAndEnds) {
    StartBoth(1, {});
    Child second(PEERALBUM_PATH, {"0"}, Env(ConfigA(), env.RuntimeDir()));
    ASSERT_TRUE(second.Started());
    ASSERT_TRUE(second.WaitForExit());
    EXPECT_EQ(second.ExitCode(), 0);
    EXPECT_EQ(FindWindow(kShareCaption), windowA);
}

// The CONNECT button connects to the test peer of [COMMMGR] TESTPEER, as
// the editor's connect record would.
TEST_F(PeerAlbumPair, ConnectButtonConnectsToTheTestPeer) {
    WritePicture("a.jpg", "abc");
    env.WriteFile(RootA() + "/Config/Config.ini", "[COMMMGR]\nSHOW=0\nPORT=" + std::to_string(port) +
                                                      "\nADDRESS=127.0.0.3\nTESTPEER=127.0.0.2\n");
    StartBoth(1, {});
    ASSERT_TRUE(platform::PostMessage(windowA, WM_COMMAND, (BN_CLICKED << 16) | 1001, 0));
    ASSERT_TRUE(WaitUntil([&] { return !editor.Of(55).empty(); }, kWaitMs));
    const auto connected = editor.Of(48);
    ASSERT_EQ(connected.size(), 1u);
    EXPECT_EQ(connected[0].data.substr(0, 15), Field15("127.0.0.2"));
    EXPECT_EQ(editor.Of(55)[0].data.substr(4), "a.jpg");
}

TEST_F(PeerAlbumPair, TwoClientsAreServedAtOnce) {
    WritePicture("a.jpg", Pattern(30000, 3));
    StartBoth(1, {});
    // A second client speaks the protocol by hand from 127.0.0.4.
    AsyncSocket other;
    std::string got;
    other.OnReceive([&](const std::uint8_t* d, std::size_t n) { got.append(reinterpret_cast<const char*>(d), n); });
    ASSERT_TRUE(other.Connect("127.0.0.2", port, "127.0.0.4"));
    ASSERT_TRUE(WaitUntil([&] { return got.size() >= 6; }, kWaitMs));
    EXPECT_EQ(got[5], '0');
    // A connects and downloads while the other connection stays open.
    Record(48, Field15("127.0.0.2"));
    ASSERT_TRUE(WaitUntil([&] { return !editor.Of(55).empty(); }, kWaitMs));
    Download("a.jpg", 30000);
    // The other client now asks for the same file and gets its own header.
    got.clear();
    const Bytes request = MakePacket(PID_FILE_REQUEST, "a.jpg");
    other.Send(request.data(), request.size());
    ASSERT_TRUE(WaitUntil([&] { return got.size() >= 15; }, kWaitMs));
    EXPECT_EQ(got[5], 'A');
    EXPECT_EQ(ReadInt32(reinterpret_cast<const std::uint8_t*>(got.data()) + 6), 30000);
}

}  // namespace
}  // namespace share
