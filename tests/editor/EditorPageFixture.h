#pragma once
// What the editor's page tests share: a temporary install root with the
// folders a page needs, scripted message boxes and file dialogs, the
// editor's skin packs from the build's Bin for pages that show them, and a
// stand-in main window of the editor's template, shown at the top-left
// corner. A test's fixture derives from it with its stand-in and page
// types. The end runs in reverse: the page, the stand-in, the dialogs, the
// packs, the install root.
#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>

#include "TempEnvironment.h"
#include "platform/core/Controls.h"
#include "platform/core/Dialog.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"
#include "platform/dialogs/ScopedDialogProvider.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "platform/resources/ResourceModule.h"
#include "toolkit/InstallFolders.h"
#include "toolkit/KivoCaptions.h"

class QWidget;

namespace kivo::test {

// The template of the stand-in main windows: the editor's id and caption.
inline const platform::DialogTemplate kEditorMainTemplate{
    102, kEditorCaption, platform::RECT{0, 0, 470, 360}, platform::WS_POPUP, {}};

// The build's Bin folder, where the packs are made (KIVO_BIN_DIR).
inline std::string BinDir() {
    const char* bin = std::getenv("KIVO_BIN_DIR");
    return bin ? bin : "";
}

// The widget of a window handle, or nullptr.
inline QWidget* WidgetOf(platform::HWND hwnd) {
    platform::Window* window = platform::Window::FromHandle(hwnd);
    return window ? window->Widget() : nullptr;
}

// A stand-in that only hosts the page.
class EditorMainWindow : public platform::Dialog {
public:
    EditorMainWindow() : Dialog(kEditorMainTemplate) {}
};

template <class MainStandIn, class Page>
class EditorPageFixture : public ::testing::Test {
protected:
    // folders: made below the root ("/Pictures"); the stand-in is shown.
    explicit EditorPageFixture(std::initializer_list<const char*> folders) {
        m_root = m_env.Root() + "/Kivo";
        for (const char* folder : folders) QDir().mkpath(QString::fromStdString(m_root + folder));
        EXPECT_TRUE(RecordInstallRoot(m_root));
        ResetInstallRootCacheForTesting();
        auto dialogs = std::make_unique<platform::ScriptedDialogs>();
        m_dialogs = dialogs.get();
        m_provider = std::make_unique<platform::ScopedDialogProvider>(std::move(dialogs));
        m_main = std::make_unique<MainStandIn>();
        EXPECT_TRUE(m_main->Create());
        m_main->MoveWindow(0, 0, 700, 540);
        m_main->ShowWindow(platform::SW_SHOW);
    }
    ~EditorPageFixture() override {
        m_page.reset();
        m_main->DestroyWindow();
        m_provider.reset();
        platform::FreeLibrary(m_own);
        platform::FreeLibrary(m_skin);
        ResetInstallRootCacheForTesting();
    }

    // The editor's skin (KvRes2) and own pack (KivoEdit) from the build's Bin.
    void LoadSkins() {
        m_skin = platform::LoadLibrary(BinDir() + "/KvRes2.kvpack");
        m_own = platform::LoadLibrary(BinDir() + "/KivoEdit.kvpack");
        EXPECT_TRUE(m_skin) << "KvRes2.kvpack is missing in " << BinDir();
    }

    TempEnvironment m_env;
    std::string m_root;
    platform::ResourceModule m_skin, m_own;
    platform::ScriptedDialogs* m_dialogs = nullptr;  // owned by m_provider
    std::unique_ptr<platform::ScopedDialogProvider> m_provider;
    std::unique_ptr<MainStandIn> m_main;
    std::unique_ptr<Page> m_page;
};

}  // namespace kivo::test
