/*
 * After the base set-up, the page takes its background from the skin pack, or a null bitmap when
 * there is no pack.
 */
#include "editor/app/CPlaceholderPageDlg.h"

CPlaceholderPageDlg::CPlaceholderPageDlg(const platform::DialogTemplate& dialogTemplate,
                                         const platform::ResourcePack* skin, int backgroundId)
    : CPageDlg(dialogTemplate), m_pSkin(skin), m_backgroundId(backgroundId) {}

bool CPlaceholderPageDlg::OnInitDialog() {
    CPageDlg::OnInitDialog();
    SetPageBackground(m_pSkin ? m_pSkin->LoadBitmap(m_backgroundId) : nullptr);
    return true;
}
