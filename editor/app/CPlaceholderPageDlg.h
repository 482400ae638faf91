#pragma once
// A page whose own library has not landed: it shows the page's background,
// switches like the others and counts the folder re-reads it was asked for.
#include "editor/pagehost/CPageDlg.h"
#include "platform/resources/ResourcePack.h"

class CPlaceholderPageDlg : public CPageDlg {
public:
    // skin: not owned, may be null (no background); backgroundId: its bitmap.
    CPlaceholderPageDlg(const platform::DialogTemplate& dialogTemplate, const platform::ResourcePack* skin,
                        int backgroundId);

    void RereadFolders() override { ++m_rereads; }
    int RereadCount() const { return m_rereads; }
    int BackgroundId() const { return m_backgroundId; }

protected:
    bool OnInitDialog() override;

private:
    const platform::ResourcePack* m_pSkin;
    int m_backgroundId;
    int m_rereads = 0;
};
