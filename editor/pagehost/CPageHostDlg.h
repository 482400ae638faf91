#pragma once
// A window that carries pages: each page is a child dialog made once from
// its numbered template, placed at the top-left corner of a placeholder
// control and kept hidden; ShowPage shows one and hides the one shown
// before. The pages are destroyed with the host window. User-interface thread.
#include <memory>
#include <vector>

#include "editor/pagehost/CPageDlg.h"
#include "toolkit/SkinDialog.h"

class CPageHostDlg : public CSkinDialog {
public:
    // placeholderId: the control whose top-left corner is the pages' place.
    CPageHostDlg(const platform::DialogTemplate& dialogTemplate, int placeholderId);
    ~CPageHostDlg() override;

    // The page of that id, or nullptr.
    CPageDlg* FindPage(int id) const;
    // The id of the page shown now, 0 when none.
    int ShownPageId() const;

protected:
    // A new page object for that id, or nullptr: AddPage then adds nothing.
    virtual std::unique_ptr<CPageDlg> CreatePage(int id) = 0;
    // Told after a page was shown (true) or hidden (false).
    virtual void OnPageShown(int id, bool shown) {
        static_cast<void>(id);
        static_cast<void>(shown);
    }

    // Makes the page, places it and leaves it hidden; false when it could not be made.
    bool AddPage(int id);
    // Shows that page and hides the one shown before; an unknown id changes nothing.
    void ShowPage(int id);
    // Calls fn(id, page) for every page, in the order they were added.
    template <class Fn>
    void ForEachPage(Fn fn) const {
        for (const PageRecord& record : m_pages)
            if (record.created) fn(record.id, *record.page);
    }

    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    struct PageRecord {
        int id = 0;
        std::unique_ptr<CPageDlg> page;
        bool created = false;
        bool shown = false;
    };
    void DestroyPages();

    int m_placeholderId;
    std::vector<PageRecord> m_pages;
};
