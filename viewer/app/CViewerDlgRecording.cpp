// Recording, the surveillance mode switch, and starting the companion programs.
#include "platform/dialogs/Dialogs.h"
#include "platform/shell/CommandLine.h"
#include "platform/shell/Shell.h"
#include "resources/skins/KvResIds.h"
#include "toolkit/InstallFolders.h"
#include "viewer/app/CViewerDlg.h"
#include "viewer/app/RecordingNames.h"
#include "viewer/common/EditorNotice.h"
#include "viewer/surveillance/Surveillance.h"

using namespace platform;
using namespace viewer;
namespace ids = kivo::skin::kvres;

void CViewerDlg::ToggleRecording() {
    CCapStuffp& capture = *m_pCapture;
    if (capture.m_nRecording == 0) {
        const std::string file =
            m_bUseChosenFile == 1 ? m_strChosenFile : AutomaticRecordingName(GetMovieFolder(), LocalTime());
        capture.m_strFileName = file;
        m_strLastRecording = file;
        capture.ClearGraphs();
        if (capture.InitCaptureGraph(file, m_nDeviceIndex) == 0) {
            SetTimer(TIMER_RECORDING, TIMER_RECORDING_MS);
            m_nMode = MODE_RECORDING;
            SetNormalLook(IDC_RECORD, ids::IDB_RECORD_PRESSED);
            EnableButtons({IDC_RECORD}, 1);
            EnableButtons({IDC_MPEG, IDC_SURVEILLANCE, IDC_LIVE, IDC_STILL, IDC_AUDIO}, 0);
            // The check stays on exactly the item of the current mode.
            m_modeMenu.SetItemIcon(ID_MODE_PREVIEW, kNoIcon);
            m_modeMenu.SetItemIcon(ID_MODE_RECORD, kCheckIcon);
            for (int item : {ID_MODE_PREVIEW, ID_MODE_SNAPSHOT, ID_MODE_CCTV, ID_MODE_MPEG})
                m_modeMenu.SetItemFlags(item, CSkinPopupMenu::kDisabled);
            m_optionsMenu.SetItemFlags(2, CSkinPopupMenu::kDisabled);
            capture.m_nRecording = 1;
        } else {
            capture.ClearGraphs();
            capture.InitStillGraph(m_nDeviceIndex);
            m_nMode = MODE_PREVIEW;
            capture.m_nRecording = 0;
        }
        return;
    }
    capture.ClearGraphs();
    capture.InitStillGraph(m_nDeviceIndex);
    KillTimer(TIMER_RECORDING);
    ShowStatus(ids::IDB_STATUS_FRAME_0);
    m_nMode = MODE_PREVIEW;
    SetNormalLook(IDC_RECORD, ids::IDB_RECORD_NORMAL);
    EnableButtons({IDC_RECORD, IDC_MPEG, IDC_SURVEILLANCE, IDC_LIVE, IDC_STILL, IDC_AUDIO}, 1);
    m_modeMenu.SetItemIcon(ID_MODE_RECORD, kNoIcon);
    m_modeMenu.SetItemIcon(ID_MODE_PREVIEW, kCheckIcon);
    for (int item : {ID_MODE_PREVIEW, ID_MODE_SNAPSHOT, ID_MODE_CCTV, ID_MODE_MPEG}) m_modeMenu.SetItemFlags(item, 0);
    m_optionsMenu.SetItemFlags(2, 0);
    capture.m_nRecording = 0;
}

// The capture component ended a recording by itself and closed its file:
// the viewer goes back to the live picture as after "recording off", and a
// full disk is said, since the recording stopped short.
void CViewerDlg::OnRecordingStopped(WPARAM reason) {
    if (m_pCapture->m_nRecording == 0) return;
    ToggleRecording();
    if (reason == CCapStuffp::kStoppedDiskFull)
        MessageBox(GetSafeHwnd(), "디스크 공간이 부족하여 녹화를 멈췄습니다. 멈추기 전까지 녹화한 부분은 저장되었습니다.",
                   kViewerCaption, MB_OK);
}

void CViewerDlg::ChooseRecordingFile() {
    if (Refuse("녹화 중에는 녹화할 파일을 바꿀 수 없습니다.")) return;
    FileDialogRequest request;
    request.open = false;
    request.fileName = "Capture";
    request.filter = "Microsoft AVI (*.avi)|*.avi||";
    request.initialDir = GetMovieFolder();
    request.title = "Set Capture File";
    request.flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN;
    request.owner = GetSafeHwnd();
    const FileDialogResult result = ShowFileDialog(request);
    if (!result.ok || result.paths.empty()) return;
    m_bUseChosenFile = 1;
    m_strChosenFile = ChosenRecordingFile(result.paths.front());
}

void CViewerDlg::StartConverter() {
    RunCommandLine(ConverterCommandLine(GetBinFolder() + "/MpegPack", m_strLastRecording, GetSafeHwnd()), false);
}

void CViewerDlg::StartEditor() {
    if (Refuse("녹화중에는 KivoEdit를 실행 할수 없습니다.")) return;
    RunCommandLine(EditorCommandLine(GetBinFolder() + "/KivoEdit"), false);
}

void CViewerDlg::ToggleSurveillance() {
    m_bSurveillanceOn = m_bSurveillanceOn ? 0 : 1;
    if (m_bSurveillanceOn) {
        m_nMode = MODE_SURVEILLANCE;
        SetNormalLook(IDC_SURVEILLANCE, ids::IDB_SURVEILLANCE_PRESSED);
        EnableButtons({IDC_SURVEILLANCE}, 1);
        EnableButtons({IDC_RECORD, IDC_LIVE}, 0);
        m_modeMenu.SetItemIcon(ID_MODE_PREVIEW, kNoIcon);
        m_modeMenu.SetItemIcon(ID_MODE_CCTV, kCheckIcon);
        for (int item : {ID_MODE_PREVIEW, ID_MODE_RECORD}) m_modeMenu.SetItemFlags(item, CSkinPopupMenu::kDisabled);
        if (m_pSurveillance) m_pSurveillance->Begin();
        SetTimer(TIMER_SURVEILLANCE, TIMER_SURVEILLANCE_MS);
        return;
    }
    KillTimer(TIMER_SURVEILLANCE);
    ShowStatus(ids::IDB_STATUS_FRAME_0);
    m_nMode = MODE_PREVIEW;
    SetNormalLook(IDC_SURVEILLANCE, ids::IDB_SURVEILLANCE_NORMAL);
    EnableButtons({IDC_SURVEILLANCE, IDC_RECORD, IDC_LIVE}, 1);
    m_modeMenu.SetItemIcon(ID_MODE_CCTV, kNoIcon);
    m_modeMenu.SetItemIcon(ID_MODE_PREVIEW, kCheckIcon);
    for (int item : {ID_MODE_PREVIEW, ID_MODE_RECORD}) m_modeMenu.SetItemFlags(item, 0);
    NotifyEditorFoldersChanged();
}
