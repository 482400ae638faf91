#pragma once
// A page whose own library has not landed: it shows the page's background,
// switches like the others and keeps what it was handed (folder re-reads
// counted, the last path), so the main window's routing can be seen.
#include <string>

#include "editor/pagehost/CPageDlg.h"
#include "platform/resources/ResourcePack.h"

class CPlaceholderPageDlg : public CPageDlg {
public:
    // skin: not owned, may be null (no background); backgroundId: its bitmap.
    CPlaceholderPageDlg(const platform::DialogTemplate& dialogTemplate, const platform::ResourcePack* skin,
                        int backgroundId);

    void RereadFolders() override { ++m_rereads; }
    void EditPicture(const std::string& path) override { m_lastPath = path; }
    void NewPictureFolder(const std::string& path) override { m_lastPath = path; }
    int RereadCount() const { return m_rereads; }
    const std::string& LastPath() const { return m_lastPath; }
    int BackgroundId() const { return m_backgroundId; }

protected:
    bool OnInitDialog() override;

private:
    const platform::ResourcePack* m_pSkin;
    int m_backgroundId;
    int m_rereads = 0;
    std::string m_lastPath;
};
