// The main window's side of the camera: the capture start, frame routing,
// the preview window, and the device, options, size and sound choices.
#include <array>
#include <cstdio>

#include "platform/core/SystemMetrics.h"
#include "platform/dialogs/Dialogs.h"
#include "resources/skins/KvResIds.h"
#include "viewer/app/CViewerDlg.h"
#include "viewer/surveillance/Surveillance.h"

using namespace platform;
using namespace viewer;
namespace ids = kivo::skin::kvres;

namespace {

// One row of the size table: the menu text and the pixel size it stands for. The two must agree,
// since the menu shows text while the capture component gets width and height.
struct FrameSize {
    const char* text;
    int width;
    int height;
};

// Ordered from the largest to the smallest, because SizesOfClass picks contiguous stretches by
// position. Inserting or moving a row shifts those ranges.
constexpr FrameSize kSizes[] = {
    {"640 x 480", 640, 480}, {"352 x 288", 352, 288}, {"320 x 240", 320, 240}, {"176 x 144", 176, 144},
    {"160 x 120", 160, 120}, {"128 x 96", 128, 96},   {"80 x 60", 80, 60},
};

// The sizes the resolution menu offers for a resolution class, as a range of kSizes.
struct SizeRange {
    std::size_t first;
    std::size_t count;
};

// Class 0 gives {1, 4}, the rows from 352 x 288 to 160 x 120; class 2 gives the whole table. An
// unknown class gives an empty range, so the menu has no sizes and no choice passes the range
// check.
SizeRange SizesOfClass(int resolutionClass) {
    switch (resolutionClass) {
    case 0: return {1, 4};
    case 1: return {0, 5};
    case 2: return {0, 7};
    default: return {0, 0};
    }
}

// Colours of the resolution menu: a dark menu with light text.
constexpr COLORREF kResolutionBorder = 0x7F7F7F;
constexpr COLORREF kResolutionText = 0xFAFAFA;
constexpr COLORREF kResolutionBackground = 0x333333;
constexpr COLORREF kResolutionHot = 0x999999;

}  // namespace

// True means a recording is running and the user has been told; the caller must then return
// without touching the capture graph. In other modes it shows nothing and returns false.
bool CViewerDlg::Refuse(const char* message) {
    if (m_mode != ViewerMode::Recording) return false;
    MessageBox(GetSafeHwnd(), message, kViewerCaption, MB_OK);
    return true;
}

