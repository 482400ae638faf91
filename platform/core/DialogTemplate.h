#pragma once
// Numbered dialog templates: the window's caption, style and size, and its
// controls by class, id, text, rectangle and style. Rectangles are in dialog
// units: x units are a quarter, y units an eighth of the dialog font's base
// units (DialogBaseUnits). Programs usually move their controls to pixel
// positions during initialisation, so the template's positions seldom show.
#include <span>
#include <string_view>

#include "WinTypes.h"

namespace platform {

struct DialogItemTemplate {
    std::string_view className;  // "STATIC", "SCROLLBAR", "EDIT", "BUTTON", ...
    int id = 0;
    std::string_view text;
    RECT rect;  // dialog units
    DWORD style = 0;
};

struct DialogTemplate {
    int id = 0;
    std::string_view caption;
    RECT rect;  // dialog units; left/top are ignored for top-level windows
    DWORD style = 0;
    std::span<const DialogItemTemplate> items;
};

// Base units of the 9-point dialog font (굴림, mapped to NanumGothic): an
// average character 6 pixels wide and 12 pixels high at 96 dpi.
inline constexpr int kDialogBaseUnitX = 6;
inline constexpr int kDialogBaseUnitY = 12;

// Dialog units to pixels (MapDialogRect).
constexpr RECT MapDialogRect(const RECT& dlu) {
    return RECT{dlu.left * kDialogBaseUnitX / 4, dlu.top * kDialogBaseUnitY / 8, dlu.right * kDialogBaseUnitX / 4,
                dlu.bottom * kDialogBaseUnitY / 8};
}

}  // namespace platform
