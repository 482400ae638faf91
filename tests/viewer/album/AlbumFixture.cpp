#include "AlbumFixture.h"

#include <QDir>
#include <vector>

#include "imaging/view/LBitmapWindow.h"
#include "platform/core/Controls.h"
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

AlbumFixture::AlbumFixture() {
    const std::string root = m_env.Root() + "/Kivo";
    QDir().mkpath(QString::fromStdString(root + "/Pictures"));
    EXPECT_TRUE(RecordInstallRoot(root));
    ResetInstallRootCacheForTesting();

    m_main = std::make_unique<Dialog>(kMainTemplate);
    EXPECT_TRUE(m_main->Create());
    m_main->MoveWindow(600, 100, 390, 330);
    m_main->ShowWindow(SW_SHOW);
    m_strip = std::make_unique<CAlbumStrip>(*m_main, nullptr);
    m_strip->Layout();
    EXPECT_TRUE(m_editor.Create("KIVOEDIT", RECT{0, 0, 50, 50}));
}

AlbumFixture::~AlbumFixture() {
    m_strip.reset();
    m_main->DestroyWindow();
    ResetInstallRootCacheForTesting();
}

void AlbumFixture::AddPictures(int count) {
    for (int i = 0; i < count; ++i) {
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
    m_strip->ScrollBar().SetScrollPos(position);
    m_strip->OnScroll();
}

void AlbumFixture::Press(int view, UINT message) {
    MSG msg;
    msg.hwnd = m_strip->View(view)->GetBitmapWnd();
    msg.message = message;
    m_strip->PreTranslateMessage(msg);
}

RECT AlbumFixture::FrameOf(int k) {
    const int x = std::vector<int>{8, 78, 148, 218, 288}[static_cast<std::size_t>(k % 5)];
    const int y = std::vector<int>{132, 187, 242}[static_cast<std::size_t>(k / 5)];
    return RECT{x - 2, y - 2, x + 63, y + 48};
}

std::string AlbumFixture::PicturesFolder() const { return GetPicturesFolder(); }
