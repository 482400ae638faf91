#include "SharePageFixture.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "RealInput.h"
#include "WaitUntil.h"
#include "editor/pagehost/EditorIds.h"
#include "editor/pagehost/PathMessage.h"
#include "editor/share/ShareTemplate.h"
#include "platform/core/Controls.h"
#include "toolkit/InstallFolders.h"
#include "toolkit/KivoMessages.h"

using namespace platform;

namespace {

// No controls of its own; the fixture sets the final size with MoveWindow.
const DialogTemplate kMainTemplate{102, "KIVOEDIT", RECT{0, 0, 488, 487}, WS_POPUP, {}};

// Null if the control is not a QTreeWidget, which the click helpers assert before they use it.
QTreeWidget* ListWidget(ListCtrl& list) { return qobject_cast<QTreeWidget*>(list.Widget()); }

}  // namespace

ShareMainStandIn::ShareMainStandIn() : Dialog(kMainTemplate) {}

LRESULT ShareMainStandIn::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_FOLDERS_CHANGED || message == WM_NEW_PICTURE_FOLDER) {
        // lParam is read as a path for WM_NEW_PICTURE_FOLDER alone; a null result is logged as an
        // empty path.
        const std::string* path = message == WM_NEW_PICTURE_FOLDER ? HandedPath(lParam) : nullptr;
        sent.push_back(Sent{message, wParam, path ? *path : std::string()});
        return 0;
    }
    return Dialog::WindowProc(message, wParam, lParam);
}

// The rectangle lies left of and above the screen's origin, which keeps the window out of the way
// of the page.
bool SharingStandIn::Start() { return Create(kShareCaption, RECT{-10, -10, -5, -5}); }

// The record and its data stay in the caller's memory, which is enough because SendMessage returns
// after the page has handled them. Empty data goes out as a null pointer with length 0.
LRESULT SharingStandIn::ToPage(HWND page, unsigned id, const std::string& data) {
    COPYDATASTRUCT record;
    record.dwData = id;
    record.cbData = static_cast<DWORD>(data.size());
    record.lpData = data.empty() ? nullptr : const_cast<char*>(data.data());
    return platform::SendMessage(page, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
}

std::vector<Record> SharingStandIn::Of(unsigned id) const {
    std::vector<Record> out;
    for (const Record& r : records)
        if (r.id == id) out.push_back(r);
    return out;
}

LRESULT SharingStandIn::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA && lParam) {
        const auto& r = *reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        // Copied by length, since fields are padded with NULs and the sender's buffer need not
        // outlive the message.
        records.push_back({static_cast<unsigned>(r.dwData),
                           r.lpData ? std::string(static_cast<const char*>(r.lpData), r.cbData) : std::string()});
        return 0;
    }
    // Counted but not passed on, so the window survives and a second close would be counted too.
    if (message == WM_CLOSE) {
        ++closes;
        return 0;
    }
    return Window::WindowProc(message, wParam, lParam);
}

SharePageFixture::SharePageFixture() {
    m_root = m_env.Root() + "/Kivo";
    for (const char* folder : {"/Data", "/Pictures", "/Bin"}) QDir().mkpath(QString::fromStdString(m_root + folder));
    EXPECT_TRUE(RecordInstallRoot(m_root));
    // Drops a root cached by an earlier test, so that the one just recorded is used.
    ResetInstallRootCacheForTesting();
    const char* bin = std::getenv("KIVO_BIN_DIR");
    m_skin = LoadLibrary(std::string(bin ? bin : "") + "/KvRes2.kvpack");
    EXPECT_TRUE(m_skin);
    auto dialogs = std::make_unique<ScriptedDialogs>();
    // The raw pointer is taken before the move hands ownership to the provider; it is valid as
    // long as m_provider holds that object.
    m_dialogs = dialogs.get();
    m_provider = std::make_unique<ScopedDialogProvider>(std::move(dialogs));
    m_main = std::make_unique<ShareMainStandIn>();
    EXPECT_TRUE(m_main->Create());
    m_main->MoveWindow(0, 0, 730, 585);
    m_main->ShowWindow(SW_SHOW);
}

// The page goes first, while the sharing window it sends WM_CLOSE to, its parent window and the
// skin still exist.
SharePageFixture::~SharePageFixture() {
    m_page.reset();
    m_sharing.reset();
    m_main->DestroyWindow();
    m_provider.reset();
    FreeLibrary(m_skin);
    ResetInstallRootCacheForTesting();
}

