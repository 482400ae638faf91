/*
 * Runs an AVI to MPEG conversion behind a skinned dialog. A click arrives in WindowProc and
 * StartConversion runs the encoder on a thread; progress comes in as window messages, and the
 * result is queued to OnConversionDone on the interface thread, which sends the record, shows the
 * outcome and closes the dialog. m_bIdle keeps a second run from starting meanwhile, and m_ending
 * silences a result that arrives once closing has begun.
 */
#include "CConvertDlg.h"

#include <QMetaObject>

#include <cstdio>

#include "ConvertFailureText.h"
#include "ConvertResources.h"
#include "ConvertTemplates.h"
#include "platform/core/Controls.h"
#include "platform/dialogs/Dialogs.h"
#include "encoder/EncodeResult.h"
#include "resources/skins/MpegPackIds.h"
#include "toolkit/InstallFolders.h"

using namespace platform;
namespace ids = kivo::skin::mpegpack;

namespace {

constexpr POINT kConvertPos{122, 144};
constexpr POINT kCancelPos{187, 144};
constexpr POINT kChoosePos{271, 48};
constexpr POINT kExitPos{342, 1};
// Rectangles hold left, top, right and bottom, written here as origin plus size: this one is 121
// by 16 pixels.
constexpr RECT kPathRect{144, 49, 144 + 121, 49 + 16};
constexpr RECT kCounterRect{144, 75, 144 + 121, 75 + 16};
constexpr RECT kProgressRect{90, 104, 90 + 196, 104 + 12};

// The bar counts in 16 bits; larger totals are scaled into that range.
constexpr int kBarMax = 0xFFFF;

// Totals up to 65535, 0 among them, return early, so the division never meets a zero. For value
// 50000 of 100000 the product is 3276750000, too large for an int, hence the wider type; the
// result is 32767.
int BarValue(int value, int total) {
    if (total <= kBarMax) return value;
    return static_cast<int>(static_cast<long long>(value) * kBarMax / total);
}

}  // namespace

CConvertDlg::CConvertDlg(const ResourcePack* skin) : CSkinDialog(kConvertTemplate), m_pSkin(skin) {}

CConvertDlg::~CConvertDlg() {
    // The thread uses m_encoder and this object, so it has to be finished before the members go;
    // destroying a std::thread that is still joinable would also terminate the program.
    StopWorker();
    DestroyWindow();
}

bool CConvertDlg::OnInitDialog() {
    m_pIcon = m_pSkin ? m_pSkin->LoadBitmap(ids::IDI_MPEG_PROGRAM) : nullptr;
    SetIcon(m_pIcon.get(), true);
    SetIcon(m_pIcon.get(), false);
    SetSkin(m_pSkin ? m_pSkin->LoadBitmap(ids::IDB_MPEG_BACKGROUND) : nullptr, SkinShape::Plain);

    m_convertLooks.Load(m_pSkin, ids::IDB_MPEG_CONVERT_NORMAL, ids::IDB_MPEG_CONVERT_HOVER,
                        ids::IDB_MPEG_CONVERT_PRESSED, IDB_CONVERT_DISABLED);
    m_cancelLooks.Load(m_pSkin, ids::IDB_MPEG_CANCEL_NORMAL, ids::IDB_MPEG_CANCEL_HOVER, ids::IDB_MPEG_CANCEL_PRESSED,
                       IDB_CANCEL_DISABLED);
    m_chooseLooks.Load(m_pSkin, ids::IDB_MPEG_CHOOSE_NORMAL, ids::IDB_MPEG_CHOOSE_HOVER, ids::IDB_MPEG_CHOOSE_PRESSED,
                       IDB_CHOOSE_DISABLED);
    m_exitLooks.Load(m_pSkin, ids::IDB_MPEG_EXIT_NORMAL, ids::IDB_MPEG_EXIT_HOVER, ids::IDB_MPEG_EXIT_PRESSED,
                     IDB_EXIT_DISABLED);
    m_convertLooks.BindButton(m_convert, *this, IDC_CONVERT, kConvertPos, "Mpeg 압축");
    m_cancelLooks.BindButton(m_cancel, *this, IDC_CANCEL, kCancelPos, "취소");
    m_chooseLooks.BindButton(m_choose, *this, IDC_CHOOSE, kChoosePos, "파일 선택");
    m_exitLooks.BindButton(m_exit, *this, IDC_EXIT, kExitPos, "종료");

    if (m_pathEdit.SubclassDlgItem(IDC_AVI_PATH, this)) {
        m_pathEdit.MoveWindow(kPathRect);
        // The same limit that ChooseFile applies to a chosen name.
        m_pathEdit.SendMessage(EM_LIMITTEXT, kMaxAviPath);
        m_pathEdit.SetWindowText(m_aviPath);
    }
    if (m_counter.SubclassDlgItem(IDC_COUNTER, this)) m_counter.MoveWindow(kCounterRect);
    if (m_progress.SubclassDlgItem(IDC_PROGRESS, this)) m_progress.MoveWindow(kProgressRect);
    SetWindowText(kConvertCaption);
    return true;
}

LRESULT CConvertDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_STATIC_LBUTTONUP: OnStaticLButtonUp(static_cast<int>(wParam)); return 0;
    case WM_ENCODE_TOTAL: OnEncodeTotal(wParam); return 0;
    case WM_ENCODE_PROGRESS: OnEncodeProgress(wParam); return 0;
    default: return CSkinDialog::WindowProc(message, wParam, lParam);
    }
}

