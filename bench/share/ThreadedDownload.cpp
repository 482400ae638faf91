/*
 * Times a file download between two protocol sessions in one process. The constructor starts a
 * server thread that listens on a port the system picks, waits for that port through a promise,
 * then connects a client session on the calling thread. Run() asks for the file and turns the
 * caller's event loop until the client's flag shows that the full size was reported, so
 * construction, Run() and destruction belong on one thread. Shutdown drops the client, then asks
 * the server's loop to quit and joins its thread.
 */
#include "ThreadedDownload.h"

#include <QEventLoop>

#include <chrono>
#include <future>

#include "CpuPlacement.h"
#include "RunUntil.h"
#include "platform/net/AsyncListener.h"
#include "platform/net/AsyncSocket.h"
#include "platform/net/ReadWatch.h"
#include "share/protocol/ClientSession.h"
#include "share/protocol/ServerSession.h"

namespace sharebench {

namespace {

struct ServerSide : share::ServerHost {
    std::unique_ptr<platform::AsyncSocket> socket;
    std::unique_ptr<share::ServerSession> session;
    void Send(share::PacketView p) override { socket->Send(p.data(), p.size()); }
    void Close() override { socket->Close(); }
    void WantAddressBook() override { session->SetAddressBook({}); }
    void Log(const std::string&) override {}
};

}  // namespace

struct ThreadedDownload::Client : share::ClientHost {
    explicit Client(std::string sizeText) : size(std::move(sizeText)) {}
    platform::AsyncSocket socket;
    std::unique_ptr<share::ClientSession> session;
    std::unique_ptr<platform::ReadWatch> settings;
    std::string size;
    bool connected = false;
    bool finished = false;
    void Send(share::PacketView p) override { socket.Send(p.data(), p.size()); }
    // At level 0 no log lines come: the last progress record tells the end.
    void SendRecord(unsigned id, const share::Bytes& data) override {
        if (id == share::REC_CONNECT) connected = true;
        // Progress comes as decimal text, so a size of 1048576 is matched by the seven characters
        // "1048576", and smaller counts leave the flag alone.
        if (id == share::REC_FILE_REQUEST && std::string_view(reinterpret_cast<const char*>(data.data()), data.size()) == size)
            finished = true;
    }
    void Log(const std::string&) override {}
    std::string PeerAddress() const override { return "127.0.0.2"; }
    std::string LocalAddress() const override { return socket.GetSockName(); }
};

ThreadedDownload::ThreadedDownload(const std::string& picturesFolder, const std::string& receivedFolder,
                                   std::string name, std::int64_t size, int serverCpu)
    : m_pictures(picturesFolder), m_name(std::move(name)), m_size(size),
      m_serverLog(std::make_unique<share::TrafficLog>(receivedFolder)),  // no Config.ini there: level 0
      m_clientLog(std::make_unique<share::TrafficLog>(receivedFolder)) {
    // The thread holds this local promise by reference, which works because the constructor blocks
    // on the future below until a value is set. Port 0 tells it that listening failed.
    std::promise<std::uint16_t> port;
    m_server = std::thread([this, serverCpu, &port] {
        Pin(0, serverCpu);
        QEventLoop loop;
        // As the program does: the loop hears of settings changes, entries need not look.
        const platform::ReadWatch settings(m_serverLog->WatchSettings(), [this] { m_serverLog->SettingsTouched(); });
        platform::AsyncListener listener;
        ServerSide side;
        listener.OnAccept([&](std::unique_ptr<platform::AsyncSocket> s) {
            side.socket = std::move(s);
            side.session = std::make_unique<share::ServerSession>(side, *m_serverLog, m_pictures);
            side.socket->OnReceive([&](const std::uint8_t* d, std::size_t n) { side.session->Receive(d, n); });
            side.session->Accept("BENCH");
        });
        if (!listener.Listen("127.0.0.2", 0)) return port.set_value(0);
        // Stored before the port is handed over, so once the constructor returns the destructor
        // finds the loop; it stays null if listening failed.
        m_serverLoop = &loop;
        port.set_value(listener.Port());
        loop.exec();
    });
    const std::uint16_t serverPort = port.get_future().get();
    m_client = std::make_unique<Client>(std::to_string(size));
    Client& client = *m_client;
    client.settings = std::make_unique<platform::ReadWatch>(m_clientLog->WatchSettings(),
                                                            [this] { m_clientLog->SettingsTouched(); });
    client.session = std::make_unique<share::ClientSession>(client, *m_clientLog, receivedFolder);
    client.socket.OnReceive([&client](const std::uint8_t* d, std::size_t n) { client.session->Receive(d, n); });
    m_connected = serverPort != 0 && client.socket.Connect("127.0.0.2", serverPort, "127.0.0.3") &&
                  RunUntil([&client] { return client.connected; });
}

ThreadedDownload::~ThreadedDownload() {
    m_client.reset();
    // A queued quit runs inside the server's own loop, and waits in its event queue if exec() has
    // not begun yet. A null loop means the thread gave up before exec(), so joining is enough.
    if (QEventLoop* loop = m_serverLoop.load()) QMetaObject::invokeMethod(loop, "quit", Qt::QueuedConnection);
    if (m_server.joinable()) m_server.join();
}

double ThreadedDownload::Run() {
    Client& client = *m_client;
    // Cleared first, or the flag left by an earlier download would end the wait at once.
    client.finished = false;
    const auto start = std::chrono::steady_clock::now();
    client.session->RequestFile(m_name);
    if (!RunUntil([&client] { return client.finished; })) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace sharebench
