/*
 * Edits one picture held in two views: the stored view shows the file, the working view takes the
 * effects. Tree, file dialog and host all open a picture through OpenPicture, which fills both. An
 * effect first writes the working picture to a scratch file, then changes it, then commits the
 * scratch as the undo picture, while m_state tracks which effect is applied. Saving writes the
 * working view, tells the parent and reads the file back into the stored view. The views are made
 * in OnInitDialog, so opening, saving and effects must come after it.
 */
#include "editor/pictureeditor/CPictureEditorDlg.h"

#include <utility>

#include "editor/pagehost/EditorIds.h"
#include "editor/pagehost/WaitCursor.h"
#include "editor/pictureeditor/CUndoFiles.h"
#include "editor/pictureeditor/PictureEditorTemplate.h"
#include "editor/pictureeditor/RunEffectDialog.h"
#include "editor/pictureeditor/SaveNaming.h"
#include "imaging/view/LBitmapWindow.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/resources/ResourceModule.h"
#include "resources/skins/KvRes2Ids.h"
#include "toolkit/FailureLog.h"
#include "toolkit/InstallFolders.h"
#include "toolkit/KivoMessages.h"

using namespace platform;
using namespace editor;
using imaging::LBitmap;
using imaging::LBitmapWindow;

namespace {

constexpr DWORD kViewStyle = 0x10000012;
// Both views are 160 by 120: the stored one spans x from 350 to 510, the working one from 516 to
// 676, which leaves a gap of 6.
constexpr RECT kStoredView{350, 53, 350 + 160, 53 + 120};
constexpr RECT kWorkingView{516, 53, 516 + 160, 53 + 120};
constexpr RECT kTreePlace{18, 34, 18 + 309, 34 + 472};
constexpr RECT kPathPlace{339, 10, 339 + 344, 10 + 22};

// Saved pictures and the undo pair: 24 bits at quality factor 30.
constexpr int kSaveBits = 24;
constexpr int kSaveQuality = 30;

constexpr const char* kOpenTitle = "Get Picture File";
constexpr const char* kOpenFilter =
    "All(*.*)|*.*|Microsoft AVI|*.avi|MPEG-1 File|*.mpg;*.m1v|Bitmap File|*.bmp|JPEG File|*.jpg||";
constexpr const char* kSaveAsTitle = "Save Picture Image";
// The dialog's filterIndex refers to these entries and goes on to SaveAsTargetFor, so their order
// must not change on its own.
constexpr const char* kSaveAsFilter = "JPEG Files|*.jpg|Bitmap File|*.bmp||";
constexpr const char* kSaveFailedText = "그림을 저장하지 못했습니다. 편집한 그림은 그대로 있습니다.";
constexpr const char* kUndoLostText = "되돌리기 파일을 쓸 수 없어 이 효과는 되돌릴 수 없습니다.";

// view shows picture (moved in), in zoom mode 0.
void ShowIn(LBitmapWindow& view, LBitmap&& picture) {
    // Assigning through the base class replaces the picture alone; the view object and its window
    // stay in place.
    static_cast<imaging::LBitmapBase&>(view) = std::move(picture);
    view.SetZoomMode(imaging::kZoomOwnSize, true);
}

}  // namespace

CPictureEditorDlg::CPictureEditorDlg(const ResourcePack* skin, const ResourcePack* own)
    : CPageDlg(PictureEditorTemplate()), m_pSkin(skin), m_pOwn(own) {}

CPictureEditorDlg::~CPictureEditorDlg() = default;

CSkinButton& CPictureEditorDlg::Button(int id) {
    const int effect = EffectIndexOf(id);
    if (effect >= 0) return m_effects[static_cast<std::size_t>(effect)];
    for (std::size_t i = 0; i < m_commands.size(); ++i)
        if (CommandRows()[i].id == id) return m_commands[i];
    // An id found in neither table gets the first command button, because a reference has to refer
    // to something.
    return m_commands[0];
}

bool CPictureEditorDlg::ShowsApplied(int id) const {
    const int effect = EffectIndexOf(id);
    return effect >= 0 && m_bShowsApplied[static_cast<std::size_t>(effect)];
}

