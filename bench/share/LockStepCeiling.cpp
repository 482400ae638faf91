#include "LockStepCeiling.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CpuPlacement.h"
#include "share/protocol/ChunkReader.h"
#include "share/protocol/Packet.h"

namespace sharebench {

namespace {

bool ReadFully(int fd, char* buffer, std::size_t size) {
    for (std::size_t got = 0; got < size;) {
        const ssize_t n = ::read(fd, buffer + got, size - got);
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// One answer: its length field says how many bytes to wait for. Returns the
// payload size, or -1 when the connection broke or the length is not ours.
int ReadAnswer(int fd, char* buffer) {
    std::size_t got = 0, need = share::kMaxPacket;
    while (got < need) {
        const ssize_t n = ::read(fd, buffer + got, need - got);
        if (n <= 0) return -1;
        got += static_cast<std::size_t>(n);
        if (need == share::kMaxPacket && got >= 4) {
            const std::int32_t length = share::ReadInt32(reinterpret_cast<const std::uint8_t*>(buffer));
            if (length < share::kHeaderSize || length > share::kMaxPacket) return -1;
            need = static_cast<std::size_t>(length);
        }
    }
    return static_cast<int>(need) - share::kHeaderSize;
}

// The header of the kept answer.
void PutHeader(std::vector<char>& answer, std::size_t payload) {
    share::WriteInt32(reinterpret_cast<std::uint8_t*>(answer.data()), share::kHeaderSize + static_cast<int>(payload));
    answer[4] = 0;
    answer[5] = '2';
}

// Opens the source file for PeerAlbum's reader; false when it cannot be read.
bool StartSource(share::ChunkReader& reader, const std::string& path) {
    share::ChunkReader::File file(std::fopen(path.c_str(), "rb"), &std::fclose);
    struct stat st {};
    if (!file || ::fstat(fileno(file.get()), &st) != 0) return false;
    reader.Start(std::move(file), st.st_size);
    return true;
}

// Answers every request until the asking end shuts down: an 'A' opens the
// source file (answered with 7 bytes), a '2' takes the next chunk of it, read
// by PeerAlbum's own reader, or the kept buffer while no file is open (none
// given, or read to its end).
void Serve(int fd, int cpu, const std::string& sourcePath) {
    Pin(0, cpu);
    char request[share::kControlSize];
    std::vector<char> kept(share::kMaxPacket, 'k');
    PutHeader(kept, share::kMaxChunk);
    share::ChunkReader source;
    while (ReadFully(fd, request, sizeof request)) {
        if (request[5] == 'A') {
            // The answer's last byte says whether the file opened.
            const bool opened = !sourcePath.empty() && StartSource(source, sourcePath);
            char answer[share::kControlSize] = {share::kControlSize, 0, 0, 0, 0, 'A', opened ? '1' : '0'};
            if (::write(fd, answer, sizeof answer) < 0) return;
            continue;
        }
        const share::PacketView chunk = source.Active() ? source.Next() : share::PacketView{};
        if (chunk.empty()) {
            source.Stop();
            if (::write(fd, kept.data(), kept.size()) < 0) return;
            continue;
        }
        if (::write(fd, chunk.data(), chunk.size()) < 0) return;
        source.ReadAhead();
    }
}

}  // namespace

LockStepCeiling::LockStepCeiling(int serverCpu, std::string sourcePath) {
    // A connected pair on 127.0.0.2, Nagle off on both ends as in the program.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(0x7F000002);
    socklen_t len = sizeof addr;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener, 1) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(listener);
        return;
    }
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    if (::connect(client, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(client);
        ::close(listener);
        return;
    }
    m_server = ::accept(listener, nullptr, nullptr);
    ::close(listener);
    if (m_server < 0) {
        ::close(client);
        return;
    }
    m_client = client;
    const int one = 1;
    ::setsockopt(m_server, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ::setsockopt(m_client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    m_thread = std::thread(Serve, m_server, serverCpu, std::move(sourcePath));
}

LockStepCeiling::~LockStepCeiling() {
    if (m_client >= 0) ::shutdown(m_client, SHUT_WR);
    if (m_thread.joinable()) m_thread.join();
    if (m_client >= 0) ::close(m_client);
    if (m_server >= 0) ::close(m_server);
}

double LockStepCeiling::Run(std::size_t chunks, const std::string& savePath) {
    const char request[share::kControlSize] = {7, 0, 0, 0, 0, '2', 0};
    std::vector<char> answer(share::kMaxPacket);
    if (!savePath.empty() && !m_fileBuffer) m_fileBuffer = std::make_unique<char[]>(share::kFileBuffer);
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(nullptr, &std::fclose);
    if (!savePath.empty()) {
        const char open[share::kControlSize] = {7, 0, 0, 0, 0, 'A', 0};
        if (::write(m_client, open, sizeof open) < 0 || !ReadFully(m_client, answer.data(), share::kControlSize) ||
            answer[share::kControlSize - 1] != '1')
            return -1;  // no file to read: not the equal work
        file.reset(std::fopen(savePath.c_str(), "wb"));
        if (!file) return -1;
        std::setvbuf(file.get(), m_fileBuffer.get(), _IOFBF, share::kFileBuffer);
    }
    for (std::size_t i = 0; i < chunks; ++i) {
        if (::write(m_client, request, sizeof request) < 0) return -1;
        const int payload = ReadAnswer(m_client, answer.data());
        if (payload < 0) return -1;
        const auto size = static_cast<std::size_t>(payload);
        if (file && std::fwrite(answer.data() + share::kHeaderSize, 1, size, file.get()) != size) return -1;
    }
    if (file && std::fclose(file.release()) != 0) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace sharebench
