/*
 * Builds the picture viewer page's template from a constant child table on the first call and
 * hands the same object out by reference after that.
 */
#include "editor/pictureviewer/PictureViewerTemplate.h"

#include "editor/pagehost/EditorIds.h"
#include "platform/core/Controls.h"
#include "platform/core/TreeView.h"

namespace editor {
namespace {

using namespace platform;

// TVS_SHOWSELALWAYS keeps the current folder marked in the tree while another control has the
// focus.
constexpr DialogItemTemplate kItems[] = {
    {"SysTreeView32", IDC_PICTURES_TREE, "", RECT{4, 180, 216, 343},
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS},
    {"STATIC", IDC_PICTURES_PATH, "", RECT{226, 6, 456, 21}, WS_CHILD | WS_VISIBLE | SS_LEFT},
    {"SCROLLBAR", IDC_PICTURES_SCROLL, "", RECT{436, 29, 446, 342}, WS_CHILD | WS_VISIBLE | SBS_VERT},
};

}  // namespace

const DialogTemplate& PictureViewerTemplate() {
    static const DialogTemplate kTemplate{IDD_PAGE_PICTURES, "", RECT{0, 0, 460, 346}, WS_CHILD, kItems};
    return kTemplate;
}

}  // namespace editor
