#pragma once
// What a connection does in both roles: received bytes are dumped to the
// traffic log, assembled into packets (logging each read as the first or a
// further part of a packet) and handed to the role's packet handler.
//
// A session knows nothing of sockets or windows: what it sends, and what it
// tells its program, goes through the role's host interface. Not thread-safe;
// used on the program's user-interface thread.
#include <string>
#include <string_view>

#include "share/protocol/PacketAssembler.h"
#include "share/protocol/TrafficLog.h"

namespace share {

class Session {
public:
    Session(TrafficLog& log, TrafficLog::Role role) : m_log(log), m_role(role) {}
    virtual ~Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // One read's bytes. Returns false when they cannot belong to a packet of
    // ours (a length field below 6 or above 8192): the caller closes the
    // connection. Every packet they complete is handled before this returns
    // (unless held, see Resume), seen where it lies rather than copied; so a handler must not lead to
    // another Receive of this session (sends are answered later, and records
    // to the editor run no event loop).
    bool Receive(const std::uint8_t* data, std::size_t size);

    // While the role's output is full (OutputFull), complete packets are
    // held, copied, rather than handled: one read of small requests could
    // otherwise queue thousands of answers at once. Resume hands them over
    // once the output has room; what the output has no room for stays held.
    void Resume();
    bool Holding() const { return m_heldStart < m_held.size(); }

protected:
    // A complete packet: at least 6 bytes, exactly its length field long;
    // valid for the call only.
    virtual void HandlePacket(PacketView packet) = 0;
    // The role's way to a line for the traffic log and the program's window log.
    virtual void Report(const std::string& line) = 0;
    // Whether the connection's output is too full for more answers now.
    virtual bool OutputFull() const { return false; }

    // A line for Report, made only while the traffic log takes lines (level
    // 1): at other levels no line is built at all, since nobody would read
    // it (the window log keeps no lines either).
    void Log(std::string_view line);
    void LogFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // A line for the traffic log alone, likewise built only at level 1.
    void TrafficFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool TakesLines() { return m_log.Level() == 1; }

    TrafficLog& Traffic() { return m_log; }

private:
    TrafficLog& m_log;
    TrafficLog::Role m_role;
    PacketAssembler m_assembler;
    Bytes m_held;                // complete packets waiting for room in the output, in order
    std::size_t m_heldStart = 0;  // the first of them not yet handled
};

}  // namespace share
