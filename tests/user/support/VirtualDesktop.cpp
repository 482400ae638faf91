/*
 * Runs a private X server with a window manager and reads windows and pixels back from it over one
 * connection. Start works in a fixed order: the server reports its number, the connection opens,
 * then the manager is launched and awaited. The queries use that connection, so they need a
 * successful Start. Window lookups all go through one walk of the window tree, and pictures are
 * read from the root window.
 */
#include "VirtualDesktop.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "Poll.h"

// Last: Xlib defines macros (Status, Bool) that Qt's headers use as names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace kivo::usertest {

namespace {

// X errors for windows that vanish while they are looked at are expected;
// the default handler would end the test process.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// Reads one number from a window property. Xlib delivers format 32 items as C longs, even where
// long has 64 bits, hence the cast. A missing property and a stored 0 both give 0.
long CardinalProperty(Display* x, Window w, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long value = 0;
    if (XGetWindowProperty(x, w, XInternAtom(x, name, False), 0, 1, False, AnyPropertyType, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr && count == 1 && format == 32)
        value = *reinterpret_cast<long*>(data);
    if (data) XFree(data);
    return value;
}

QString NameOf(Display* x, Window w) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    QString name;
    // The length counts 32-bit units, so at most 4096 bytes of the caption are read.
    if (XGetWindowProperty(x, w, XInternAtom(x, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(x, "UTF8_STRING", False), &type, &format, &count, &after, &data) == Success &&
        data != nullptr && count > 0)
        name = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(count));
    if (data) XFree(data);
    // Windows without a _NET_WM_NAME fall back to the older WM_NAME, read by XFetchName.
    if (!name.isEmpty()) return name;
    char* plain = nullptr;
    if (XFetchName(x, w, &plain) && plain) {
        name = QString::fromLocal8Bit(plain);
        XFree(plain);
    }
    return name;
}

QString ShotsFolder() {
    const QString dir = QString::fromUtf8(KIVO_USER_SHOTS_DIR);
    QDir().mkpath(dir);
    return dir;
}

}  // namespace

void VirtualDesktop::Closer::operator()(_XDisplay* d) const {
    if (d) XCloseDisplay(d);
}

VirtualDesktop::VirtualDesktop() = default;

VirtualDesktop::~VirtualDesktop() {
    // The connection closes while the server still lives; Xlib treats a lost server as a fatal I/O
    // error, which IgnoreXErrors does not cover.
    m_x.reset();
    m_manager.reset();  // ended by pid before the server goes
    m_server.reset();
}

bool VirtualDesktop::Start() {
    XSetErrorHandler(IgnoreXErrors);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // -displayfd 1: the server chooses a free number and writes it to its stdout.
    m_server = std::make_unique<ChildProcess>(
        "Xvfb",
        QStringList{"-displayfd", "1", "-screen", "0",
                    QString("%1x%2x24").arg(kWidth).arg(kHeight), "-nolisten", "tcp", "-noreset"},
        env);
    if (!m_server->Started()) {
        ADD_FAILURE() << "Xvfb does not start (install the xvfb package)";
        return false;
    }
    QByteArray number;
    // The number may arrive in pieces, so output is gathered until a newline. A server that exits
    // also ends the wait, and the second newline test tells the two outcomes apart.
    if (!Eventually([&] {
            number += m_server->Output();
            return number.contains('\n') || !m_server->Running();
        }) || !number.contains('\n')) {
        ADD_FAILURE() << "Xvfb reported no display number";
        return false;
    }
    // Output of "99\n" becomes ":99".
    m_display = ":" + QString::fromLatin1(number.trimmed());
    m_x.reset(XOpenDisplay(m_display.toLatin1().constData()));
    if (!m_x) {
        ADD_FAILURE() << "cannot open display " << m_display.toStdString();
        return false;
    }
    // openbox with a configuration folder of its own, so nothing of the user's applies.
    static QTemporaryDir managerConfig;
    // Environment reads m_display, so this can only come after the number is known.
    QProcessEnvironment managerEnv = Environment(env);
    managerEnv.insert("XDG_CONFIG_HOME", managerConfig.path());
    m_manager = std::make_unique<ChildProcess>("openbox", QStringList{"--sm-disable"}, managerEnv);
    if (!m_manager->Started()) {
        ADD_FAILURE() << "openbox does not start (install the openbox package)";
        return false;
    }
    if (!Eventually([&] { return ManagerRunning(); })) {
        ADD_FAILURE() << "openbox did not take the screen";
        return false;
    }
    return true;
}

// A window manager announces itself by putting the id of its check window into this root property.
// The server is new, so a non-zero value cannot be left over from an earlier manager.
bool VirtualDesktop::ManagerRunning() const {
    Display* x = m_x.get();
    XSync(x, False);
    return CardinalProperty(x, DefaultRootWindow(x), "_NET_SUPPORTING_WM_CHECK") != 0;
}