bool CPictureEditorDlg::OnInitDialog() {
    CPageDlg::OnInitDialog();
    SetPageBackground(LoadBitmap(m_pSkin, kivo::skin::kvres2::IDB_PAGE_EDIT_BACKGROUND));

    m_tree.SubclassDlgItem(IDC_EDIT_TREE, this);
    // The tree control must be bound before this, since the album tree works on it from here on.
    m_albumTree.Init(m_tree, m_pOwn);
    m_albumTree.Rebuild(CAlbumFolderTree::PictureRoots(false));

    m_pStoredView = std::make_unique<LBitmapWindow>();
    m_pStoredView->CreateWnd(this, 0, kViewStyle, kStoredView.left, kStoredView.top, kStoredView.Width(),
                             kStoredView.Height());
    m_pWorkingView = std::make_unique<LBitmapWindow>();
    m_pWorkingView->CreateWnd(this, 1, kViewStyle, kWorkingView.left, kWorkingView.top, kWorkingView.Width(),
                              kWorkingView.Height());

    m_tree.MoveWindow(kTreePlace);
    m_pathLabel.SubclassDlgItem(IDC_EDIT_PATH, this);
    m_pathLabel.SetTextColor(0xFFFFFF);
    m_pathLabel.MoveWindow(kPathPlace);
    SetUpButtons();
    return true;
}

void CPictureEditorDlg::SetUpButtons() {
    // The undo button too takes the shape of its look, like every other
    // button: its whole rectangle would show the skin's key colour at the
    // corners.
    for (std::size_t i = 0; i < m_commands.size(); ++i)
        SetUpSkinButton(m_commands[i], m_commandLooks[i], m_pSkin, *this, CommandRows()[i]);
    for (std::size_t i = 0; i < m_effects.size(); ++i)
        SetUpSkinButton(m_effects[i], m_effectLooks[i], m_pSkin, *this, EffectRows()[i].button);
    // Every effect button takes the GrayScale button's size.
    const RECT size = m_effects[0].GetClientRect();
    // SetUpSkinButton has already put the buttons at these points; this second move keeps the
    // place and changes the size.
    for (std::size_t i = 0; i < m_effects.size(); ++i) {
        const platform::POINT at = EffectRows()[i].button.at;
        m_effects[i].MoveWindow(at.x, at.y, size.Width(), size.Height());
    }
}

void CPictureEditorDlg::RereadFolders() { m_albumTree.Rebuild(CAlbumFolderTree::PictureRoots(true)); }

void CPictureEditorDlg::EditPicture(const std::string& path) {
    toolkit::LogPictureFailure("opening " + path, OpenPicture(path));
}

int CPictureEditorDlg::OpenPicture(const std::string& path) {
    // Read into a picture of our own first: a file that cannot be read
    // leaves both views, the path and the effects as they were.
    LBitmap working;
    if (const int result = working.Load(path, 0); result != imaging::kSuccess) return result;
    LBitmap stored;
    // Both pictures are complete before either view is touched, so a failed copy changes nothing
    // either.
    if (const int result = stored.Copy(working); result != imaging::kSuccess) return result;
    ShowIn(*m_pStoredView, std::move(stored));
    ShowIn(*m_pWorkingView, std::move(working));
    m_strCurrentPath = path;
    m_pathLabel.SetWindowText(path);
    ResetEffectState();
    return imaging::kSuccess;
}

void CPictureEditorDlg::OnTreeSelChanged(HTREEITEM item) {
    if (m_bRefreshGuard || !item) return;
    // The result is dropped: an item whose path is not a readable picture leaves the page as it
    // was, without a message.
    OpenPicture(m_albumTree.FullPath(item));
}

FileDialogResult CPictureEditorDlg::AskForFile(bool open, const char* title, const char* filter) {
    FileDialogRequest request;
    request.open = open;
    request.title = title;
    request.initialDir = GetPicturesFolder();
    request.flags = OFN_PATHMUSTEXIST;
    request.filter = filter;
    request.owner = GetSafeHwnd();
    return ShowFileDialog(request);
}

void CPictureEditorDlg::OnOpen() {
    const FileDialogResult chosen = AskForFile(true, kOpenTitle, kOpenFilter);
    if (!chosen.ok || chosen.paths.empty()) return;
    toolkit::LogPictureFailure("opening " + chosen.paths.front(), OpenPicture(chosen.paths.front()));
}

bool CPictureEditorDlg::SaveWorking(const std::string& path, int format) {
    const int result = m_pWorkingView->Save(path, format, kSaveBits, kSaveQuality);
    // The failure is reported here, so callers simply return and leave path, views and effects
    // alone.
    if (result == imaging::kSuccess) return true;
    const std::string text =
        std::string(kSaveFailedText) + "\n\n" + path + "\n" + imaging::LBase::GetErrorString(result);
    MessageBox(GetSafeHwnd(), text, kEditorCaption, MB_OK | MB_ICONERROR);
    return false;
}

void CPictureEditorDlg::AnnounceSave() {
    Window* parent = GetParent();
    if (!parent) return;
    // The trees are rebuilt; a selection change meanwhile must not reload the views.
    m_bRefreshGuard = true;
    // SendMessage returns after the parent has handled the message, so the guard covers the whole
    // rebuild. A posted message would be handled after the guard was cleared.
    parent->SendMessage(WM_FOLDERS_CHANGED, 0, 0);
    m_bRefreshGuard = false;
}

