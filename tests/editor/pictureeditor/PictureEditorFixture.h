#pragma once
// The picture editor page on a stand-in main window, over a temporary
// install root whose Bin holds the effect dialogs' pack, with the editor's
// skin and scripted message boxes and file dialogs. Input goes through Qt's
// event dispatch: clicks on the skin buttons and the tree's items, a double
// click on the stored view, and typing into the effect dialogs.
#include <gtest/gtest.h>

#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "editor/pictureeditor/CPictureEditorDlg.h"
#include "imaging/LBitmap.h"
#include "imaging/view/LBitmapWindow.h"
#include "platform/core/Dialog.h"
#include "tests/editor/EditorPageFixture.h"

class QWidget;

// Counts WM_FOLDERS_CHANGED and re-reads the page's tree as the main window
// does; hands WM_EDIT_PICTURE on to the page.
class EditorMainStandIn : public platform::Dialog {
public:
    EditorMainStandIn();
    CPictureEditorDlg* page = nullptr;
    int foldersChanged = 0;
    // Run after the page re-read its tree: a selection change arriving
    // during the refresh, as a tree that notifies its rebuild sends one.
    std::function<void()> duringRefresh;

protected:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
};

// Plays the user's part in the next effect dialog that opens: act gets the
// dialog's window once it shows. Seen() tells whether one opened.
class EffectDialogDriver {
public:
    explicit EffectDialogDriver(std::function<void(QWidget* dialog)> act);
    bool Seen() const { return m_seen; }

private:
    QTimer m_timer;
    std::function<void(QWidget*)> m_act;
    bool m_seen = false;
};

// Types text into the dialog's number box and presses Enter (apply).
void TypeAndApply(QWidget* dialog, const std::string& text);
// Presses Escape in the dialog (cancel).
void CancelDialog(QWidget* dialog);

class PictureEditorFixture : public kivo::test::EditorPageFixture<EditorMainStandIn, CPictureEditorDlg> {
protected:
    PictureEditorFixture();
    ~PictureEditorFixture() override;

    // A colourful 24-bit picture of 40 x 30 (a different one for each seed).
    static imaging::LBitmap Picture(int seed);
    // Writes picture to path in format (imaging::kFileBmp or kFileJpeg).
    static void Write(const imaging::LBitmap& picture, const std::string& path, int format);
    void OpenPage();

    void ClickButton(int id);
    void ClickTreeItem(const std::string& itemPath);
    void DoubleClickStoredView();
    // Opens path through WM_EDIT_PICTURE as the picture viewer hands it over.
    void HandOver(const std::string& path);

    const imaging::Pixels& Working() const;
    const imaging::Pixels& Stored() const;
    std::string Pictures() const { return m_root + "/Pictures"; }
    std::string Undo() const { return m_root + "/Undo"; }
    std::size_t MessageBoxes() const;
};

// The window of a picture view.
QWidget* ViewWidget(const imaging::LBitmapWindow* view);

bool SamePixels(const imaging::Pixels& a, const imaging::Pixels& b);
