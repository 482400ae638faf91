#pragma once
// The picture editor page (page 131): the album folder tree of the pictures
// and surveillance folders, the picture as stored and a working copy side by
// side, thirteen effect buttons (GrayScale, Invert, Flip and Reverse at once,
// the others through PicFx's effect dialogs), one step of undo and redo kept
// in the Undo folder, and saving the working copy as JPEG or BMP.
//
// A picture that cannot be read leaves the page as it was. A grey picture
// takes only Invert, Flip and Reverse. A save that fails is reported and
// changes nothing; an effect whose undo picture cannot be written is still
// applied, without an undo step. User-interface thread.
#include <array>
#include <memory>
#include <string>

#include "editor/album/CAlbumFolderTree.h"
#include "editor/pagehost/CPageDlg.h"
#include "editor/pagehost/SkinButtonSetup.h"
#include "editor/pictureeditor/CUndoFiles.h"
#include "editor/pictureeditor/EffectState.h"
#include "editor/pictureeditor/EffectTable.h"
#include "platform/core/Static.h"
#include "platform/core/TreeView.h"
#include "platform/dialogs/DialogTypes.h"
#include "toolkit/SkinButton.h"

namespace platform {
class ResourcePack;
}
namespace imaging {
class LBitmap;
class LBitmapWindow;
}  // namespace imaging

class CPictureEditorDlg : public CPageDlg {
public:
    // skin: the KvRes2 pack (background and buttons); own: the editor's own
    // pack (tree icons). Not owned; either may be null; both must outlive the page.
    CPictureEditorDlg(const platform::ResourcePack* skin, const platform::ResourcePack* own);
    ~CPictureEditorDlg() override;

    // Rebuilds the tree (roots "Pictures" and "Cctv"); the views stay.
    void RereadFolders() override;
    // Opens the picture in both views (the page stays as it was when it
    // cannot be read).
    void EditPicture(const std::string& path) override;

    // State, for tests.
    const std::string& CurrentPath() const { return m_strCurrentPath; }
    imaging::LBitmapWindow* StoredView() const { return m_pStoredView.get(); }
    imaging::LBitmapWindow* WorkingView() const { return m_pWorkingView.get(); }
    const editor::EffectState& Effects() const { return m_state; }
    CSkinButton& Button(int id);
    // The look an effect button shows now: its plain or its applied bitmap.
    bool ShowsApplied(int id) const;
    platform::TreeCtrl& Tree() { return m_tree; }
    const CAlbumFolderTree& AlbumTree() const { return m_albumTree; }
    platform::Static& PathLabel() { return m_pathLabel; }

protected:
    bool OnInitDialog() override;
    bool PreTranslateMessage(platform::MSG& msg) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void SetUpButtons();
    void OnStaticLButtonUp(int id);
    void OnTreeSelChanged(platform::HTREEITEM item);
    // The open or save dialog of the page: initial folder Pictures, the path must exist.
    platform::FileDialogResult AskForFile(bool open, const char* title, const char* filter);
    void OnOpen();
    void OnSave();
    void OnSaveAs();
    void OnUndo();
    void OnStoredViewDoubleClick();
    void OnEffect(int index);
    bool ApplyEffect(const editor::EffectRow& row);

    // Reads path; on success (kSuccess) both views show it and it becomes
    // current, else the imaging result and nothing changed.
    int OpenPicture(const std::string& path);
    // Writes the working picture; false (and the user told) when it failed.
    bool SaveWorking(const std::string& path, int format);
    // Tells the main window the pictures changed, without reloading the views.
    void AnnounceSave();
    void ResetEffectState();
    void ShowLook(int index);
    void TellUndoLost();

    const platform::ResourcePack* m_pSkin;
    const platform::ResourcePack* m_pOwn;
    platform::TreeCtrl m_tree;
    CAlbumFolderTree m_albumTree;
    platform::Static m_pathLabel;
    std::unique_ptr<imaging::LBitmapWindow> m_pStoredView;
    std::unique_ptr<imaging::LBitmapWindow> m_pWorkingView;
    std::array<CSkinButton, editor::kCommandCount> m_commands;
    std::array<SkinButtonLooks, editor::kCommandCount> m_commandLooks;
    std::array<CSkinButton, editor::kEffectCount> m_effects;
    std::array<SkinButtonLooks, editor::kEffectCount> m_effectLooks;

    std::string m_strCurrentPath;
    bool m_bRefreshGuard = false;  // set while this page's own save refreshes the trees
    editor::EffectState m_state;
    CUndoFiles m_undo;
    bool m_bUndoGray = false;        // the picture in undo.bmp was 8-bit grey
    bool m_bToldUndoLost = false;    // the user knows undo pictures cannot be written
    std::array<bool, editor::kEffectCount> m_bShowsApplied{};  // each effect button's look
};