// Runs its work once: the flag is set before anything else, so a second call returns at once, even
// after a failed start.
void CViewerDlg::OnViewerStart() {
    if (m_bStarted) return;
    m_bStarted = true;
    CCapStuffp& capture = *m_pCapture;
    capture.m_hVideoWnd = m_pPreview ? m_pPreview->GetSafeHwnd() : 0;
    capture.m_pOwner = this;
    capture.m_hNotifyWnd = GetSafeHwnd();
    capture.DeviceEnum(m_deviceList);

    // A non-zero result ends the start here: the splash goes away and the device and options menus
    // stay unfilled.
    if (capture.InitStillGraph(m_nDeviceIndex) != 0) {
        if (m_pSplash) m_pSplash->ShowWindow(SW_HIDE);
        ToggleLivePicture();
        capture.m_nPreviewing = 0;
        m_pSplash.reset();
        return;
    }
    m_nResolutionClass = capture.m_nResolutionClass;
    const bool haveDevices = !m_deviceList.empty();
    if (haveDevices && m_nDeviceIndex < static_cast<int>(m_deviceList.size()))
        capture.InitSnapShot(m_deviceList[static_cast<std::size_t>(m_nDeviceIndex)], m_nDeviceIndex);
    std::vector<std::string> pages;
    capture.MakeOptionMenu(pages);

    if (haveDevices) {
        // Sound starts switched on wherever it is available. This must be settled before the next
        // two calls, which both read m_nAudioOn.
        capture.GetDefaultAudioCapture(&capture.m_strAudioFilter, capture.m_nAudioAvailable);
        capture.m_nAudioOn = capture.m_nAudioAvailable ? 1 : 0;
        FillOptionsMenu(pages, true);
        SetAudioLooks();

        // Item ids count from 1 and separators use none up. For a camera, a separator and a sound
        // input, the camera gets id 1, m_nSeparatorId becomes 2 and the sound input also gets id
        // 2. OnDeviceMenu therefore ignores the item right after the separator, which is no
        // camera.
        int next = 1;
        for (const std::string& entry : m_deviceList) {
            if (entry == CCapStuffp::kSeparator) {
                m_deviceMenu.AddItem(CSkinPopupMenu::kSeparator, "", 0, kNoIcon);
                m_nSeparatorId = next;
            } else {
                m_deviceMenu.AddItem(0, entry, next, next - 1 == m_nDeviceIndex ? kCheckIcon : kNoIcon);
                ++next;
            }
        }
        // The last item is the sound input: checked while sound is recorded.
        if (capture.m_nAudioOn && next > 1) m_deviceMenu.SetItemIcon(next - 1, kCheckIcon);

        // The main window goes to the top right corner: with a screen edge at 1920 and a width of
        // 400, its left side is at 1520.
        const RECT screen = GetScreenRect();
        const RECT main = GetWindowRect();
        MoveWindow(screen.right - main.Width(), 0, main.Width(), main.Height());
        if (m_pPreview) {
            const RECT preview = m_pPreview->GetWindowRect();
            // Read again after the move, because the preview is placed against the new bottom
            // edge.
            const RECT placed = GetWindowRect();
            m_pPreview->MoveWindow(screen.right - preview.Width(), placed.bottom, preview.Width(), preview.Height() - 1);
            m_pPreview->ShowWindow(SW_SHOW);
        }
    }
    if (m_pSplash) m_pSplash->ShowWindow(SW_HIDE);
    m_pSplash.reset();
}

// Appends to the menu, so a refill must empty it first. Ids skip separators: with three pages and
// the filter item, the pages get 1 to 3, the filter 4 and the sound switch 5. Without the filter
// item the switch gets 4, which is why its id is stored anew each time.
void CViewerDlg::FillOptionsMenu(const std::vector<std::string>& pages, bool withAudioFilter) {
    int next = 1;
    for (const std::string& entry : pages) {
        if (entry == CCapStuffp::kSeparator) {
            m_optionsMenu.AddItem(CSkinPopupMenu::kSeparator, "", 0, kNoIcon);
        } else {
            m_optionsMenu.AddItem(0, entry, next++, kNoIcon);
        }
    }
    if (withAudioFilter && m_pCapture->m_nAudioOn) m_optionsMenu.AddItem(0, "Audio Capture Filter", next++, kNoIcon);
    m_optionsMenu.AddItem(CSkinPopupMenu::kSeparator, "", 0, kNoIcon);
    m_optionsMenu.AddItem(0, "Audio Capture", next, m_pCapture->m_nAudioOn ? kCheckIcon : kNoIcon);
    m_nAudioItemId = next;
}

// Reads m_nAudioOn, so call it after each change of that flag. The two states use the same pair of
// bitmaps with every place swapped.
void CViewerDlg::SetAudioLooks() {
    if (m_pCapture->m_nAudioOn) {
        SetLooks(IDC_AUDIO, ids::IDB_AUDIO_ON, ids::IDB_AUDIO_OFF, ids::IDB_AUDIO_OFF, ids::IDB_AUDIO_ON);
    } else {
        SetLooks(IDC_AUDIO, ids::IDB_AUDIO_OFF, ids::IDB_AUDIO_ON, ids::IDB_AUDIO_ON, ids::IDB_AUDIO_OFF);
    }
}