// The sharing window has to exist before the page looks for it. Without it m_sharing stays null,
// so ToPage must not be called.
void SharePageFixture::OpenPage(bool withSharing) {
    if (withSharing) {
        m_sharing = std::make_unique<SharingStandIn>();
        ASSERT_TRUE(m_sharing->Start());
    }
    m_page = std::make_unique<CSharePage>(m_skin.get());
    ASSERT_TRUE(m_page->Create(m_main.get()));
    m_page->ShowWindow(SW_SHOW);
    QCoreApplication::processEvents();
}

std::string SharePageFixture::Field15(const std::string& text) {
    std::string f = text;
    f.resize(15, '\0');
    return f;
}

// The name is neither padded nor cut here, so tests can send one that is too long and watch the
// page shorten it.
std::string SharePageFixture::Connected(const std::string& address, const std::string& name) {
    return Field15(address) + name;
}

std::string SharePageFixture::PeerEntry(const std::string& address, const std::string& name) {
    return Field15(address) + Field15(name);
}

std::string SharePageFixture::FileName(std::int32_t size, const std::string& name) {
    // Shifting the unsigned value gives the two's complement bytes: 1200 becomes B0 04 00 00, and
    // -5 becomes FB FF FF FF.
    const auto u = static_cast<std::uint32_t>(size);
    std::string s{static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF), static_cast<char>((u >> 16) & 0xFF),
                  static_cast<char>(u >> 24)};
    return s + name;
}

void SharePageFixture::ClickRow(ListCtrl& list, int row) {
    QTreeWidget* widget = ListWidget(list);
    ASSERT_NE(widget, nullptr);
    const QRect r = widget->visualItemRect(widget->topLevelItem(row));
    ASSERT_TRUE(r.isValid()) << row;
    kivo::test::Click(widget->viewport(), QPoint(r.left() + 20, r.center().y()));
}

void SharePageFixture::DoubleClickRow(ListCtrl& list, int row) {
    QTreeWidget* widget = ListWidget(list);
    ASSERT_NE(widget, nullptr);
    const QRect r = widget->visualItemRect(widget->topLevelItem(row));
    const QPoint at(r.left() + 20, r.center().y());
    kivo::test::DoubleClick(widget->viewport(), at);
}

// Hits the empty area only while the rows end above the viewport's last 5 pixels.
void SharePageFixture::ClickBelowRows(ListCtrl& list) {
    QTreeWidget* widget = ListWidget(list);
    ASSERT_NE(widget, nullptr);
    kivo::test::Click(widget->viewport(), QPoint(20, widget->viewport()->height() - 5));
}

void SharePageFixture::ClickControl(int id) {
    Window* control = m_page->GetDlgItem(id);
    ASSERT_NE(control, nullptr);
    QWidget* widget = control->Widget();
    kivo::test::Click(widget, widget->rect().center());
}

void SharePageFixture::AddAddress(const std::string& text) {
    // The dialog runs modally inside the click: type into it once it shows.
    QTimer look;
    bool typed = false;
    // The click below does not return while the dialog is open, but its event loop still delivers
    // timeouts, so the typing happens in here. The captured locals outlive the timer's use of
    // them.
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible()) continue;
            for (QLineEdit* edit : top->findChildren<QLineEdit*>()) {
                if (edit->property("kivo_id").toInt() != editor::IDC_ADDRESS_EDIT || typed) continue;
                // Flag and timer are settled before typing, because key events can run further
                // event handling and must not start a second round.
                typed = true;
                look.stop();
                QTest::keyClicks(edit, QString::fromStdString(text));
                QTest::keyClick(edit, Qt::Key_Return);
                return;
            }
        }
    });
    look.start(20);
    ClickControl(editor::IDC_SHARE_ADD);
    // Fails if the click came back without the address edit ever having been shown.
    EXPECT_TRUE(typed);
}

std::vector<std::string> SharePageFixture::Rows(ListCtrl& list) {
    std::vector<std::string> rows;
    QTreeWidget* widget = ListWidget(list);
    for (int r = 0; r < list.GetItemCount(); ++r) {
        std::string row;
        for (int c = 0; c < widget->columnCount(); ++c) row += (c ? "|" : "") + list.GetItemText(r, c);
        rows.push_back(row);
    }
    return rows;
}

int SharePageFixture::ProgressPosition() {
    return static_cast<int>(m_page->GetDlgItem(editor::IDC_SHARE_PROGRESS)->SendMessage(PBM_GETPOS));
}

std::string SharePageFixture::ControlText(int id) { return m_page->GetDlgItem(id)->GetWindowText(); }

// The page reads the address book when it opens, so a test has to write that file before OpenPage.
void SharePageFixture::WriteData(const std::string& file, const std::string& contents) const {
    m_env.WriteFile(DataFolder() + "/" + file, contents);
}
