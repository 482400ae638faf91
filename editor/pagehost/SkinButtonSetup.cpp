/*
 * Binds a button to its control, then gives it pictures, shape, tip and place; when the binding
 * fails, the looks stay as they were.
 */
#include "editor/pagehost/SkinButtonSetup.h"

#include "toolkit/BitmapToRegion.h"
#include "toolkit/SkinDialog.h"

using namespace platform;

bool SetUpSkinButton(CSkinButton& button, SkinButtonLooks& looks, const ResourcePack* skin, Window& parent,
                     const SkinButtonRow& row) {
    if (!button.SubclassDlgItem(row.id, &parent)) return false;
    looks.normal = skin ? skin->LoadBitmap(row.normal) : nullptr;
    looks.hover = skin ? skin->LoadBitmap(row.hover) : nullptr;
    looks.pressed = skin ? skin->LoadBitmap(row.pressed) : nullptr;
    const RegionPtr shape = BitmapToRegion(looks.normal.get(), kSkinKeyColor, kSkinKeyTolerance);
    // An empty region would leave no point to click, so it is passed as no shape at all.
    button.Init(looks.normal.get(), looks.hover.get(), looks.pressed.get(), nullptr, 0,
                shape && !shape->IsEmpty() ? shape.get() : nullptr, &parent, row.id);
    button.SetToolTipText(row.tip);
    // The row gives just the top left corner; the size is the control's own after Init.
    const RECT size = button.GetClientRect();
    button.MoveWindow(row.at.x, row.at.y, size.Width(), size.Height());
    return true;
}
