/*
 * Turns clicks on the lists and buttons into records for the sharing program, and the records that
 * come back into list rows, status text and profile entries. Outgoing records pass through
 * SendRecord, which needs the window in m_hSharing. While a start is under way m_startDeadline is
 * set, and either a timer or a blocking wait looks for the window until EndStart stores the
 * result. An address the user adds gets its row only when the program reports the peer.
 * m_strPeerAddress decides under which peer reported files are saved, and m_strFileSize is the
 * total that progress is measured against.
 */
#include "editor/share/CSharePage.h"

#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "editor/dialogs/CAddressDlg.h"
#include "editor/pagehost/EditorIds.h"
#include "editor/pagehost/PathMessage.h"
#include "editor/share/ShareFiles.h"
#include "editor/share/ShareRecords.h"
#include "editor/share/ShareTemplate.h"
#include "platform/core/Controls.h"
#include "platform/core/Messages.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/resources/ResourceModule.h"
#include "platform/shell/Shell.h"
#include "resources/skins/KvRes2Ids.h"
#include "toolkit/InstallFolders.h"
#include "toolkit/KivoMessages.h"

using namespace platform;
using namespace editor;
using namespace editor::share;
namespace skin = kivo::skin::kvres2;

namespace {

// Posted to itself after a download completed: the box is shown once the
// sharing program's record has been answered, so the program is not held
// while the user reads it (this page's own number).
constexpr UINT WM_SHARE_DONE = WM_USER + 3200;

// COLORREF holds blue, green, red from the high byte down; these greys read the same in either
// order, a tinted value would not.
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRadioBackground = 0x333333;
// Both bits together: OnNotify compares the whole item state with this value.
constexpr UINT kSelectedWithFocus = CDIS_SELECTED | CDIS_FOCUS;

// A newly started PeerAlbum has its window within this time or not at all.
constexpr auto kStartWait = std::chrono::seconds(10);
// How often the page looks for that window, from a timer while the editor
// goes on, or in a blocking wait once a record must go out.
constexpr auto kStartLook = std::chrono::milliseconds(50);
constexpr UINT_PTR kStartLookTimer = 1;

constexpr const char* kBadAddressText =
    "IP 주소를 점으로 구분된 네 개의 숫자로 입력해 주십시오. (예: 192.168.0.10)";
constexpr const char* kBadAddressCaption = "IP추가";
// Failures go to the page's status lines (the file name and progress labels).
constexpr const char* kConnectFailedText = "[%s] 연결 실패";
constexpr const char* kConnectFailedHint = "주소와 상대의 공유를 확인하세요";
constexpr const char* kListenFailedText = "공유 포트 %s 열기 실패";
constexpr const char* kListenFailedHint = "다른 컴퓨터가 접속할 수 없습니다";

// Replaces the first "%s" only and does not interpret the value, so a percent sign in it stays as
// it is. The format must contain "%s", otherwise replace throws. With "7000" the listen text
// becomes "공유 포트 7000 열기 실패".
std::string Formatted(const char* format, const std::string& value) {
    std::string text = format;
    text.replace(text.find("%s"), 2, value);
    return text;
}

// The order matters: OnInitDialog pairs entry i with m_buttons[i] and m_looks[i], so a new row
// needs both arrays to grow.
constexpr SkinButtonRow kButtons[] = {
    {IDC_SHARE_ADD, "IP추가", skin::IDB_SHARE_ADD_NORMAL, skin::IDB_SHARE_ADD_HOVER, skin::IDB_SHARE_ADD_PRESSED,
     POINT{11, 14}},
    {IDC_SHARE_FETCH, "파일 전송", skin::IDB_SHARE_FETCH_NORMAL, skin::IDB_SHARE_FETCH_HOVER,
     skin::IDB_SHARE_FETCH_PRESSED, POINT{275, 493}},
};

// Pixel places as left, top, right, bottom, mostly written as origin plus size: the address list
// spans 12 to 336 across and 43 to 410 down.
constexpr RECT kAcceptPlace{604, 17, 617, 30};
constexpr RECT kRefusePlace{645, 17, 658, 30};
constexpr RECT kAddressListPlace{12, 43, 12 + 324, 43 + 367};
constexpr RECT kFileListPlace{347, 43, 347 + 331, 43 + 367};
constexpr RECT kFileNamePlace{276, 422, 276 + 194, 422 + 18};
constexpr RECT kProgressTextPlace{276, 446, 276 + 194, 446 + 18};
constexpr RECT kProgressPlace{275, 476, 275 + 196, 476 + 12};

// Address list columns and file list columns.
constexpr int kMarker = 0, kName = 1, kAddress = 2;
// These numbers serve both as insert positions in SetUpLists and as column indexes when rows are
// read back, so the two must stay in step. Column 0 is the text given to InsertItem.
constexpr int kFileName = 0, kFileSize = 1;

// Assembles a little-endian value whatever the host's byte order: 00 04 00 00 gives 1024. The
// bytes are widened to unsigned first, so shifting the top one by 24 cannot overflow a signed int.
// The caller must have checked that four bytes are there.
std::int32_t ReadInt32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                     (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}

}  // namespace

