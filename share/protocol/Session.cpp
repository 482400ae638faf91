/*
 * Carries received bytes through the traffic dump and the assembler to the role's HandlePacket,
 * and keeps packets back while the output is full. Receive appends those to m_held and Resume
 * takes them from its front, so packets are handled in the order they arrived.
 */
#include "share/protocol/Session.h"

#include <cstdarg>

namespace share {

bool Session::Receive(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return true;
    const TrafficLog::Hold hold(m_log);
    m_log.DumpPacket(data, size, m_role);
    std::vector<PacketView> packets;
    PacketAssembler::ReadNote note;
    const auto status = m_assembler.Feed(data, size, packets, &note);
    const bool server = m_role == TrafficLog::Role::Server;
    if (note.firstPart) {
        LogFormat("%s첫번째 패킷:m_lLenth[%d], nLen[%d]", server ? "[Server]" : "[Client]", note.length,
                  note.readSize);
    } else {
        // "[Clinet]" is how this line has always read in client logs.
        LogFormat("%s나머지 부분:m_lLenth[%d], m_lPacketLen[%d], nLen[%d]", server ? "[Server]" : "[Clinet]",
                  note.length, note.assembled, note.readSize);
    }
    for (const PacketView packet : packets) {
        // Asked anew for each packet, as handling one may fill the output. Once a packet is held,
        // later ones must queue behind it even if there is room again, or they would overtake it.
        // They are copied because the views do not outlast the read.
        if (Holding() || OutputFull()) {
            m_held.insert(m_held.end(), packet.begin(), packet.end());
        } else {
            HandlePacket(packet);
        }
    }
    // Packets ahead of the bad length have already been handled or held above.
    if (status == PacketAssembler::Status::BadLength) {
        LogFormat("%s잘못된 패킷 길이: 연결을 닫음", server ? "[Server]" : "[Client]");
        return false;
    }
    return true;
}

void Session::Resume() {
    while (Holding() && !OutputFull()) {
        // Held packets are whole and checked: their length fields are in range.
        const auto length = static_cast<std::size_t>(ReadInt32(m_held.data() + m_heldStart));
        const PacketView packet(m_held.data() + m_heldStart, length);
        // With two 7-byte packets held, m_heldStart goes from 0 to 7 to 14; the bytes are dropped
        // only once it reaches the end.
        m_heldStart += length;
        HandlePacket(packet);
    }
    if (!Holding()) {
        m_held.clear();
        m_heldStart = 0;
    }
}

void Session::Log(std::string_view line) {
    if (TakesLines()) Report(std::string(line));
}

void Session::LogFormat(const char* format, ...) {
    if (!TakesLines()) return;
    va_list args;
    va_start(args, format);
    std::string line = FormatList(format, args);
    va_end(args);
    Report(line);
}

void Session::TrafficFormat(const char* format, ...) {
    if (!TakesLines()) return;
    va_list args;
    va_start(args, format);
    std::string line = FormatList(format, args);
    va_end(args);
    m_log.WriteLog(line);
}

}  // namespace share
