#pragma once
// The slider-and-number dialog: sharpness (selector 1), brightness (2),
// contrast (4), hue (32), mosaic (256) and averaging (512). Any other
// selector shows the source and applies nothing.
#include "effects/CEffectBaseDlg.h"
#include "toolkit/SkinScrollBar.h"

class PICFX_API CPhotoEffectDlg : public CEffectBaseDlg {
public:
    explicit CPhotoEffectDlg(platform::Window* parent = nullptr);
    ~CPhotoEffectDlg() override;

    // Applies the selected effect for slider position p to a fresh copy of
    // the source; the preview shows it when it is ready.
    void DoEffect(int p);

protected:
    void DoDataExchange() override;
    void LocateCtrl() override;
    void SetScrollBarRange() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

    platform::LRESULT OnMHScroll();
    void OnChangeEdit1();

private:
    CSkinScrollBar m_slider;
    platform::Window m_numberBox;
};
