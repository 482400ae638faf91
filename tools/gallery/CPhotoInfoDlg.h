#pragma once
// The small popup the gallery opens with "촬영": a plain-shaped window on the
// notched background, dragged by its body, with its own close glyph. It is
// modeless and owned by the main window.
#include "toolkit/ButtonBitmaps.h"
#include "platform/core/Static.h"
#include "platform/resources/ResourcePack.h"
#include "toolkit/SkinButton.h"
#include "toolkit/SkinDialog.h"

class CPhotoInfoDlg : public CSkinDialog {
public:
    // skin: the open Gallery pack, not owned; it must outlive the window.
    CPhotoInfoDlg(const platform::ResourcePack* skin, platform::Window* parent);
    // Destroys the window if it is still open.
    ~CPhotoInfoDlg() override;

protected:
    bool OnInitDialog() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void OnStaticLButtonUp(int id);

    const platform::ResourcePack* m_pSkin;
    CButtonBitmaps m_closeLooks;
    CSkinButton m_close;
    platform::Static m_text;
};
