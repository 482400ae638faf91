#include "share/protocol/Session.h"

namespace share {

bool Session::Receive(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return true;
    const TrafficLog::Hold hold(m_log);
    m_log.DumpPacket(data, size, m_role);
    std::vector<Bytes> packets;
    PacketAssembler::ReadNote note;
    const auto status = m_assembler.Feed(data, size, packets, &note);
    const bool server = m_role == TrafficLog::Role::Server;
    if (note.firstPart) {
        Log(Format("%s첫번째 패킷:m_lLenth[%d], nLen[%d]", server ? "[Server]" : "[Client]", note.length,
                   note.readSize));
    } else {
        // "[Clinet]" is how this line has always read in client logs.
        Log(Format("%s나머지 부분:m_lLenth[%d], m_lPacketLen[%d], nLen[%d]", server ? "[Server]" : "[Clinet]",
                   note.length, note.assembled, note.readSize));
    }
    for (const Bytes& packet : packets) HandlePacket(packet);
    if (status == PacketAssembler::Status::BadLength) {
        Log(Format("%s잘못된 패킷 길이: 연결을 닫음", server ? "[Server]" : "[Client]"));
        return false;
    }
    return true;
}

}  // namespace share
