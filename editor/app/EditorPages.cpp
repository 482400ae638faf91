#include "editor/app/EditorPages.h"

#include "editor/app/CPlaceholderPageDlg.h"
#include "editor/pagehost/EditorIds.h"
#include "editor/pagehost/PageTemplates.h"
#include "editor/pictureviewer/CPictureViewerDlg.h"
#include "editor/share/CSharePage.h"
#include "resources/skins/KvRes2Ids.h"

using namespace editor;
namespace ids = kivo::skin::kvres2;

namespace {

int BackgroundOf(int pageId) {
    switch (pageId) {
    case IDD_PAGE_EDIT: return ids::IDB_PAGE_EDIT_BACKGROUND;
    case IDD_PAGE_MAIL: return ids::IDB_PAGE_MAIL_BACKGROUND;
    case IDD_PAGE_SHARE: return ids::IDB_PAGE_SHARE_BACKGROUND;
    case IDD_PAGE_PICTURES: return ids::IDB_PAGE_PICTURES_BACKGROUND;
    case IDD_PAGE_MOVIES: return ids::IDB_PAGE_MOVIES_BACKGROUND;
    default: return 0;
    }
}

}  // namespace

std::unique_ptr<CPageDlg> MakeEditorPage(int pageId, const platform::ResourcePack* skin,
                                         const platform::ResourcePack* own) {
    const platform::DialogTemplate* page = FindPageTemplate(pageId);
    if (!page) return nullptr;
    if (pageId == IDD_PAGE_PICTURES) return std::make_unique<CPictureViewerDlg>(skin, own);
    if (pageId == IDD_PAGE_SHARE) return std::make_unique<CSharePage>(skin);
    // Every page library replaces its placeholder here as it lands.
    return std::make_unique<CPlaceholderPageDlg>(*page, skin, BackgroundOf(pageId));
}
