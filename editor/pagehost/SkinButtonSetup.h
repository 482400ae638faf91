#pragma once
// The set-up every button of the editor's windows gets: its three looks
// loaded from the skin pack and kept by the window, the control bound, its
// click area shaped from the normal look (magenta cut away), its tool tip,
// and its move to a pixel place keeping its size.
#include "platform/core/Bitmap.h"
#include "platform/resources/ResourcePack.h"
#include "toolkit/SkinButton.h"

// The looks a window keeps for one button; the button only borrows them.
struct SkinButtonLooks {
    platform::BitmapPtr normal, hover, pressed;
};

struct SkinButtonRow {
    int id;
    const char* tip;
    int normal, hover, pressed;  // skin ids
    platform::POINT at;          // client pixels of the parent
};

// False when the parent has no control with that id (nothing is set up).
// skin may be null: the button then shows nothing and is clickable on its rectangle.
bool SetUpSkinButton(CSkinButton& button, SkinButtonLooks& looks, const platform::ResourcePack* skin,
                     platform::Window& parent, const SkinButtonRow& row);
