// The main window's popup menus: their set-up, the open look of the menu
// buttons, the mode, album and help menus, the help pages and the about box.
#include <utility>

#include "platform/dialogs/Dialogs.h"
#include "platform/shell/Shell.h"
#include "resources/skins/KivoViewIds.h"
#include "toolkit/OpenForUser.h"
#include "viewer/app/CAboutDlg.h"
#include "viewer/app/CViewerDlg.h"
#include "viewer/surveillance/Surveillance.h"

using namespace platform;
using namespace viewer;

namespace {

// The long-lived menus, the album and help menus: black on grey, dark when hot.
constexpr COLORREF kMenuBorder = 0x000000;
constexpr COLORREF kMenuText = 0x000000;
constexpr COLORREF kMenuBackground = 0x999999;
constexpr COLORREF kMenuHot = 0x333333;

// The id is what the menu returns when the item is picked. Ids are unique only within one table: 1
// is the preview in the mode menu but saving in the album menu.
struct MenuItem {
    int id;  // 0: a separator
    const char* text;
};

constexpr MenuItem kModeItems[] = {
    {ID_MODE_PREVIEW, "미리보기(Preview)"}, {ID_MODE_SNAPSHOT, "스틸 사진(Snapshot)"},
    {ID_MODE_RECORD, "녹화(Record)"},       {ID_MODE_CCTV, "감시카메라(CCTV)"},
    {ID_MODE_MPEG, "영상압축(MPEG)"},       {0, ""},
    {ID_MODE_SENSITIVITY, "감시카메라감도"},
};

constexpr MenuItem kAlbumItems[] = {
    {ID_ALBUM_SAVE_ALL, "사진 전부 저장(Save All)"}, {ID_ALBUM_CLEAR, "사진 전부 지우기(Clear)"}, {0, ""},
    {ID_ALBUM_RECORD_FILE, "녹화할 파일"},            {0, ""},                                 {ID_ALBUM_EXIT, "종료"},
};

constexpr MenuItem kHelpItems[] = {{ID_HELP_TOPIC, "KIVOVIEW Help"}, {0, ""}, {ID_HELP_ABOUT, "KIVOVIEW is..."}};

// Takes the array by reference so that its length comes from the type; a table can grow without a
// count to keep in step. Items are appended in table order, without icons.
template <std::size_t N>
void AddItems(CSkinPopupMenu& menu, const MenuItem (&items)[N]) {
    for (const MenuItem& item : items) {
        if (item.id == 0) menu.AddItem(CSkinPopupMenu::kSeparator, "", 0, kNoIcon);
        else menu.AddItem(0, item.text, item.id, kNoIcon);
    }
}

}  // namespace

// The strip supplies the check marks; menus that never show one pass -1.
void CViewerDlg::InitMenuColours(CSkinPopupMenu& menu, int iconStrip) {
    menu.m_crBorder = kMenuBorder;
    menu.m_crText = kMenuText;
    menu.m_crBackground = kMenuBackground;
    menu.m_crHotBackground = kMenuHot;
    menu.Init(m_pOwn, iconStrip);
}

// The device and options menus get only their colours here, and OnViewerStart fills them once the
// devices are known. The mode menu is filled at once, so a second call would append its items
// again.
void CViewerDlg::SetUpMenus() {
    const int strip = kivo::skin::kivoview::IDB_MENU_CHECK_STRIP;
    InitMenuColours(m_deviceMenu, strip);
    InitMenuColours(m_optionsMenu, strip);
    InitMenuColours(m_modeMenu, strip);
    AddItems(m_modeMenu, kModeItems);
    // The check starts on the item of the current mode.
    const std::pair<int, ViewerMode> checkedIn[] = {{ID_MODE_PREVIEW, ViewerMode::Preview},
                                                    {ID_MODE_RECORD, ViewerMode::Recording},
                                                    {ID_MODE_CCTV, ViewerMode::Surveillance}};
    // Goes through all three items, so the two that do not match the mode are cleared explicitly.
    // In any other mode none is checked.
    for (const auto& [item, mode] : checkedIn) m_modeMenu.SetItemIcon(item, m_mode == mode ? kCheckIcon : kNoIcon);
}

int CViewerDlg::ShowMenu(CSkinPopupMenu& menu, int x, int y) { return menu.Show(x, y); }

// Shows the menu under its button and returns the chosen id. The normal look is put back before
// returning, so looks that a handler sets in response to the choice are not overwritten.
int CViewerDlg::OpenMenuFromButton(int id, CSkinPopupMenu& menu) {
    CSkinButton* button = Button(id);
    // Must be read before the look is replaced, or the hover look would stay on the button after
    // the menu closes.
    const int normal = NormalLook(id);
    // While the menu is open the button shows its hover look as its normal one.
    SetNormalLook(id, HoverLookOf(id));
    if (button && button->Widget()) button->Enable(1);
    // Without a button widget the menu opens at the lower left corner of the main window.
    const RECT at = button && button->Widget() ? button->GetWindowRect() : GetWindowRect();
    const int chosen = ShowMenu(menu, at.left, at.bottom);
    SetNormalLook(id, normal);
    if (button && button->Widget()) button->Enable(1);
    return chosen;
}

// The menu is closed by the time a case runs. A result outside the table, such as a dismissed
// menu, falls to the default and does nothing.
void CViewerDlg::OnModeMenu() {
    switch (OpenMenuFromButton(IDC_MODE_MENU, m_modeMenu)) {
    case ID_MODE_PREVIEW: ToggleLivePicture(); break;
    case ID_MODE_SNAPSHOT: RequestSnapshot(); break;
    case ID_MODE_RECORD: ToggleRecording(); break;
    case ID_MODE_CCTV: ToggleSurveillance(); break;
    case ID_MODE_MPEG: StartConverter(); break;
    case ID_MODE_SENSITIVITY:
        if (m_pSurveillance) m_pSurveillance->EditSensitivity(this);
        break;
    default: break;
    }
}

// The menu is built anew for each opening and lives only for this call, unlike the member menus
// that keep their checks.
void CViewerDlg::OnAlbumMenu() {
    CSkinPopupMenu menu;
    InitMenuColours(menu, -1);
    AddItems(menu, kAlbumItems);
    switch (OpenMenuFromButton(IDC_ALBUM_MENU, menu)) {
    case ID_ALBUM_SAVE_ALL:
        m_album.SaveAll();
        break;
    case ID_ALBUM_CLEAR:
        m_album.Clear();
        // The surveillance gives up its reference together with the pictures, so the two are reset
        // as a pair.
        if (m_pSurveillance) m_pSurveillance->DropReference();
        break;
    case ID_ALBUM_RECORD_FILE: ChooseRecordingFile(); break;
    // Leaves through the window's close message rather than ending the dialog directly, so the
    // close handling is shared.
    case ID_ALBUM_EXIT: SendMessage(WM_CLOSE); break;
    default: break;
    }
}

void CViewerDlg::OnHelpMenu() {
    CSkinPopupMenu menu;
    InitMenuColours(menu, -1);
    AddItems(menu, kHelpItems);
    switch (OpenMenuFromButton(IDC_HELP_MENU, menu)) {
    case ID_HELP_TOPIC: OpenHelp(); break;
    case ID_HELP_ABOUT: {
        // Lives on the stack, which is enough because DoModal returns only after the box has
        // ended.
        CAboutDlg about(m_pSkin, this);
        about.DoModal();
        break;
    }
    default: break;
    }
}

void CViewerDlg::OpenHelp() { OpenForUser(GetSafeHwnd(), HelpTopicPath(), kViewerCaption); }
