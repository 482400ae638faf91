#pragma once
// One computer of the editors benchmark, seen from the driving process: an
// install root, a configuration folder and a runtime folder of its own (so
// its programs meet only each other), with PeerAlbum installed in Bin and
// set to its loopback address, and its editor: this benchmark run again as
// a helper process, told what to do one command a line.
#include <QProcess>

#include <cstdint>
#include <string>

namespace sharebench {

class Computer {
public:
    // Makes the folders below base for a PeerAlbum at address:port.
    Computer(const std::string& base, const std::string& address, std::uint16_t port, const std::string& peerAlbum);
    ~Computer();
    Computer(const Computer&) = delete;
    Computer& operator=(const Computer&) = delete;

    const std::string& Pictures() const { return m_pictures; }
    // Starts the helper with these arguments in the computer's environment,
    // pinned to cpu (-1: unpinned); the programs it starts inherit the CPU.
    // True once it has said "ready".
    bool Start(const QStringList& arguments, int cpu);
    // Sends a command line and waits for the helper's answer line (empty when it ended).
    std::string Ask(const std::string& command);

private:
    std::string m_pictures;
    QProcess m_editor;
};

}  // namespace sharebench
