#pragma once
// Cuts the byte stream of one connection into frames, trusting nothing in it.
#include "platform/ipc/Frame.h"

#include <cstddef>
#include <string>
#include <vector>

namespace platform::ipc {

class FrameReader {
public:
    enum class Status { NeedMore, Ready, Bad };

    // Appends bytes read from the socket. Not thread-safe; one owner.
    void Append(const std::uint8_t* data, std::size_t size);
    // Takes the next whole frame into out (Ready), or says more bytes are
    // needed, or that the stream is malformed (Bad, with Error() set; the
    // connection should be closed: nothing after a bad header can be trusted).
    // A header is judged as soon as its 56 bytes are in, before any payload
    // is waited for, so a lying size never makes us buffer beyond the bound.
    Status Next(Frame& out);
    // Bytes held that no frame has taken yet.
    std::size_t Buffered() const { return m_data.size() - m_start; }
    // Whether a whole frame is waiting (a bad one counts: Next must see it).
    bool HasFrame() const;
    const std::string& Error() const { return m_error; }
    // Gives up on the stream: drops what is held and answers Bad from now on.
    void Discard(const std::string& why);

private:
    std::vector<std::uint8_t> m_data;
    std::size_t m_start = 0;  // first byte not yet taken
    std::string m_error;
};

}  // namespace platform::ipc
