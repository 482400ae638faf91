#pragma once
// PeerAlbum's download without the program around it: ServerSession on a
// thread of its own (pinned to a CPU) and ClientSession on the caller's
// thread, on the program's asynchronous sockets over loopback, traffic logs
// at level 0 with their settings watched as in the program. No editor: the
// progress records go nowhere. The caller's thread runs a Qt event loop.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

class QEventLoop;

namespace share {
class TrafficLog;
}

namespace sharebench {

class ThreadedDownload {
public:
    // picturesFolder holds `name` of `size` bytes; received files go to receivedFolder.
    ThreadedDownload(const std::string& picturesFolder, const std::string& receivedFolder, std::string name,
                     std::int64_t size, int serverCpu);
    ~ThreadedDownload();
    ThreadedDownload(const ThreadedDownload&) = delete;
    ThreadedDownload& operator=(const ThreadedDownload&) = delete;

    bool Ready() const { return m_connected; }
    // Seconds for one download of the file.
    double Run();

private:
    struct Client;
    std::string m_pictures;
    std::string m_name;
    std::int64_t m_size;
    std::unique_ptr<share::TrafficLog> m_serverLog;
    std::unique_ptr<share::TrafficLog> m_clientLog;
    std::unique_ptr<Client> m_client;
    std::atomic<QEventLoop*> m_serverLoop{nullptr};
    std::thread m_server;
    bool m_connected = false;
};

}  // namespace sharebench
