#include "LockStepCeiling.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "CpuPlacement.h"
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

// Answers every request until the asking end shuts down.
void Serve(int fd, int cpu) {
    Pin(0, cpu);
    char request[share::kControlSize];
    std::vector<char> answer(share::kMaxPacket, 'k');
    while (ReadFully(fd, request, sizeof request))
        if (::write(fd, answer.data(), answer.size()) < 0) return;
}

}  // namespace

LockStepCeiling::LockStepCeiling(int serverCpu) {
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
    m_thread = std::thread(Serve, m_server, serverCpu);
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
        file.reset(std::fopen(savePath.c_str(), "wb"));
        if (!file) return -1;
        std::setvbuf(file.get(), m_fileBuffer.get(), _IOFBF, share::kFileBuffer);
    }
    for (std::size_t i = 0; i < chunks; ++i) {
        if (::write(m_client, request, sizeof request) < 0) return -1;
        if (!ReadFully(m_client, answer.data(), answer.size())) return -1;
        if (file && std::fwrite(answer.data() + share::kHeaderSize, 1, share::kMaxChunk, file.get()) != share::kMaxChunk)
            return -1;
    }
    if (file && std::fclose(file.release()) != 0) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace sharebench