void CPictureEditorDlg::OnSave() {
    // Nothing open: nothing to write (and no name to write it to).
    if (m_strCurrentPath.empty() || !m_pWorkingView->IsAllocated()) return;
    // The target's name and format are chosen together and may differ from the file that was
    // opened, so the target's path becomes the current one after the save.
    const SaveTarget target = SaveTargetFor(m_strCurrentPath);
    if (!SaveWorking(target.path, target.format)) return;
    m_strCurrentPath = target.path;
    m_pathLabel.SetWindowText(target.path);
    AnnounceSave();
    LBitmap stored;
    // Read back from disk rather than copied from the working view, so the stored view shows what
    // the save really wrote, including any JPEG loss.
    if (stored.Load(target.path, 0) == imaging::kSuccess) ShowIn(*m_pStoredView, std::move(stored));
    ResetEffectState();
}

void CPictureEditorDlg::OnSaveAs() {
    // A path is not required here, unlike in OnSave, because the user is about to choose one.
    if (!m_pWorkingView->IsAllocated()) return;
    const FileDialogResult chosen = AskForFile(false, kSaveAsTitle, kSaveAsFilter);
    if (!chosen.ok || chosen.paths.empty()) return;
    const SaveTarget target = SaveAsTargetFor(chosen.paths.front(), chosen.filterIndex);
    if (!SaveWorking(target.path, target.format)) return;
    AnnounceSave();
    m_strCurrentPath = target.path;
    LBitmap stored;
    if (stored.Load(target.path, 0) == imaging::kSuccess) ShowIn(*m_pStoredView, std::move(stored));
    m_pathLabel.SetWindowText(target.path);
    ResetEffectState();
}

void CPictureEditorDlg::OnStoredViewDoubleClick() {
    // Throws every change away: the working view reads the file again.
    if (m_strCurrentPath.empty()) return;
    LBitmap working;
    // Loading into a separate picture keeps the edits when the file can no longer be read.
    if (working.Load(m_strCurrentPath, 0) != imaging::kSuccess) return;
    ShowIn(*m_pWorkingView, std::move(working));
    ResetEffectState();
}

void CPictureEditorDlg::OnEffect(int index) {
    const EffectRow& row = EffectRows()[static_cast<std::size_t>(index)];
    if (!m_pWorkingView->IsAllocated()) return;
    if (m_pWorkingView->IsGrayScale() && !AcceptedOnGray(row.button.id)) return;
    // Taken before the effect runs, because GrayScale changes the answer and the 24-bit undo file
    // does not keep it.
    const bool wasGray = m_pWorkingView->IsGrayScale();
    // The scratch file stands in until the effect has succeeded, so a cancelled dialog does not
    // overwrite the previous undo picture.
    const bool scratchKept = m_undo.WriteScratch(*m_pWorkingView);
    if (!ApplyEffect(row)) return;  // cancelled: the undo step stays as it was
    // The undo step is the picture before this effect, or none: never an older one.
    const bool undoKept = scratchKept && m_undo.CommitScratch();
    // The effect counts as applied even when its undo picture was lost; undoKept tells the state
    // whether a step back exists.
    m_state.Applied(index, undoKept);
    m_bUndoGray = wasGray;
    ShowLook(index);
    if (undoKept)
        m_bToldUndoLost = false;
    else
        TellUndoLost();
}

bool CPictureEditorDlg::ApplyEffect(const EffectRow& row) {
    LBitmapWindow& working = *m_pWorkingView;
    if (row.kind == EffectKind::Dialog) {
        std::optional<LBitmap> changed = RunEffectDialog(row.dialogKind, row.code, working);
        // The dialog hands back a changed picture or nothing; with nothing the working view has
        // not been replaced.
        if (!changed) return false;
        ShowIn(working, std::move(*changed));
        Invalidate();
        return true;
    }
    const WaitCursor wait(*this);
    // An effect that runs without a dialog needs its own case here: the default answers false, and
    // OnEffect then stops before committing an undo step.
    switch (row.button.id) {
    case IDC_EFFECT_GRAYSCALE: return working.GrayScale(8) == imaging::kSuccess;
    case IDC_EFFECT_INVERT: return working.Invert() == imaging::kSuccess;
    case IDC_EFFECT_FLIP: return working.Flip() == imaging::kSuccess;
    case IDC_EFFECT_REVERSE: return working.Reverse() == imaging::kSuccess;
    default: return false;
    }
}