CSharePage::CSharePage(const ResourcePack* skin) : CPageDlg(ShareTemplate()), m_pSkin(skin) {}

CSharePage::~CSharePage() {
    // Here, not in the base: WM_DESTROY must still reach this class.
    DestroyWindow();
}

bool CSharePage::OnInitDialog() {
    CPageDlg::OnInitDialog();
    // The page takes the parent's client area less 40 pixels of width and 65 of height: 800 by 600
    // gives 760 by 535.
    if (const Window* parent = GetParent()) {
        const RECT area = parent->GetClientRect();
        MoveWindow(0, 0, area.Width() - 40, area.Height() - 65);
    }
    SetPageBackground(LoadBitmap(m_pSkin, skin::IDB_PAGE_SHARE_BACKGROUND));

    for (std::size_t i = 0; i < m_buttons.size(); ++i) SetUpSkinButton(m_buttons[i], m_looks[i], m_pSkin, *this, kButtons[i]);
    m_accept.SubclassDlgItem(IDC_SHARE_ACCEPT, this);
    m_refuse.SubclassDlgItem(IDC_SHARE_REFUSE, this);
    m_accept.SetBackgroundColor(kRadioBackground);
    m_refuse.SetBackgroundColor(kRadioBackground);
    m_accept.MoveWindow(kAcceptPlace);
    m_refuse.MoveWindow(kRefusePlace);
    m_addressList.SubclassDlgItem(IDC_SHARE_PEERS, this);
    m_fileList.SubclassDlgItem(IDC_SHARE_FILES, this);
    m_addressList.MoveWindow(kAddressListPlace);
    m_fileList.MoveWindow(kFileListPlace);
    m_fileName.SubclassDlgItem(IDC_SHARE_FILE_NAME, this);
    m_progressText.SubclassDlgItem(IDC_SHARE_PROGRESS_TEXT, this);
    m_fileName.SetTextColor(kWhite);
    m_progressText.SetTextColor(kWhite);
    m_fileName.MoveWindow(kFileNamePlace);
    m_progressText.MoveWindow(kProgressTextPlace);
    m_progress.SubclassDlgItem(IDC_SHARE_PROGRESS, this);
    m_progress.MoveWindow(kProgressPlace);

    // Both paths must be set before ReadAddressBook, and the columns must exist before it fills in
    // names and addresses.
    m_strBookPath = GetDataFolder() + "/IPEntry.ini";
    m_strTablePath = GetDataFolder() + "/IPTable.ini";
    SetUpLists();
    ReadAddressBook();
    // The range is 0 to 100 because OnProgress sends a percentage.
    m_progress.SendMessage(PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    // PeerAlbum keeps itself hidden when started hidden; there is no window
    // of another program to hide here. Its window is looked for from a
    // timer: the editor is on the screen and answers input meanwhile.
    m_hSharing = FindWindow(kShareCaption);
    // The timer runs only after a successful start. With a program already running, or none that
    // can be started, there is no window to wait for.
    if (!m_hSharing && StartSharingProgram()) SetTimer(kStartLookTimer, static_cast<UINT>(kStartLook.count()));
    return true;
}

void CSharePage::SetUpLists() {
    for (CColorListCtrl* list : {&m_addressList, &m_fileList}) {
        list->SetBackgroundColor(kBlack);
        list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    }
    m_addressList.InsertColumn(kMarker, "구분", LVCFMT_LEFT, 50);
    m_addressList.InsertColumn(kName, "이름", LVCFMT_LEFT, 92);
    m_addressList.InsertColumn(kAddress, "IP주소", LVCFMT_LEFT, 140);
    m_fileList.InsertColumn(kFileName, "파일명", LVCFMT_LEFT, 150);
    m_fileList.InsertColumn(kFileSize, "크기", LVCFMT_RIGHT, 70);
}

void CSharePage::ReadAddressBook() {
    for (const PeerEntry& entry : share::ReadAddressBook(m_strBookPath)) {
        const int row = m_addressList.InsertItem(m_addressList.GetItemCount(), "0");
        m_addressList.SetItemText(row, kName, entry.name);
        m_addressList.SetItemText(row, kAddress, entry.address);
    }
}

// Hands the program this page's window handle as decimal text, so the page's window must exist by
// now. On failure m_startDeadline stays unset, which the callers take as "nothing to wait for".
bool CSharePage::StartSharingProgram() {
    // Only an installed program is started: there is nothing to wait for otherwise.
    const std::string program = GetBinFolder() + "/PeerAlbum";
    if (::access(program.c_str(), X_OK) != 0 || !StartProgram(program, {std::to_string(GetSafeHwnd())}, true))
        return false;
    m_startDeadline = std::chrono::steady_clock::now() + kStartWait;
    return true;
}

// Blocks the calling thread until the window shows or the deadline passes. The deadline counts
// from the start, not from this call: a program started 4 seconds ago is waited for at most 6
// more. A start already under way is joined, not repeated, and a failed start skips the loop and
// returns 0.
HWND CSharePage::FindSharingProgram() {
    HWND found = FindWindow(kShareCaption);
    if (!found && !m_startDeadline) StartSharingProgram();
    // The window system's start call returned once the program waited for
    // input; here the page looks for its window until it shows.
    while (!found && m_startDeadline && std::chrono::steady_clock::now() < *m_startDeadline) {
        std::this_thread::sleep_for(kStartLook);
        found = FindWindow(kShareCaption);
    }
    EndStart(found);
    return found;
}

// Ends the wait when the window is there, when the deadline was already cleared elsewhere, or when
// it has passed. In any other case the timer simply fires again.
void CSharePage::OnStartLook() {
    const HWND found = FindWindow(kShareCaption);
    if (found || !m_startDeadline || std::chrono::steady_clock::now() >= *m_startDeadline) EndStart(found);
}

// Common end of the timer's look and the blocking wait. A found value of 0 means giving up: with
// the deadline cleared too, SendRecord drops records instead of waiting again.
void CSharePage::EndStart(HWND found) {
    m_hSharing = found;
    m_startDeadline.reset();
    KillTimer(kStartLookTimer);
}

// The data stays the caller's, often a local buffer, so the record is sent and not posted: it has
// to be read before this call returns. An empty record carries a null pointer.
void CSharePage::SendRecord(unsigned dwData, const void* data, std::size_t size) {
    // A record asked for while PeerAlbum starts waits for its window.
    if (!m_hSharing && m_startDeadline) FindSharingProgram();
    if (!m_hSharing) return;  // no sharing program: the record is lost
    COPYDATASTRUCT record;
    record.dwData = dwData;
    record.cbData = static_cast<DWORD>(size);
    record.lpData = size ? const_cast<void*>(data) : nullptr;
    platform::SendMessage(m_hSharing, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
}

LRESULT CSharePage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COPYDATA:
        return lParam ? OnCopyData(*reinterpret_cast<const COPYDATASTRUCT*>(lParam)) : 0;
    case WM_NOTIFY:
        return lParam ? OnNotify(*reinterpret_cast<NMHDR*>(lParam)) : 0;
    case WM_STATIC_LBUTTONUP:
        if (wParam == IDC_SHARE_ADD) OnAddAddress();
        if (wParam == IDC_SHARE_FETCH) {
            // Only the first selected row is fetched; without a selection the button does nothing.
            const int row = m_fileList.GetNextItem(-1, LVNI_SELECTED);
            if (row >= 0) RequestFile(row);
        }
        return 0;
    case WM_TIMER:
        if (wParam == kStartLookTimer) {
            OnStartLook();
            return 0;
        }
        return CPageDlg::WindowProc(message, wParam, lParam);
    case WM_SHARE_DONE:
        MessageBox(GetSafeHwnd(), kDoneText, kDoneCaption, MB_OK);
        // Sent after the box is closed, since MessageBox returns only then.
        if (Window* parent = GetParent()) parent->SendMessage(WM_FOLDERS_CHANGED, 0, 0);
        return 0;
    case WM_DESTROY: {
        const LRESULT result = CPageDlg::WindowProc(message, wParam, lParam);
        // The handle is cleared before WM_CLOSE goes out, so a handler that runs during the send
        // no longer finds the closing program in m_hSharing.
        const HWND sharing = m_hSharing;
        m_hSharing = 0;
        if (sharing) platform::SendMessage(sharing, WM_CLOSE, 0, 0);
        return result;
    }
    default:
        return CPageDlg::WindowProc(message, wParam, lParam);
    }
}