// Copies the frame into m_frame and hands it to one receiver at most. A copy that does not report
// 1 is dropped before its size is looked at.
void CViewerDlg::OnFrameReady() {
    int ok = 0;
    m_pCapture->CopyBuffer(m_frame.data(), ok);
    if (ok != 1) return;
    const int width = m_pCapture->m_nFrameWidth;
    const int height = m_pCapture->m_nFrameHeight;
    // The component never hands out more than the buffer; a size that claims
    // more is not trusted.
    if (width <= 0 || height <= 0 || static_cast<long>(width) * height * 3 > CCapStuffp::kMaxFrameBytes) return;
    // A pending snapshot comes before the surveillance, which does not see that frame.
    if (m_bSnapshotPending == 1) {
        m_album.AddFrame(m_frame.data(), width, height);
    } else if (m_pSurveillance) {
        m_album.Add(m_pSurveillance->OnFrame(m_frame.data(), width, height));
    }
}

// Nothing is copied here: the first flag asks the capture component for a picture, the second
// makes OnFrameReady put it into the album.
void CViewerDlg::RequestSnapshot() {
    m_pCapture->m_nGrabRequest = 1;
    m_bSnapshotPending = 1;
}

void CViewerDlg::OnPreviewSwitch() {
    if (Refuse("녹화중에는 미리보기 화면을 닫을 수 없습니다.")) return;
    if (!m_pPreview) return;
    // Asked before the hiding below, which would otherwise make the answer false each time.
    const bool wasShown = m_pPreview->IsWindowVisible();
    m_pPreview->ShowWindow(SW_HIDE);
    if (!wasShown) {
        m_pPreview->ShowWindow(SW_SHOW);
        SetLooks(IDC_PREVIEW_SWITCH, ids::IDB_SWITCH_ON, ids::IDB_SWITCH_ON_HOVER, ids::IDB_SWITCH_ON_HOVER, 0);
    } else {
        SetLooks(IDC_PREVIEW_SWITCH, ids::IDB_SWITCH_OFF, ids::IDB_SWITCH_OFF_HOVER, ids::IDB_SWITCH_OFF_HOVER, 0);
    }
}

// Brings the button in line with a preview that is already closed; the looks match the hiding
// branch of OnPreviewSwitch.
void CViewerDlg::OnPreviewClosed() {
    SetLooks(IDC_PREVIEW_SWITCH, ids::IDB_SWITCH_OFF, ids::IDB_SWITCH_OFF_HOVER, ids::IDB_SWITCH_OFF_HOVER, 0);
}

void CViewerDlg::OnResolutionMenu() {
    if (Refuse("녹화중에는 화면 크기를 바꿀 수 없습니다.")) return;
    CSkinPopupMenu menu;
    menu.m_crBorder = kResolutionBorder;
    menu.m_crText = kResolutionText;
    menu.m_crBackground = kResolutionBackground;
    menu.m_crHotBackground = kResolutionHot;
    menu.Init(m_pOwn, -1);
    const SizeRange range = SizesOfClass(m_nResolutionClass);
    // Ids are the position in the range plus 1, as results below 1 count as no choice. In class 0,
    // id 1 leads back to kSizes[1], 352 x 288.
    for (std::size_t i = 0; i < range.count; ++i)
        menu.AddItem(0, kSizes[range.first + i].text, static_cast<int>(i) + 1, kNoIcon);
    CSkinButton* button = Button(IDC_RESOLUTION_MENU);
    const RECT at = button && button->Widget() ? button->GetWindowRect() : GetWindowRect();
    const int chosen = ShowMenu(menu, at.left, at.bottom);
    if (chosen < 1 || chosen > static_cast<int>(range.count)) return;
    const FrameSize& size = kSizes[range.first + static_cast<std::size_t>(chosen - 1)];
    // Comparing widths is enough, because no two rows of kSizes share one.
    if (size.width == m_pCapture->m_nFrameWidth) return;

    // ChangeResolution is given only the device index, so the new size is set in the component
    // beforehand.
    m_pCapture->m_nFrameWidth = size.width;
    m_pCapture->m_nFrameHeight = size.height;
    const RECT before = m_pPreview->GetWindowRect();
    m_pPreview->ShowWindow(SW_HIDE);
    m_pCapture->ClearGraphs();
    m_pCapture->ChangeResolution(m_nDeviceIndex);
    const RECT after = m_pPreview->GetWindowRect();
    // Keeps the right edge where it was: with that edge at 1920, a new width of 320 puts the left
    // side at 1600.
    m_pPreview->MoveWindow(before.right - after.Width(), after.top, after.Width(), after.Height() - 1);
    m_pPreview->ShowWindow(SW_SHOW);
    // The surveillance reference no longer fits the frames; the red frame is
    // parked at the corner until the next selection or scroll.
    if (m_pSurveillance) m_pSurveillance->DropReference();
    m_album.SetSelectionFrame(RECT{0, 0, 0, 0});
}

