#include "share/protocol/ServerSession.h"

#include <sys/stat.h>

#include <climits>

#include "platform/files/FolderListing.h"

namespace share {

namespace {

// Size of a regular file that can be opened for reading, or -1.
std::int64_t OpenableSize(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    struct stat st {};
    const bool ok = ::fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode);
    std::fclose(f);
    return ok ? static_cast<std::int64_t>(st.st_size) : -1;
}

}  // namespace

ServerSession::ServerSession(ServerHost& host, TrafficLog& log, std::string picturesFolder)
    : Session(log, TrafficLog::Role::Server), m_host(host), m_pictures(std::move(picturesFolder)) {}

ServerSession::~ServerSession() = default;

void ServerSession::Accept(const std::string& computerName) {
    m_host.Send(MakePacket(PID_CONNECT, std::string_view(computerName).substr(0, kTextField)));
    Log("[Server][OnAccept]PID_CONNECT 보냄...");
}

void ServerSession::Refuse() {
    m_host.Send(MakeControl(PID_REFUSE));
    m_host.Close();
}

void ServerSession::HandlePacket(PacketView packet) {
    switch (PacketCommand(packet)) {
    case PID_CONNECT: {
        Log("[Server]초기접속 (올일이 없슴..)");
        Bytes echo(packet.begin(), packet.begin() + std::min<std::ptrdiff_t>(kControlSize, std::ssize(packet)));
        echo.resize(kControlSize, 0);
        m_host.Send(echo);
        break;
    }
    case PID_NAME_LIST:
        Log("[Server]파일명 전송 시작하자는 요청을 받음");
        ListPictures();
        SendNextName();
        break;
    case PID_FILE_NAME:
        Log("[Server]파일명 전송 요청 받음");
        SendNextName();
        break;
    case PID_IP_LIST:
        Log("[Server]IP 전송 요청 받음");
        m_host.WantAddressBook();
        break;
    case PID_IP_ENTRY:
        Log("[Server]IP 하나씩 보냄");
        SendNextEntry();
        break;
    case PID_FILE_REQUEST: {
        Log("[Server]파일전송요청 (파일명) 받음");
        const std::string_view payload = PacketPayload(packet);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(payload.data());
        StartFile(FieldText(bytes, std::min<std::size_t>(payload.size(), 255)));
        break;
    }
    case PID_FILE_DATA:
        Log("[Server]파일 전송 요청 받음");
        SendChunk();
        break;
    case PID_FILE_END:
        Log("[Server]파일 전송이 모두 끝났음.(받을일 없지.)");
        m_host.Close();
        break;
    default:
        Log("[Server]Default??????");
        break;
    }
}

void ServerSession::ListPictures() {
    // In the editor's listing order, so a peer's list reads like the album.
    std::vector<std::string> files;
    for (const platform::FolderEntry& entry : platform::ListFolder(m_pictures))
        if (!entry.isFolder) files.push_back(m_pictures + "/" + entry.name);
    // The next-name index is kept: a listing runs once per connection.
    if (!files.empty()) m_files = std::move(files);
}

void ServerSession::SendNextName() {
    while (m_nextName < m_files.size()) {
        const std::string& path = m_files[m_nextName++];
        const std::int64_t size = OpenableSize(path);
        if (size < 0 || size > INT32_MAX) continue;  // gone, locked or too large: skipped
        const std::string name = path.substr(path.rfind('/') + 1);
        m_host.Send(MakeSizedName(PID_FILE_NAME, static_cast<std::int32_t>(size), name));
        return;
    }
    m_host.Send(MakeControl(PID_IP_LIST));
    Log("[Server]IP 주소 보낼까?");
}

void ServerSession::SetAddressBook(std::vector<AddressEntry> book) {
    m_book = std::move(book);
    LogFormat("m_nIP[%zu]", m_book.size());
    for (std::size_t i = 0; i < m_book.size(); ++i) {
        LogFormat("m_pStrIP[%zu]:[%s]", i, m_book[i].address.c_str());
        LogFormat("m_pStrUserName[%zu]:[%s]", i, m_book[i].userName.c_str());
    }
    m_nextEntry = 0;
    LogFormat("[Server]KIVOVIEW에서 받은 IP 갯수[%zu]", m_book.size());
    SendNextEntry();
}

void ServerSession::SendNextEntry() {
    if (m_nextEntry >= m_book.size()) return;
    const AddressEntry& entry = m_book[m_nextEntry++];
    const Bytes packet = MakeIpEntry(entry.address, entry.userName);
    m_host.Send(packet);
    const auto* payload = packet.data() + kHeaderSize;
    LogFormat("[Server]m_nCurIP[%zu], szAddr[%s],szUser[%s], m_lLenth[%d]", m_nextEntry,
              FieldText(payload, kTextField).c_str(), FieldText(payload + kTextField, kTextField).c_str(),
              static_cast<int>(packet.size()));
}

void ServerSession::StartFile(std::string_view name) {
    if (!IsPlainFileName(name)) return;  // would leave the pictures folder: refused without an answer
    const std::string path = m_pictures + "/" + std::string(name);
    ChunkReader::File file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return;
    struct stat st {};
    if (::fstat(fileno(file.get()), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > INT32_MAX) return;
    m_picture.Start(std::move(file), st.st_size);
    m_host.Send(MakeSizedName(PID_FILE_REQUEST, static_cast<std::int32_t>(st.st_size), name));
    LogFormat("[Server][FileSendStart]파일명 보냄[%s]", path.c_str());
}

void ServerSession::SendChunk() {
    if (!m_picture.Active()) return;  // no download under way: nothing to answer
    const PacketView chunk = m_picture.Next();
    if (!chunk.empty()) {
        m_host.Send(chunk);
        Log("[Server][DoFileSend]파일 전송 중...");
        // When this was the block's last chunk, the next block is read now,
        // while the client writes this one, so that its request is answered
        // without touching the file.
        m_picture.ReadAhead();
        return;
    }
    // Everything sent, or the file shrank under us: what is left cannot
    // come, so the transfer ends here.
    m_picture.Stop();
    Log("[Server][DoFileSend]파일 하나 끝");
    m_host.Send(MakeControl(PID_FILE_END));
    Log("[Server][DoFileSend]파일 전송 모조리 끝");
}

}  // namespace share
