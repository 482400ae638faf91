#pragma once
// The server side of one accepted connection: the computer name, the list of
// the pictures folder, the editor's address book and the pictures themselves,
// one lock-step answer per packet received.
//
// Differences from a literal reading, kept on purpose:
//  - a requested name that is not a plain file name (a separator, "..") is
//    refused like a file that cannot be opened: no answer;
//  - a listed file that cannot be opened when its name is due is skipped;
//  - a finished download answers the next PID_FILE_DATA with PID_FILE_END
//    and leaves the name listing alone.
// Not thread-safe; the program's user-interface thread.
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "share/protocol/ChunkReader.h"
#include "share/protocol/Session.h"

namespace share {

// What a server connection needs from its program.
class ServerHost {
public:
    virtual ~ServerHost() = default;
    // Sends one whole packet on the connection; the view is valid for the
    // call only (the bytes are sent or kept by then). The peer's answer comes
    // later through Receive, never from within Send: the session sends
    // before it has finished with the packet it is handling.
    virtual void Send(PacketView packet) = 0;
    // Closes the connection; no more packets arrive.
    virtual void Close() = 0;
    // The client asked for the address book: the program fetches it from
    // its editor and calls SetAddressBook, now or later.
    virtual void WantAddressBook() = 0;
    // A line for the traffic log and the window log.
    virtual void Log(const std::string& line) = 0;
    // The connection keeps too many bytes not yet sent: the session holds
    // further requests until Resume.
    virtual bool OutputFull() const { return false; }
};

struct AddressEntry {
    std::string address;
    std::string userName;
};

class ServerSession : public Session {
public:
    // host outlives the session. picturesFolder: the folder listed and served.
    ServerSession(ServerHost& host, TrafficLog& log, std::string picturesFolder);
    ~ServerSession() override;

    // Accepts the caller: sends PID_CONNECT with computerName (cut to 15).
    void Accept(const std::string& computerName);
    // Refuses the caller: sends PID_REFUSE and closes.
    void Refuse();
    // The editor's address book for this connection; sends the first entry.
    void SetAddressBook(std::vector<AddressEntry> book);

protected:
    void HandlePacket(PacketView packet) override;
    void Report(const std::string& line) override { m_host.Log(line); }
    bool OutputFull() const override { return m_host.OutputFull(); }

private:
    void ListPictures();
    void SendNextName();
    void SendNextEntry();
    void StartFile(std::string_view name);
    void SendChunk();

    ServerHost& m_host;
    std::string m_pictures;
    std::vector<std::string> m_files;  // full paths of the last listing
    std::size_t m_nextName = 0;
    std::vector<AddressEntry> m_book;
    std::size_t m_nextEntry = 0;
    ChunkReader m_picture;  // the picture being sent
};

}  // namespace share
