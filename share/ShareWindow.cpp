#include "share/ShareWindow.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/core/Controls.h"
#include "share/ShareMessages.h"

namespace share {

using namespace platform;

namespace {

// The editor is looked for this often; once it is gone the program ends.
constexpr UINT_PTR kEditorWatch = 1;
constexpr UINT kEditorWatchMs = 2000;

}  // namespace

ShareWindow::ShareWindow(HWND editor, const ShareSettings& settings, const std::string& configFolder,
                         const std::string& picturesFolder)
    : m_editor(editor), m_settings(settings), m_pictures(picturesFolder), m_traffic(configFolder) {}

ShareWindow::~ShareWindow() {
    m_current = nullptr;
    m_clients.clear();
    m_servers.clear();
}

bool ShareWindow::Start() {
    if (!Create(kShareCaption, RECT{-10, -10, -5, -5})) return false;
    m_settingsWatch =
        std::make_unique<ReadWatch>(m_traffic.WatchSettings(), [this] { m_traffic.SettingsTouched(); });
    m_listener.OnAccept([this](std::unique_ptr<AsyncSocket> socket) { OnAccept(std::move(socket)); });
    // An editor that ended without closing us (killed, crashed) would leave
    // this program serving the pictures folder unseen for good.
    if (m_editor != 0) SetTimer(kEditorWatch, kEditorWatchMs);
    if (!m_listener.Listen(m_settings.address, m_settings.port, 5)) {
        m_traffic.WriteLog(Format("Listen 실패[%s:%d]", m_settings.address.c_str(), m_settings.port));
        const std::string port = std::to_string(m_settings.port);
        ToEditor(REC_LISTEN_FAILED, Bytes(port.begin(), port.end()));
    }
    return true;
}

std::string ShareWindow::ComputerName() {
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return std::string(name).substr(0, kTextField);
}

void ShareWindow::Log(const std::string& line) {
    m_traffic.WriteLog(line);
    SendMessage(WM_SHARE_LOG, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

LRESULT ShareWindow::ToEditor(unsigned dwData, const Bytes& data) {
    if (m_editor == 0) return 0;
    COPYDATASTRUCT record;
    record.dwData = dwData;
    record.cbData = static_cast<DWORD>(data.size());
    record.lpData = data.empty() ? nullptr : data.data();
    return platform::SendMessage(m_editor, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
}

bool ShareWindow::ConnectPeer(const std::string& address, std::uint16_t port) {
    auto connection = std::make_unique<ClientConnection>(*this, m_pictures);
    if (!connection->Connect(address, port, m_settings.address)) {
        Log(Format("Connect 실패[ErrorCode:%d]", EINVAL));
        ConnectFailed(address);
        return false;
    }
    m_current = connection.get();
    m_clients.push_back(std::move(connection));
    Log(Format("상대(%s : %d)에 연결 성공", address.c_str(), port));
    return true;
}

void ShareWindow::OnAccept(std::unique_ptr<AsyncSocket> socket) {
    const int id = m_nextId++;
    auto connection = std::make_unique<ServerConnection>(*this, std::move(socket), id, m_pictures);
    const std::string prompt = Format("[%s]의 접속을 허용하시겠습니까?", connection->CallerAddress().c_str());
    ServerConnection* raw = connection.get();
    // Kept in the list while the editor is asked: its handlers may run in the
    // meantime, and a refused connection lingers until its refusal is out.
    m_servers.push_back(std::move(connection));
    const bool accepted = ToEditor(REC_ACCEPT_PROMPT, Bytes(prompt.begin(), prompt.end())) != 0;
    if (!FindServer(id)) return;  // released while the editor was asked
    if (accepted) {
        raw->Session().Accept(ComputerName());
    } else {
        raw->Session().Refuse();
    }
}

ServerConnection* ShareWindow::FindServer(int id) const {
    for (const auto& s : m_servers)
        if (s->Id() == id) return s.get();
    return nullptr;
}

void ShareWindow::BookWanted(int connectionId) {
    PostMessage(WM_SHARE_BOOK_WANTED, 0, static_cast<LPARAM>(connectionId));
}

void ShareWindow::OnBookWanted(int connectionId) {
    m_bookRequester = connectionId;
    ToEditor(REC_ADDRESS_BOOK, {});
}

void ShareWindow::ConnectFailed(const std::string& address) {
    m_traffic.WriteLog(Format("연결 실패[%s]", address.c_str()));
    ToEditor(REC_CONNECT_FAILED, Bytes(address.begin(), address.end()));
}

void ShareWindow::ConnectionEnded() {
    if (m_releasePosted) return;
    m_releasePosted = PostMessage(WM_SHARE_RELEASE);
}

void ShareWindow::ReleaseEnded() {
    m_releasePosted = false;
    if (m_current && m_current->Releasable()) m_current = nullptr;
    std::erase_if(m_clients, [](const auto& c) { return c->Releasable(); });
    std::erase_if(m_servers, [](const auto& s) { return s->Releasable(); });
}

LRESULT ShareWindow::OnCopyData(const COPYDATASTRUCT& record) {
    const auto* data = static_cast<const std::uint8_t*>(record.lpData);
    const std::size_t size = data ? record.cbData : 0;
    switch (record.dwData) {
    case REC_CONNECT: {
        const std::string address = FieldText(data, std::min<std::size_t>(size, kTextField));
        if (!ConnectPeer(address, m_settings.port)) m_traffic.WriteLog("연결 실패");
        break;
    }
    case REC_ADDRESS_BOOK:
        OnAddressBook(record);
        break;
    case REC_FILE_REQUEST:
        if (m_current) m_current->Session().RequestFile(FieldText(data, std::min<std::size_t>(size, 255)));
        break;
    case REC_CHOOSE_PEER: {
        const std::string address = FieldText(data, std::min<std::size_t>(size, kTextField));
        for (const auto& c : m_clients) {
            if (c->PeerAddress() == address) {
                m_current = c.get();
                break;
            }
        }
        break;
    }
    default:
        break;
    }
    return 0;
}

void ShareWindow::OnAddressBook(const COPYDATASTRUCT& record) {
    const auto* data = static_cast<const std::uint8_t*>(record.lpData);
    const std::size_t count = data ? record.cbData / kEntrySize : 0;
    m_traffic.WriteLog(Format("nIP[%zu]", count));
    std::vector<AddressEntry> book;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = data + i * kEntrySize;
        AddressEntry e{FieldText(entry, kTextField), FieldText(entry + kTextField, kTextField)};
        m_traffic.WriteLog(Format("szAddr[%s]", e.address.c_str()));
        m_traffic.WriteLog(Format("szUserName[%s]", e.userName.c_str()));
        m_traffic.WriteLog(Format("pStrIP[%zu]:[%s]", i, e.address.c_str()));
        m_traffic.WriteLog(Format("pStrUserName[%zu]:[%s]", i, e.userName.c_str()));
        book.push_back(std::move(e));
    }
    if (ServerConnection* requester = FindServer(m_bookRequester)) requester->Session().SetAddressBook(std::move(book));
}

LRESULT ShareWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SHARE_LOG:
        // The window keeps no lines: its list would never be seen.
        return 0;
    case WM_SHARE_BOOK_POLL:
        for (const auto& c : m_clients) c->Session().PollAddressBook();
        return 0;
    case WM_SHARE_BOOK_WANTED:
        OnBookWanted(static_cast<int>(lParam));
        return 0;
    case WM_SHARE_RELEASE:
        ReleaseEnded();
        return 0;
    case WM_COPYDATA:
        return lParam ? OnCopyData(*reinterpret_cast<const COPYDATASTRUCT*>(lParam)) : 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_CONNECT && HIWORD(wParam) == BN_CLICKED) {
            if (!ConnectPeer(m_settings.testPeer, m_settings.port)) m_traffic.WriteLog("연결 실패");
        }
        return 0;
    case WM_TIMER:
        if (wParam == kEditorWatch && !IsWindow(m_editor)) SendMessage(WM_CLOSE);
        return 0;
    case WM_CLOSE:
        DestroyWindow();
        PostQuitMessage(0);
        return 0;
    default:
        return Window::WindowProc(message, wParam, lParam);
    }
}

}  // namespace share
