// The share page as the user and the sharing program drive it: the address
// book, the records in both directions and their reactions, the accept
// prompt, downloads and their completion, and the end of PeerAlbum.
#include <QImage>
#include <QTreeWidget>

#include "SharePageFixture.h"
#include "WaitUntil.h"
#include "editor/pagehost/EditorIds.h"
#include "editor/share/ShareFiles.h"
#include "editor/share/ShareRecords.h"
#include "editor/share/ShareTemplate.h"
#include "platform/core/Controls.h"
#include "platform/profile/Profile.h"
#include "toolkit/KivoMessages.h"

using namespace platform;
using namespace editor;
using namespace editor::share;

namespace {

using SharePageTest = SharePageFixture;

TEST_F(SharePageTest, ListsControlsAndStart) {
    OpenPage();
    EXPECT_EQ(m_page->SharingWindow(), m_sharing->GetSafeHwnd());
    auto* peers = qobject_cast<QTreeWidget*>(m_page->AddressList().Widget());
    auto* files = qobject_cast<QTreeWidget*>(m_page->FileList().Widget());
    ASSERT_TRUE(peers && files);
    ASSERT_EQ(peers->columnCount(), 3);
    EXPECT_EQ(peers->headerItem()->text(0).toStdString(), "구분");
    EXPECT_EQ(peers->headerItem()->text(1).toStdString(), "이름");
    EXPECT_EQ(peers->headerItem()->text(2).toStdString(), "IP주소");
    EXPECT_EQ(peers->columnWidth(0), 50);
    EXPECT_EQ(peers->columnWidth(1), 92);
    EXPECT_EQ(peers->columnWidth(2), 140);
    ASSERT_EQ(files->columnCount(), 2);
    EXPECT_EQ(files->headerItem()->text(0).toStdString(), "파일명");
    EXPECT_EQ(files->headerItem()->text(1).toStdString(), "크기");
    EXPECT_TRUE(m_page->FileList().GetExtendedStyle() & LVS_EX_FULLROWSELECT);
    EXPECT_TRUE(m_page->AddressList().GetExtendedStyle() & LVS_EX_FULLROWSELECT);
    // Places are left, top, right and bottom in pixels within the parent.
    const struct {
        int id;
        RECT place;
    } places[] = {{IDC_SHARE_PEERS, {12, 43, 336, 410}},          {IDC_SHARE_FILES, {347, 43, 678, 410}},
                  {IDC_SHARE_ACCEPT, {604, 17, 617, 30}},         {IDC_SHARE_REFUSE, {645, 17, 658, 30}},
                  {IDC_SHARE_FILE_NAME, {276, 422, 470, 440}},    {IDC_SHARE_PROGRESS_TEXT, {276, 446, 470, 464}},
                  {IDC_SHARE_PROGRESS, {275, 476, 471, 488}}};
    for (const auto& p : places) {
        const QRect g = m_page->GetDlgItem(p.id)->Widget()->geometry();
        // QRect's right() and bottom() name the last pixel inside, while RECT's edges lie one past
        // it, hence the + 1.
        EXPECT_EQ(RECT({g.left(), g.top(), g.right() + 1, g.bottom() + 1}), p.place) << p.id;
    }
    // Neither radio button is chosen at the start; the accept prompt test relies on what that
    // means.
    for (int id : {IDC_SHARE_ACCEPT, IDC_SHARE_REFUSE}) EXPECT_EQ(m_page->GetDlgItem(id)->SendMessage(BM_GETCHECK), 0);
    EXPECT_TRUE(m_sharing->records.empty());
}

TEST_F(SharePageTest, AddressBookIsReadAtStartEveryRowUnconnected) {
    WriteData("IPEntry.ini", "[IPLIST]\nTotal=2\n1=10.0.0.5\n2=10.0.0.6\n[NAME]\n1=alpha\n2=beta\n");
    OpenPage();
    // The first column is the connection marker, "0" for a peer that is not connected and "1" for
    // one that is. The file does not store it, so rows read from it start at "0".
    EXPECT_EQ(Rows(m_page->AddressList()), (std::vector<std::string>{"0|alpha|10.0.0.5", "0|beta|10.0.0.6"}));
}

TEST_F(SharePageTest, AddedAddressIsSentPaddedAndRowComesWithTheConnection) {
    WriteData("IPEntry.ini", "[IPLIST]\nTotal=1\n1=10.0.0.5\n[NAME]\n1=alpha\n");
    OpenPage();
    ClickRow(m_page->AddressList(), 0);  // the old peer: row 0 selected before
    // The click on an unconnected peer has sent a connect record of its own, which must not be
    // counted below.
    m_sharing->records.clear();
    AddAddress("192.168.0.10");
    ASSERT_EQ(m_sharing->records.size(), 1u);
    EXPECT_EQ(m_sharing->records[0].id, REC_CONNECT);
    // The address has 12 characters, so 3 NULs fill the field; the explicit length 15 keeps them
    // in the expected string.
    EXPECT_EQ(m_sharing->records[0].data, std::string("192.168.0.10\0\0\0", 15));
    EXPECT_EQ(m_page->AddressList().GetItemCount(), 1);  // nothing until the program reports it

    // The row is made by the program's report of the connection, not by the request, so a failed
    // attempt leaves no row behind.
    EXPECT_EQ(ToPage(REC_CONNECT, Connected("192.168.0.10", "PEER")), 0);
    EXPECT_EQ(Rows(m_page->AddressList()),
              (std::vector<std::string>{"0|alpha|10.0.0.5", "1|PEER|192.168.0.10"}));
    // The new row takes both selection and focus from row 0, and the current peer moves along with
    // it.
    EXPECT_EQ(m_page->AddressList().GetItemState(1, LVIS_SELECTED | LVIS_FOCUSED), LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(m_page->AddressList().GetItemState(0, LVIS_SELECTED), 0u);
    EXPECT_EQ(m_page->CurrentPeerRow(), 1);
    EXPECT_EQ(m_page->CurrentPeerAddress(), "192.168.0.10");
    // The connection is also appended to the file, so the peer is listed again the next time the
    // page opens.
    const auto book = ReadAddressBook(m_page->AddressBookPath());
    ASSERT_EQ(book.size(), 2u);
    EXPECT_EQ(book[1].address, "192.168.0.10");
    EXPECT_EQ(book[1].name, "PEER");
}

TEST_F(SharePageTest, AddressesThatAreListedOrNotDottedSendNothing) {
    WriteData("IPEntry.ini", "[IPLIST]\nTotal=1\n1=10.0.0.5\n[NAME]\n1=alpha\n");
    OpenPage();
    // The box column says whether a message box is due: an address already in the list is dropped
    // silently, while a malformed one is reported. Neither may reach the sharing program.
    const struct {
        const char* typed;
        bool box;
    } cases[] = {{"10.0.0.5", false},    {"10.0.0", true},   {"1.2.3.4.5", true}, {"256.1.1.1", true},
                 {"host.example", true}, {" 10.0.0.7", true}, {"", true},         {"10.0.0.7; rm", true}};
    std::size_t boxes = 0;
    for (const auto& c : cases) {
        // The answer has to be queued first, because the box opens and closes inside AddAddress.
        if (c.box) m_dialogs->QueueMessageBoxAnswer(IDOK);
        AddAddress(c.typed);
        EXPECT_TRUE(m_sharing->records.empty()) << c.typed;
        if (c.box) ++boxes;
        // Calls() accumulates over the loop, so it is compared with a running total.
        EXPECT_EQ(m_dialogs->Calls().size(), boxes) << c.typed;
    }
    EXPECT_FALSE(m_dialogs->HadUnexpectedCall());
    EXPECT_EQ(m_page->AddressList().GetItemCount(), 1);
}

TEST_F(SharePageTest, PeerEntriesAddUnconnectedRowsAndKeepMarkers) {
    WriteData("IPEntry.ini", "[IPLIST]\nTotal=1\n1=10.0.0.5\n[NAME]\n1=alpha\n");
    OpenPage();
    ToPage(REC_CONNECT, Connected("10.0.0.9", "nine"));  // row 1, connected and selected
    ToPage(REC_PEER_ENTRY, PeerEntry("10.0.0.9", "other"));
    ToPage(REC_PEER_ENTRY, PeerEntry("10.0.0.5", "x"));
    ToPage(REC_PEER_ENTRY, PeerEntry("10.0.0.77", "seven"));
    EXPECT_EQ(Rows(m_page->AddressList()),
              (std::vector<std::string>{"0|alpha|10.0.0.5", "1|nine|10.0.0.9", "0|seven|10.0.0.77"}));
    // A row added by a peer entry does not take the selection, unlike one added by a connection.
    EXPECT_EQ(m_page->AddressList().GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(m_page->CurrentPeerAddress(), "10.0.0.9");
    const auto book = ReadAddressBook(m_page->AddressBookPath());
    // One entry per address: the two records for known peers were not appended again.
    ASSERT_EQ(book.size(), 3u);
    EXPECT_EQ(book[2].address, "10.0.0.77");
    // A known peer that connects turns "1"; its name stays.
    ToPage(REC_CONNECT, Connected("10.0.0.5", "renamed"));
    EXPECT_EQ(Rows(m_page->AddressList())[0], "1|alpha|10.0.0.5");
    // Connecting to a known peer changes its marker in the list and adds nothing to the file.
    EXPECT_EQ(ReadAddressBook(m_page->AddressBookPath()).size(), 3u);
}

TEST_F(SharePageTest, ClickOnAConnectedPeerShowsItsFilesAndChoosesIt) {
    // Total is 2, so the third line is a leftover and must not show up in the list.
    WriteData("IPTable.ini", "[10.0.0.9]\nTotal=2\n1=a.jpg:1200\n2=b.jpg:800\n3=stale.jpg:1\n");
    WriteData("IPEntry.ini", "[IPLIST]\nTotal=1\n1=10.0.0.5\n[NAME]\n1=alpha\n");
    OpenPage();
    ToPage(REC_CONNECT, Connected("10.0.0.9", "nine"));
    m_sharing->records.clear();
    // Row 1 is marked "1", so the click chooses that peer and does not connect again.
    ClickRow(m_page->AddressList(), 1);
    EXPECT_EQ(Rows(m_page->FileList()), (std::vector<std::string>{"a.jpg|1200", "b.jpg|800"}));
    ASSERT_EQ(m_sharing->records.size(), 1u);
    EXPECT_EQ(m_sharing->records[0].id, REC_CHOOSE_PEER);
    // Sent without padding, whereas the connect record below carries the same kind of address in a
    // 15-byte field.
    EXPECT_EQ(m_sharing->records[0].data, "10.0.0.9");
    // A row marked "0" is connected to, and the file list empties.
    ClickRow(m_page->AddressList(), 0);
    EXPECT_EQ(m_page->FileList().GetItemCount(), 0);
    ASSERT_EQ(m_sharing->records.size(), 2u);
    EXPECT_EQ(m_sharing->records[1].id, REC_CONNECT);
    EXPECT_EQ(m_sharing->records[1].data, Field15("10.0.0.5"));
}

TEST_F(SharePageTest, ReportedFilesFillTheListAndTheTable) {
    OpenPage();
    ToPage(REC_CONNECT, Connected("10.0.0.9", "nine"));
    // Written raw, this name would end its line, open an [IPLIST] section and set a Total there.
    const std::string hostile = "x]\n[IPLIST]\r\nTotal=9;%41 \"q\"\t";
    ToPage(REC_FILE_NAME, FileName(1200, "a.jpg"));
    ToPage(REC_FILE_NAME, FileName(800, "12:30:b.jpg"));
    ToPage(REC_FILE_NAME, FileName(-5, hostile));
    ToPage(REC_FILE_NAME, std::string("\x01\x02", 2));  // shorter than its size field: ignored
    ToPage(REC_FILE_NAME, FileName(7, std::string(400, 'n')));
    // The size is shown as a signed number, hence "-5", and the name of 400 characters is cut to
    // kPathLength.
    EXPECT_EQ(Rows(m_page->FileList()), (std::vector<std::string>{"a.jpg|1200", "12:30:b.jpg|800", hostile + "|-5",
                                                                  std::string(kPathLength, 'n') + "|7"}));
    // The table reads back as written, and its other sections are untouched.
    const auto table = ReadFileTable(m_page->FileTablePath(), "10.0.0.9");
    // Five records were sent, but the one of 2 bytes left no row in the file either.
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[1].name, "12:30:b.jpg");
    EXPECT_EQ(table[1].size, "800");
    EXPECT_EQ(table[2].name, hostile);
    EXPECT_EQ(table[2].size, "-5");
    // The peer's address is the one section, so the "[IPLIST]" inside the name stayed part of a
    // value.
    EXPECT_EQ(GetPrivateProfileSectionNames(m_page->FileTablePath()), (std::vector<std::string>{"10.0.0.9"}));
}

TEST_F(SharePageTest, HostilePeerNamesKeepTheAddressBookWhole) {
    OpenPage();
    const std::vector<std::string> names = {"a\nb=c", "[NAME]", ";x", "%00\x7f", " pad ", "\"q\"", "0123456789ABCDEFGH"};
    int k = 0;
    for (const std::string& name : names) ToPage(REC_CONNECT, Connected("10.1.0." + std::to_string(++k), name));
    // The address is 12 bytes long and fits its field, so the line break and the brackets reach
    // the file code uncut.
    ToPage(REC_PEER_ENTRY, PeerEntry("10.2.0.1\n[x]", "ok"));
    const auto book = ReadAddressBook(m_page->AddressBookPath());
    ASSERT_EQ(book.size(), names.size() + 1);
    // Names are stored with at most 15 bytes, which shortens the last one to "0123456789ABCDE" and
    // leaves the others whole.
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(book[i].name, names[i].substr(0, 15)) << i;
    EXPECT_EQ(book.back().address, "10.2.0.1\n[x]");
    EXPECT_EQ(GetPrivateProfileSectionNames(m_page->AddressBookPath()), (std::vector<std::string>{"IPLIST", "NAME"}));
}

TEST_F(SharePageTest, RowsAreWhiteOnBlackAndTheChosenRowBlackOnWhite) {
    OpenPage();
    ToPage(REC_CONNECT, Connected("10.0.0.9", "nine"));
    ToPage(REC_FILE_NAME, FileName(1, "a.jpg"));
    ToPage(REC_FILE_NAME, FileName(2, "b.jpg"));
    ClickRow(m_page->FileList(), 0);
    auto* list = qobject_cast<QTreeWidget*>(m_page->FileList().Widget());
    // Pins down the state the colours are taken in: the click has given the list the focus.
    ASSERT_TRUE(list->hasFocus());
    const QImage shown = list->viewport()->grab().toImage();
    const auto at = [&](int row) {
        const QRect r = list->visualItemRect(list->topLevelItem(row));
        return shown.pixelColor(r.left() + 100, r.center().y());  // between the two columns' texts
    };
    EXPECT_EQ(at(0), QColor(255, 255, 255));
    EXPECT_EQ(at(1), QColor(0, 0, 0));
    // The area below the rows has to be black as well, not just the rows themselves.
    EXPECT_EQ(shown.pixelColor(shown.width() - 3, shown.height() - 3), QColor(0, 0, 0));
}

TEST_F(SharePageTest, AcceptPromptFollowsTheRadioButtons) {
    OpenPage();
    // With neither button chosen the answer is 0, a refusal; 1 is given only after the accept
    // button is clicked.
    EXPECT_EQ(ToPage(REC_ACCEPT_PROMPT, "[10.0.0.9]의 접속을 허용하시겠습니까?"), 0);
    ClickControl(IDC_SHARE_ACCEPT);
    EXPECT_EQ(ToPage(REC_ACCEPT_PROMPT, "?"), 1);
    ClickControl(IDC_SHARE_REFUSE);
    EXPECT_EQ(ToPage(REC_ACCEPT_PROMPT, "?"), 0);
    // Choosing one button has cleared the other, so the two cannot both be set.
    EXPECT_EQ(m_page->GetDlgItem(IDC_SHARE_ACCEPT)->SendMessage(BM_GETCHECK), 0);
}

TEST_F(SharePageTest, FileRequestsByDoubleClickAndButton) {
    OpenPage();
    ToPage(REC_CONNECT, Connected("10.0.0.9", "nine"));
    ToPage(REC_FILE_NAME, FileName(1200, "a.jpg"));
    ToPage(REC_FILE_NAME, FileName(800, "b c.jpg"));
    // Forgets the records sent while setting up, so that what follows counts requests alone.
    m_sharing->records.clear();
    ClickControl(IDC_SHARE_FETCH);  // nothing selected: nothing asked
    EXPECT_TRUE(m_sharing->records.empty());

    // A single click fills in the name and the size but asks for nothing; the request comes from
    // the button or a double click.
    ClickRow(m_page->FileList(), 1);
    EXPECT_EQ(ControlText(IDC_SHARE_FILE_NAME), "b c.jpg");
    EXPECT_EQ(ControlText(IDC_SHARE_PROGRESS_TEXT), "0KB / 800KB");
    EXPECT_TRUE(m_sharing->records.empty());
    ClickControl(IDC_SHARE_FETCH);
    DoubleClickRow(m_page->FileList(), 0);
    // Both requests carry the bare file name, in the order made: the button took the selected row
    // 1, the double click row 0.
    const auto asked = m_sharing->Of(REC_FILE);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].data, "b c.jpg");
    EXPECT_EQ(asked[1].data, "a.jpg");
    EXPECT_EQ(ControlText(IDC_SHARE_FILE_NAME), "a.jpg");
}

