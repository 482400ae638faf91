/*
 * Lays out the movie viewer page as one constant table of controls and hands it out as a single
 * template. Positions are dialog units in a page of 460 by 347.
 */
#include "editor/movieviewer/MovieViewerTemplate.h"

#include "editor/pagehost/EditorIds.h"
#include "platform/core/Controls.h"
#include "platform/core/TreeView.h"

namespace editor {
namespace {

using namespace platform;

// SS_NOTIFY makes a static control report mouse clicks to its parent; without it the four bitmaps
// could not act as buttons.
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_NOTIFY;
constexpr RECT kPlaceholder{0, 0, 20, 10};

constexpr DialogItemTemplate kItems[] = {
    {"SysTreeView32", IDC_MOVIES_TREE, "", RECT{12, 22, 218, 336},
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS},
    {"STATIC", IDC_MOVIES_PATH, "", RECT{226, 6, 456, 21}, WS_CHILD | WS_VISIBLE | SS_LEFT},
    {"STATIC", IDC_MOVIES_VIDEO, "", RECT{234, 29, 448, 189}, WS_CHILD | WS_VISIBLE},
    {"SCROLLBAR", IDC_MOVIES_SLIDER, "", RECT{324, 193, 444, 203}, WS_CHILD | WS_VISIBLE | SBS_HORZ},
    {"SCROLLBAR", IDC_MOVIES_STRIP_BAR, "", RECT{443, 223, 453, 320}, WS_CHILD | WS_VISIBLE | SBS_VERT},
    {"STATIC", IDC_MOVIES_OPEN, "", kPlaceholder, kButton},
    {"STATIC", IDC_MOVIES_PLAY, "", kPlaceholder, kButton},
    {"STATIC", IDC_MOVIES_STOP, "", kPlaceholder, kButton},
    {"STATIC", IDC_MOVIES_CAPTURE, "", kPlaceholder, kButton},
};

}  // namespace

const DialogTemplate& MovieViewerTemplate() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const DialogTemplate kTemplate{IDD_PAGE_MOVIES, "", RECT{0, 0, 460, 347}, WS_CHILD, kItems};
    return kTemplate;
}

}  // namespace editor
