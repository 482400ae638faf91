#pragma once
// The one place that makes the editor's pages, each from its own library.
#include <memory>

#include "editor/pagehost/CPageDlg.h"
#include "platform/resources/ResourcePack.h"

// The page for that page id (131, 137, 138, 139, 140), or nullptr for any
// other id. skin: the KvRes2 pack; own: the editor's own pack (tree icons).
// Neither is owned; both may be null and must outlive the page.
std::unique_ptr<CPageDlg> MakeEditorPage(int pageId, const platform::ResourcePack* skin,
                                         const platform::ResourcePack* own);
