#pragma once
// One installed program as a user starts it: a screen of its own under
// openbox, the programs installed into a temporary root, the user's hands,
// and the program started from its Bin folder; where its main window is and
// what it shows. The sessions of the single programs build on it. Programs
// that work on each other's files share one screen and one install: the
// later session is made on the first one's.
#include <QImage>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

#include "ChildProcess.h"
#include "KivoInstall.h"
#include "UserInput.h"
#include "VirtualDesktop.h"

namespace kivo::usertest {

class ProgramSession {
public:
    // program: the file in Bin; caption: its main window's caption.
    ProgramSession(QString program, QString caption);
    // On host's screen, install and hands (host prepared first).
    ProgramSession(QString program, QString caption, const ProgramSession& host);
    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;

    // The screen and the install; nothing runs yet, so files may be put
    // into Install() before the program starts. A session on a host's
    // screen has them already.
    bool Prepare();

    VirtualDesktop& Desktop() { return *m_desktop; }
    const VirtualDesktop& Desktop() const { return *m_desktop; }
    const KivoInstall& Install() const { return *m_install; }
    const UserInput& Input() const { return *m_input; }
    ChildProcess& Program() { return *m_program; }
    const ChildProcess& Program() const { return *m_program; }

    // The program's viewable window with the main window's caption.
    std::optional<ScreenWindow> MainWindow() const;
    // Its other top-level windows (dialogs, picture views): neither the main
    // window nor a popup, nor a window noted with KeepOutOfOthers.
    std::vector<ScreenWindow> OtherWindows() const;
    // A point of the main window, from client coordinates (where it was
    // last seen while it is not viewable).
    QPoint At(int x, int y) const;
    // The pixels of a main-window rectangle given in client coordinates.
    QImage GrabClient(const QRect& r) const { return m_desktop->Grab(r.translated(At(0, 0))); }

protected:
    // Starts the program; false, with a failure added, when it does not run.
    bool StartProgram();
    void KeepOutOfOthers(unsigned long window) { m_companion = window; }

private:
    QString m_programName, m_caption;
    // Shared with the sessions on this screen; the last one to go ends it.
    std::shared_ptr<VirtualDesktop> m_desktop;
    std::shared_ptr<KivoInstall> m_install;
    std::shared_ptr<UserInput> m_input;
    std::unique_ptr<ChildProcess> m_program;
    mutable QRect m_main;           // the main window where it was last seen
    unsigned long m_companion = 0;  // a window of the program's that is not "other"
};

}  // namespace kivo::usertest
