#include "editor/app/EditorApp.h"

#include <QCoreApplication>
#include <QEvent>

#include "editor/app/CEditorDlg.h"
#include "toolkit/InstallFolders.h"
#include "toolkit/SingleInstance.h"

CEditorApp::CEditorApp(std::string fallbackFolder) : m_fallbackFolder(std::move(fallbackFolder)) {}

CEditorApp::~CEditorApp() {
    m_pMainWnd.reset();
    // The windows are deleted on the event loop; nothing runs it after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::FreeLibrary(m_own);
    platform::FreeLibrary(m_skin);
}

platform::ResourceModule CEditorApp::LoadPack(const char* file) const {
    const std::string name = std::string("/") + file;
    if (platform::ResourceModule pack = platform::LoadLibrary(GetBinFolder() + name)) return pack;
    if (m_fallbackFolder.empty()) return nullptr;
    return platform::LoadLibrary(m_fallbackFolder + name);
}

bool CEditorApp::InitInstance() {
    if (ActivateRunningInstance(editor::kEditorCaption)) return false;
    m_skin = LoadPack("KvRes2.kvpack");
    m_own = LoadPack("KivoEdit.kvpack");
    return true;
}

CEditorDlg& CEditorApp::MainWindow() {
    if (!m_pMainWnd) {
        m_pMainWnd = std::make_unique<CEditorDlg>(m_skin.get(), m_own.get(),
                                                  EditorSettings::Read(GetConfigFolder() + "/Config.ini", GetHelpFolder()));
    }
    return *m_pMainWnd;
}

int CEditorApp::Run() { return MainWindow().DoModal(); }
