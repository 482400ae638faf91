#pragma once
// The main window's hold on the still-picture album: the calls it makes at
// the points of its life that concern the album. While the album library is
// not part of the build, each call does nothing, so the program runs without it.
#include <memory>

#include "imaging/LBitmapBase.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"
#include "platform/resources/ResourcePack.h"

class CAlbumStrip;

class CViewerAlbum {
public:
    // mainWindow and skin are not owned and must outlive this object.
    CViewerAlbum(platform::Window& mainWindow, const platform::ResourcePack* skin);
    ~CViewerAlbum();
    CViewerAlbum(const CViewerAlbum&) = delete;
    CViewerAlbum& operator=(const CViewerAlbum&) = delete;

    void Layout();
    void AddFrame(const unsigned char* frame, int width, int height);
    void Add(std::unique_ptr<imaging::LBitmapBase> picture);
    void OnScroll();
    void PreTranslateMessage(const platform::MSG& msg);
    void SaveAll();
    void Clear();
    // The red frame around the selected view, client coordinates; off the window when none.
    platform::RECT SelectionFrame() const;
    // Whether the real album is built in.
    static bool Available();

private:
    std::unique_ptr<CAlbumStrip> m_pStrip;
};
