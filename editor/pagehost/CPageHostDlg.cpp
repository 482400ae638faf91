/*
 * Keeps one record for each page that was created, holding its id, its object and whether it is
 * shown. AddPage appends hidden pages, ShowPage moves the shown mark between them and reports the
 * change through OnPageShown, and DestroyPages empties the list on WM_DESTROY or in the
 * destructor, whichever comes first.
 */
#include "editor/pagehost/CPageHostDlg.h"

#include <algorithm>

using namespace platform;

CPageHostDlg::CPageHostDlg(const DialogTemplate& dialogTemplate, int placeholderId)
    : CSkinDialog(dialogTemplate), m_placeholderId(placeholderId) {}

CPageHostDlg::~CPageHostDlg() { DestroyPages(); }

CPageDlg* CPageHostDlg::FindPage(int id) const {
    const auto it = std::find_if(m_pages.begin(), m_pages.end(), [id](const PageRecord& r) { return r.id == id; });
    return it == m_pages.end() ? nullptr : it->page.get();
}

int CPageHostDlg::ShownPageId() const {
    const auto it = std::find_if(m_pages.begin(), m_pages.end(), [](const PageRecord& r) { return r.shown; });
    return it == m_pages.end() ? 0 : it->id;
}

bool CPageHostDlg::AddPage(int id) {
    std::unique_ptr<CPageDlg> page = CreatePage(id);
    if (!page || !page->Create(this)) return false;
    POINT place{0, 0};
    if (const Window* placeholder = GetDlgItem(m_placeholderId)) {
        // The placeholder's rectangle is in screen coordinates, while a child window is placed in
        // its parent's client coordinates; without a placeholder the page goes to 0, 0.
        const RECT rect = placeholder->GetWindowRect();
        place = ScreenToClient(POINT{rect.left, rect.top});
    }
    page->SetWindowPos(place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    page->EnableWindow(true);
    page->ShowWindow(SW_HIDE);
    m_pages.push_back(PageRecord{id, std::move(page), true, false});
    return true;
}

void CPageHostDlg::ShowPage(int id) {
    const auto next = std::find_if(m_pages.begin(), m_pages.end(), [id](const PageRecord& r) { return r.id == id; });
    if (next == m_pages.end()) return;
    for (PageRecord& record : m_pages) {
        if (!record.shown || &record == &*next) continue;
        record.page->ShowWindow(SW_HIDE);
        record.shown = false;
        // An override must not add or destroy pages here: this loop and next still point into
        // m_pages.
        OnPageShown(record.id, false);
    }
    next->page->ShowWindow(SW_SHOW);
    next->page->Invalidate();
    next->page->UpdateWindow();
    next->shown = true;
    OnPageShown(id, true);
}

void CPageHostDlg::DestroyPages() {
    for (PageRecord& record : m_pages)
        if (record.created) record.page->DestroyWindow();
    m_pages.clear();
}

LRESULT CPageHostDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The pages go before the base class handles the message; the destructor's later call then
    // finds an empty list.
    if (message == WM_DESTROY) DestroyPages();
    return CSkinDialog::WindowProc(message, wParam, lParam);
}
