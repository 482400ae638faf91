// Recording, the surveillance mode switch, and starting the companion programs.
#include "platform/dialogs/Dialogs.h"
#include "platform/shell/CommandLine.h"
#include "platform/shell/Shell.h"
#include "toolkit/InstallFolders.h"
#include "viewer/app/CViewerDlg.h"
#include "viewer/app/RecordingNames.h"
#include "viewer/common/EditorNotice.h"
#include "viewer/surveillance/Surveillance.h"

using namespace platform;
using namespace viewer;

void CViewerDlg::ToggleRecording() {
    CCapStuffp& capture = *m_pCapture;
    if (m_mode != ViewerMode::Recording) {
        const std::string file =
            m_bUseChosenFile == 1 ? m_strChosenFile : AutomaticRecordingName(GetMovieFolder(), LocalTime());
        m_strLastRecording = file;
        capture.ClearGraphs();
        if (capture.InitCaptureGraph(file, m_nDeviceIndex) == 0) {
            SetTimer(TIMER_RECORDING, TIMER_RECORDING_MS);
            EnterMode(ModeChange::RecordingStarted);
        } else {
            capture.ClearGraphs();
            capture.InitStillGraph(m_nDeviceIndex);
            EnterMode(ModeChange::RecordingFailed);
        }
        return;
    }
    capture.ClearGraphs();
    capture.InitStillGraph(m_nDeviceIndex);
    KillTimer(TIMER_RECORDING);
    EnterMode(ModeChange::RecordingStopped);
}

// The capture component ended a recording by itself and closed its file:
// the viewer goes back to the live picture as after "recording off", and a
// full disk is said, since the recording stopped short.
void CViewerDlg::OnRecordingStopped(WPARAM reason) {
    if (m_mode != ViewerMode::Recording) return;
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
    // The watch has its own flag beside the mode: a device change returns the
    // mode to the live picture while the watch goes on (ViewerModes.cpp).
    m_bSurveillanceOn = m_bSurveillanceOn ? 0 : 1;
    if (m_bSurveillanceOn) {
        EnterMode(ModeChange::SurveillanceOn);
        if (m_pSurveillance) m_pSurveillance->Begin();
        SetTimer(TIMER_SURVEILLANCE, TIMER_SURVEILLANCE_MS);
        return;
    }
    KillTimer(TIMER_SURVEILLANCE);
    EnterMode(ModeChange::SurveillanceOff);
    NotifyEditorFoldersChanged();
}
