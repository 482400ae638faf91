/*
 * Drives an effect dialog in which a slider and a number box choose a strength and a preview shows
 * the result. Both inputs end in ApplyEffect, which notes the position and gives the change to the
 * runner; the runner's finished picture comes back through Impl::Show into the preview.
 * m_nLastPosition is shared by both inputs so that one change is not applied twice. The preview is
 * also the result that GetBitmap returns, which is why OnOK waits for the runner while OnCancel
 * stops it.
 */
#include "CEffectBaseDlg.h"

#include <utility>

#include "effects/EffectIds.h"
#include "effects/EffectRunner.h"
#include "effects/EffectTemplates.h"
#include "effects/NumberBox.h"
#include "imaging/view/LBitmapWindow.h"
#include "platform/core/DeviceContext.h"
#include "platform/core/ScrollBar.h"
#include "platform/core/Static.h"
#include "platform/resources/ResourceModule.h"
#include "resources/skins/PicFxIds.h"
#include "toolkit/ButtonBitmaps.h"
#include "toolkit/InstallFolders.h"
#include "toolkit/KivoMessages.h"

using namespace platform;
namespace ids = kivo::skin::picfx;

namespace {

constexpr RECT kPreviewRect{104, 34, 104 + 160, 34 + 120};
// One pixel larger than kPreviewRect on each side: 103,33 to 265,155 around 104,34 to 264,154.
constexpr RECT kFrameRect{103, 33, 103 + 162, 33 + 122};
constexpr COLORREF kFrameColor = 0xFFFFFF;
constexpr DWORD kPreviewStyle = 0x10000012;

}  // namespace

// The runner's callback captures this, so an Impl must stay at its address; the dialog holds it by
// unique_ptr. Members are destroyed in reverse order, so the pack, declared first, outlives the
// bitmaps loaded from it.
struct CEffectBaseDlg::Impl {
    explicit Impl(CEffectBaseDlg& dialog)
        : runner(dialog, [this](imaging::LBitmap&& picture) { Show(std::move(picture)); }) {}

    void Show(imaging::LBitmap&& picture) {
        // Only the bitmap part is assigned, so the preview keeps its window while its picture is
        // replaced.
        static_cast<imaging::LBitmap&>(preview) = std::move(picture);
        preview.SetZoomMode(imaging::kZoomOwnSize, true);
    }

    ResourceModule pack;
    imaging::LBitmapWindow preview;
    Static label;
    BitmapPtr labelBitmap;
    CButtonBitmaps applyLooks, cancelLooks, closeLooks;
    CSkinButton apply, cancel, close;
    EffectRunner runner;  // last: stops before the preview goes
};

CEffectBaseDlg::CEffectBaseDlg(Window* parent) : CEffectBaseDlg(0, 0, parent) {}

CEffectBaseDlg::CEffectBaseDlg(unsigned int templateId, unsigned int backgroundId, Window* parent)
    : CSkinDialog(EffectTemplate(templateId), parent),
      m_pImpl(std::make_unique<Impl>(*this)),
      m_nBackgroundId(backgroundId) {}

CEffectBaseDlg::~CEffectBaseDlg() {
    // Stopped before the window is destroyed, so that no late result is shown in a preview that is
    // going away.
    m_pImpl->runner.Stop();
    DestroyWindow();
}

// The preview gets its own copy, so the dialog opens on the unchanged picture and results replace
// the copy, not the source. A null source empties the preview.
void CEffectBaseDlg::CopyBitmap(imaging::LBitmap* source) {
    m_pImpl->runner.SetSource(source);
    if (source) m_pImpl->preview.Copy(*source);
    else m_pImpl->preview.Free();
}

// After OnOK this is the finished effect. After a cancel it can still hold an effect that was
// already shown, so the caller must look at the dialog's result first.
imaging::LBitmap& CEffectBaseDlg::GetBitmap() { return m_pImpl->preview; }

int CEffectBaseDlg::DoModal() { return CSkinDialog::DoModal(); }

bool CEffectBaseDlg::Create(Window* parent) { return CSkinDialog::Create(parent); }

const ResourcePack* CEffectBaseDlg::Pack() const { return m_pImpl->pack.get(); }

bool CEffectBaseDlg::OnInitDialog() {
    // Stays set until the slider range is in place, because filling the controls can trigger
    // NumberChanged, which must not start an effect yet.
    m_bInitialising = true;
    DoDataExchange();
    if (m_nEffectType == kNoEffect) {
        // A host that set no selector: the dialog ends as soon as it starts.
        m_bInitialising = false;
        EndDialog(0);
        return true;
    }
    // Loaded before the background and the button looks, which are all taken from this pack.
    m_pImpl->pack = LoadLibrary(GetBinFolder() + "/" + kEffectSkinFile);
    SetSkin(LoadBitmap(m_pImpl->pack, static_cast<int>(m_nBackgroundId)), SkinShape::Plain);

    m_pImpl->preview.CreateWnd(this, 0, kPreviewStyle, kPreviewRect.left, kPreviewRect.top, kPreviewRect.Width(),
                               kPreviewRect.Height());
    m_pImpl->preview.SetZoomMode(imaging::kZoomOwnSize, true);
    BitmapLoad();
    LocateCtrl();
    SetScrollBarRange();
    m_bInitialising = false;
    return true;
}

