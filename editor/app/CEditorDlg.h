#pragma once
// KivoEdit's main window: the shaped window with the row of page buttons, the
// page title and the five pages (picture editor, video mail, share, picture
// viewer, movie viewer), of which one is shown at a time. It hands the
// messages of the viewer and of its own pages on to the pages that take
// them, opens the home page from the link corner and the help on F1, and
// is moved by dragging its body. User-interface thread only.
#include <array>
#include <string>

#include "editor/app/EditorSettings.h"
#include "editor/pagehost/CPageHostDlg.h"
#include "editor/pagehost/EditorIds.h"
#include "editor/pagehost/SkinButtonSetup.h"
#include "platform/core/Static.h"
#include "platform/resources/ResourcePack.h"
#include "toolkit/SkinButton.h"

class CEditorDlg : public CPageHostDlg {
public:
    // skin: the KvRes2 pack; own: the editor's own pack (icon 128, tree
    // icons). Neither is owned; both may be null and must outlive the window.
    CEditorDlg(const platform::ResourcePack* skin, const platform::ResourcePack* own, EditorSettings settings);
    ~CEditorDlg() override;

    // The index (0..4) of the page shown now, -1 before the first selection.
    int CurrentIndex() const;
    // The button bound to that control id, or nullptr.
    CSkinButton* Button(int id);
    // The skin id of the picture a button or the title shows now (0: none).
    int ShownLook(int id);
    const std::string& HomePage() const { return m_settings.homePage; }
    // The help page F1 opens.
    static std::string HelpTopicPath();

    bool PreTranslateMessage(platform::MSG& msg) override;

    // The home-page link of the background, client coordinates (right and bottom exclusive).
    static constexpr platform::RECT kHomePageRect{577, 607, 689, 631};

protected:
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    std::unique_ptr<CPageDlg> CreatePage(int id) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

    void SelectPage(int index);

private:
    // The skin ids of the looks a button holds now.
    struct LookIds {
        int normal = 0, hover = 0, pressed = 0;
    };

    void CentreOnWorkArea();
    void MakeHiddenPages();
    // Makes the first page in page order not made yet; false when every page
    // is made, or that one cannot be.
    bool MakeNextHiddenPage();
    void SetUpButtons();
    void SetLooks(std::size_t row, int normalId, int hoverId);
    void ShowTitle(int index);
    void OnStaticLButtonUp(int id);
    void OnFoldersChanged(platform::WPARAM which);
    void OnLButtonDown(platform::POINT point);
    void OnMouseMove(platform::POINT point);
    void OnLButtonUp(platform::POINT point);
    platform::BitmapPtr Load(int id) const;

    const platform::ResourcePack* m_pSkin;
    const platform::ResourcePack* m_pOwn;
    EditorSettings m_settings;
    std::array<CSkinButton, 7> m_buttons;
    std::array<SkinButtonLooks, 7> m_looks;
    std::array<LookIds, 7> m_lookIds;
    std::array<platform::BitmapPtr, 5> m_titles;
    platform::Static m_title;
    platform::BitmapPtr m_icon;
    int m_nCurrentPage = 0;  // page id, 0 before the first selection
    int m_bDragging = 0;
    platform::POINT m_dragStart;
};
