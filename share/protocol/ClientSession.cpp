#include "share/protocol/ClientSession.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace share {

namespace {

const std::uint8_t* Data(std::string_view s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

Bytes ToBytes(std::string_view s) { return Bytes(Data(s), Data(s) + s.size()); }

// The int32 at the start of a payload, 0 when it is too short to hold one.
std::int32_t LeadingSize(std::string_view payload) { return payload.size() >= 4 ? ReadInt32(Data(payload)) : 0; }

// The name after a leading size, at most 259 bytes, ending at a zero byte.
std::string NameAfterSize(std::string_view payload) {
    if (payload.size() <= 4) return {};
    return FieldText(Data(payload) + 4, std::min<std::size_t>(payload.size() - 4, 259));
}

}  // namespace

ClientSession::ClientSession(ClientHost& host, TrafficLog& log, std::string picturesFolder)
    : Session(log, TrafficLog::Role::Client), m_host(host), m_pictures(std::move(picturesFolder)) {}

ClientSession::~ClientSession() = default;

void ClientSession::RequestFile(std::string_view name) {
    name = name.substr(0, 255);
    TrafficFormat("[Client]파일요청[%s]", std::string(name).c_str());
    m_host.Send(MakePacket(PID_FILE_REQUEST, name));
}

void ClientSession::PollAddressBook() { m_host.Send(MakePacket(PID_IP_LIST, m_host.PeerAddress())); }

void ClientSession::HandlePacket(PacketView packet) {
    const std::string_view payload = PacketPayload(packet);
    const std::uint16_t command = PacketCommand(packet);
    switch (command) {
    case PID_CONNECT:
        OnConnect(payload);
        break;
    case PID_FILE_NAME:
        OnFileName(payload, false);
        break;
    case PID_NAME_LIST:  // a server's "1" is a file name too
        OnFileName(payload, true);
        break;
    case PID_IP_LIST:
        Log("[Client]IP 받기 시작");
        m_host.Send(MakeControl(PID_IP_LIST));
        break;
    case PID_IP_ENTRY:
        OnIpEntry(payload);
        break;
    case PID_REFUSE:
        Log("[Client]접속이 거부 당했슴.");
        break;
    case PID_FILE_REQUEST:
        OnDownloadStart(payload);
        break;
    case PID_FILE_DATA:
        OnChunk(payload);
        break;
    case PID_FILE_END:
        Log("[Client]파일 전송이 모두 끝났음.");
        break;
    default:
        LogFormat("[Client]default??????????[%d].", command);
        break;
    }
}

void ClientSession::OnConnect(std::string_view payload) {
    Log("[Client]초기접속 받음");
    const std::string name = FieldText(Data(payload), std::min<std::size_t>(payload.size(), kTextField));
    Bytes record(kTextField, 0);
    PutField(record.data(), kTextField, m_host.PeerAddress());
    record.insert(record.end(), name.begin(), name.end());
    m_host.SendRecord(REC_CONNECT, record);
    m_host.Send(MakeControl(PID_NAME_LIST));
    Log("[Client]파일명 전송 시작을 요청함");
}

void ClientSession::OnFileName(std::string_view payload, bool asOne) {
    Log(asOne ? "[Client]파일명 받음" : "[Client]파일명 하나씩 받음");
    Bytes record(4, 0);
    WriteInt32(record.data(), LeadingSize(payload));
    const std::string name = NameAfterSize(payload);
    record.insert(record.end(), name.begin(), name.end());
    m_host.SendRecord(REC_FILE_NAME, record);
    m_host.Send(MakeControl(PID_FILE_NAME));
}

void ClientSession::OnIpEntry(std::string_view payload) {
    Log("[Client]IP 하나씩 받음");
    Bytes entry(kEntrySize, 0);
    std::memcpy(entry.data(), payload.data(), std::min<std::size_t>(payload.size(), kEntrySize));
    const std::string address = FieldText(entry.data(), kTextField);
    TrafficFormat("[Client]LinkedIPReceive:szAddr[%s]", address.c_str());
    if (address != m_host.LocalAddress()) {
        TrafficFormat("[Client]cbData[%d]", kEntrySize);
        m_host.SendRecord(REC_PEER_ENTRY, entry);
    }
    m_host.Send(MakeControl(PID_IP_ENTRY));
    TrafficFormat("[Client]LinkedIPReceive:Send m_lLenth[%d], Cmd[%x]", kControlSize, PID_IP_ENTRY);
}

void ClientSession::OnDownloadStart(std::string_view payload) {
    Log("[Client]파일 다운 받기 위해 파일명 받음.");
    m_size = LeadingSize(payload);
    const std::string name = NameAfterSize(payload);
    LogFormat("[Client]FileDown [%s]", name.c_str());
    m_file.reset();
    m_path.clear();
    if (!IsPlainFileName(name) || m_size < 0) {
        TrafficFormat("File Open Fialure : %d", EINVAL);
        return;
    }
    const std::string folder = m_pictures + "/" + m_host.PeerAddress();
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        if (::mkdir(folder.c_str(), 0777) == 0) m_host.SendRecord(REC_NEW_FOLDER, ToBytes(folder));
    }
    const std::string path = folder + "/" + name;
    m_file.reset(std::fopen(path.c_str(), "wb"));
    if (!m_file) {
        const int error = errno;
        TrafficFormat("File Open Fialure : %d", error);
        std::fprintf(stderr, "PeerAlbum: creating %s failed: %s\n", path.c_str(), std::strerror(error));
        return;
    }
    // Chunks gather in a large buffer: one system call writes many of them.
    if (!m_fileBuffer) m_fileBuffer = std::make_unique_for_overwrite<char[]>(kFileBuffer);
    std::setvbuf(m_file.get(), m_fileBuffer.get(), _IOFBF, kFileBuffer);
    m_path = path;
    m_received = 0;
    m_reported = 0;
    if (m_size == 0) m_file.reset();  // nothing will arrive: the empty file is complete now
    m_host.Send(MakeControl(PID_FILE_DATA));
    Log("[Client][FileNameReceive]파일 전송 요청함");
}

