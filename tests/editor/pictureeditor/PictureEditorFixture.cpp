#include "PictureEditorFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "RealInput.h"
#include "tests/editor/AlbumTreeClick.h"
#include "editor/pagehost/PathMessage.h"
#include "imaging/ErrorCodes.h"
#include "imaging/view/LBitmapWindow.h"
#include "platform/core/Controls.h"
#include "toolkit/InstallFolders.h"
#include "toolkit/KivoMessages.h"

using namespace platform;
using kivo::test::BinDir;
using kivo::test::WidgetOf;

namespace {

}  // namespace

EditorMainStandIn::EditorMainStandIn() : Dialog(kivo::test::kEditorMainTemplate) {}

LRESULT EditorMainStandIn::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_FOLDERS_CHANGED) {
        ++foldersChanged;
        // The tree is read again before duringRefresh runs, so the callback meets the rebuilt
        // tree.
        if (page) page->RereadFolders();
        if (duringRefresh) duringRefresh();
        return 0;
    }
    if (message == WM_EDIT_PICTURE) {
        // HandedPath can yield null, and a message without a path is dropped but still counts as
        // handled.
        if (const std::string* path = HandedPath(lParam); path && page) page->EditPicture(*path);
        return 0;
    }
    return Dialog::WindowProc(message, wParam, lParam);
}

// The timer has to run before the dialog opens, because the click that opens it does not return
// until the dialog is closed. The lambda holds this, and the connection ends with m_timer, a
// member of the same object.
EffectDialogDriver::EffectDialogDriver(std::function<void(QWidget*)> act) : m_act(std::move(act)) {
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // An effect dialog is recognised as a visible top-level window with a line edit
            // somewhere inside it.
            if (!window->isVisible() || !window->findChild<QLineEdit*>()) continue;
            // The timer stops before act runs, since act handles events and a further tick would
            // call it again for the same dialog.
            m_timer.stop();
            m_seen = true;
            m_act(window);
            return;
        }
    });
    m_timer.start();
}

void TypeAndApply(QWidget* dialog, const std::string& text) {
    QLineEdit* box = dialog->findChild<QLineEdit*>();
    ASSERT_NE(box, nullptr);
    kivo::test::Click(box, box->rect().center());
    // Ctrl+A selects the number already in the box, so the typed text replaces it.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QString::fromStdString(text));
    QTest::keyClick(box, Qt::Key_Return);
}

void CancelDialog(QWidget* dialog) {
    QLineEdit* box = dialog->findChild<QLineEdit*>();
    // Without a line edit the key goes to the dialog itself.
    QTest::keyClick(box ? static_cast<QWidget*>(box) : dialog, Qt::Key_Escape);
}

PictureEditorFixture::PictureEditorFixture() : EditorPageFixture({"/Bin", "/Pictures", "/Cctv", "/Undo"}) {
    // The effect dialogs read their pack from the install root's Bin.
    QFile::link(QString::fromStdString(BinDir() + "/PicFx.kvpack"), QString::fromStdString(m_root + "/Bin/PicFx.kvpack"));
    LoadSkins();
}

// The page and the main window belong to the base class and are destroyed after this body, so a
// message sent during that time finds no page to call.
PictureEditorFixture::~PictureEditorFixture() { m_main->page = nullptr; }

imaging::LBitmap PictureEditorFixture::Picture(int seed) {
    imaging::Pixels pixels = imaging::Pixels::Make(40, 30, 24);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            std::uint8_t* p = pixels.data.data() + static_cast<std::size_t>(y * pixels.stride + x * 3);
            // The cast keeps the low eight bits: x = 39 with seed 4 gives 234 + 68 = 302, stored
            // as 46. The seed shifts all three channels, which makes the pictures differ.
            p[0] = static_cast<std::uint8_t>(x * 6 + seed * 17);
            p[1] = static_cast<std::uint8_t>(y * 8 + seed * 5);
            p[2] = static_cast<std::uint8_t>((x * y + seed * 31) & 0xFF);
        }
    }
    imaging::LBitmap picture;
    picture.SetPixels(std::move(pixels));
    return picture;
}

void PictureEditorFixture::Write(const imaging::LBitmap& picture, const std::string& path, int format) {
    ASSERT_EQ(picture.Save(path, format, 24, 30), imaging::kSuccess) << path;
}

void PictureEditorFixture::OpenPage() {
    m_page = std::make_unique<CPictureEditorDlg>(m_skin.get(), m_own.get());
    ASSERT_TRUE(m_page->Create(m_main.get()));
    m_page->MoveWindow(0, 0, 690, 520);
    m_page->ShowWindow(SW_SHOW);
    m_main->page = m_page.get();
}

void PictureEditorFixture::ClickButton(int id) {
    QWidget* button = m_page->Button(id).Widget();
    ASSERT_NE(button, nullptr) << id;
    kivo::test::Click(button, button->rect().center());
}

void PictureEditorFixture::ClickTreeItem(const std::string& itemPath) {
    kivo::test::ClickAlbumTreeItem(m_page->AlbumTree(), itemPath);
}

// A missing view gives null, so callers can assert on the result.
QWidget* ViewWidget(const imaging::LBitmapWindow* view) { return view ? WidgetOf(view->GetBitmapWnd()) : nullptr; }

void PictureEditorFixture::DoubleClickStoredView() {
    QWidget* view = ViewWidget(m_page->StoredView());
    ASSERT_NE(view, nullptr);
    // The point is the middle of the 160 x 120 view.
    kivo::test::DoubleClick(view, QPoint(80, 60));
}

// The path takes the route through the main window's WindowProc, so OpenPage must have run or
// nothing receives it.
void PictureEditorFixture::HandOver(const std::string& path) { SendPathMessage(*m_main, WM_EDIT_PICTURE, path); }

const imaging::Pixels& PictureEditorFixture::Working() const { return m_page->WorkingView()->GetPixels(); }

const imaging::Pixels& PictureEditorFixture::Stored() const { return m_page->StoredView()->GetPixels(); }

std::size_t PictureEditorFixture::MessageBoxes() const {
    std::size_t count = 0;
    // File dialogs are in the same list and are left out of the count.
    for (const DialogCall& call : m_dialogs->Calls()) count += call.kind == DialogKind::MessageBox ? 1 : 0;
    return count;
}

bool SamePixels(const imaging::Pixels& a, const imaging::Pixels& b) {
    // The data is compared byte by byte, including any padding at the ends of rows.
    return a.width == b.width && a.height == b.height && a.bitsPerPixel == b.bitsPerPixel && a.data == b.data;
}