TEST_F(SharePageTest, DownloadCompletesOnlyAtAKnownSize) {
    // The bar shows percent: 600 of 1200 gives 50. At or past the size the download is complete
    // and the bar returns to 0, which also holds for a size of 0. Without a clicked row, with a
    // negative size or with a progress text that is no number, nothing completes, even where the
    // plain comparison 0 >= -5 would hold.
    const struct {
        std::int32_t size;       // of the file row clicked; no row when INT32_MIN
        const char* progress;
        int bar;
        bool complete;
    } cases[] = {
        {1200, "600", 50, false}, {1200, "1200", 0, true}, {1200, "1300", 0, true}, {0, "0", 0, true},
        {INT32_MIN, "0", 0, false}, {INT32_MIN, "100", 0, false}, {1200, "", 0, false}, {1200, "x", 0, false},
        {-5, "0", 0, false},
    };
    for (const auto& c : cases) {
        // Each case opens a new page, so no size is carried over from the row clicked before. The
        // data folder stays, so from the second case on the peer is already in the address book.
        OpenPage();
        ToPage(REC_CONNECT, Connected("10.0.0.9", "nine"));
        if (c.size != INT32_MIN) {
            ToPage(REC_FILE_NAME, FileName(c.size, "a.jpg"));
            ClickRow(m_page->FileList(), 0);
        }
        // Queued only where a box is due, and before the record is sent, since the box needs its
        // answer while it is open.
        if (c.complete) m_dialogs->QueueMessageBoxAnswer(IDOK);
        m_main->sent.clear();
        ToPage(REC_FILE, c.progress);
        QCoreApplication::processEvents();
        // A second pass handles what the first one may have posted.
        QCoreApplication::processEvents();
        EXPECT_EQ(ProgressPosition(), c.bar) << c.size << " " << c.progress;
        const auto calls = m_dialogs->Calls();
        if (c.complete) {
            ASSERT_EQ(calls.size(), 1u) << c.size << " " << c.progress;
            EXPECT_EQ(calls[0].text, "File 전송이 완료 되었습니다.");
            EXPECT_EQ(calls[0].caption, "File 전송");
            EXPECT_EQ(calls[0].owner, m_page->GetSafeHwnd());
            ASSERT_EQ(m_main->sent.size(), 1u);
            EXPECT_EQ(m_main->sent[0].message, WM_FOLDERS_CHANGED);
            EXPECT_EQ(m_main->sent[0].wParam, 0u);
        } else {
            EXPECT_TRUE(calls.empty()) << c.size << " " << c.progress;
            EXPECT_TRUE(m_main->sent.empty());
        }
        // The progress text is shown as received, number or not: "x" gives "xKB / 1200KB". Without
        // a clicked file the size part is empty, as in "0KB / KB".
        EXPECT_EQ(ControlText(IDC_SHARE_PROGRESS_TEXT),
                  std::string(c.progress) + "KB / " + (c.size == INT32_MIN ? "" : std::to_string(c.size)) + "KB");
        // Same order as in the fixture's destructor: the page closes while its sharing window is
        // still there.
        m_page.reset();
        m_sharing.reset();
        // The old provider is ended first, because the assignment below would build the new one
        // before destroying the old. The new object also starts with no calls, which the count of
        // 1 in each complete case depends on.
        m_provider.reset();
        auto dialogs = std::make_unique<ScriptedDialogs>();
        m_dialogs = dialogs.get();
        m_provider = std::make_unique<ScopedDialogProvider>(std::move(dialogs));
    }
}

