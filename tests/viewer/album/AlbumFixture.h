#pragma once
// A stand-in viewer main window holding scroll bar 1001, an album strip laid
// out on it, a window captioned "KIVOEDIT" that counts WM_FOLDERS_CHANGED,
// and a temporary install root with a Pictures folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TempEnvironment.h"
#include "platform/core/Dialog.h"
#include "platform/core/Window.h"
#include "viewer/album/AlbumStrip.h"

// Counts the folder notices the album sends to the editor.
class EditorStandIn : public platform::Window {
public:
    int folderNotices = 0;

protected:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
};

class AlbumFixture : public ::testing::Test {
protected:
    AlbumFixture();
    ~AlbumFixture() override;

    // Adds count pictures numbered from the album's current size: picture n
    // is (10 + n) x 6 pixels, so a view's width tells which picture it shows.
    void AddPictures(int count);
    // The album index the view shows, from its width; -1 for an empty view.
    int ShownIn(int view) const;
    void Scroll(int position);
    void Press(int view, platform::UINT message);
    // The selection frame expected around view k.
    static platform::RECT FrameOf(int k);
    std::string PicturesFolder() const;

    kivo::test::TempEnvironment m_env;
    std::unique_ptr<platform::Dialog> m_main;
    std::unique_ptr<CAlbumStrip> m_strip;
    EditorStandIn m_editor;
};