// Unpacks one record from the sharing program. The return value is the answer its sender receives,
// and only the accept prompt can get something other than 0.
LRESULT CSharePage::OnCopyData(const COPYDATASTRUCT& record) {
    const auto* data = static_cast<const std::uint8_t*>(record.lpData);
    // A null pointer counts as an empty record whatever cbData says. The helper below gives an
    // empty string when a record ends at or before the wanted offset, so a short peer record
    // yields an empty name instead of a read past its end.
    const std::size_t size = data ? record.cbData : 0;
    const auto after = [&](std::size_t offset, std::size_t keep) {
        return size > offset ? TextOf(data + offset, size - offset, keep) : std::string();
    };
    switch (record.dwData) {
    case REC_CONNECT:
    case REC_PEER_ENTRY:
        OnPeerReported(after(0, kTextField), after(kTextField, kTextField), record.dwData == REC_CONNECT);
        return 0;
    case REC_FILE_NAME:
        // The layout is a four-byte size followed by the name; a record too short for the size is
        // ignored.
        if (size >= 4) OnFileReported(ReadInt32(data), after(4, kPathLength));
        return 0;
    case REC_FILE:
        OnProgress(after(0, kPathLength));
        return 0;
    case REC_ACCEPT_PROMPT:
        // The accept button alone decides; the refuse button's state is not asked for.
        return m_accept.SendMessage(BM_GETCHECK) != 0 ? 1 : 0;
    case REC_ADDRESS_BOOK:
        SendAddressBook();
        return 0;
    case REC_CONNECT_FAILED:
        ShowFailure(Formatted(kConnectFailedText, after(0, kTextField)), kConnectFailedHint);
        return 0;
    case REC_LISTEN_FAILED:
        // Five characters hold the largest port number, 65535.
        ShowFailure(Formatted(kListenFailedText, after(0, 5)), kListenFailedHint);
        return 0;
    case REC_NEW_FOLDER:
        if (Window* parent = GetParent()) SendPathMessage(*parent, WM_NEW_PICTURE_FOLDER, after(0, kPathLength));
        return 0;
    default:
        return 0;
    }
}

