/*
 * Builds the windows the album tests run against and drives them through simulated mouse input.
 * The constructor records a temporary install root, creates a main dialog with a scroll bar, lays
 * the strip out on it and creates a window standing in for the editor; the destructor unhooks the
 * strip before either it or the dialog goes. Pictures get a width of 10 plus their index, so a
 * view's bitmap alone tells which picture it shows. Scroll, Press and ClickButton act on widgets,
 * so a test exercises the message route as well as the strip.
 */
#include "AlbumFixture.h"

#include <QDir>
#include <QTest>
#include <vector>

#include "imaging/view/LBitmapWindow.h"
#include "platform/core/Controls.h"
#include "RealInput.h"
#include "toolkit/InstallFolders.h"
#include "toolkit/KivoMessages.h"

using namespace platform;

namespace {

constexpr DialogItemTemplate kMainItems[] = {
    {"SCROLLBAR", CAlbumStrip::kScrollBarId, "", RECT{0, 0, 8, 60}, WS_CHILD | WS_VISIBLE | SBS_VERT},
};
const DialogTemplate kMainTemplate{102, "KIVOVIEW", RECT{0, 0, 260, 220}, WS_POPUP, kMainItems};

}  // namespace

LRESULT EditorStandIn::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_FOLDERS_CHANGED) {
        ++folderNotices;
        return 0;
    }
    return Window::WindowProc(message, wParam, lParam);
}

bool MainStandIn::PreTranslateMessage(MSG& msg) {
    // The strip's answer is dropped, so the dialog sees the message whatever the strip made of it.
    if (strip) strip->PreTranslateMessage(msg);
    return Dialog::PreTranslateMessage(msg);
}

LRESULT MainStandIn::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Without a strip, as before the constructor sets it and during teardown, the message falls
    // through to the dialog.
    if (message == WM_SKIN_VSCROLL && strip) {
        strip->OnScroll();
        return 0;
    }
    return Dialog::WindowProc(message, wParam, lParam);
}

AlbumFixture::AlbumFixture() {
    const std::string root = m_env.Root() + "/Kivo";
    QDir().mkpath(QString::fromStdString(root + "/Pictures"));
    EXPECT_TRUE(RecordInstallRoot(root));
    ResetInstallRootCacheForTesting();

    m_main = std::make_unique<MainStandIn>(kMainTemplate);
    EXPECT_TRUE(m_main->Create());
    m_main->MoveWindow(600, 100, 390, 330);
    m_main->ShowWindow(SW_SHOW);
    m_strip = std::make_unique<CAlbumStrip>(*m_main, nullptr);
    m_strip->Layout();
    m_main->strip = m_strip.get();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_main->Widget()));
    EXPECT_TRUE(m_editor.Create("KIVOEDIT", RECT{0, 0, 50, 50}));
}

AlbumFixture::~AlbumFixture() {
    // The dialog holds a plain pointer to the strip and can still receive messages until
    // DestroyWindow, so the pointer is cleared before the strip is freed.
    m_main->strip = nullptr;
    m_strip.reset();
    m_main->DestroyWindow();
    ResetInstallRootCacheForTesting();
}

void AlbumFixture::AddPictures(int count) {
    for (int i = 0; i < count; ++i) {
        // Numbering continues over repeated calls: with 3 pictures present the next one is 13
        // pixels wide.
        const int n = m_strip->PictureCount();
        const int width = 10 + n;
        std::vector<unsigned char> frame(static_cast<std::size_t>(width) * 6 * 3, static_cast<unsigned char>(n));
        m_strip->AddFrame(frame.data(), width, 6);
    }
}

int AlbumFixture::ShownIn(int view) const {
    const imaging::LBitmapWindow* shown = m_strip->View(view);
    return shown && shown->IsAllocated() ? shown->GetWidth() - 10 : -1;
}

void AlbumFixture::Scroll(int position) {
    CSkinScrollBar& bar = m_strip->ScrollBar();
    QWidget* widget = bar.Widget();
    ASSERT_NE(widget, nullptr);
    // Each click on an arrow moves the bar by one line.
    const QPoint up(widget->width() / 2, 2), down(widget->width() / 2, widget->height() - 3);
    // A scroll to where the bar already is still scrolls once: at the end of
    // its range the bar stays, elsewhere it comes back.
    for (int clicks = 0; clicks < 100 && (clicks == 0 || bar.GetScrollPos() != position); ++clicks) {
        // From 5 to 2 this clicks up three times. After 100 clicks the loop gives up and the check
        // below reports where the bar stopped.
        const int at = bar.GetScrollPos();
        kivo::test::Click(widget, at < position || (at == position && clicks == 0) ? down : up);
    }
    EXPECT_EQ(bar.GetScrollPos(), position);
}

void AlbumFixture::Press(int view, UINT message) {
    Window* shown = Window::FromHandle(m_strip->View(view)->GetBitmapWnd());
    ASSERT_NE(shown, nullptr);
    QWidget* widget = shown->Widget();
    ASSERT_NE(widget, nullptr);
    if (message == WM_LBUTTONDBLCLK)
        kivo::test::DoubleClick(widget, widget->rect().center());
    else
        kivo::test::Click(widget, widget->rect().center());
}

void ClickButton(Window& dialog, int id) {
    Window* button = dialog.GetDlgItem(id);
    ASSERT_NE(button, nullptr);
    QWidget* widget = button->Widget();
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget->window()));
    // A narrow picture's view cuts its buttons off: the user clicks what shows.
    const QRect shown = widget->rect().intersected(
        QRect(widget->mapFrom(widget->window(), QPoint(0, 0)), widget->window()->size()));
    ASSERT_FALSE(shown.isEmpty());
    kivo::test::Click(widget, shown.center());
}

// Valid for k from 0 to 14, in three rows of five. View 7 is column 2, row 1, so x is 148 and y is
// 187, giving {146, 185, 211, 235}: two pixels out at the left and top, flush with the 63 x 48
// view at the right and bottom.
RECT AlbumFixture::FrameOf(int k) {
    const int x = std::vector<int>{8, 78, 148, 218, 288}[static_cast<std::size_t>(k % 5)];
    const int y = std::vector<int>{132, 187, 242}[static_cast<std::size_t>(k / 5)];
    return RECT{x - 2, y - 2, x + 63, y + 48};
}

std::string AlbumFixture::PicturesFolder() const { return GetPicturesFolder(); }
