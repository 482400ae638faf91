#pragma once
// The rotation dialog: a slider in tenths of a degree (-3600 to 3600), a
// number box showing the position as "%5.1f0", a "resize" check box (the
// picture grows to hold the whole turned picture) and a colour button for
// the uncovered corners, with a swatch of the chosen colour.
#include "effects/CEffectBaseDlg.h"
#include "platform/core/WinTypes.h"
#include "toolkit/SkinScrollBar.h"

class PICFX_API CPhotoEffect3Dlg : public CEffectBaseDlg {
public:
    explicit CPhotoEffect3Dlg(platform::Window* parent = nullptr);
    ~CPhotoEffect3Dlg() override;

    // Turns a fresh copy of the source by p tenths of a degree.
    void DoEffect(long p);

protected:
    void DoDataExchange() override;
    void LocateCtrl() override;
    void SetScrollBarRange() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

    platform::LRESULT OnMHScroll();
    void OnChangeEditValue();
    void OnCheckResize();
    void OnButtonColor();

private:
    int m_bResize = 0;
    platform::COLORREF m_crFill = 0;  // black until another is chosen
    bool m_bSwatch = false;           // a colour was chosen: the swatch shows it
    platform::Window m_numberBox;
    CSkinScrollBar m_slider;
};