LRESULT CSharePage::OnNotify(NMHDR& header) {
    const bool addresses = header.idFrom == IDC_SHARE_PEERS;
    const bool files = header.idFrom == IDC_SHARE_FILES;
    if (!addresses && !files) return 0;
    if (header.code == NM_CUSTOMDRAW) {
        auto& draw = reinterpret_cast<NMLVCUSTOMDRAW&>(header);
        // Asks for a notification per row; without this answer the item stage below would not
        // arrive and the rows would keep the default colours.
        if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
        if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
            // An exact comparison: a row that is selected without the focus stays white on black.
            const bool chosen = draw.nmcd.uItemState == kSelectedWithFocus;
            draw.clrText = chosen ? kBlack : kWhite;
            draw.clrTextBk = chosen ? kWhite : kBlack;
        }
        return CDRF_DODEFAULT;
    }
    const int row = reinterpret_cast<const NMITEMACTIVATE&>(header).iItem;
    if (header.code == NM_CLICK) {
        if (addresses) OnAddressClick(row);
        if (files) OnFileClick(row);
    } else if (header.code == NM_DBLCLK && files && row >= 0) {
        RequestFile(row);
    }
    return 0;
}

// A connected peer becomes the current one, and its last saved file list is shown at once from the
// table. For a peer marked "0" only a connection is requested: the file list stays empty and the
// current peer changes when the program reports the connection.
void CSharePage::OnAddressClick(int row) {
    const std::string address = m_addressList.GetItemText(row, kAddress);
    m_fileList.DeleteAllItems();
    if (m_addressList.GetItemText(row, kMarker) != "0") {
        m_strPeerAddress = address;
        m_nPeerRow = row;
        for (const FileEntry& file : ReadFileTable(m_strTablePath, address)) {
            const int r = m_fileList.InsertItem(m_fileList.GetItemCount(), file.name);
            m_fileList.SetItemText(r, kFileSize, file.size);
        }
        SendRecord(REC_CHOOSE_PEER, address.data(), address.size());
    } else {
        std::vector<std::uint8_t> field;
        AppendField(field, address, kTextField);
        SendRecord(REC_CONNECT, field.data(), field.size());
    }
}

