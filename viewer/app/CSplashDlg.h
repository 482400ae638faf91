#pragma once
// The start-up picture shown, centred on the screen, while the capture starts.
#include "platform/resources/ResourcePack.h"
#include "toolkit/SkinDialog.h"

class CSplashDlg : public CSkinDialog {
public:
    // skin: the viewer's pack, not owned, may be null (the window then keeps its template size).
    explicit CSplashDlg(const platform::ResourcePack* skin);
    ~CSplashDlg() override;

protected:
    bool OnInitDialog() override;

private:
    const platform::ResourcePack* m_pSkin;
};
