/*
 * Lays out the share page as a child dialog whose controls stand in a constant table, in dialog
 * coordinates. ShareTemplate wraps the table in a single template object that all callers share.
 */
#include "editor/share/ShareTemplate.h"

#include "editor/pagehost/EditorIds.h"
#include "platform/core/Controls.h"
#include "platform/core/ListView.h"

namespace editor {
namespace {

using namespace platform;

constexpr DWORD kList = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;

// The first two statics act as buttons: SS_NOTIFY is what makes a static control report clicks. Of
// the two radio buttons only the first is a tab stop.
constexpr DialogItemTemplate kItems[] = {
    {"STATIC", IDC_SHARE_ADD, "", RECT{7, 9, 55, 25}, WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_NOTIFY},
    {"STATIC", IDC_SHARE_FETCH, "", RECT{183, 329, 236, 345}, WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_NOTIFY},
    {"BUTTON", IDC_SHARE_ACCEPT, "", RECT{403, 11, 412, 20}, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON},
    {"BUTTON", IDC_SHARE_REFUSE, "", RECT{430, 11, 439, 20}, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON},
    {"SysListView32", IDC_SHARE_PEERS, "", RECT{8, 29, 224, 273}, kList},
    {"SysListView32", IDC_SHARE_FILES, "", RECT{231, 29, 452, 273}, kList},
    {"msctls_progress32", IDC_SHARE_PROGRESS, "", RECT{183, 317, 314, 325}, WS_CHILD | WS_VISIBLE | WS_BORDER},
    {"STATIC", IDC_SHARE_FILE_NAME, "", RECT{184, 281, 313, 293}, WS_CHILD | WS_VISIBLE | SS_LEFT},
    {"STATIC", IDC_SHARE_PROGRESS_TEXT, "", RECT{184, 297, 313, 309}, WS_CHILD | WS_VISIBLE | SS_LEFT},
};

}  // namespace

const DialogTemplate& ShareTemplate() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const DialogTemplate kTemplate{IDD_PAGE_SHARE, "", RECT{0, 0, 460, 347}, WS_CHILD, kItems};
    return kTemplate;
}

}  // namespace editor
