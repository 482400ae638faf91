#pragma once
// The --screenshot run: lays a plain dark desktop under the windows, waits
// until the main window and the preview window are on the screen and the
// live picture has run for a moment, grabs the whole screen into a PNG file
// and ends the main window.
#include <QObject>
#include <QTimer>
#include <memory>
#include <string>

#include "platform/core/ScreenShot.h"

class CViewerDlg;

class CViewerScreenshot : public QObject {
    Q_OBJECT
public:
    // The dialog must outlive this object; file is where the PNG goes.
    CViewerScreenshot(CViewerDlg& dialog, std::string file);
    ~CViewerScreenshot() override;
    // Schedules the work for when the event loop runs (call before DoModal).
    void Start();
    bool Succeeded() const { return m_succeeded; }

private:
    void Poll();
    void Finish(bool grab);

    CViewerDlg& m_dialog;
    std::string m_file;
    std::unique_ptr<platform::ScreenShotDesktop> m_pDesktop;
    QTimer m_poll;
    int m_nPolls = 0;
    int m_nLivePolls = 0;
    bool m_succeeded = false;
};
