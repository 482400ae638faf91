/*
 * Keeps one number in step between an edit and a scroll bar. WindowProc sends the bar's message to
 * OnMHScroll, which writes the edit, and the edit's change to OnChangeEditValue, which parses the
 * text and moves the bar. Both store the number in m_nValue, where the caller finds it after
 * DoModal.
 */
#include "SensitivityDlg.h"

#include <climits>
#include <string>

#include "platform/core/Controls.h"
#include "toolkit/KivoMessages.h"
#include "viewer/surveillance/SensitivityTemplate.h"

using namespace platform;

CSensitivityDlg::CSensitivityDlg(const ResourcePack* skin, Window* parent)
    : Dialog(kSensitivityTemplate, parent), m_pSkin(skin) {}

// The window goes while m_scroll still exists and this class's WindowProc is still the one in
// force; in the base destructor both would be gone.
CSensitivityDlg::~CSensitivityDlg() { DestroyWindow(); }

// For example " -12x" gives -12 and "abc" gives 0.
int CSensitivityDlg::ParseValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Leaving early keeps value far below the long long limit however many digits follow. The
        // extra 1 lets 2147483648 pass, which INT_MIN needs once the sign is applied.
        if (value > static_cast<long long>(INT_MAX) + 1) break;  // stops at the int range below
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

bool CSensitivityDlg::OnInitDialog() {
    // The bar first: showing the value in the edit reports a change, which
    // moves the bar.
    if (m_scroll.SubclassDlgItem(IDC_SENSITIVITY_SCROLL, this)) {
        m_scroll.SetScrollRange(kScrollMin, kScrollMax);
        m_scroll.m_nPageStep = kPageStep;
        m_scroll.SetScrollPos(m_nValue);
    }
    if (Window* edit = GetDlgItem(IDC_SENSITIVITY_EDIT)) edit->SetWindowText(std::to_string(m_nValue));
    return true;
}

void CSensitivityDlg::OnMHScroll() {
    m_nValue = m_scroll.GetScrollPos();
    if (Window* edit = GetDlgItem(IDC_SENSITIVITY_EDIT)) edit->SetWindowText(std::to_string(m_nValue));
}

void CSensitivityDlg::OnChangeEditValue() {
    const Window* edit = GetDlgItem(IDC_SENSITIVITY_EDIT);
    if (!edit) return;
    // Taken from the text, not from the bar, so a typed 200 stays 200 although the bar ends at
    // 100.
    m_nValue = ParseValue(edit->GetWindowText());
    if (m_scroll.GetSafeHwnd()) m_scroll.SetScrollPos(m_nValue);  // the bar keeps to 5..100 by itself
}

LRESULT CSensitivityDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SKIN_HSCROLL: OnMHScroll(); return 0;
    case WM_COMMAND: {
        // By the Windows convention lParam is the control's handle, and BN_CLICKED is 0 like the
        // code of a menu command, so the tests below need lParam to tell a button from other
        // commands.
        const int id = LOWORD(static_cast<std::uintptr_t>(wParam));
        const int code = HIWORD(static_cast<std::uintptr_t>(wParam));
        if (id == IDC_SENSITIVITY_EDIT && code == EN_CHANGE) {
            OnChangeEditValue();
            return 0;
        }
        // The OK and Cancel buttons: the base dialog only takes the
        // commands of the Enter and Escape keys.
        if (lParam != 0 && code == BN_CLICKED && id == IDOK) {
            OnOK();
            return 0;
        }
        if (lParam != 0 && code == BN_CLICKED && id == IDCANCEL) {
            OnCancel();
            return 0;
        }
        return Dialog::WindowProc(message, wParam, lParam);
    }
    default: return Dialog::WindowProc(message, wParam, lParam);
    }
}
