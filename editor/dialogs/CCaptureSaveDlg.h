#pragma once
// The capture save window: a popup that shows one frame of a movie and saves
// it into the pictures folder as a JPEG or BMP picture. Made once, hidden, by
// its owner page, then only shown (ShowFrame) and hidden ("닫기", or after a
// save). Dragged by its body. User-interface thread.
//
// "저장" asks for a name with the save dialog (proposed: the pictures folder
// and the base name). The extension of the chosen filter (".jpg", or ".bmp"
// for the second) is added unless the name already holds it anywhere, case
// counting: photo.JPG becomes photo.JPG.jpg, a.jpg.bak stays. An existing
// file is replaced. After a save the notify window gets WM_FOLDERS_CHANGED
// (0) and the window hides; a save that fails is reported in a message box,
// the window stays shown with its picture and nothing is announced.
#include <array>
#include <string>

#include "editor/pagehost/SkinButtonSetup.h"
#include "imaging/view/LBitmapWindow.h"
#include "platform/resources/ResourcePack.h"
#include "toolkit/SkinButton.h"
#include "toolkit/SkinDialog.h"

class CCaptureSaveDlg : public CSkinDialog {
public:
    // skin: the KvRes2 pack, not owned, may be null.
    explicit CCaptureSaveDlg(const platform::ResourcePack* skin);
    ~CCaptureSaveDlg() override;

    // Who hears of a saved picture (0: nobody).
    void SetNotifyWindow(platform::HWND window) { m_hNotify = window; }
    // The proposed file name without extension (for example Kivo5).
    void SetBaseName(std::string name) { m_strBaseName = std::move(name); }
    // The picture view shows an independent copy of picture, fitted.
    void ShowFrame(const imaging::LBitmapBase& picture);

    const std::string& Folder() const { return m_strFolder; }
    LBitmapWindow& PictureView() { return m_view; }
    // The chosen path with the filter's extension added when it lacks it.
    static std::string WithExtension(const std::string& path, bool bitmapFilter);

protected:
    bool OnInitDialog() override;
    // Enter and Escape hide the window, like "닫기": it lives on for the next frame.
    void OnOK() override { ShowWindow(platform::SW_HIDE); }
    void OnCancel() override { ShowWindow(platform::SW_HIDE); }
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void OnSave();

    const platform::ResourcePack* m_pSkin;
    std::string m_strFolder;  // the pictures folder, with a trailing '/'
    std::string m_strBaseName;
    platform::HWND m_hNotify = 0;
    LBitmapWindow m_view;
    std::array<CSkinButton, 2> m_buttons;
    std::array<SkinButtonLooks, 2> m_looks;
};
