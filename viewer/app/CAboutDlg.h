#pragma once
// The about box: the about picture shaped from its outline, centred on the
// screen, closed by either of its two buttons. Runs modally.
#include "platform/resources/ResourcePack.h"
#include "toolkit/ButtonBitmaps.h"
#include "toolkit/SkinButton.h"
#include "toolkit/SkinDialog.h"

class CAboutDlg : public CSkinDialog {
public:
    // skin: the viewer's pack, not owned, may be null.
    CAboutDlg(const platform::ResourcePack* skin, platform::Window* parent);
    ~CAboutDlg() override;

protected:
    bool OnInitDialog() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    const platform::ResourcePack* m_pSkin;
    CButtonBitmaps m_okLooks;
    CButtonBitmaps m_closeLooks;
    CSkinButton m_ok;
    CSkinButton m_close;
};
