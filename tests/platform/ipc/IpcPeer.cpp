// A second process for the message tests: one window with the caption given
// on the command line, answering the messages of PeerProtocol.h. Prints
// "ready <handle>" once it listens; ends on WM_CLOSE, sent or posted.
#include "PeerProtocol.h"
#include "platform/ipc/Hub.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdio>
#include <numeric>
#include <string>
#include <unistd.h>
#include <vector>

using namespace platform;
using namespace ipc_test;

namespace {

class Peer {
public:
    Peer(QCoreApplication& app, std::string caption)
        : m_app(app), m_caption(std::move(caption)),
          m_self((static_cast<HWND>(::getpid()) << 32) | kPeerWindowNumber) {}

    HWND Self() const { return m_self; }

    ipc::LocalWindows Hooks() {
        ipc::LocalWindows hooks;
        hooks.findByCaption = [this](std::string_view caption) { return caption == m_caption ? m_self : 0; };
        hooks.exists = [this](HWND hwnd) { return hwnd == m_self; };
        hooks.bringToFront = [this](HWND hwnd) {
            if (hwnd != m_self) return false;
            ++m_fronts;
            return true;
        };
        hooks.post = [this](HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
            if (hwnd != m_self) return false;
            QMetaObject::invokeMethod(&m_app, [this, msg, wParam] { OnPosted(msg, wParam); }, Qt::QueuedConnection);
            return true;
        };
        hooks.send = [this](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
            return hwnd == m_self ? OnSent(msg, wParam, lParam) : 0;
        };
        return hooks;
    }

private:
    static LRESULT SendRecord(HWND to, ULONG_PTR kind, const void* data, std::size_t size) {
        COPYDATASTRUCT record;
        record.dwData = kind;
        record.cbData = static_cast<DWORD>(size);
        record.lpData = data;
        return ipc::Hub::Instance().Send(to, 0x004A, 0, reinterpret_cast<LPARAM>(&record));
    }

    LRESULT OnSent(UINT msg, WPARAM wParam, LPARAM lParam) {
        switch (msg) {
        case kPing:
            return lParam + 1;
        case kCallBack:
            return SendRecord(static_cast<HWND>(wParam), kCallBackRecord, "hello", 5) + 1;
        case kFrontCount:
            return m_fronts;
        case kWmClose:
            m_app.quit();
            return 0;
        case 0x004A:
            return OnRecord(static_cast<HWND>(wParam), *reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        default:
            return 0;
        }
    }

    static LRESULT OnRecord(HWND from, const COPYDATASTRUCT& record) {
        const auto* bytes = static_cast<const std::uint8_t*>(record.lpData);
        switch (record.dwData) {
        case kCountBytes:
            return record.cbData;
        case kSumBytes:
            return record.cbData == 0 ? 0 : std::accumulate(bytes, bytes + record.cbData, LRESULT{0});
        case kEchoBack:
            return SendRecord(from, kEchoed, record.lpData, record.cbData) + 1;
        default:
            return 0;
        }
    }

    void OnPosted(UINT msg, WPARAM wParam) {
        if (msg == kRecordPost) {
            m_posts.push_back(static_cast<std::uint64_t>(wParam));
        } else if (msg == kReportPosts) {
            SendRecord(static_cast<HWND>(wParam), kPostList, m_posts.data(), m_posts.size() * sizeof(std::uint64_t));
        } else if (msg == kWmClose) {
            m_app.quit();
        }
    }

    QCoreApplication& m_app;
    std::string m_caption;
    HWND m_self;
    int m_fronts = 0;
    std::vector<std::uint64_t> m_posts;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <caption>\n", argv[0]);
        return 2;
    }
    Peer peer(app, argv[1]);
    auto& hub = ipc::Hub::Instance();
    if (!hub.Start(peer.Hooks())) {
        std::fprintf(stderr, "ipc peer: %s\n", hub.LastError().c_str());
        return 1;
    }
    std::printf("ready %lld\n", static_cast<long long>(peer.Self()));
    std::fflush(stdout);
    const int code = app.exec();
    hub.Stop();
    return code;
}