TEST_F(SharePageTest, AddressBookRequestIsAnsweredWithEveryRow) {
    WriteData("IPEntry.ini", "[IPLIST]\nTotal=1\n1=10.0.0.5\n[NAME]\n1=alpha\n");
    OpenPage();
    ToPage(REC_CONNECT, Connected("10.0.0.9", "0123456789ABCDEFGH"));
    m_sharing->records.clear();
    // The return value is just 0; the book itself comes back as a separate record with the same
    // id.
    EXPECT_EQ(ToPage(REC_ADDRESS_BOOK, ""), 0);
    ASSERT_EQ(m_sharing->records.size(), 1u);
    EXPECT_EQ(m_sharing->records[0].id, REC_ADDRESS_BOOK);
    // Each row takes 30 bytes, address then name, in list order whether connected or not: 60 bytes
    // here. The long name fills its field completely, so no NUL follows it.
    EXPECT_EQ(m_sharing->records[0].data,
              Field15("10.0.0.5") + Field15("alpha") + Field15("10.0.0.9") + "0123456789ABCDE");
}

TEST_F(SharePageTest, FailuresOfTheSharingProgramAreShownOnThePage) {
    OpenPage();
    // The text has 16 bytes, so its final ">" is dropped, and the "]" in the expected text is the
    // page's own closing bracket.
    EXPECT_EQ(ToPage(REC_CONNECT_FAILED, "10.0.0.8<b>x</b>"), 0);  // kept to 15 bytes
    EXPECT_EQ(ControlText(IDC_SHARE_FILE_NAME), "[10.0.0.8<b>x</b] 연결 실패");
    EXPECT_EQ(ControlText(IDC_SHARE_PROGRESS_TEXT), "주소와 상대의 공유를 확인하세요");
    EXPECT_EQ(ToPage(REC_LISTEN_FAILED, "2000"), 0);
    EXPECT_EQ(ControlText(IDC_SHARE_FILE_NAME), "공유 포트 2000 열기 실패");
    EXPECT_EQ(ControlText(IDC_SHARE_PROGRESS_TEXT), "다른 컴퓨터가 접속할 수 없습니다");
    // Failures go to the two status fields, with no box to stop the user, and a failed connection
    // adds no row.
    EXPECT_TRUE(m_dialogs->Calls().empty());
    EXPECT_EQ(m_page->AddressList().GetItemCount(), 0);
}

