#pragma once
// The gallery's main window: a small tour of the toolkit. The tabbed skin
// background shapes the window; "촬영" opens the photo information popup,
// "앨범" switches the disabled look of "촬영" on and off, "종료" and the
// close glyph end the window, the minimise glyph minimises it; two skin
// scroll bars report their positions in a text line.
#include <memory>
#include <string>

#include "toolkit/ButtonBitmaps.h"
#include "CPhotoInfoDlg.h"
#include "platform/core/Static.h"
#include "platform/resources/ResourcePack.h"
#include "toolkit/SkinButton.h"
#include "toolkit/SkinDialog.h"
#include "toolkit/SkinScrollBar.h"

class CGalleryDlg : public CSkinDialog {
public:
    // skin: the open Gallery pack, not owned; it must outlive the window.
    explicit CGalleryDlg(const platform::ResourcePack* skin);
    // Destroys the popup and the window if they are still open.
    ~CGalleryDlg() override;

    // Opens the popup beside the window, or brings the open one forward.
    // Does nothing before the window exists.
    void OpenPhotoInfo();
    // The popup while its window is open, else nullptr.
    CPhotoInfoDlg* PhotoInfo() const;

    // The text line that shows the scroll bar positions.
    static std::string PositionText(int horizontal, int vertical);

protected:
    bool OnInitDialog() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void InitScrollBar(CSkinScrollBar& bar, int id, const platform::RECT& rect);
    void OnStaticLButtonUp(int id);
    void ShowPositions();

    const platform::ResourcePack* m_pSkin;
    CButtonBitmaps m_shootLooks;
    CButtonBitmaps m_albumLooks;
    CButtonBitmaps m_quitLooks;
    CButtonBitmaps m_closeLooks;
    CButtonBitmaps m_minimizeLooks;
    platform::BitmapPtr m_pIcon;
    CSkinButton m_shoot;
    CSkinButton m_album;
    CSkinButton m_quit;
    CSkinButton m_close;
    CSkinButton m_minimize;
    CSkinScrollBar m_hScroll;
    CSkinScrollBar m_vScroll;
    platform::Static m_position;
    platform::Static m_icon;
    std::unique_ptr<CPhotoInfoDlg> m_pPhotoInfo;
    int m_bShootEnabled = 1;
};
