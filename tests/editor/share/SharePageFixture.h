#pragma once
// The share page on a stand-in main window, over a temporary install root,
// beside a stand-in for PeerAlbum: a window of this process captioned as
// the sharing program, found by the page as it finds the real one, that
// records the page's records and sends the program's records to the page.
// Input goes through Qt's event dispatch (rows, buttons, radio buttons, the
// address dialog's edit); message boxes are scripted.
#include <gtest/gtest.h>

#include <QPoint>
#include <memory>
#include <string>
#include <vector>

#include "TempEnvironment.h"
#include "editor/share/CSharePage.h"
#include "platform/core/Dialog.h"
#include "platform/dialogs/ScopedDialogProvider.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "platform/resources/ResourceModule.h"

class QWidget;

// Records WM_FOLDERS_CHANGED and WM_NEW_PICTURE_FOLDER (with its path).
class ShareMainStandIn : public platform::Dialog {
public:
    ShareMainStandIn();
    struct Sent {
        platform::UINT message;
        platform::WPARAM wParam;
        std::string path;
    };
    std::vector<Sent> sent;

protected:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
};

struct Record {
    unsigned id;
    std::string data;
};

class SharingStandIn : public platform::Window {
public:
    std::vector<Record> records;
    int closes = 0;

    bool Start();
    // Sends a record to the page as PeerAlbum does; the page's answer.
    platform::LRESULT ToPage(platform::HWND page, unsigned id, const std::string& data);
    std::vector<Record> Of(unsigned id) const;

protected:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
};

class SharePageFixture : public ::testing::Test {
protected:
    SharePageFixture();
    ~SharePageFixture() override;

    // Makes the page; withSharing first makes the stand-in for PeerAlbum.
    void OpenPage(bool withSharing = true);
    platform::LRESULT ToPage(unsigned id, const std::string& data) {
        return m_sharing->ToPage(m_page->GetSafeHwnd(), id, data);
    }
    // Record 48 as PeerAlbum sends it on a connection: address in 15 bytes, then the name.
    static std::string Connected(const std::string& address, const std::string& name);
    // Record 53: address and name in 15 bytes each.
    static std::string PeerEntry(const std::string& address, const std::string& name);
    // Record 55: size as 4 little-endian bytes, then the name.
    static std::string FileName(std::int32_t size, const std::string& name);
    static std::string Field15(const std::string& text);

    void ClickRow(platform::ListCtrl& list, int row);
    void DoubleClickRow(platform::ListCtrl& list, int row);
    void ClickBelowRows(platform::ListCtrl& list);
    void ClickControl(int id);
    // Clicks "IP추가", types text into the address dialog and presses Enter.
    void AddAddress(const std::string& text);
    // The rows of a list as "text|text|..." per row.
    static std::vector<std::string> Rows(platform::ListCtrl& list);
    int ProgressPosition();
    std::string ControlText(int id);

    void WriteData(const std::string& file, const std::string& contents) const;
    std::string DataFolder() const { return m_root + "/Data"; }

    kivo::test::TempEnvironment m_env;
    std::string m_root;
    platform::ResourceModule m_skin;
    platform::ScriptedDialogs* m_dialogs = nullptr;  // owned by m_provider
    std::unique_ptr<platform::ScopedDialogProvider> m_provider;
    std::unique_ptr<ShareMainStandIn> m_main;
    std::unique_ptr<SharingStandIn> m_sharing;
    std::unique_ptr<CSharePage> m_page;
};
