#pragma once
// The surveillance sensitivity dialog (template 131, "CCTV"): an edit and a
// horizontal skin scroll bar (range 5 to 100, page step 4) that follow each
// other. The edit takes any number, also outside the bar's range; text that
// is no number counts as 0. User-interface thread only.
#include <string_view>

#include "platform/core/Dialog.h"
#include "toolkit/SkinScrollBar.h"

namespace platform {
class ResourcePack;
}

class CSensitivityDlg : public platform::Dialog {
public:
    static constexpr int kScrollMin = 5;
    static constexpr int kScrollMax = 100;
    static constexpr int kPageStep = 4;

    // skin: the viewer's pack, not owned (may be null); the bar is drawn by
    // the system, so nothing is loaded from it yet. parent: the owner window.
    explicit CSensitivityDlg(const platform::ResourcePack* skin, platform::Window* parent = nullptr);
    ~CSensitivityDlg() override;

    // The value: set before DoModal, read after IDOK.
    int m_nValue = 10;

    // The edit's text as a decimal number: optional blanks, a sign, digits;
    // anything after the digits is ignored; no digits give 0; values beyond
    // the int range stop at its ends.
    static int ParseValue(std::string_view text);

protected:
    bool OnInitDialog() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void OnMHScroll();
    void OnChangeEditValue();

    const platform::ResourcePack* m_pSkin;  // not owned
    CSkinScrollBar m_scroll;
};
