#pragma once
// The client side of one outgoing connection: passes what the server tells
// (computer name, picture list, address book, download progress) to the
// editor as numbered records, answers each packet, and saves downloads in
// <pictures>/<server address>/.
//
// Deliberate choices: a name from the server that is not a plain file name is
// not written (the download stops as for a file that cannot be created); a
// 0-byte download is closed at once; a chunk that arrives with no download
// under way is neither written nor answered.
//
// Each chunk's request goes out before the chunk is written and reported, so
// the server prepares the next chunk meanwhile.
//
// Progress goes to the editor for a download's first chunk, its last, and
// in between at most once per kProgressInterval: every record is a
// synchronous round trip through the editor, which repaints, and one per
// 8186-byte chunk made a download through the editor several times slower
// than the transfer itself. The editor sees the same start and end.
// Not thread-safe; the program's user-interface thread.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "share/protocol/Session.h"

namespace share {

// Records to the editor (WM_COPYDATA dwData values).
enum Record : unsigned {
    REC_CONNECT = 48,        // editor -> program: connect; program -> editor: connected
    REC_FILE_REQUEST = 50,   // editor -> program: file request; program -> editor: progress
    REC_ACCEPT_PROMPT = 52,  // program -> editor: accept this caller?
    REC_PEER_ENTRY = 53,     // program -> editor: one address-book entry of the peer
    REC_FILE_NAME = 55,      // program -> editor: one picture of the peer's list
    REC_ADDRESS_BOOK = 56,   // both ways: the request (empty) and the book
    REC_CHOOSE_PEER = 64,    // editor -> program: the current connection
    REC_NEW_FOLDER = 66,     // program -> editor: a download folder was made
    // Failures the editor shows to the user (the records above only log them).
    REC_CONNECT_FAILED = 70,  // program -> editor: the peer's dotted address could not be reached
    REC_LISTEN_FAILED = 71,   // program -> editor: the port (decimal text) could not be listened on
};

// What a client connection needs from its program.
class ClientHost {
public:
    virtual ~ClientHost() = default;
    // Sends one whole packet on the connection. The peer's answer comes
    // later through Receive, never from within Send: the session sends
    // before it has finished with the packet it is handling.
    virtual void Send(PacketView packet) = 0;
    // Sends a record to the editor synchronously.
    virtual void SendRecord(unsigned dwData, const Bytes& data) = 0;
    // A line for the traffic log and the window log.
    virtual void Log(const std::string& line) = 0;
    // Dotted addresses of the server and of this end of the connection.
    virtual std::string PeerAddress() const = 0;
    virtual std::string LocalAddress() const = 0;
};

class ClientSession : public Session {
public:
    // host outlives the session. picturesFolder: where download folders go.
    ClientSession(ClientHost& host, TrafficLog& log, std::string picturesFolder);
    ~ClientSession() override;

    // Starts a download of name (sent as given, at most 255 bytes).
    void RequestFile(std::string_view name);
    // Asks the server for its address book (PID_IP_LIST naming the server).
    void PollAddressBook();

    // The file a download is being written to; empty when none.
    const std::string& FilePath() const { return m_path; }

    // Time between progress records within a download (see above); 0 reports every chunk.
    static constexpr std::chrono::milliseconds kProgressInterval{50};
    void SetProgressInterval(std::chrono::steady_clock::duration interval) { m_progressInterval = interval; }

protected:
    void HandlePacket(PacketView packet) override;
    void Report(const std::string& line) override { m_host.Log(line); }

private:
    void OnConnect(std::string_view payload);
    void OnFileName(std::string_view payload, bool asOne);
    void OnIpEntry(std::string_view payload);
    void OnDownloadStart(std::string_view payload);
    void OnChunk(std::string_view payload);
    // A chunk that could not be written: the download stops, its partial
    // file is removed, and no progress claims bytes past those before the
    // failed chunk (reported now if they were not yet).
    void FailDownload(int error, std::int64_t before);
    void ReportProgress(std::int64_t received);

    using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

    ClientHost& m_host;
    std::string m_pictures;
    std::unique_ptr<char[]> m_fileBuffer;  // stdio buffer of m_file; outlives it
    File m_file{nullptr, &std::fclose};
    std::string m_path;
    std::int64_t m_received = 0;
    std::int64_t m_size = 0;
    const Bytes m_request = MakeControl(PID_FILE_DATA);  // the ask for the next chunk, made once
    Bytes m_progress;  // the progress record, reused chunk after chunk
    std::int64_t m_reported = 0;  // bytes of the current download the editor was last told of
    std::chrono::steady_clock::time_point m_lastReport;
    std::chrono::steady_clock::duration m_progressInterval = kProgressInterval;
};

}  // namespace share
