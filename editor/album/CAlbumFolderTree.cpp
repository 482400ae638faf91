/*
 * Shows picture folders as a tree and turns a tree item back into a path. Init attaches the
 * control and has to run first; Rebuild then clears it and fills it from the disk. The items hold
 * only names, so a path is put together by walking up the parents. Notifications handed to
 * OnNotify report a new selection and set the colours of the items.
 */
#include "editor/album/CAlbumFolderTree.h"

#include "platform/files/FolderListing.h"
#include "platform/resources/ResourceModule.h"
#include "resources/skins/KivoEditIds.h"
#include "toolkit/InstallFolders.h"

using namespace platform;
namespace ids = kivo::skin::kivoedit;

namespace {

constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr UINT kSelectedWithFocus = CDIS_SELECTED | CDIS_FOCUS;  // 0x11

}  // namespace

// A root's text is more than a caption: BuildItemPath makes it the first part of the path, so
// changing it changes where FullPath looks.
std::vector<CAlbumFolderTree::Root> CAlbumFolderTree::PictureRoots(bool rebuilt) {
    return {Root{"Pictures", GetPicturesFolder()}, Root{rebuilt ? "Cctv" : "CCTV", GetCctvFolder()}};
}

void CAlbumFolderTree::Init(TreeCtrl& tree, const ResourcePack* own) {
    m_pTree = &tree;
    m_imageList.Create(16, 16, 0, 3, 3);
    // The pictures are numbered in the order they are added, and the kImage constants used for the
    // items index that order; change both together.
    for (const int id : {ids::IDI_TREE_FOLDER_OPEN, ids::IDI_TREE_FOLDER, ids::IDI_TREE_DOCUMENT_SELECTED,
                         ids::IDI_TREE_DOCUMENT}) {
        if (const BitmapPtr icon = LoadBitmap(own, id)) m_imageList.Add(*icon);
    }
    tree.SetImageList(&m_imageList);
    tree.SetBkColor(kBlack);
}

void CAlbumFolderTree::Rebuild(const std::vector<Root>& roots) {
    if (!m_pTree) return;
    m_pTree->DeleteAllItems();
    for (const Root& root : roots) {
        const HTREEITEM item = m_pTree->InsertItem(root.text, kImageFolder, kImageFolderOpen, TVI_ROOT);
        FillFolderTree(root.folder, item);
    }
}

// Two passes put the subfolders ahead of the files on each level, both in the order ListFolder
// gives. A subfolder is filled completely before the next one is added.
void CAlbumFolderTree::FillFolderTree(const std::string& folder, HTREEITEM parent) {
    const std::vector<FolderEntry> entries = ListFolder(folder);
    for (const FolderEntry& entry : entries) {
        if (!entry.isFolder) continue;
        const HTREEITEM item = m_pTree->InsertItem(entry.name, kImageFolder, kImageFolderOpen, parent);
        FillFolderTree(folder + "/" + entry.name, item);
    }
    for (const FolderEntry& entry : entries) {
        if (!entry.isFolder) m_pTree->InsertItem(entry.name, kImageFile, kImageFileSelected, parent);
    }
}

std::string CAlbumFolderTree::BuildItemPath(HTREEITEM item) const {
    std::string path;
    // Each parent is put in front: "a.jpg" in "May" under "Pictures" gives "/Pictures/May/a.jpg".
    // A null item gives an empty path, so FullPath then starts from the install root alone.
    for (HTREEITEM at = item; m_pTree && at; at = m_pTree->GetParentItem(at)) path = "/" + m_pTree->GetItemText(at) + path;
    return path;
}

std::string CAlbumFolderTree::FullPath(HTREEITEM item) const {
    return ResolvePathNoCase(GetInstallRoot() + BuildItemPath(item));
}

// An empty result means the notification belongs to another control or is not handled here;
// otherwise the value is the reply to return.
std::optional<LRESULT> CAlbumFolderTree::OnNotify(int treeId, LPARAM lParam,
                                                  const std::function<void(HTREEITEM)>& onSelect) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header == nullptr || header->idFrom != static_cast<UINT_PTR>(treeId)) return std::nullopt;
    if (header->code == TVN_SELCHANGED) {
        onSelect(reinterpret_cast<NMTREEVIEW*>(lParam)->itemNew);
        return 0;
    }
    if (header->code == NM_CUSTOMDRAW) return OnCustomDraw(*reinterpret_cast<NMTVCUSTOMDRAW*>(lParam));
    return std::nullopt;
}

LRESULT CAlbumFolderTree::OnCustomDraw(NMTVCUSTOMDRAW& draw) {
    // This reply asks for a call per item; without it the stage below would not be reported and
    // the colours would not be set.
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
        // Tests for equality, not for single bits: a selected item without focus, or one with a
        // further state such as CDIS_HOT, stays white on black.
        const bool selectedWithFocus = draw.nmcd.uItemState == kSelectedWithFocus;
        draw.clrText = selectedWithFocus ? kBlack : kWhite;
        draw.clrTextBk = selectedWithFocus ? kWhite : kBlack;
    }
    return CDRF_DODEFAULT;
}
