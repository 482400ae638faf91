#pragma once
// The window that shows one album picture at its own size, beside the main
// window, with a save and a close button. The main window's album makes it
// once, hidden, and shows it on a double click of a thumbnail; it is dragged
// by its body. Saving asks for a file with the save dialog: the "Bitmap
// File" filter writes BMP, else JPEG. User-interface thread only.
#include <string>

#include "imaging/LBitmapBase.h"
#include "imaging/view/LBitmapWindow.h"
#include "platform/core/Bitmap.h"
#include "platform/core/DeviceContext.h"
#include "platform/core/Dialog.h"
#include "platform/core/Static.h"
#include "platform/resources/ResourcePack.h"
#include "toolkit/ButtonBitmaps.h"
#include "toolkit/SkinButton.h"

class CPictureViewDlg : public platform::Dialog {
public:
    // skin: the KvRes pack, not owned, may be null. parent: the main window.
    // The folder offered by the save dialog is taken here: the pictures folder.
    CPictureViewDlg(const platform::ResourcePack* skin, platform::Window* parent);
    // Destroys the window if it is still open.
    ~CPictureViewDlg() override;

    // Shows a copy of picture at its own size under the name name ("Kivo3"),
    // the window sized to the picture with its right edge at mainWindow's
    // left edge and its top 20 pixels below mainWindow's top, brought to the
    // front. Does nothing before the window exists or for an empty picture.
    void ShowPicture(const imaging::LBitmapBase& picture, const std::string& name,
                     const platform::RECT& mainWindow);
    // The save button: asks for a file (filters "JPEG Files" and "Bitmap
    // File"), appends ".jpg" or ".bmp" by the filter chosen unless the path
    // already contains that extension (case-sensitive), writes the picture and
    // hides the window. The editor is told to re-read its folders in every
    // case, also when the dialog was cancelled or writing failed.
    void Save();

    const std::string& PictureName() const { return m_strPictureName; }
    const std::string& Folder() const { return m_strFolder; }
    // The picture view (its window exists once the dialog is made).
    imaging::LBitmapWindow& View() { return m_view; }

    // The path a confirmed save writes: path with the extension of the chosen
    // filter (1-based as the dialog reports it; 2, "Bitmap File", gives ".bmp",
    // anything else ".jpg") appended unless path contains it anywhere, with
    // the case as it is ("a.JPG" gets ".jpg").
    static std::string SavePath(const std::string& path, int filterIndex);
    // The imaging file format for that filter: kFileBmp or kFileJpeg.
    static int SaveFormat(int filterIndex);

protected:
    bool OnInitDialog() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void OnStaticLButtonUp(int id);
    void PaintBackground(platform::DeviceContext& dc);

    const platform::ResourcePack* m_pSkin;
    std::string m_strFolder;
    std::string m_strPictureName;
    imaging::LBitmapWindow m_view;
    platform::BitmapPtr m_pBackground;
    platform::BitmapPtr m_pMark;
    CButtonBitmaps m_saveLooks;
    CButtonBitmaps m_closeLooks;
    CSkinButton m_save;
    CSkinButton m_close;
    platform::Static m_mark;
    platform::RECT m_rcBlackFrame{0, 0, 0, 0};  // around the picture, client coordinates
};
