/*
 * Lays out the video mail page as a child dialog from a constant table of controls.
 * MailPageTemplate hands out one shared template object, built on its first call.
 */
#include "editor/videomail/MailPageTemplate.h"

#include "editor/pagehost/EditorIds.h"
#include "platform/core/Controls.h"
#include "platform/core/TreeView.h"

namespace editor {
namespace {

using namespace platform;

constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_NOTIFY;
// ES_AUTOHSCROLL lets the recipient and subject run on past the width of their boxes.
constexpr DWORD kLine = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;

// The picture and movie areas have the same rectangle because the page shows one and hides the
// other. ES_WANTRETURN makes Enter start a new line in the message instead of pressing the
// dialog's default button.
constexpr DialogItemTemplate kItems[] = {
    {"SysTreeView32", IDC_MAIL_TREE, "", RECT{12, 23, 218, 312},
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS},
    {"STATIC", IDC_MAIL_PICTURE_AREA, "", RECT{234, 29, 447, 189}, WS_CHILD | WS_VISIBLE | SS_LEFT},
    {"STATIC", IDC_MAIL_MOVIE_AREA, "", RECT{234, 29, 447, 189}, WS_CHILD | WS_VISIBLE | SS_LEFT},
    {"STATIC", IDC_MAIL_PATH, "", RECT{226, 6, 455, 21}, WS_CHILD | WS_VISIBLE | SS_LEFT},
    {"EDIT", IDC_MAIL_RECIPIENT, "", RECT{279, 192, 446, 203}, kLine},
    {"EDIT", IDC_MAIL_SUBJECT, "", RECT{279, 209, 446, 220}, kLine},
    {"EDIT", IDC_MAIL_MESSAGE, "", RECT{234, 224, 446, 316},
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN},
    {"STATIC", IDC_MAIL_CHOOSE, "", RECT{179, 8, 223, 21}, kButton},
    {"STATIC", IDC_MAIL_SEND, "", RECT{403, 318, 456, 334}, kButton},
    {"STATIC", IDC_MAIL_COMPOSE, "", RECT{11, 318, 64, 334}, kButton},
};

}  // namespace

const DialogTemplate& MailPageTemplate() {
    static const DialogTemplate kTemplate{IDD_PAGE_MAIL, "", RECT{0, 0, 460, 347}, WS_CHILD, kItems};
    return kTemplate;
}

}  // namespace editor