void CPictureEditorDlg::OnUndo() {
    if (!m_state.UndoAvailable()) return;
    LBitmapWindow& working = *m_pWorkingView;
    LBitmap before;
    // The undo picture must be in memory before the commit below, which overwrites the file it
    // comes from.
    if (CUndoFiles::LoadUndo(before) != imaging::kSuccess) {
        m_state.DropUndo();
        TellUndoLost();
        return;
    }
    const bool wasGray = working.IsGrayScale();
    // The working picture goes to undo.bmp, so the next press swaps back.
    const bool swapKept = m_undo.WriteScratch(working) && m_undo.CommitScratch();
    // The state flips between undone and redone and names the effect concerned. Example: after
    // GrayScale on a colour picture, the first press brings the colour back and clears the applied
    // mark; the second sets it again and takes the GrayScale branch below.
    const int index = m_state.Swapped();
    if (EffectRows()[static_cast<std::size_t>(index)].kind == EffectKind::GrayScale && m_state.IsApplied(index)) {
        // A redo of GrayScale: the file holds 24 bits, so the picture it
        // replaces (the colour one) is made grey again.
        before.Copy(working);
        // The grey picture is computed from the colour one still in the working view, so the
        // loaded file is not used for this redo.
        before.GrayScale(8);
    } else if (m_bUndoGray) {
        before.GrayScale(8);  // it was grey before it went into the 24-bit file
    }
    // Until here the flag described the picture just loaded; from now on it describes the one just
    // written, so it must not be set any earlier.
    m_bUndoGray = wasGray;
    ShowIn(working, std::move(before));
    ShowLook(index);
    if (swapKept) {
        m_bToldUndoLost = false;
    } else {
        // The swap on screen stands, but no picture was stored for the next press, so the step is
        // withdrawn.
        m_state.DropUndo();
        TellUndoLost();
    }
}

void CPictureEditorDlg::ResetEffectState() {
    m_state.Reset();
    // Runs over every effect, since marks from several earlier effects may be showing.
    for (int i = 0; i < kEffectCount; ++i) ShowLook(i);
}

void CPictureEditorDlg::ShowLook(int index) {
    const auto i = static_cast<std::size_t>(index);
    const bool applied = m_state.IsApplied(index);
    const SkinButtonLooks& looks = m_effectLooks[i];
    // There is no separate picture for an applied effect: its hover look serves as the normal one
    // until the mark is cleared.
    m_effects[i].SetNormalBitmap(applied ? looks.hover.get() : looks.normal.get());
    m_effects[i].Enable(1);
    m_bShowsApplied[i] = applied;
}

void CPictureEditorDlg::TellUndoLost() {
    // Once, until an undo picture can be written again.
    if (m_bToldUndoLost) return;
    m_bToldUndoLost = true;
    const std::string text = std::string(kUndoLostText) + "\n\n" + GetUndoFolder();
    MessageBox(GetSafeHwnd(), text, kEditorCaption, MB_OK | MB_ICONWARNING);
}

void CPictureEditorDlg::OnStaticLButtonUp(int id) {
    switch (id) {
    case IDC_EDIT_OPEN: OnOpen(); return;
    case IDC_EDIT_SAVE: OnSave(); return;
    case IDC_EDIT_SAVE_AS: OnSaveAs(); return;
    case IDC_EDIT_UNDO: OnUndo(); return;
    default: {
        // EffectIndexOf gives a negative number for an id that is no effect, and such a click is
        // ignored.
        const int effect = EffectIndexOf(id);
        if (effect >= 0) OnEffect(effect);
        return;
    }
    }
}

bool CPictureEditorDlg::PreTranslateMessage(MSG& msg) {
    // The double click is addressed to the view's own window, so the page's WindowProc would not
    // see it. The pointer is tested because messages can arrive before OnInitDialog has made the
    // view.
    if (msg.message == WM_LBUTTONDBLCLK && m_pStoredView && msg.hwnd == m_pStoredView->GetBitmapWnd())
        OnStoredViewDoubleClick();
    return CPageDlg::PreTranslateMessage(msg);
}

LRESULT CPictureEditorDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_STATIC_LBUTTONUP: OnStaticLButtonUp(static_cast<int>(wParam)); return 0;
    case WM_NOTIFY: {
        const auto onSelect = [this](HTREEITEM item) { OnTreeSelChanged(item); };
        // An empty answer means the notification was not dealt with here, and it goes on to the
        // base class.
        if (const auto answer = CAlbumFolderTree::OnNotify(IDC_EDIT_TREE, lParam, onSelect)) return *answer;
        break;
    }
    default: break;
    }
    return CPageDlg::WindowProc(message, wParam, lParam);
}