void CViewerDlg::OnDeviceMenu() {
    if (Refuse("녹화중에는 장치를 변경할 수 없습니다.")) return;
    const int chosen = OpenMenuFromButton(IDC_DEVICE_MENU, m_deviceMenu);
    // Leaves everything running when the menu was dismissed or the current device was picked
    // again.
    if (chosen < 1 || chosen == m_nSeparatorId || chosen - 1 == m_nDeviceIndex) return;
    const int old = m_nDeviceIndex;
    m_nDeviceIndex = chosen - 1;
    m_pCapture->ClearGraphs();
    m_pCapture->InitStillGraph(m_nDeviceIndex);
    std::vector<std::string> pages;
    m_pCapture->MakeOptionMenu(pages);

    EnterMode(ModeChange::DeviceChosen);
    // The class may differ between devices, and the resolution menu builds its list from this
    // copy.
    m_nResolutionClass = m_pCapture->m_nResolutionClass;
    if (m_pPreview) m_pPreview->m_bErase = 0;

    if (!m_deviceList.empty() && m_nDeviceIndex < static_cast<int>(m_deviceList.size()))
        m_pCapture->InitSnapShot(m_deviceList[static_cast<std::size_t>(m_nDeviceIndex)], m_nDeviceIndex);
    if (!pages.empty()) {
        // Emptied first because FillOptionsMenu only appends; it also renews the id of the sound
        // switch.
        m_optionsMenu.RemoveAllItems();
        FillOptionsMenu(pages, false);
        // Menu ids are one above device indexes, hence the + 1 for both the old and the new item.
        m_deviceMenu.SetItemIcon(old + 1, kNoIcon);
        m_deviceMenu.SetItemIcon(m_nDeviceIndex + 1, kCheckIcon);
    }
}

void CViewerDlg::OnOptionsMenu() {
    if (Refuse("녹화중에는 옵션을 조정할 수 없습니다.")) return;
    const int chosen = OpenMenuFromButton(IDC_OPTIONS_MENU, m_optionsMenu);
    if (chosen < 1) return;
    // Tested before the page call, since this item is a switch and has no page behind it. Other
    // ids are turned back into positions counted from 0.
    if (chosen == m_nAudioItemId) {
        ToggleAudio();
        return;
    }
    if (m_pPreview) m_pPreview->m_bErase = 1;
    m_pCapture->CapturePinFilter(chosen - 1);
}

// Does nothing unless sound is available. The flag changes first, then the menu check and the
// button are both drawn from it.
void CViewerDlg::ToggleAudio() {
    if (m_pCapture->m_nAudioAvailable != 1) return;
    m_pCapture->m_nAudioOn = m_pCapture->m_nAudioOn ? 0 : 1;
    m_optionsMenu.SetItemIcon(m_nAudioItemId, m_pCapture->m_nAudioOn ? kCheckIcon : kNoIcon);
    SetAudioLooks();
}