// Only shows the choice; nothing is sent until RequestFile. A size of 120 gives "0KB / 120KB".
void CSharePage::OnFileClick(int row) {
    m_fileName.SetWindowText(m_fileList.GetItemText(row, kFileName));
    m_strFileSize = m_fileList.GetItemText(row, kFileSize);
    m_progressText.SetWindowText("0KB / " + m_strFileSize + "KB");
}

void CSharePage::RequestFile(int row) {
    const std::string name = m_fileList.GetItemText(row, kFileName);
    m_fileName.SetWindowText(name);
    // The size of the file being fetched, whichever row was clicked last.
    m_strFileSize = m_fileList.GetItemText(row, kFileSize);
    m_progress.SendMessage(PBM_SETPOS, 0);
    // The name goes out as bare bytes without a terminator; the length travels in cbData.
    SendRecord(REC_FILE, name.data(), name.size());
}

void CSharePage::OnAddAddress() {
    CAddressDlg dialog(m_pSkin, this);
    if (dialog.DoModal() != IDOK) return;
    const std::string& address = dialog.Address();
    if (!IsDottedIPv4(address)) {
        MessageBox(GetSafeHwnd(), kBadAddressText, kBadAddressCaption, MB_OK);
        return;
    }
    // An address already listed, connected or not, ends here without a new request.
    for (int row = 0; row < m_addressList.GetItemCount(); ++row)
        if (m_addressList.GetItemText(row, kAddress) == address) return;
    // The stored handle may belong to a program that has since ended. SendRecord looks for a
    // window only while a start is pending, so the search or restart has to happen here.
    if (!m_hSharing || !IsWindow(m_hSharing)) FindSharingProgram();
    std::vector<std::uint8_t> field;
    AppendField(field, address, kTextField);
    SendRecord(REC_CONNECT, field.data(), field.size());
}

