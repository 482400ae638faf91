#pragma once
// The four looks of one skin button (normal, hover, pressed, disabled),
// loaded from consecutive bitmap ids and owned here: a window keeps one set
// per button, and the button only borrows the handles.
#include <array>
#include <string_view>

#include "platform/core/Bitmap.h"
#include "platform/core/WinTypes.h"
#include "platform/resources/ResourcePack.h"
#include "toolkit/SkinButton.h"

class CButtonBitmaps {
public:
    enum Look { Normal, Hover, Pressed, Disabled, LookCount };

    // Loads the looks from firstId .. firstId + 3 of the skin (may be null).
    // Looks the skin lacks stay empty, and the button shows nothing for them.
    // Returns whether the normal look was found.
    bool Load(const platform::ResourcePack* skin, int firstId);
    // Loads each look from its own id; an id of 0 or below leaves that look empty.
    bool Load(const platform::ResourcePack* skin, int normal, int hover, int pressed, int disabled);

    // The look's handle (nullptr when not loaded); valid while this set lives.
    platform::HBITMAP Get(Look look) const { return m_looks[look].get(); }

    // Binds the button to owner's control id, gives it these looks, the
    // opaque part of the normal look as its clickable shape and the tool tip,
    // and moves it to `at` (owner's client coordinates). False when the owner
    // has no such control; the button is then left unbound.
    // shaped false: the whole rectangle clicks.
    bool BindButton(CSkinButton& button, platform::Window& owner, int id, platform::POINT at,
                    std::string_view tip, bool shaped = true) const;

private:
    std::array<platform::BitmapPtr, LookCount> m_looks;
};