void CConvertDlg::OnStaticLButtonUp(int id) {
    switch (id) {
    case IDC_CHOOSE: ChooseFile(); break;
    case IDC_CONVERT: StartConversion(); break;
    case IDC_CANCEL:
    case IDC_EXIT: EndNow(); break;
    default: break;
    }
}

void CConvertDlg::ChooseFile() {
    FileDialogRequest request;
    request.open = true;
    request.filter = "Microsoft AVI|*.avi||";
    request.title = "Get Avi File";
    request.initialDir = GetMovieFolder();
    request.fileName = m_aviPath;
    request.flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN;
    request.owner = GetSafeHwnd();
    const FileDialogResult chosen = ShowFileDialog(request);
    // A name longer than the path buffer is refused like a cancel.
    if (!chosen.ok || chosen.paths.empty() || chosen.paths.front().size() > kMaxAviPath) return;
    m_aviPath = chosen.paths.front();
    m_pathEdit.SetWindowText(m_aviPath);
}

void CConvertDlg::StartConversion() {
    if (!m_bIdle) {
        MessageBox(GetSafeHwnd(), kBusyText, kConvertCaption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (m_aviPath.empty()) return;
    // Cleared before the thread starts, so a further click gets the busy box; OnConversionDone
    // sets it again.
    m_bIdle = 0;
    SetCursor(Cursor::Wait);
    m_encoder.SetHWnd(GetSafeHwnd());
    // Assigning to a std::thread that is still joinable would terminate the program.
    if (m_worker.joinable()) m_worker.join();
    // The worker keeps its own copy: choosing another file meanwhile changes nothing.
    m_worker = std::thread([this, path = m_aviPath] {
        std::string name;
        const int code = m_encoder.MakeMpgFromAvi(path.c_str(), name);
        // Back on the user-interface thread; dropped if the window is gone.
        QMetaObject::invokeMethod(
            this, [this, code, name, path] { OnConversionDone(code, name, path); }, Qt::QueuedConnection);
    });
}

void CConvertDlg::OnConversionDone(int code, const std::string& name, const std::string& path) {
    // Queueing this call was the thread's last step, so the join hardly waits.
    if (m_worker.joinable()) m_worker.join();
    // EndNow ran while this call was in the queue. The dialog already has its result, so no
    // record, box or second EndDialog may follow.
    if (m_ending) return;
    m_resultName = code == 0 ? name : std::string();
    m_bIdle = 1;
    SetCursor(Cursor::Arrow);
    // Sent before the box opens, so the receiving window need not wait for the user to dismiss it.
    SendCompletionRecord();
    if (code == 0) {
        MessageBox(GetSafeHwnd(), kDoneText, kConvertCaption, MB_OK | MB_ICONINFORMATION);
    } else {
        // A failure is never reported as a completed compression.
        m_failed = true;
        std::fprintf(stderr, "MpegPack: converting %s failed: %s\n", path.c_str(),
                     std::string(encoder::Describe(static_cast<encoder::EncodeResult>(code))).c_str());
        MessageBox(GetSafeHwnd(), ConvertFailureText(code), kConvertCaption, MB_OK | MB_ICONERROR);
    }
    // Tested again because the dialog may have been ended while the box was up; the result given
    // then must stand.
    if (!m_ending) EndDialog(IDOK);
}

void CConvertDlg::SendCompletionRecord() {
    if (!m_hNotify) return;
    COPYDATASTRUCT record;
    record.dwData = COPYDATA_MPEG_DONE;
    // The receiver has to take the length from here: "out.mpg" gives 7. The text itself stays in
    // m_resultName and is lent only for the duration of the call.
    record.cbData = static_cast<DWORD>(m_resultName.size());  // no terminating zero
    record.lpData = m_resultName.data();
    // A window that is gone answers 0 at once; nothing is reported then.
    platform::SendMessage(m_hNotify, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
}

// Has to arrive before the progress messages, which use the total and its text stored here.
// MAKELPARAM packs the upper limit into 16 bits, so a total of 100000 gives a bar from 0 to 65535.
void CConvertDlg::OnEncodeTotal(WPARAM total) {
    m_total = static_cast<int>(total);
    m_totalText = std::to_string(m_total);
    m_progress.SendMessage(PBM_SETRANGE, 0, MAKELPARAM(0, std::min(m_total, kBarMax)));
    m_progress.SendMessage(PBM_SETPOS, 0);
    m_counter.SetWindowText("0 / " + m_totalText);
}

void CConvertDlg::OnEncodeProgress(WPARAM current) {
    const int count = static_cast<int>(current);
    // Only the bar is scaled; the counter shows the true number.
    m_progress.SendMessage(PBM_SETPOS, static_cast<WPARAM>(BarValue(count, m_total)));
    m_counter.SetWindowText(std::to_string(count) + " / " + m_totalText);
}

// Does not wait for the thread, so the window closes at once; the destructor joins it. m_ending is
// set first, so that a completion already queued finds it.
void CConvertDlg::EndNow() {
    m_ending = true;
    m_encoder.Cancel();
    EndDialog(IDCANCEL);
}

void CConvertDlg::StopWorker() {
    m_ending = true;
    // Without the cancel, the join would last until the whole movie was converted.
    m_encoder.Cancel();
    if (m_worker.joinable()) m_worker.join();
}
