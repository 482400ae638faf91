#pragma once
// The movie viewer page on a stand-in main window, over a temporary install
// root whose Movie folder holds generated movies that show their frame
// numbers, with the real skin packs, scripted file dialogs and message
// boxes, and the "null" sound output. Input goes through Qt's event
// dispatch: clicks on the buttons, the slider's arrows, page areas and
// thumb, the strip's bar, the tree's items and the strip's slots.
#include <gtest/gtest.h>

#include <QPoint>
#include <memory>
#include <string>
#include <vector>

#include "NumberedMovie.h"
#include "editor/movieviewer/CMovieViewerDlg.h"
#include "platform/core/Dialog.h"
#include "tests/editor/EditorPageFixture.h"

class QWidget;

// Records the WM_FOLDERS_CHANGED notices it receives (their wParam).
class EditorStandIn : public platform::Dialog {
public:
    EditorStandIn();
    std::vector<platform::WPARAM> foldersChanged;

protected:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
};

class MovieViewerFixture : public kivo::test::EditorPageFixture<EditorStandIn, CMovieViewerDlg> {
protected:
    MovieViewerFixture();

    // Writes Movie/<name> (folders below included) and returns its path.
    std::string MakeMovie(const std::string& name, const media::test::MovieRecipe& recipe) const;
    // Makes the page: the tree reads the Movie folder now.
    void OpenPage();

    void ClickButton(int id);
    void ClickTreeItem(const std::string& itemPath);
    // Opens Movie/<name> from the tree and checks that it loaded.
    void OpenFromTree(const std::string& name);
    void SliderLineRight();
    void SliderPageRight();
    // Drags the slider's thumb past its right end.
    void DragSliderToEnd();
    void StripBarLineUp();
    void DoubleClickSlot(int k);

    // The frame number capture `index` shows; the one slot k shows.
    int CaptureNumber(int index) const;
    int SlotNumber(int k) const;
    int SliderPos();
    std::pair<int, int> RangeOf(CSkinScrollBar& bar) const;
    // Waits for the movie's end to come back as WM_MOVIE_EVENT.
    bool WaitForEnd();

    std::string MovieFolder() const { return m_root + "/Movie"; }
    std::string PicturesFolder() const { return m_root + "/Pictures"; }
};
