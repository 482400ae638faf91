#pragma once
// The program's start and end: one running copy per user, the skin packs
// from the Bin folder, the settings, the main window run modally.
#include <memory>
#include <string>

#include "platform/resources/ResourceModule.h"
#include "toolkit/ProgramStart.h"

class CViewerDlg;

class CViewerApp {
public:
    // packs: opened by OpenProgramPacks (null ones: the windows then show no bitmaps).
    explicit CViewerApp(ProgramPacks packs);
    ~CViewerApp();

    // False when another copy runs: it was brought to the front and this one should end.
    bool InitInstance();
    // The skin packs (null when missing: the windows then show no bitmaps).
    const platform::ResourcePack* Skin() const { return m_skin.get(); }
    const platform::ResourcePack* Own() const { return m_own.get(); }
    // Makes the main window (not yet shown); Run shows it and returns when it ends.
    CViewerDlg& MainWindow();
    int Run();

private:
    platform::ResourceModule m_skin;
    platform::ResourceModule m_own;
    std::unique_ptr<CViewerDlg> m_pMainWnd;
};