TEST_F(SharePageTest, NewFolderGoesToTheMainWindow) {
    OpenPage();
    // The path is sent whole, without a fixed field, and the page hands it on to its main window.
    ToPage(REC_NEW_FOLDER, m_root + "/Pictures/10.0.0.9");
    ASSERT_EQ(m_main->sent.size(), 1u);
    EXPECT_EQ(m_main->sent[0].message, WM_NEW_PICTURE_FOLDER);
    EXPECT_EQ(m_main->sent[0].path, m_root + "/Pictures/10.0.0.9");
}

TEST_F(SharePageTest, DestroyingThePageClosesTheSharingProgramOnce) {
    OpenPage();
    // Destroying the window sends the close; releasing the page object afterwards must not send
    // another.
    m_page->DestroyWindow();
    EXPECT_EQ(m_sharing->closes, 1);
    m_page.reset();
    EXPECT_EQ(m_sharing->closes, 1);
}

TEST_F(SharePageTest, WithoutASharingProgramRecordsAreLost) {
    OpenPage(false);  // Bin holds no PeerAlbum: none found, none started
    EXPECT_EQ(m_page->SharingWindow(), 0);
    // The address is valid and the dialog works as usual, but no window takes the record, so no
    // connection is reported and no row appears.
    AddAddress("10.0.0.7");
    EXPECT_EQ(m_page->AddressList().GetItemCount(), 0);
}

}  // namespace
