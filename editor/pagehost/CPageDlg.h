#pragma once
// The base of the editor's five pages: a skinned child dialog made from the
// template with the page's number, placed on the main window by the page
// host. Enter and Escape never close a page. A page is not dragged: a press
// on its body stays with the page.
//
// The main window hands its messages on to the pages through the virtual
// operations below; a page overrides those it takes. A page talks to the
// main window with the messages of KivoMessages.h sent to its parent:
// WM_FOLDERS_CHANGED (wParam 0: pictures, non-zero: movies) after it wrote
// files, WM_EDIT_PICTURE with the picture's path (SendPathMessage of
// PathMessage.h) and WM_SHOW_PAGE (wParam: page index).
#include <string>

#include "toolkit/SkinDialog.h"

class CPageDlg : public CSkinDialog {
public:
    explicit CPageDlg(const platform::DialogTemplate& dialogTemplate);
    ~CPageDlg() override;

    // The page re-reads its folder tree (the folders changed on disk).
    virtual void RereadFolders() {}
    // The picture editor page opens that picture.
    virtual void EditPicture(const std::string& path) { static_cast<void>(path); }
    // A peer's download folder was made under the pictures folder.
    virtual void NewPictureFolder(const std::string& path) { static_cast<void>(path); }

protected:
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    // Shows the background and takes its size (call from OnInitDialog).
    void SetPageBackground(platform::BitmapPtr background);
};
