/*
 * Passes the main window's album calls on to a single CAlbumStrip, or replaces them with empty
 * bodies, as KIVO_VIEWER_HAS_ALBUM decides at build time. Both branches must define the same
 * members, so a new call needs a body in each.
 */
#include "viewer/app/ViewerAlbum.h"

#if KIVO_VIEWER_HAS_ALBUM
#include "viewer/album/AlbumStrip.h"
#else
// Without the album library: an empty stand-in with the same calls.
class CAlbumStrip {};
#endif

using namespace platform;

namespace {
// A rectangle without area, left of and above the client area, so drawing it shows nothing.
constexpr RECT kNoFrame{-10, -10, -10, -10};
}

#if KIVO_VIEWER_HAS_ALBUM
CViewerAlbum::CViewerAlbum(Window& mainWindow, const ResourcePack* skin)
    : m_pStrip(std::make_unique<CAlbumStrip>(mainWindow, skin)) {}
// Defined here because the header only declares CAlbumStrip, and deleting the strip needs its full
// type.
CViewerAlbum::~CViewerAlbum() = default;
void CViewerAlbum::Layout() { m_pStrip->Layout(); }
void CViewerAlbum::AddFrame(const unsigned char* frame, int width, int height) { m_pStrip->AddFrame(frame, width, height); }
// Ownership of the picture moves on to the strip.
void CViewerAlbum::Add(std::unique_ptr<imaging::LBitmapBase> picture) { m_pStrip->Add(std::move(picture)); }
void CViewerAlbum::OnScroll() { m_pStrip->OnScroll(); }
void CViewerAlbum::PreTranslateMessage(const MSG& msg) { m_pStrip->PreTranslateMessage(msg); }
void CViewerAlbum::SaveAll() { m_pStrip->SaveAll(); }
void CViewerAlbum::Clear() { m_pStrip->Clear(); }
RECT CViewerAlbum::SelectionFrame() const { return m_pStrip->SelectionFrame(); }
bool CViewerAlbum::Available() { return true; }
#else
CViewerAlbum::CViewerAlbum(Window&, const ResourcePack*) {}
CViewerAlbum::~CViewerAlbum() = default;
void CViewerAlbum::Layout() {}
void CViewerAlbum::AddFrame(const unsigned char*, int, int) {}
// The picture is taken by value, so it is freed here too.
void CViewerAlbum::Add(std::unique_ptr<imaging::LBitmapBase>) {}
void CViewerAlbum::OnScroll() {}
void CViewerAlbum::PreTranslateMessage(const MSG&) {}
void CViewerAlbum::SaveAll() {}
void CViewerAlbum::Clear() {}
RECT CViewerAlbum::SelectionFrame() const { return kNoFrame; }
bool CViewerAlbum::Available() { return false; }
#endif
