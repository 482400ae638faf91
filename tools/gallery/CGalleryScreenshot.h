#pragma once
// The --screenshot run: once the main window runs, lays a plain dark
// desktop under it (so that the shaped outlines show whatever the display's
// own background), opens the popup beside it, waits until every window is
// on the screen, paints them, grabs the whole screen into a picture file and
// ends the main window.
#include <QObject>
#include <QTimer>
#include <memory>
#include <string>

#include "platform/core/ScreenShot.h"

class CGalleryDlg;

class CGalleryScreenshot : public QObject {
    Q_OBJECT
public:
    // The dialog must outlive this object; file is where the PNG goes.
    CGalleryScreenshot(CGalleryDlg& dialog, std::string file);
    ~CGalleryScreenshot() override;

    // Schedules the work for when the event loop runs (call before DoModal).
    void Start();
    // Whether the picture was written; false until then.
    bool Succeeded() const { return m_succeeded; }

private:
    void Arrange();
    void Poll();
    bool AllExposed() const;
    void Finish(bool grab);

    CGalleryDlg& m_dialog;
    std::string m_file;
    std::unique_ptr<platform::ScreenShotDesktop> m_pDesktop;
    QTimer m_poll;
    int m_nPolls = 0;
    bool m_succeeded = false;
};