void ClientSession::OnChunk(std::string_view payload) {
    Log("[Client]파일을 전송 받는 중임...");
    if (!m_file) return;  // not asked for: no answer
    const std::int64_t before = m_received;
    m_received += static_cast<std::int64_t>(payload.size());
    const std::int64_t received = m_received;
    const bool complete = received >= m_size;
    // The next chunk is asked for before this one is written and reported:
    // the server reads and sends it while the file and the editor take this
    // one. Its answer is only read once this handler has returned, so the
    // records still go out in order.
    m_host.Send(m_request);
    if (std::fwrite(payload.data(), 1, payload.size(), m_file.get()) != payload.size())
        return FailDownload(errno, before);
    if (complete) {
        // Closed before the last progress record: when the editor hears the
        // whole size, every byte is in the file.
        if (std::fclose(m_file.release()) != 0) return FailDownload(errno, before);
        m_received = 0;
    }
    const auto now = std::chrono::steady_clock::now();
    if (complete || m_reported == 0 || now - m_lastReport >= m_progressInterval) {
        m_lastReport = now;
        ReportProgress(received);
    }
    if (complete) LogFormat("[Client][FileDown]파일 받았슴.[%s]", m_path.c_str());
    Log("[Client][FileDown]파일 전송을 요청함");
}

void ClientSession::ReportProgress(std::int64_t received) {
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, received).ptr;
    m_progress.assign(text, end);
    m_reported = received;
    m_host.SendRecord(REC_FILE_REQUEST, m_progress);
}

void ClientSession::FailDownload(int error, std::int64_t before) {
    TrafficFormat("File Write Failure : %d", error);
    std::fprintf(stderr, "PeerAlbum: writing %s failed: %s\n", m_path.c_str(), std::strerror(error));
    m_file.reset();
    std::remove(m_path.c_str());
    m_path.clear();
    m_received = 0;
    if (before > m_reported) ReportProgress(before);
}

}  // namespace share
