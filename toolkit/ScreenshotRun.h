#pragma once
// The --screenshot run every skinned program shares: once the main window
// runs, lays a plain dark desktop under the windows, waits until they are on
// the screen and have had their time to settle, grabs the whole screen into
// a PNG file and closes the main window. UI thread.
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ScreenShot.h"

namespace platform {
class Window;
}

class CScreenshotRun {
public:
    struct Plan {
        std::string program;  // names the program in messages
        std::string awaited;  // what did not appear, for the message
        // Polls (20 ms apart) during which everything must be ready before
        // the grab, and polls in all before giving up.
        int readyPolls = 1;
        int maxPolls = 1500;
        // Optional: runs once when the event loop runs, after the desktop is laid.
        std::function<void()> arrange;
        // Required: the windows that must be on the screen, painted before
        // the grab (a null one is not ready yet).
        std::function<std::vector<const platform::Window*>()> windows;
        // Optional: what must hold besides the windows being on the screen.
        std::function<bool()> ready;
    };

    // The main window must outlive this object; file is where the PNG goes.
    CScreenshotRun(platform::Window& mainWindow, std::string file, Plan plan);
    ~CScreenshotRun();
    CScreenshotRun(const CScreenshotRun&) = delete;
    CScreenshotRun& operator=(const CScreenshotRun&) = delete;

    // Schedules the work for when the event loop runs (call before DoModal).
    void Start();
    // Whether the picture was written; false until then.
    bool Succeeded() const { return m_succeeded; }

private:
    bool Ready() const;
    void Poll();
    void Finish(bool grab);

    platform::Window& m_mainWindow;
    std::string m_file;
    Plan m_plan;
    std::unique_ptr<platform::ScreenShotDesktop> m_pDesktop;
    QTimer m_poll;
    int m_nPolls = 0;
    int m_nReadyPolls = 0;
    bool m_succeeded = false;
};
