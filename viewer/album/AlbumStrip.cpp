#include "AlbumStrip.h"

#include "CPictureViewDlg.h"
#include "platform/core/Window.h"

CAlbumStrip::CAlbumStrip(platform::Window& mainWindow, const platform::ResourcePack* skin)
    : m_mainWindow(mainWindow), m_pSkin(skin) {}
CAlbumStrip::~CAlbumStrip() = default;
void CAlbumStrip::Layout() {}
void CAlbumStrip::AddFrame(const unsigned char*, int, int) {}
void CAlbumStrip::Add(std::unique_ptr<imaging::LBitmapBase>) {}
void CAlbumStrip::OnScroll() {}
void CAlbumStrip::PreTranslateMessage(const platform::MSG&) {}
void CAlbumStrip::SaveAll() {}
void CAlbumStrip::Clear() {}
int CAlbumStrip::FirstShown() const { return 0; }
const imaging::LBitmapBase* CAlbumStrip::Picture(int) const { return nullptr; }
imaging::LBitmapWindow* CAlbumStrip::View(int) const { return nullptr; }
