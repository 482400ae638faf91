/*
 * Holds the two skin packs and the main window, and controls how long each lives. InitInstance
 * comes first; Run follows only when it returns true.
 */
#include "viewer/app/ViewerApp.h"

#include <QCoreApplication>
#include <QEvent>

#include "toolkit/InstallFolders.h"
#include "toolkit/SingleInstance.h"
#include "viewer/app/CViewerDlg.h"
#include "viewer/app/ViewerIds.h"

CViewerApp::CViewerApp(ProgramPacks packs) : m_skin(std::move(packs.skin)), m_own(std::move(packs.own)) {}

CViewerApp::~CViewerApp() {
    // The window goes before the packs, because it was given plain pointers into them.
    m_pMainWnd.reset();
    // The windows are deleted on the event loop; nothing runs it after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::FreeLibrary(m_own);
    platform::FreeLibrary(m_skin);
}

bool CViewerApp::InitInstance() {
    return !ActivateRunningInstance(viewer::kViewerCaption);
}

// The first call reads the settings and creates the window; later calls return the same one.
CViewerDlg& CViewerApp::MainWindow() {
    if (!m_pMainWnd) {
        m_pMainWnd = std::make_unique<CViewerDlg>(
            m_skin.get(), m_own.get(), ViewerSettings::Read(GetConfigFolder() + "/Config.ini", GetHelpFolder()));
    }
    return *m_pMainWnd;
}

int CViewerApp::Run() { return MainWindow().DoModal(); }
