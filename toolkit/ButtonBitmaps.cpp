#include "toolkit/ButtonBitmaps.h"

#include "toolkit/BitmapToRegion.h"
#include "toolkit/SkinDialog.h"

using namespace platform;

bool CButtonBitmaps::Load(const ResourcePack* skin, int firstId) {
    for (int look = 0; look < LookCount; ++look) {
        m_looks[look] = skin ? skin->LoadBitmap(firstId + look) : nullptr;
    }
    return m_looks[Normal] != nullptr;
}

bool CButtonBitmaps::Load(const ResourcePack* skin, int normal, int hover, int pressed, int disabled) {
    const int ids[LookCount] = {normal, hover, pressed, disabled};
    for (int look = 0; look < LookCount; ++look) {
        m_looks[look] = skin && ids[look] > 0 ? skin->LoadBitmap(ids[look]) : nullptr;
    }
    return m_looks[Normal] != nullptr;
}

bool CButtonBitmaps::BindButton(CSkinButton& button, Window& owner, int id, POINT at, std::string_view tip,
                                bool shaped) const {
    if (!button.SubclassDlgItem(id, &owner)) return false;
    // The magenta corners of a shaped look are not part of the button.
    const std::unique_ptr<Region> shape =
        shaped ? BitmapToRegion(Get(Normal), kSkinKeyColor, kSkinKeyTolerance) : nullptr;
    const Region* clickable = shape && !shape->IsEmpty() ? shape.get() : nullptr;
    button.Init(Get(Normal), Get(Hover), Get(Pressed), Get(Disabled), 0, clickable, &owner, id);
    button.SetToolTipText(tip);
    const RECT size = button.GetClientRect();
    button.MoveWindow(at.x, at.y, size.Width(), size.Height());
    return true;
}
