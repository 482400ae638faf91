#pragma once
// KivoEdit as a user starts it: installed, on its own screen under openbox,
// with the positions of its buttons and of the page area, so that a test
// clicks what a user clicks. The album may be filled between Prepare and
// Launch.
#include <QRect>

#include "ProgramSession.h"

namespace kivo::usertest {

// The buttons of the main window, in the row's order on the screen.
enum class EditorButton { Pictures, Edit, Movies, Mail, Share, Minimise, Close };

class EditorSession : public ProgramSession {
public:
    static constexpr QSize kWindowSize{700, 640};
    // Where the pages sit in the main window.
    static constexpr QPoint kPageOrigin{5, 86};
    static constexpr QSize kPageSize{690, 520};

    EditorSession();
    // On the screen and install of another program's session (Launch only).
    explicit EditorSession(const ProgramSession& host);

    // Prepare, then Launch.
    bool Start() { return Prepare() && Launch(); }
    // Starts KivoEdit; true once its window is on the screen and drawn.
    bool Launch();

    // A button's rectangle in client coordinates.
    static QRect ButtonRect(EditorButton button);
    // Moves the pointer onto the button's middle and clicks.
    void Click(EditorButton button) const;
    // A point of the shown page, from the page's own coordinates.
    QPoint PageAt(int x, int y) const { return At(kPageOrigin.x() + x, kPageOrigin.y() + y); }
    // The pixels of a rectangle of the shown page, in page coordinates.
    QImage GrabPage(const QRect& r) const { return GrabClient(r.translated(kPageOrigin)); }
};

}  // namespace kivo::usertest