QProcessEnvironment VirtualDesktop::Environment(QProcessEnvironment base) const {
    base.insert("DISPLAY", m_display);
    base.insert("QT_QPA_PLATFORM", "xcb");
    // Keeps programs that prefer Wayland from opening on the user's own session instead of this
    // screen.
    base.remove("WAYLAND_DISPLAY");
    base.remove("KIVO_START_HIDDEN");
    return base;
}

// Walks the tree depth first, a parent before its children and siblings from the bottom up, as
// XQueryTree lists them. Depths 0 to 3 are visited, four levels below the root, because a managed
// window sits inside the manager's frame rather than directly under the root.
void VirtualDesktop::Collect(unsigned long window, int depth, std::vector<ScreenWindow>& out) const {
    Display* x = m_x.get();
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x, window, &root, &parent, &children, &count)) return;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a;
        // A window may vanish between the tree query and this call; it is then skipped.
        if (!XGetWindowAttributes(x, children[i], &a)) continue;
        ScreenWindow w;
        w.id = children[i];
        w.viewable = a.map_state == IsViewable;
        w.overrideRedirect = a.override_redirect;
        int rx = 0, ry = 0;
        Window child = 0;
        // The attributes give a position relative to the parent, so the origin is translated to
        // the root: a client at (1, 20) in a frame at (100, 50) lies at (101, 70).
        XTranslateCoordinates(x, children[i], root, 0, 0, &rx, &ry, &child);
        w.rect = QRect(rx, ry, a.width, a.height);
        w.name = NameOf(x, children[i]);
        w.pid = CardinalProperty(x, children[i], "_NET_WM_PID");
        if (w.viewable) out.push_back(w);
        if (depth < 3) Collect(children[i], depth + 1, out);
    }
    if (children) XFree(children);
}

std::vector<ScreenWindow> VirtualDesktop::Windows(qint64 pid) const {
    std::vector<ScreenWindow> all, out;
    XSync(m_x.get(), False);
    Collect(DefaultRootWindow(m_x.get()), 0, all);
    // With pid 0, windows that carry no _NET_WM_PID are returned too.
    for (auto& w : all)
        if (pid == 0 || w.pid == pid) out.push_back(w);
    return out;
}

std::optional<ScreenWindow> VirtualDesktop::WindowNamed(const QString& name, qint64 pid) const {
    // If several windows share the caption, the lowest in the walk's order wins.
    for (auto& w : Windows(pid))
        if (w.name == name) return w;
    return std::nullopt;
}

std::vector<ScreenWindow> VirtualDesktop::Popups() const {
    std::vector<ScreenWindow> out;
    // Windows one pixel wide or high are left out, since a user could not see them as a popup.
    for (auto& w : Windows())
        if (w.overrideRedirect && w.rect.width() > 1 && w.rect.height() > 1) out.push_back(w);
    return out;
}

QImage VirtualDesktop::Grab(const QRect& wanted) const {
    // XGetImage fails for an area reaching beyond the root window, so the request is clipped. The
    // result can be smaller than asked: 20 x 10 at x 1270 gives 10 x 10, and a rectangle wholly
    // outside gives a null image.
    const QRect r = wanted.intersected(QRect(0, 0, kWidth, kHeight));
    if (r.isEmpty()) return {};
    Display* x = m_x.get();
    XSync(x, False);
    XImage* image = XGetImage(x, DefaultRootWindow(x), r.x(), r.y(), static_cast<unsigned>(r.width()),
                              static_cast<unsigned>(r.height()), AllPlanes, ZPixmap);
    if (!image) return {};
    QImage out(r.size(), QImage::Format_RGB32);
    for (int row = 0; row < r.height(); ++row)
        for (int col = 0; col < r.width(); ++col) {
            // The 24-bit screen requested in Start is read as eight bits each of red, green and
            // blue: 0x102030 becomes (16, 32, 48).
            const unsigned long p = XGetPixel(image, col, row);
            out.setPixel(col, row, qRgb(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                                        static_cast<int>(p & 0xFF)));
        }
    XDestroyImage(image);
    return out;
}

QString VirtualDesktop::Snapshot(const QString& name) const {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite and test: the programs' tests share names ("TheCloseButtonEndsTheProgram").
    const QString test = info ? QString("%1.%2").arg(info->test_suite_name(), info->name()) : QString("shot");
    // A repeated name within one test overwrites the earlier picture.
    const QString path = ShotsFolder() + "/" + test + "-" + name + ".png";
    GrabScreen().save(path, "PNG");
    return path;
}

}  // namespace kivo::usertest
