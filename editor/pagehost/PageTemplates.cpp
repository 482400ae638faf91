/*
 * Finds a page's template by comparing ids along a constant table. The pointer returned leads into
 * that table, so it stays valid and must not be freed.
 */
#include "editor/pagehost/PageTemplates.h"

#include "editor/pagehost/EditorIds.h"
#include "platform/core/Controls.h"

using namespace platform;
using namespace editor;

namespace {

// 690 x 520 pixels in dialog units; the background sets the exact size.
constexpr RECT kPageRect{0, 0, 460, 347};
// Without WS_VISIBLE a page does not appear on creation; its host shows it later.
constexpr DWORD kPageStyle = WS_CHILD;

constexpr DialogTemplate kPageTemplates[] = {
    {IDD_PAGE_EDIT, "", kPageRect, kPageStyle, {}},     {IDD_PAGE_MAIL, "", kPageRect, kPageStyle, {}},
    {IDD_PAGE_SHARE, "", kPageRect, kPageStyle, {}},    {IDD_PAGE_PICTURES, "", kPageRect, kPageStyle, {}},
    {IDD_PAGE_MOVIES, "", kPageRect, kPageStyle, {}},
};

}  // namespace

const DialogTemplate* FindPageTemplate(int pageId) {
    for (const DialogTemplate& page : kPageTemplates)
        if (page.id == pageId) return &page;
    return nullptr;
}
