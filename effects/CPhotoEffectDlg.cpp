/*
 * Drives several single-value effects from one table, so the handlers hold no case for a
 * particular effect. RowFor finds the row for m_nEffectType, and that row supplies the label, the
 * slider's range and page step, the factor and the LBitmap method to call. A slider move or a
 * typed number arrives through WindowProc and ends in DoEffect, which scales the position and
 * passes method and value to ApplyEffect. A new effect of the same shape needs only a new row.
 */
#include "CPhotoEffectDlg.h"

#include <algorithm>
#include <climits>

#include "effects/EffectIds.h"
#include "effects/NumberBox.h"
#include "imaging/LBitmap.h"
#include "platform/core/Controls.h"
#include "resources/skins/PicFxIds.h"
#include "toolkit/KivoMessages.h"

using namespace platform;
namespace ids = kivo::skin::picfx;

namespace {

using Effect = int (imaging::LBitmap::*)(int);

// One row per selector: the slider, the factor from position to the value
// the effect takes, the effect and its label.
struct EffectRow {
    int selector;
    int minimum, maximum, pageStep;
    int factor;
    Effect effect;
    int label;
};

// The factor makes the step from position to argument: brightness at 30 calls
// ChangeIntensity(300), while hue at 30 calls ChangeHue(30).
constexpr EffectRow kEffects[] = {
    {1, -100, 100, 10, 10, &imaging::LBitmap::Sharpen, ids::IDB_LABEL_SHARPEN},
    {2, -100, 100, 10, 10, &imaging::LBitmap::ChangeIntensity, ids::IDB_LABEL_BRIGHTNESS},
    {4, -100, 100, 10, 10, &imaging::LBitmap::ChangeContrast, ids::IDB_LABEL_CONTRAST},
    {32, -360, 360, 10, 1, &imaging::LBitmap::ChangeHue, ids::IDB_LABEL_HUE},
    {256, 2, 64, 4, 1, &imaging::LBitmap::Mosaic, ids::IDB_LABEL_MOSAIC},
    {512, 3, 11, 3, 1, &imaging::LBitmap::AverageFilter, ids::IDB_LABEL_AVERAGE},
};
// The null effect is what DoEffect tests for, and label 0 shows no label.
constexpr EffectRow kNoEffectRow{0, 0, 100, 4, 1, nullptr, 0};

// Selectors are compared whole, not as bits: 3 matches neither row 1 nor row 2 and gives
// kNoEffectRow. The reference stays valid because the rows are constants with static lifetime.
const EffectRow& RowFor(int selector) {
    const auto it = std::find_if(std::begin(kEffects), std::end(kEffects),
                                 [selector](const EffectRow& row) { return row.selector == selector; });
    return it == std::end(kEffects) ? kNoEffectRow : *it;
}

// Typed values reach the effect unlimited; only int's own range holds them.
int Scaled(int position, int factor) {
    // The cast comes before the multiplication, so 300000000 times 10 is formed as 3000000000 and
    // then held at 2147483647 instead of overflowing.
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(position) * factor, INT_MIN, INT_MAX));
}

constexpr CEffectBaseDlg::ControlPlaces kPlaces{
    {126, 294}, {189, 294}, {339, 2}, {187, 207, 187 + 42, 207 + 20}, {91, 234, 91 + 180, 234 + 11}};

}  // namespace

CPhotoEffectDlg::CPhotoEffectDlg(Window* parent) : CEffectBaseDlg(IDD_PHOTO_EFFECT, ids::IDB_EFFECT_BACKGROUND, parent) {}

CPhotoEffectDlg::~CPhotoEffectDlg() = default;

void CPhotoEffectDlg::DoDataExchange() {
    m_slider.SubclassDlgItem(IDC_SLIDER, this);
    m_numberBox.SubclassDlgItem(IDC_EDIT_VALUE1, this);
}

void CPhotoEffectDlg::LocateCtrl() {
    PlaceControls(kPlaces, m_numberBox, m_slider);
    ShowLabel(RowFor(m_nEffectType).label);
}

void CPhotoEffectDlg::SetScrollBarRange() {
    const EffectRow& row = RowFor(m_nEffectType);
    if (m_slider.Widget()) {
        // 0 first: where 0 lies outside the range the bar shows its lower end.
        m_slider.SetScrollPos(0);
        m_slider.SetScrollRange(row.minimum, row.maximum);
        m_slider.m_nPageStep = row.pageStep;
    }
    m_numberBox.SetWindowText(PositionText(0));
}

void CPhotoEffectDlg::DoEffect(int p) {
    const EffectRow& row = RowFor(m_nEffectType);
    // Calling through a null member pointer is undefined, so this case sends a change that leaves
    // the copy as it is.
    if (!row.effect) {
        ApplyEffect(p, [](imaging::LBitmap&) {});
        return;
    }
    // The method pointer and the scaled value are captured by value, since the call happens later
    // on the worker.
    ApplyEffect(p, [effect = row.effect, value = Scaled(p, row.factor)](imaging::LBitmap& picture) {
        (picture.*effect)(value);
    });
}

LRESULT CPhotoEffectDlg::OnMHScroll() {
    const int p = m_slider.GetScrollPos();
    // Writing the box can bring EN_CHANGE back to OnChangeEdit1, where NumberChanged applies the
    // value only if it is new.
    SliderMoved(p, PositionText(p), m_numberBox, [this](int position) { DoEffect(position); });
    return 0;
}

void CPhotoEffectDlg::OnChangeEdit1() {
    NumberChanged(m_numberBox, m_slider, [this](int value) { DoEffect(value); });
}

LRESULT CPhotoEffectDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SKIN_HSCROLL: return OnMHScroll();
    case WM_COMMAND:
        if (LOWORD(static_cast<std::uintptr_t>(wParam)) == IDC_EDIT_VALUE1 &&
            HIWORD(static_cast<std::uintptr_t>(wParam)) == EN_CHANGE) {
            OnChangeEdit1();
            return 0;
        }
        return CEffectBaseDlg::WindowProc(message, wParam, lParam);
    default: return CEffectBaseDlg::WindowProc(message, wParam, lParam);
    }
}
