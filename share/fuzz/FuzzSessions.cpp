// libFuzzer target: arbitrary bytes received by a server and by a client
// connection, cut into reads of varying sizes. Whatever arrives, assembly must
// stay inside its buffer, nothing may be written outside the folders given,
// and every packet must be handled without a fault.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "share/protocol/ClientSession.h"
#include "share/protocol/ServerSession.h"

namespace {

struct NullServerHost : share::ServerHost {
    share::ServerSession* session = nullptr;
    void Send(share::PacketView) override {}
    void Close() override {}
    void WantAddressBook() override { session->SetAddressBook({{"10.0.0.1", "kim"}, {"10.0.0.2", "lee"}}); }
    void Log(const std::string&) override {}
};

struct NullClientHost : share::ClientHost {
    void Send(share::PacketView) override {}
    void SendRecord(unsigned, const share::Bytes&) override {}
    void Log(const std::string&) override {}
    std::string PeerAddress() const override { return "10.0.0.9"; }
    std::string LocalAddress() const override { return "10.0.0.8"; }
};

// One scratch folder for the run, with a small pictures folder to serve;
// removed when the fuzzer ends.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/kivo-fuzz-share-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();  // nowhere safe to write
        m_root = pattern;
        std::filesystem::create_directories(m_root + "/server");
        std::filesystem::create_directories(m_root + "/client");
        std::ofstream(m_root + "/server/a.jpg") << std::string(9000, 'a');
        std::ofstream(m_root + "/server/b.jpg") << "b";
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    const std::string& Root() const { return m_root; }

private:
    std::string m_root;
};

const std::string& Scratch() {
    static const ScratchFolder folder;
    return folder.Root();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string& root = Scratch();
    share::TrafficLog log(root);  // no Config.ini: level 0
    NullServerHost serverHost;
    share::ServerSession server(serverHost, log, root + "/server");
    serverHost.session = &server;
    NullClientHost clientHost;
    share::ClientSession client(clientHost, log, root + "/client");

    // The first byte sets the read size (1 to 256 bytes a read).
    const std::size_t step = static_cast<std::size_t>(data[0]) + 1;
    bool serverOpen = true, clientOpen = true;
    for (std::size_t at = 1; at < size; at += step) {
        const std::size_t n = std::min(step, size - at);
        if (serverOpen) serverOpen = server.Receive(data + at, n);
        if (clientOpen) clientOpen = client.Receive(data + at, n);
    }
    return 0;
}
