/*
 * Turns a page id into a new page owned by the caller; the main window's CreatePage calls it with
 * its own two packs, which the pages only borrow.
 */
#include "editor/app/EditorPages.h"

#include "editor/movieviewer/CMovieViewerDlg.h"
#include "editor/pagehost/EditorIds.h"
#include "editor/pagehost/PageTemplates.h"
#include "editor/pictureeditor/CPictureEditorDlg.h"
#include "editor/pictureviewer/CPictureViewerDlg.h"
#include "editor/share/CSharePage.h"
#include "editor/videomail/CMailPage.h"

using namespace editor;

std::unique_ptr<CPageDlg> MakeEditorPage(int pageId, const platform::ResourcePack* skin,
                                         const platform::ResourcePack* own) {
    switch (pageId) {
    case IDD_PAGE_PICTURES: return std::make_unique<CPictureViewerDlg>(skin, own);
    case IDD_PAGE_EDIT: return std::make_unique<CPictureEditorDlg>(skin, own);
    case IDD_PAGE_MOVIES: return std::make_unique<CMovieViewerDlg>(skin, own);
    case IDD_PAGE_MAIL: return std::make_unique<CMailPage>(skin, own);
    // The one page that is not given the editor's own pack.
    case IDD_PAGE_SHARE: return std::make_unique<CSharePage>(skin);
    // An unknown id makes nothing, so the result needs a null check.
    default: return nullptr;
    }
}
