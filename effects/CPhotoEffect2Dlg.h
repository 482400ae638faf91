#pragma once
// The slider, number and list dialog: noise (selector 1; the list picks the
// colour channel) and emboss (selector 2; the list picks the direction). It
// opens with the effect already applied at the middle strength, 50.
#include "effects/CEffectBaseDlg.h"
#include "toolkit/SkinScrollBar.h"

class PICFX_API CPhotoEffect2Dlg : public CEffectBaseDlg {
public:
    explicit CPhotoEffect2Dlg(platform::Window* parent = nullptr);
    ~CPhotoEffect2Dlg() override;

    // Applies the selected effect for slider position p and the list's
    // choice to a fresh copy of the source.
    void DoEffect(int p);

protected:
    void DoDataExchange() override;
    void LocateCtrl() override;
    void SetScrollBarRange() override;
    bool OnInitDialog() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

    platform::LRESULT OnMHScroll();
    void OnChangeEditValue();
    void OnSelchangeComboSelect();
    platform::LRESULT OnDoEffect();

private:
    int m_nOption = 0;  // the channel or the direction: the list's row
    platform::Window m_list;
    platform::Window m_numberBox;
    CSkinScrollBar m_slider;
};