// An address has one row. If it is already listed only its marker can change, and a report of a
// merely known peer never turns "1" back into "0". A new address gets a row at the end and an
// entry in the address book file.
void CSharePage::OnPeerReported(const std::string& address, const std::string& name, bool connected) {
    const int count = m_addressList.GetItemCount();
    // Kept because m_nPeerRow is overwritten next, while the old row still has to lose its
    // selection below.
    const int previous = m_nPeerRow;
    if (connected) {
        // Right for a new peer, which is inserted at index count: with 3 rows it becomes row 3.
        // The loop corrects it for a known one.
        m_nPeerRow = count;
        m_strPeerAddress = address;
    }
    for (int row = 0; row < count; ++row) {
        if (m_addressList.GetItemText(row, kAddress) != address) continue;
        if (connected) {
            // The row of the peer, not one past the end: a peer added later
            // takes that index, and its selection must not be cleared with it.
            m_nPeerRow = row;
            m_addressList.SetItemText(row, kMarker, "1");
        } else if (m_addressList.GetItemText(row, kMarker) != "1") {
            m_addressList.SetItemText(row, kMarker, "0");
        }
        return;
    }
    const int row = m_addressList.InsertItem(count, connected ? "1" : "0");
    m_addressList.SetItemText(row, kName, name);
    m_addressList.SetItemText(row, kAddress, address);
    AppendAddressBookEntry(m_strBookPath, PeerEntry{address, name});
    if (connected) {
        // The list still shows the previous peer's files; the new peer's are appended as they are
        // reported.
        m_fileList.DeleteAllItems();
        m_addressList.SetItemState(previous, 0, LVIS_SELECTED);
        m_addressList.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
}

void CSharePage::OnFileReported(std::int32_t size, const std::string& name) {
    const int count = m_fileList.GetItemCount();
    const std::string sizeText = std::to_string(size);
    const int row = m_fileList.InsertItem(count, name);
    m_fileList.SetItemText(row, kFileSize, sizeText);
    // Table entries are numbered from 1, rows from 0: the third file arrives at count 2 and is
    // saved as entry 3.
    WriteFileTableEntry(m_strTablePath, m_strPeerAddress, count + 1, FileEntry{name, sizeText});
}

void CSharePage::OnProgress(const std::string& received) {
    m_progressText.SetWindowText(received + "KB / " + m_strFileSize + "KB");
    std::int64_t r = 0, s = 0;
    const bool haveReceived = LeadingNumber(received, r);
    // Complete only when the bytes reach a size that is known: an empty or
    // unreadable size never completes, and a 0-byte file completes on the
    // record that reports its end.
    const bool haveSize = LeadingNumber(m_strFileSize, s) && s >= 0;
    int position = 0;
    // Dividing as double keeps fractions: 50 of 200 gives 25. A size of 0 is kept out of the
    // division, and the clamp holds the bar at 100 if more arrives than announced.
    if (haveReceived && haveSize && s > 0)
        position = static_cast<int>(std::clamp(static_cast<double>(r) / static_cast<double>(s) * 100.0, 0.0, 100.0));
    m_progress.SendMessage(PBM_SETPOS, static_cast<WPARAM>(position));
    if (haveReceived && haveSize && r >= s) {
        m_progress.SendMessage(PBM_SETPOS, 0);
        PostMessage(WM_SHARE_DONE);
    }
}

// Borrows the file name and progress labels, so the next file click or progress record overwrites
// the message.
void CSharePage::ShowFailure(const std::string& what, const std::string& hint) {
    m_fileName.SetWindowText(what);
    m_progressText.SetWindowText(hint);
}

// Answers a request with a record of its own, sent while the request is still being handled. Each
// row adds an address field and then a name field, from top to bottom; an empty list sends an
// empty record.
void CSharePage::SendAddressBook() {
    if (!m_hSharing || !IsWindow(m_hSharing)) FindSharingProgram();
    std::vector<std::uint8_t> book;
    for (int row = 0; row < m_addressList.GetItemCount(); ++row) {
        AppendField(book, m_addressList.GetItemText(row, kAddress), kTextField);
        AppendField(book, m_addressList.GetItemText(row, kName), kTextField);
    }
    SendRecord(REC_ADDRESS_BOOK, book.data(), book.size());
}
