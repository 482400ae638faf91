#include "viewer/app/ViewerApp.h"

#include <QCoreApplication>
#include <QEvent>

#include "toolkit/InstallFolders.h"
#include "toolkit/SingleInstance.h"
#include "viewer/app/CViewerDlg.h"
#include "viewer/app/ViewerIds.h"

CViewerApp::CViewerApp(std::string fallbackFolder) : m_fallbackFolder(std::move(fallbackFolder)) {}

CViewerApp::~CViewerApp() {
    m_pMainWnd.reset();
    // The windows are deleted on the event loop; nothing runs it after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::FreeLibrary(m_own);
    platform::FreeLibrary(m_skin);
}

platform::ResourceModule CViewerApp::LoadPack(const char* file) const {
    const std::string name = std::string("/") + file;
    if (platform::ResourceModule pack = platform::LoadLibrary(GetBinFolder() + name)) return pack;
    if (m_fallbackFolder.empty()) return nullptr;
    return platform::LoadLibrary(m_fallbackFolder + name);
}

bool CViewerApp::InitInstance() {
    if (ActivateRunningInstance(viewer::kViewerCaption)) return false;
    m_skin = LoadPack("KvRes.kvpack");
    m_own = LoadPack("KivoView.kvpack");
    return true;
}

CViewerDlg& CViewerApp::MainWindow() {
    if (!m_pMainWnd) {
        m_pMainWnd = std::make_unique<CViewerDlg>(
            m_skin.get(), m_own.get(), ViewerSettings::Read(GetConfigFolder() + "/Config.ini", GetHelpFolder()));
    }
    return *m_pMainWnd;
}

int CViewerApp::Run() { return MainWindow().DoModal(); }
