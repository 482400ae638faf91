#pragma once
// The common base of the effect dialogs: the skinned window shaped by its
// background, the live preview of the picture under the effect, the source
// picture, the apply, cancel and close buttons, and the protocol with the
// host. The derived class owns the effect, its controls and its range.
//
// How a host uses a dialog, in this order: construct one of the derived
// classes with no parent; set m_nEffectType; CopyBitmap the picture being
// edited (it must stay alive and unchanged until the dialog is destroyed);
// DoModal; on IDOK copy GetBitmap() into the edited picture; destroy the
// dialog. A host calls only the members declared in the exported classes:
// the library carries its own copy of the window layer, and the members a
// dialog inherits from it belong to that copy.
//
// The effect is applied to a full-size copy of the source on a worker thread
// for each new position (see EffectRunner); apply waits for the last one, so
// the result is exactly the effect at the last position shown.
#include <functional>
#include <memory>
#include <string>

#include "effects/PicFxApi.h"
#include "imaging/LBitmap.h"
#include "toolkit/SkinDialog.h"

namespace platform {
class ResourcePack;
class ScrollBar;
}

class PICFX_API CEffectBaseDlg : public CSkinDialog {
public:
    // A dialog with template 0 and background 0; not used by hosts.
    explicit CEffectBaseDlg(platform::Window* parent = nullptr);
    CEffectBaseDlg(unsigned int templateId, unsigned int backgroundId, platform::Window* parent = nullptr);
    ~CEffectBaseDlg() override;

    // Remembers the host's picture (not owned) as the source, and the
    // preview takes a copy of it. Call before the dialog runs.
    void CopyBitmap(imaging::LBitmap* source);
    // The preview's full-size picture: the result.
    imaging::LBitmap& GetBitmap();
    // Runs the dialog modally: IDOK (1) apply, IDCANCEL (2), 0 when no
    // selector was set, -1 when the window could not be made.
    int DoModal();
    // Makes the dialog modeless (screenshots).
    bool Create(platform::Window* parent = nullptr);

    // The effect selector; its meaning belongs to the derived class.
    int m_nEffectType = -1;

    // Where a dialog puts the controls every effect dialog has.
    struct ControlPlaces {
        platform::POINT apply, cancel, close;  // the buttons keep their bitmaps' size
        platform::RECT numberBox, slider;
    };

protected:
    // Binds the derived class's controls; called first in OnInitDialog.
    virtual void DoDataExchange() {}
    // Places the buttons and the derived class's controls, shows the label.
    virtual void LocateCtrl() = 0;
    // Sets the slider's range, page step and position and the number box.
    virtual void SetScrollBarRange() = 0;

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

    // Creates and skins the apply, cancel and close buttons.
    void BitmapLoad();
    platform::LRESULT OnStaticLButtonUp(int id);
    // Moves the three buttons, the number box and the slider to their places.
    void PlaceControls(const ControlPlaces& places, platform::Window& numberBox, platform::Window& slider);
    // Shows the pack's bitmap labelId in the label static 6011 (0: none).
    void ShowLabel(int labelId);
    // Applies change to a fresh copy of the source for position; the preview
    // shows the result as soon as it is ready. Records position as the last.
    // change runs on a worker thread: it must capture its values, not the dialog.
    void ApplyEffect(int position, std::function<void(imaging::LBitmap& picture)> change);
    // The slider stopped at p: a new position is written into the box (text)
    // and applied with effect (the derived class's DoEffect).
    void SliderMoved(int p, const std::string& text, platform::Window& box, const std::function<void(int)>& effect);
    // The box's text changed (typed, or written by the dialog): the slider goes
    // to its leading integer, and that value, unlimited, is applied when new.
    void NumberChanged(platform::Window& box, platform::ScrollBar& slider, const std::function<void(int)>& effect);
    // The dialog's own skin pack; null when it could not be read.
    const platform::ResourcePack* Pack() const;
    int m_nLastPosition = 0;  // the position last applied

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
    unsigned int m_nBackgroundId = 0;
    bool m_bInitialising = false;
};
