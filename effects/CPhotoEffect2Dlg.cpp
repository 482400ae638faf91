/*
 * Turns one slider position and one list row into a noise or emboss call, as m_nEffectType
 * selects. Slider moves and typed numbers pass through the base's SliderMoved and NumberChanged,
 * while a new list row goes straight to DoEffect; each path ends in ApplyEffect with values copied
 * out of the dialog. The controls must be bound before anything else, since placing them, setting
 * the range and filling the list all work on the bound members.
 */
#include "CPhotoEffect2Dlg.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string_view>

#include "effects/EffectIds.h"
#include "effects/NumberBox.h"
#include "imaging/LBitmap.h"
#include "platform/core/Controls.h"
#include "resources/skins/PicFxIds.h"
#include "toolkit/KivoMessages.h"

using namespace platform;
namespace ids = kivo::skin::picfx;

namespace {

constexpr int kNoise = 1;
constexpr int kEmboss = 2;

constexpr int kSliderMin = 0;
constexpr int kSliderMax = 100;
constexpr int kPageStep = 10;
constexpr int kStartPosition = 50;

// Rows in option-code order: channel 0 all, 1 red, 2 green, 3 blue; emboss
// directions clockwise from 12 o'clock.
constexpr std::array<std::string_view, 4> kChannels{"Master", "Red", "Green", "Blue"};
// The row index itself is what Emboss receives: 3시 is sent as 2. Each text must stay a whole
// literal, because OnInitDialog passes only data() to the list and the closing null marks its end.
constexpr std::array<std::string_view, 8> kDirections{"12시", "1시", "3시", "5시", "6시", "7시", "9시", "11시"};

constexpr CEffectBaseDlg::ControlPlaces kPlaces{
    {122, 250}, {185, 250}, {339, 2}, {129, 189, 129 + 44, 189 + 20}, {41, 217, 41 + 132, 217 + 11}};
// 111 by 70 with its list dropped; the closed box takes the skin's 20-pixel slot.
constexpr RECT kListRect{206, 199, 206 + 111, 199 + 20};

// Noise range and emboss depth are ten times the position.
int Strength(int position) {
    // Position 50 gives 500. A typed 300000000 would give 3000000000, past int, so the product is
    // formed in long long and held at 2147483647.
    return static_cast<int>(std::clamp<long long>(10LL * position, INT_MIN, INT_MAX));
}

}  // namespace

CPhotoEffect2Dlg::CPhotoEffect2Dlg(Window* parent)
    : CEffectBaseDlg(IDD_PHOTO_EFFECT2, ids::IDB_EFFECT2_BACKGROUND, parent) {}

CPhotoEffect2Dlg::~CPhotoEffect2Dlg() = default;

void CPhotoEffect2Dlg::DoDataExchange() {
    m_list.SubclassDlgItem(IDC_COMBO_SELECT, this);
    m_numberBox.SubclassDlgItem(IDC_EDIT_VALUE, this);
    m_slider.SubclassDlgItem(IDC_SLIDER, this);
}

void CPhotoEffect2Dlg::LocateCtrl() {
    PlaceControls(kPlaces, m_numberBox, m_slider);
    if (m_list.Widget()) m_list.MoveWindow(kListRect);
    ShowLabel(m_nEffectType == kNoise ? ids::IDB_LABEL_NOISE : m_nEffectType == kEmboss ? ids::IDB_LABEL_EMBOSS : 0);
}

void CPhotoEffect2Dlg::SetScrollBarRange() {
    if (m_slider.Widget()) {
        m_slider.SetScrollRange(kSliderMin, kSliderMax);
        m_slider.m_nPageStep = kPageStep;
        m_slider.SetScrollPos(kStartPosition);
    }
    m_numberBox.SetWindowText(PositionText(kStartPosition));
}

bool CPhotoEffect2Dlg::OnInitDialog() {
    CEffectBaseDlg::OnInitDialog();
    if (!Widget()) return true;  // ended at once: no selector
    auto fill = [this](auto rows) {
        for (std::string_view row : rows) m_list.SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.data()));
    };
    if (m_nEffectType == kNoise) fill(kChannels);
    else if (m_nEffectType == kEmboss) fill(kDirections);
    // The member and the list are set to row 0 together, so the first effect uses the choice the
    // list shows.
    m_nOption = 0;
    m_list.SendMessage(CB_SETCURSEL, 0);
    // Posted rather than called, so the first effect starts from the message loop and reaches
    // OnDoEffect through WindowProc.
    PostMessage(WM_DO_EFFECT);
    return true;
}

void CPhotoEffect2Dlg::DoEffect(int p) {
    // Read here on the calling thread, so a later list choice cannot alter a picture the worker is
    // still computing.
    const int option = m_nOption;
    const int strength = Strength(p);
    switch (m_nEffectType) {
    case kNoise:
        ApplyEffect(p, [strength, option](imaging::LBitmap& picture) { picture.AddNoise(strength, option); });
        break;
    case kEmboss:
        // Emboss takes the option first and the strength second, the reverse of AddNoise; both are
        // ints, so a swap would still compile.
        ApplyEffect(p, [strength, option](imaging::LBitmap& picture) { picture.Emboss(option, strength); });
        break;
    // The empty change still goes through ApplyEffect, so the plain source is shown and p is
    // recorded.
    default: ApplyEffect(p, [](imaging::LBitmap&) {}); break;
    }
}

LRESULT CPhotoEffect2Dlg::OnDoEffect() {
    DoEffect(kStartPosition);
    return 0;
}

LRESULT CPhotoEffect2Dlg::OnMHScroll() {
    const int p = m_slider.GetScrollPos();
    SliderMoved(p, PositionText(p), m_numberBox, [this](int position) { DoEffect(position); });
    return 0;
}

void CPhotoEffect2Dlg::OnChangeEditValue() {
    NumberChanged(m_numberBox, m_slider, [this](int value) { DoEffect(value); });
}

void CPhotoEffect2Dlg::OnSelchangeComboSelect() {
    const LRESULT row = m_list.SendMessage(CB_GETCURSEL);
    const LRESULT rows = m_list.SendMessage(CB_GETCOUNT);
    // With nothing selected CB_GETCURSEL gives -1, which falls back to row 0.
    m_nOption = row >= 0 && row < rows ? static_cast<int>(row) : 0;
    // Called directly because the position is unchanged, and SliderMoved and NumberChanged apply
    // only new ones.
    DoEffect(m_slider.GetScrollPos());
}

LRESULT CPhotoEffect2Dlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const auto id = LOWORD(static_cast<std::uintptr_t>(wParam));
    const auto code = HIWORD(static_cast<std::uintptr_t>(wParam));
    switch (message) {
    case WM_SKIN_HSCROLL: return OnMHScroll();
    case WM_DO_EFFECT: return OnDoEffect();
    case WM_COMMAND:
        if (id == IDC_EDIT_VALUE && code == EN_CHANGE) {
            OnChangeEditValue();
            return 0;
        }
        if (id == IDC_COMBO_SELECT && code == CBN_SELCHANGE) {
            OnSelchangeComboSelect();
            return 0;
        }
        return CEffectBaseDlg::WindowProc(message, wParam, lParam);
    default: return CEffectBaseDlg::WindowProc(message, wParam, lParam);
    }
}
