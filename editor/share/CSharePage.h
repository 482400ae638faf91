#pragma once
// The share page (page 137): the user's side of picture sharing. The
// network work is done by the hidden sharing program PeerAlbum, which the
// page starts with its own window handle and drives with WM_COPYDATA
// records (ShareRecords.h). The page keeps the address book of peers (left
// list: marker "1" connected now / "0" only known, name, address), shows the
// chosen peer's shared files (right list: name, size), requests a file and
// shows its progress, and answers whether peers may connect (radio 1050
// accepts). Failures PeerAlbum reports (a peer that cannot be reached, a
// port it cannot listen on) are shown in the page's two status lines. The
// address book and the last known file lists are kept in
// Data/IPEntry.ini and Data/IPTable.ini. WM_CLOSE ends PeerAlbum when the
// page goes away. User-interface thread.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "editor/pagehost/CPageDlg.h"
#include "editor/pagehost/SkinButtonSetup.h"
#include "editor/share/CColorListCtrl.h"
#include "editor/share/CSolidRadioButton.h"
#include "platform/core/Static.h"
#include "toolkit/KivoCaptions.h"
#include "toolkit/SkinButton.h"

namespace platform {
class ResourcePack;
struct COPYDATASTRUCT;
struct NMHDR;
}  // namespace platform

class CSharePage : public CPageDlg {
public:
    static constexpr const char* kDoneText = "File 전송이 완료 되었습니다.";
    static constexpr const char* kDoneCaption = "File 전송";

    // skin: the KvRes2 pack, not owned, may be null; it must outlive the page.
    explicit CSharePage(const platform::ResourcePack* skin);
    ~CSharePage() override;

    // Finds PeerAlbum by its caption, starting it hidden from the Bin folder
    // with this page's handle when it is not running, and waits for the
    // window of one that is starting; the window found (0: none) becomes the
    // sharing window.
    platform::HWND FindSharingProgram();

    // State, for tests.
    platform::HWND SharingWindow() const { return m_hSharing; }
    const std::string& CurrentPeerAddress() const { return m_strPeerAddress; }
    int CurrentPeerRow() const { return m_nPeerRow; }
    CColorListCtrl& AddressList() { return m_addressList; }
    CColorListCtrl& FileList() { return m_fileList; }
    const std::string& AddressBookPath() const { return m_strBookPath; }
    const std::string& FileTablePath() const { return m_strTablePath; }

protected:
    bool OnInitDialog() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void SetUpLists();
    void ReadAddressBook();
    platform::LRESULT OnCopyData(const platform::COPYDATASTRUCT& record);
    platform::LRESULT OnNotify(platform::NMHDR& header);
    void OnAddressClick(int row);
    void OnFileClick(int row);
    void RequestFile(int row);
    void OnAddAddress();
    void OnPeerReported(const std::string& address, const std::string& name, bool connected);
    void OnFileReported(std::int32_t size, const std::string& name);
    void OnProgress(const std::string& received);
    void SendAddressBook();
    void SendRecord(unsigned dwData, const void* data, std::size_t size);
    // Starts PeerAlbum; true when it was started and its window is awaited.
    bool StartSharingProgram();
    // The start timer's look for the window; EndStart ends the wait.
    void OnStartLook();
    void EndStart(platform::HWND found);
    void ShowFailure(const std::string& what, const std::string& hint);

    const platform::ResourcePack* m_pSkin;
    platform::HWND m_hSharing = 0;
    // Set while a PeerAlbum this page started has not shown its window.
    std::optional<std::chrono::steady_clock::time_point> m_startDeadline;
    std::string m_strBookPath;
    std::string m_strTablePath;
    std::string m_strPeerAddress;
    int m_nPeerRow = -1;
    std::string m_strFileSize;

    CColorListCtrl m_addressList;
    CColorListCtrl m_fileList;
    platform::Window m_progress;
    platform::Static m_fileName;
    platform::Static m_progressText;
    CSolidRadioButton m_accept;
    CSolidRadioButton m_refuse;
    std::array<CSkinButton, 2> m_buttons;
    std::array<SkinButtonLooks, 2> m_looks;
};
