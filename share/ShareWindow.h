#pragma once
// The sharing program's hidden main window: it listens for peers, keeps the
// client and server connections, and speaks with the editor through
// WM_COPYDATA records. It is never shown; the editor finds it by its caption.
//
// Records from the editor (dwData): 48 connect, 56 address book, 50 file
// request, 64 choose peer. Messages: 2024 window log, 2025 address-book poll,
// 2026 a server connection wants the address book, WM_COMMAND of the CONNECT
// button (1001), WM_CLOSE ends the program. Records to the editor: those of
// the connections, and 70 / 71 for a peer that could not be reached and a
// port that could not be listened on. The program also ends when the editor
// window is gone (looked for every 2 seconds). User-interface thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Window.h"
#include "platform/net/AsyncListener.h"
#include "platform/net/ReadWatch.h"
#include "share/ClientConnection.h"
#include "share/ServerConnection.h"
#include "share/ShareOwner.h"
#include "share/ShareSettings.h"

namespace share {

class ShareWindow : public platform::Window, public ShareOwner {
public:
    // editor: the editor's window (0: none, every caller is refused and
    // records go nowhere). configFolder and picturesFolder: of the install root.
    ShareWindow(platform::HWND editor, const ShareSettings& settings, const std::string& configFolder,
                const std::string& picturesFolder);
    ~ShareWindow() override;

    // Makes the hidden window and starts listening. False when the window
    // cannot be made; a listener that cannot start only means nobody is
    // accepted (and is written to the traffic log).
    bool Start();

    // Connects to a peer; true when the connection is under way.
    bool ConnectPeer(const std::string& address, std::uint16_t port);

    // This computer's name as peers see it: the host name cut to 15 bytes.
    static std::string ComputerName();

protected:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

    // ShareOwner, for the connections.
    void Log(const std::string& line) override;
    platform::LRESULT ToEditor(unsigned dwData, const Bytes& data) override;
    void BookWanted(int connectionId) override;
    void ConnectFailed(const std::string& address) override;
    void ConnectionEnded() override;
    TrafficLog& Traffic() override { return m_traffic; }

private:

    void OnAccept(std::unique_ptr<platform::AsyncSocket> socket);
    platform::LRESULT OnCopyData(const platform::COPYDATASTRUCT& record);
    void OnAddressBook(const platform::COPYDATASTRUCT& record);
    void OnBookWanted(int connectionId);
    void ReleaseEnded();
    ServerConnection* FindServer(int id) const;

    platform::HWND m_editor;
    ShareSettings m_settings;
    std::string m_pictures;
    TrafficLog m_traffic;
    // Tells m_traffic of changes to the settings file, so that entries need
    // not look at the file each time.
    std::unique_ptr<platform::ReadWatch> m_settingsWatch;
    platform::AsyncListener m_listener;
    std::vector<std::unique_ptr<ServerConnection>> m_servers;
    std::vector<std::unique_ptr<ClientConnection>> m_clients;
    ClientConnection* m_current = nullptr;  // where file requests go; one of m_clients
    int m_bookRequester = 0;                // id of the server connection that last asked
    int m_nextId = 1;
    bool m_releasePosted = false;
};

}  // namespace share
