#pragma once
// KivoView's main window: the shaped window with the mode, menu and action
// buttons and the album strip, the owner of the camera component, the
// floating preview window, the popup menus, the album and the surveillance.
// It runs the mode state machine (stopped, preview, recording, surveillance)
// and turns every button, menu choice and component message into the
// component calls, look changes and menu changes of that machine.
//
// The implementation is split by concern: CViewerDlg.cpp (start, messages,
// painting, dragging, live picture, EnterMode), CViewerDlgCapture.cpp (capture
// start, frames, preview window, device, options, size and sound),
// CViewerDlgMenus.cpp (menus, help, about box) and CViewerDlgRecording.cpp
// (recording, surveillance, companion programs). User-interface thread only.
#include <array>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "capture/CCapStuffp.h"
#include "platform/core/Static.h"
#include "platform/resources/ResourcePack.h"
#include "toolkit/SkinButton.h"
#include "toolkit/SkinDialog.h"
#include "viewer/album/AlbumStrip.h"
#include "viewer/app/CPreviewWnd.h"
#include "viewer/app/CSplashDlg.h"
#include "viewer/app/ViewerIds.h"
#include "viewer/app/ViewerLooks.h"
#include "viewer/app/ViewerModes.h"
#include "viewer/app/ViewerSettings.h"
#include "viewer/menu/SkinPopupMenu.h"

class CSurveillance;

class CViewerDlg : public CSkinDialog {
public:
    // skin: the KvRes pack; own: the viewer's own pack (icon 128, menu strip
    // 134). Neither is owned; both may be null and must outlive the window.
    CViewerDlg(const platform::ResourcePack* skin, const platform::ResourcePack* own, ViewerSettings settings);
    // Ends the window; the component gets SnapShotDestroy before it is deleted.
    ~CViewerDlg() override;

    // The mode's number (MODE_STOPPED .. MODE_SURVEILLANCE).
    int Mode() const { return static_cast<int>(m_mode); }
    // The button bound to that control id, or nullptr.
    CSkinButton* Button(int id);
    // The skin id of the picture a button or the status control shows now (0: none).
    int ShownLook(int id);
    // The skin id of a button's normal look (what it shows when enabled and idle).
    int NormalLook(int id) const;
    CSkinPopupMenu& ModeMenu() { return m_modeMenu; }
    CSkinPopupMenu& DeviceMenu() { return m_deviceMenu; }
    CSkinPopupMenu& OptionsMenu() { return m_optionsMenu; }
    CPreviewWnd& Preview() { return *m_pPreview; }
    CAlbumStrip& Album() { return m_album; }
    // The surveillance mode's frame test and store (exists once the window was created).
    CSurveillance* Surveillance() { return m_pSurveillance.get(); }
    CCapStuffp& Capture() { return *m_pCapture; }
    const std::vector<std::string>& DeviceList() const { return m_deviceList; }
    int DeviceIndex() const { return m_nDeviceIndex; }
    int AudioItemId() const { return m_nAudioItemId; }
    int SeparatorId() const { return m_nSeparatorId; }
    const std::string& LastRecording() const { return m_strLastRecording; }
    const std::string& ChosenFile() const { return m_strChosenFile; }
    bool UsesChosenFile() const { return m_bUseChosenFile != 0; }
    bool SurveillanceOn() const { return m_bSurveillanceOn != 0; }
    int SnapshotPending() const { return m_bSnapshotPending; }
    const std::string& HomePage() const { return m_settings.homePage; }
    // The help page F1 and the help menu open.
    static std::string HelpTopicPath();

    bool PreTranslateMessage(platform::MSG& msg) override;

    // The main window's home-page corner, client coordinates.
    static constexpr platform::RECT kHomePageRect{258, 303, 370, 327};

protected:
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

    // Every popup menu opens through here: shows it at the screen point and
    // returns the chosen id (0: none). Tests override it to choose an item
    // without a modal loop.
    virtual int ShowMenu(CSkinPopupMenu& menu, int x, int y);
    // The local time recordings are named after (tests fix it).
    virtual std::tm LocalTime() const;

private:
    // CViewerDlg.cpp
    void SetUpButtons();
    void ApplyWindowShape();
    void OnStaticLButtonUp(int id);
    void OnLButtonDown(platform::POINT point);
    void OnMouseMove(platform::POINT point);
    void OnLButtonUp(platform::POINT point);
    void OnPaint(platform::DeviceContext& dc);
    void OnTimer(platform::UINT_PTR id);
    void ToggleLivePicture();
    void SetNormalLook(int id, int look);
    void SetLooks(int id, int normal, int hover, int pressed, int disabled);
    void EnableButtons(const viewer::IdList& buttons, int flag);
    // The only way the mode changes: applies the event's rule (ViewerModes.h).
    void EnterMode(viewer::ModeChange change);
    void ShowStatus(int look);
    static int HoverLookOf(int id);
    // CViewerDlgCapture.cpp
    void OnViewerStart();
    void OnFrameReady();
    void RequestSnapshot();
    void OnPreviewSwitch();
    void OnPreviewClosed();
    void OnResolutionMenu();
    void OnDeviceMenu();
    void OnOptionsMenu();
    void ToggleAudio();
    void FillOptionsMenu(const std::vector<std::string>& pages, bool withAudioFilter);
    void SetAudioLooks();
    bool Refuse(const char* message);
    // CViewerDlgMenus.cpp
    void SetUpMenus();
    void InitMenuColours(CSkinPopupMenu& menu, int iconStrip);
    int OpenMenuFromButton(int id, CSkinPopupMenu& menu);
    void OnModeMenu();
    void OnAlbumMenu();
    void OnHelpMenu();
    void OpenHelp();
    // CViewerDlgRecording.cpp
    void ToggleRecording();
    void OnRecordingStopped(platform::WPARAM reason);
    void ChooseRecordingFile();
    void StartConverter();
    void StartEditor();
    void ToggleSurveillance();

    const platform::ResourcePack* m_pSkin;
    const platform::ResourcePack* m_pOwn;
    ViewerSettings m_settings;
    CViewerLooks m_looks;
    CViewerLooks m_ownLooks;
    CAlbumStrip m_album;
    std::unique_ptr<CCapStuffp> m_pCapture;
    std::array<CSkinButton, 16> m_buttons;
    std::array<int, 16> m_normalLooks{};  // skin id of each button's normal look
    platform::Static m_status;
    CSkinPopupMenu m_modeMenu;
    CSkinPopupMenu m_deviceMenu;
    CSkinPopupMenu m_optionsMenu;
    std::unique_ptr<CPreviewWnd> m_pPreview;
    std::unique_ptr<CSplashDlg> m_pSplash;
    std::unique_ptr<CSurveillance> m_pSurveillance;
    std::vector<unsigned char> m_frame;  // CopyBuffer's target, kMaxFrameBytes

    int m_nDeviceIndex = 0;
    int m_bUseChosenFile = 0;
    std::string m_strChosenFile;
    std::string m_strLastRecording;
    std::vector<std::string> m_deviceList;
    viewer::ViewerMode m_mode = viewer::ViewerMode::Preview;
    int m_nSeparatorId = 0;
    int m_nAudioItemId = -1;
    int m_nResolutionClass = 0;
    int m_bSnapshotPending = 0;
    int m_bSurveillanceOn = 0;
    int m_nStatusIndex = 0;
    int m_bDragging = 0;
    platform::POINT m_dragStart;
    bool m_bStarted = false;
};