void CEffectBaseDlg::BitmapLoad() {
    Impl& impl = *m_pImpl;
    impl.applyLooks.Load(Pack(), ids::IDB_FX_APPLY_NORMAL, ids::IDB_FX_APPLY_HOVER, ids::IDB_FX_APPLY_PRESSED, 0);
    impl.cancelLooks.Load(Pack(), ids::IDB_FX_CANCEL_NORMAL, ids::IDB_FX_CANCEL_HOVER, ids::IDB_FX_CANCEL_PRESSED, 0);
    impl.closeLooks.Load(Pack(), ids::IDB_FX_CLOSE_NORMAL, ids::IDB_FX_CLOSE_HOVER, ids::IDB_FX_CLOSE_PRESSED, 0);
    // The buttons are bound at 0,0 and get their real positions from PlaceControls.
    impl.applyLooks.BindButton(impl.apply, *this, IDC_APPLY, POINT{0, 0}, kApplyTip);
    impl.cancelLooks.BindButton(impl.cancel, *this, IDC_CANCEL_EFFECT, POINT{0, 0}, kCancelTip);
    impl.closeLooks.BindButton(impl.close, *this, IDC_CLOSE_EFFECT, POINT{0, 0}, kCloseTip);
}

// Controls without a window are skipped, so a dialog may lack some of them. The buttons have to be
// bound by BitmapLoad first or they are not moved; they keep their size.
void CEffectBaseDlg::PlaceControls(const ControlPlaces& places, Window& numberBox, Window& slider) {
    Impl& impl = *m_pImpl;
    const std::pair<CSkinButton*, POINT> buttons[] = {
        {&impl.apply, places.apply}, {&impl.cancel, places.cancel}, {&impl.close, places.close}};
    for (const auto& [button, at] : buttons) {
        if (button->Widget()) button->SetWindowPos(at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    if (numberBox.Widget()) numberBox.MoveWindow(places.numberBox);
    if (slider.Widget()) slider.MoveWindow(places.slider);
}

// The label is attached on the first call and reused later; a template without IDC_LABEL makes
// this do nothing. An id of 0 or less clears the picture.
void CEffectBaseDlg::ShowLabel(int labelId) {
    Impl& impl = *m_pImpl;
    if (!impl.label.Widget() && !impl.label.SubclassDlgItem(IDC_LABEL, this)) return;
    impl.labelBitmap = labelId > 0 ? LoadBitmap(impl.pack, labelId) : nullptr;
    impl.label.SetBitmap(impl.labelBitmap.get());
}

void CEffectBaseDlg::ApplyEffect(int position, std::function<void(imaging::LBitmap&)> change) {
    // Noted before the request, so a control that echoes the same value finds it already handled.
    m_nLastPosition = position;
    m_pImpl->runner.Request(std::move(change));
}

void CEffectBaseDlg::SliderMoved(int p, const std::string& text, Window& box, const std::function<void(int)>& effect) {
    if (p == m_nLastPosition) return;
    box.SetWindowText(text);
    // Moving from 10 to 25 writes "25" into the box. If that triggers NumberChanged and its effect
    // calls ApplyEffect, m_nLastPosition is 25 by now and the effect is not requested again.
    if (p != m_nLastPosition) effect(p);  // the box's own change may have applied it
}

void CEffectBaseDlg::NumberChanged(Window& box, ScrollBar& slider, const std::function<void(int)>& effect) {
    const int value = LeadingInteger(box.GetWindowText());
    // The slider follows the box even during the start or when the value is unchanged; only the
    // effect is held back in those cases.
    slider.SetScrollPos(value);
    // The box's first text during the start applies nothing: the dialog opens
    // on the source (the noise and emboss dialog applies its start by message).
    if (m_bInitialising || value == m_nLastPosition) return;
    effect(value);
}

// Cancel and close do the same thing. The ids come from the skin buttons' click message.
LRESULT CEffectBaseDlg::OnStaticLButtonUp(int id) {
    switch (id) {
    case IDC_APPLY: OnOK(); break;
    case IDC_CANCEL_EFFECT:
    case IDC_CLOSE_EFFECT: OnCancel(); break;
    default: break;
    }
    return 0;
}

void CEffectBaseDlg::OnOK() {
    // The result is the effect at the last position shown: wait for it.
    m_pImpl->runner.Finish();
    EndDialog(IDOK);
}

void CEffectBaseDlg::OnCancel() {
    // An effect still being computed is given up, so closing does not wait for its result.
    m_pImpl->runner.Stop();
    EndDialog(IDCANCEL);
}

LRESULT CEffectBaseDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_STATIC_LBUTTONUP: return OnStaticLButtonUp(static_cast<int>(wParam));
    case WM_ERASEBKGND: {
        // The base class paints the background first; drawn earlier, the frame would be covered by
        // it.
        const LRESULT result = CSkinDialog::WindowProc(message, wParam, lParam);
        // The white frame around the preview.
        if (auto* dc = reinterpret_cast<DeviceContext*>(wParam)) dc->FrameRect(kFrameRect, kFrameColor);
        return result;
    }
    default: return CSkinDialog::WindowProc(message, wParam, lParam);
    }
}
