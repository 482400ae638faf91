#pragma once
// The album folder tree of the editor's pages: root items named after
// folders of the install root, each filled with that folder's subfolders
// (every level) and then its files, in the sorted order of ListFolder; the
// four item icons 133-136 of the editor's own pack; white items on black,
// the selected item black on white while the tree has the focus. An item's
// path is its texts from the root down (BuildItemPath); the full path puts
// the install root before it and finds each part without regard to case, so
// the root "CCTV" names the Cctv folder. User-interface thread.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/ImageList.h"
#include "platform/core/TreeView.h"
#include "platform/core/WinTypes.h"

namespace platform {
class ResourcePack;
}

class CAlbumFolderTree {
public:
    // Item images, in image-list order.
    static constexpr int kImageFolderOpen = 0;  // icon 133
    static constexpr int kImageFolder = 1;      // icon 134
    static constexpr int kImageFileSelected = 2;  // icon 135
    static constexpr int kImageFile = 3;        // icon 136

    struct Root {
        std::string text;    // the item's text, also the folder's name below the install root
        std::string folder;  // the folder it is filled from
    };
    // The pictures tree: "Pictures" and the surveillance folder's root,
    // "CCTV" at the first build and "Cctv" when rebuilt.
    static std::vector<Root> PictureRoots(bool rebuilt);

    // Binds nothing: tree is the page's bound tree control (it must outlive
    // this object). own: the editor's own pack with the icons; may be null
    // (items then have no pictures).
    void Init(platform::TreeCtrl& tree, const platform::ResourcePack* own);
    // Deletes every item and inserts the roots, each filled from its folder.
    void Rebuild(const std::vector<Root>& roots);
    // Appends a folder item and every entry below it (folders first, then
    // files, each level from its own folder).
    void FillFolderTree(const std::string& folder, platform::HTREEITEM parent);
    // "/" and the texts of the item's ancestors from the root down and of
    // the item itself, joined by "/": "/Pictures/Trip/a.jpg".
    std::string BuildItemPath(platform::HTREEITEM item) const;
    // The install root followed by BuildItemPath, each part found without
    // regard to case.
    std::string FullPath(platform::HTREEITEM item) const;
    // The page's answer to the tree's NM_CUSTOMDRAW (lParam of WM_NOTIFY).
    static platform::LRESULT OnCustomDraw(platform::NMTVCUSTOMDRAW& draw);
    // A page's WM_NOTIFY (lParam) as far as it concerns its tree treeId: a
    // selection change goes to onSelect with the new item and is answered 0,
    // a custom draw as OnCustomDraw answers it. nullopt for every other
    // notice, which the page passes on.
    static std::optional<platform::LRESULT> OnNotify(int treeId, platform::LPARAM lParam,
                                                     const std::function<void(platform::HTREEITEM)>& onSelect);

    platform::TreeCtrl* Tree() const { return m_pTree; }

private:
    platform::TreeCtrl* m_pTree = nullptr;
    platform::ImageList m_imageList;
};
