/*
 * Owns the two packs and the main window, which borrows them as plain pointers and is made at the
 * first MainWindow call.
 */
#include "editor/app/EditorApp.h"

#include <QCoreApplication>
#include <QEvent>

#include "editor/app/CEditorDlg.h"
#include "toolkit/InstallFolders.h"
#include "toolkit/SingleInstance.h"

CEditorApp::CEditorApp(ProgramPacks packs) : m_skin(std::move(packs.skin)), m_own(std::move(packs.own)) {}

CEditorApp::~CEditorApp() {
    // The window goes first, its deferred deletions included, because it still points to the packs
    // released below.
    m_pMainWnd.reset();
    // The windows are deleted on the event loop; nothing runs it after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::FreeLibrary(m_own);
    platform::FreeLibrary(m_skin);
}

bool CEditorApp::InitInstance() {
    // False when a running instance was activated; the program then ends.
    return !ActivateRunningInstance(editor::kEditorCaption);
}

CEditorDlg& CEditorApp::MainWindow() {
    if (!m_pMainWnd) {
        m_pMainWnd = std::make_unique<CEditorDlg>(m_skin.get(), m_own.get(),
                                                  EditorSettings::Read(GetConfigFolder() + "/Config.ini", GetHelpFolder()));
    }
    return *m_pMainWnd;
}

int CEditorApp::Run() { return MainWindow().DoModal(); }
