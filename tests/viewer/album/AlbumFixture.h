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

// The viewer's main window as far as the album sees it: it hands the strip
// the mouse messages the application's input filter offers it and the moves
// of its scroll bar, as the viewer does.
class MainStandIn : public platform::Dialog {
public:
    using platform::Dialog::Dialog;
    CAlbumStrip* strip = nullptr;
    bool PreTranslateMessage(platform::MSG& msg) override;

protected:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
};

// A user's click in the middle of the dialog's button with that id.
void ClickButton(platform::Window& dialog, int id);

class AlbumFixture : public ::testing::Test {
protected:
    AlbumFixture();
    ~AlbumFixture() override;

    // Adds count pictures numbered from the album's current size: picture n
    // is (10 + n) x 6 pixels, so a view's width tells which picture it shows.
    void AddPictures(int count);
    // The album index the view shows, from its width; -1 for an empty view.
    int ShownIn(int view) const;
    // The user's clicks on the scroll bar's arrows until it is at position.
    void Scroll(int position);
    // A user's click (WM_LBUTTONDOWN) or double click (WM_LBUTTONDBLCLK) in
    // the middle of the view.
    void Press(int view, platform::UINT message);
    // The selection frame expected around view k.
    static platform::RECT FrameOf(int k);
    std::string PicturesFolder() const;

    kivo::test::TempEnvironment m_env;
    std::unique_ptr<MainStandIn> m_main;
    std::unique_ptr<CAlbumStrip> m_strip;
    EditorStandIn m_editor;
};
