/*
 * Rotates the picture by the slider's angle, with a resize flag and a fill colour as further
 * inputs. The check box and the colour button store their state in members and then call DoEffect
 * at the current slider position, so a change of either shows without moving the slider. DoEffect
 * copies angle, flag and colour into the function it hands to ApplyEffect. The colour swatch is no
 * control: it is painted over the background each time the window is erased.
 */
#include "CPhotoEffect3Dlg.h"

#include "effects/EffectIds.h"
#include "effects/NumberBox.h"
#include "imaging/LBitmap.h"
#include "platform/core/Controls.h"
#include "platform/core/DeviceContext.h"
#include "platform/dialogs/Dialogs.h"
#include "resources/skins/PicFxIds.h"
#include "toolkit/KivoMessages.h"

using namespace platform;
namespace ids = kivo::skin::picfx;

namespace {

constexpr int kSliderMin = -3600;
constexpr int kSliderMax = 3600;
// Positions are tenths of a degree, so one page turns the picture by 10 degrees.
constexpr int kPageStep = 100;
// A full turn in the effect's hundredths of a degree.
constexpr long long kFullTurn = 36000;

constexpr CEffectBaseDlg::ControlPlaces kPlaces{
    {125, 314}, {188, 314}, {339, 2}, {210, 181, 210 + 44, 181 + 20}, {113, 209, 113 + 143, 209 + 11}};
constexpr RECT kResizeRect{104, 237, 104 + 13, 237 + 13};
constexpr RECT kColorButtonRect{130, 278, 130 + 20, 278 + 15};
constexpr RECT kSwatchRect{171, 271, 199, 300};
constexpr COLORREF kSwatchOutline = 0x000000;  // the default pen

}  // namespace

CPhotoEffect3Dlg::CPhotoEffect3Dlg(Window* parent)
    : CEffectBaseDlg(IDD_PHOTO_EFFECT3, ids::IDB_EFFECT3_BACKGROUND, parent) {}

CPhotoEffect3Dlg::~CPhotoEffect3Dlg() = default;

void CPhotoEffect3Dlg::DoDataExchange() {
    m_numberBox.SubclassDlgItem(IDC_EDIT_VALUE, this);
    m_slider.SubclassDlgItem(IDC_SLIDER, this);
}

void CPhotoEffect3Dlg::LocateCtrl() {
    PlaceControls(kPlaces, m_numberBox, m_slider);
    if (Window* resize = GetDlgItem(IDC_CHECK_RESIZE)) resize->MoveWindow(kResizeRect);
    if (Window* color = GetDlgItem(IDC_BUTTON_COLOR)) color->MoveWindow(kColorButtonRect);
}

void CPhotoEffect3Dlg::SetScrollBarRange() {
    if (m_slider.Widget()) {
        m_slider.SetScrollRange(kSliderMin, kSliderMax);
        m_slider.m_nPageStep = kPageStep;
        m_slider.SetScrollPos(0);
    }
    m_numberBox.SetWindowText(RotationText(0));
}

// Position -450 becomes -4500, which is -45 degrees; the remainder keeps the sign. A typed 3650
// becomes 36500 and leaves 500, or 5 degrees, and a full 3600 leaves 0.
void CPhotoEffect3Dlg::DoEffect(long p) {
    // Hundredths of a degree; whole turns taken off first so that typed values
    // of any size cannot overflow.
    const int angle = static_cast<int>((10LL * p) % kFullTurn);
    const int flags = m_bResize ? imaging::kRotateResize : 0;
    // Copied along with the flag, so a colour chosen while the worker is busy affects only the
    // next request.
    const COLORREF fill = m_crFill;
    ApplyEffect(static_cast<int>(p), [angle, flags, fill](imaging::LBitmap& picture) { picture.Rotate(angle, flags, fill); });
}

LRESULT CPhotoEffect3Dlg::OnMHScroll() {
    const int p = m_slider.GetScrollPos();
    SliderMoved(p, RotationText(p), m_numberBox, [this](int position) { DoEffect(position); });
    return 0;
}

void CPhotoEffect3Dlg::OnChangeEditValue() {
    NumberChanged(m_numberBox, m_slider, [this](int value) { DoEffect(value); });
}

void CPhotoEffect3Dlg::OnCheckResize() {
    Window* resize = GetDlgItem(IDC_CHECK_RESIZE);
    // Any state other than 0 counts as checked, and a missing check box counts as unchecked.
    m_bResize = resize && resize->SendMessage(BM_GETCHECK) != 0 ? 1 : 0;
    // DoEffect is called directly because SliderMoved would ignore a position that has not
    // changed.
    DoEffect(m_slider.GetScrollPos());
}

void CPhotoEffect3Dlg::OnButtonColor() {
    const std::optional<COLORREF> chosen = ChooseColor(0, 0);
    // Without a choice the old colour, the swatch and the picture all stay as they were.
    if (!chosen) return;
    m_crFill = *chosen;
    m_bSwatch = true;
    // The repaint brings WM_ERASEBKGND, and that handler is where the swatch gets drawn.
    Invalidate();
    DoEffect(m_slider.GetScrollPos());
}

LRESULT CPhotoEffect3Dlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const auto id = LOWORD(static_cast<std::uintptr_t>(wParam));
    const auto code = HIWORD(static_cast<std::uintptr_t>(wParam));
    switch (message) {
    case WM_SKIN_HSCROLL: return OnMHScroll();
    case WM_ERASEBKGND: {
        // The base goes first: its background would otherwise cover the swatch. Its result is kept
        // and returned unchanged.
        const LRESULT result = CEffectBaseDlg::WindowProc(message, wParam, lParam);
        // The swatch stays over repaints.
        if (auto* dc = reinterpret_cast<DeviceContext*>(wParam); dc && m_bSwatch) {
            dc->FillSolidRect(kSwatchRect, m_crFill);
            // Drawn after the fill, which covers the same rectangle and would hide the outline.
            dc->FrameRect(kSwatchRect, kSwatchOutline);
        }
        return result;
    }
    case WM_COMMAND:
        if (id == IDC_EDIT_VALUE && code == EN_CHANGE) {
            OnChangeEditValue();
            return 0;
        }
        if (id == IDC_CHECK_RESIZE && code == BN_CLICKED) {
            OnCheckResize();
            return 0;
        }
        if (id == IDC_BUTTON_COLOR && code == BN_CLICKED) {
            OnButtonColor();
            return 0;
        }
        return CEffectBaseDlg::WindowProc(message, wParam, lParam);
    default: return CEffectBaseDlg::WindowProc(message, wParam, lParam);
    }
}
