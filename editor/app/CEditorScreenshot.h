#pragma once
// The --screenshot run: lays a plain dark desktop under the window, waits
// until the main window is on the screen and has settled, grabs the screen
// into a PNG file and ends the main window.
#include <QObject>
#include <QTimer>
#include <memory>
#include <string>

#include "platform/core/ScreenShot.h"

class CEditorDlg;

class CEditorScreenshot : public QObject {
    Q_OBJECT
public:
    // The dialog must outlive this object; file is where the PNG goes.
    CEditorScreenshot(CEditorDlg& dialog, std::string file);
    ~CEditorScreenshot() override;
    // Schedules the work for when the event loop runs (call before DoModal).
    void Start();
    bool Succeeded() const { return m_succeeded; }

private:
    void Poll();
    void Finish(bool grab);

    CEditorDlg& m_dialog;
    std::string m_file;
    std::unique_ptr<platform::ScreenShotDesktop> m_pDesktop;
    QTimer m_poll;
    int m_nPolls = 0;
    int m_nShownPolls = 0;
    bool m_succeeded = false;
};
