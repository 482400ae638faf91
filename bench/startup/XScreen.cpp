/*
 * Runs a private Xvfb server, with openbox on request, and looks at its windows from outside
 * through one Xlib connection. Start brings up the server, the connection and the manager in that
 * order, then paints the root window in one colour and stores that picture in m_empty. Sample and
 * Empty compare the screen with it, so Start must have succeeded before they are used. Windows are
 * found by process id and caption, read as pixels of the root window, and closed by a message to
 * their program.
 */
#include "XScreen.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

// Last: Xlib defines macros (Status, Bool) that clash with names in C++ headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace startupbench {

namespace {

// Windows vanish while they are looked at; the default handler would end the benchmark.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

constexpr unsigned long kEmptyColour = 0x2B5F1D;

std::vector<std::string> CurrentEnvironment(const std::string& display, const std::string& configHome) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // Both names are dropped even when no new value follows, so the caller's own display does
        // not reach the server, which is started with two empty strings.
        if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("XDG_CONFIG_HOME=", 0) == 0) continue;
        env.push_back(entry);
    }
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    if (!configHome.empty()) env.push_back("XDG_CONFIG_HOME=" + configHome);
    return env;
}

// A one-number property (a CARDINAL or a WINDOW); 0 when not set.
long NumberProperty(Display* x, Window w, Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long value = 0;
    // Xlib hands back format 32 data as an array of C longs, even where a long has 64 bits, hence
    // the cast below.
    if (XGetWindowProperty(x, w, property, 0, 1, False, AnyPropertyType, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr && count == 1 && format == 32)
        value = *reinterpret_cast<long*>(data);
    if (data) XFree(data);
    return value;
}

std::string NameOf(Display* x, Window w) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string name;
    // The length counts 32-bit units, so up to 1024 bytes of the caption are read. A property of
    // another type yields a count of 0 and thus an empty name.
    if (XGetWindowProperty(x, w, XInternAtom(x, "_NET_WM_NAME", False), 0, 256, False,
                           XInternAtom(x, "UTF8_STRING", False), &type, &format, &count, &after, &data) == Success &&
        data != nullptr && count > 0)
        name.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return name;
}

}  // namespace

void XScreen::Closer::operator()(_XDisplay* d) const {
    if (d) XCloseDisplay(d);
}

XScreen::XScreen() = default;

XScreen::~XScreen() {
    // The connection goes first: Xlib by default ends the whole process when it finds its server
    // gone.
    m_x.reset();
    m_manager.reset();  // ended by pid before the server goes
    m_server.reset();
    if (!m_managerConfig.empty()) std::filesystem::remove_all(m_managerConfig);
}

bool XScreen::Start(bool withManager) {
    // The handler holds for the whole process. From here on a failed request shows only in the
    // return value of its call.
    XSetErrorHandler(IgnoreXErrors);
    // -displayfd: the server picks a free number and writes it into the pipe.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    // The child must not keep the read end. The write end stays inheritable, since Xvfb writes its
    // number there.
    fcntl(pipeEnds[0], F_SETFD, FD_CLOEXEC);
    const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24";
    m_server = std::make_unique<SpawnedProgram>(
        "/usr/bin/Xvfb",
        std::vector<std::string>{"-displayfd", std::to_string(pipeEnds[1]), "-screen", "0", size, "-nolisten", "tcp",
                                 "-noreset"},
        CurrentEnvironment("", ""), "");
    // With our copy of the write end closed, read() meets the end of the pipe if the server dies
    // before it answers; otherwise it would wait forever.
    close(pipeEnds[1]);
    std::string number;
    char c = 0;
    while (m_server->Started() && read(pipeEnds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipeEnds[0]);
    // Covers both a server that could not be spawned and one that ended without writing a number.
    if (number.empty()) {
        std::fprintf(stderr, "bench_startup: Xvfb did not start (install the xvfb package)\n");
        return false;
    }
    m_display = ":" + number;
    m_x.reset(XOpenDisplay(m_display.c_str()));
    if (!m_x) {
        std::fprintf(stderr, "bench_startup: cannot open display %s\n", m_display.c_str());
        return false;
    }
    Display* x = m_x.get();
    if (withManager) {
        char folder[] = "/tmp/kivo-startup-wm-XXXXXX";
        if (!mkdtemp(folder)) return false;
        m_managerConfig = folder;
        m_manager = std::make_unique<SpawnedProgram>("/usr/bin/openbox", std::vector<std::string>{"--sm-disable"},
                                                     CurrentEnvironment(m_display, m_managerConfig), "");
        // A window manager following the EWMH convention sets this property on the root window
        // once it is in charge. The loop below allows 500 tries 20 ms apart, about ten seconds.
        const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
        bool running = false;
        for (int i = 0; i < 500 && !running; ++i) {
            XSync(x, False);
            running = NumberProperty(x, DefaultRootWindow(x), check) != 0;
            if (!running) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!running) {
            std::fprintf(stderr, "bench_startup: openbox did not take the screen (install the openbox package)\n");
            return false;
        }
    }
    // An empty screen of one colour no window paints, so that every pixel a
    // window draws differs from it (the server's black and white weave would
    // hide half of a black area).
    XSetWindowBackground(x, DefaultRootWindow(x), kEmptyColour);
    // Setting the background repaints nothing by itself; the clear makes the colour visible.
    XClearWindow(x, DefaultRootWindow(x));
    // The pointer stays in a corner, away from any button's hover look.
    XWarpPointer(x, None, DefaultRootWindow(x), 0, 0, 0, 0, kWidth - 1, kHeight - 1);
    // Waits until the server has handled the requests above, so that the rows read next show the
    // cleared screen.
    XSync(x, False);
    m_empty.clear();
    // Rows are stored one after another, so the pixel at (x, y) is at y * kWidth + x, the index
    // that Sample and Empty rely on.
    for (int y = 0; y < kHeight; ++y) {
        const auto row = Row(0, y, kWidth);
        m_empty.insert(m_empty.end(), row.begin(), row.end());
    }
    return m_empty.size() == static_cast<std::size_t>(kWidth) * kHeight;
}

// Reads from the root window, so the result is what the screen shows there, whichever window drew
// it. The stretch must lie on the screen or XGetImage fails; the result then is all zeros but
// still has the full width, so callers can index it unchecked.
std::vector<std::uint32_t> XScreen::Row(int x0, int y, int width) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width), 0);
    Display* x = m_x.get();
    XImage* image = XGetImage(x, DefaultRootWindow(x), x0, y, static_cast<unsigned>(width), 1, AllPlanes, ZPixmap);
    if (!image) return out;
    for (int i = 0; i < width; ++i) out[static_cast<std::size_t>(i)] = XGetPixel(image, i, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return out;
}

// Goes two levels down: the root's children at depth 0 and their children at depth 1. A window
// that vanished meanwhile makes XQueryTree fail and is passed over.
void XScreen::Collect(unsigned long window, int depth, std::vector<unsigned long>& out) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(m_x.get(), window, &root, &parent, &children, &count)) return;
    for (unsigned int i = 0; i < count; ++i) {
        out.push_back(children[i]);
        // Client windows sit one level down inside the manager's frames.
        if (depth < 1) Collect(children[i], depth + 1, out);
    }
    if (children) XFree(children);
}

unsigned long XScreen::FindWindow(const std::string& caption, long pid) {
    Display* x = m_x.get();
    const Atom pidAtom = XInternAtom(x, "_NET_WM_PID", False);
    std::vector<unsigned long> windows;
    Collect(DefaultRootWindow(x), 0, windows);
    for (unsigned long w : windows) {
        // A window without the property reads as 0 and so does not match a real process id.
        if (NumberProperty(x, w, pidAtom) != pid) continue;
        XWindowAttributes a;
        // IsViewable means that the window and all its ancestors are mapped, so a client inside a
        // frame not yet shown does not count.
        if (!XGetWindowAttributes(x, w, &a) || a.map_state != IsViewable) continue;
        if (NameOf(x, w) == caption) return w;
    }
    return 0;
}

std::optional<WindowSample> XScreen::Sample(unsigned long window) {
    Display* x = m_x.get();
    XWindowAttributes a;
    if (!XGetWindowAttributes(x, window, &a) || a.map_state != IsViewable) return std::nullopt;
    int left = 0, top = 0;
    Window child = 0;
    // Under a manager a.x and a.y are relative to the frame, so the position on the screen has to
    // be asked for.
    XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &left, &top, &child);
    WindowSample sample;
    sample.width = a.width;
    sample.height = a.height;
    // Pixels off the screen keep these zeros and count as not drawn, so MatchingShare skips them
    // when this sample is the reference.
    sample.pixels.assign(static_cast<std::size_t>(a.width) * WindowSample::kRows, 0);
    sample.drawn.assign(sample.pixels.size(), 0);
    for (int r = 0; r < WindowSample::kRows; ++r) {
        // For a window 336 high the three rows lie 84, 168 and 252 below its top.
        const int y = top + WindowSample::RowY(r, a.height);
        if (y < 0 || y >= kHeight) continue;
        // Only the stretch of the row that is on the screen.
        const int from = std::max(left, 0), to = std::min(left + a.width, kWidth);
        if (from >= to) continue;
        const auto row = Row(from, y, to - from);
        for (int sx = from; sx < to; ++sx) {
            // Indexed by the place within the window, not on the screen: with left at -10 the
            // first pixel read, sx 0, lands at position 10 of its row.
            const std::size_t i = static_cast<std::size_t>(r * a.width + (sx - left));
            const std::uint32_t p = row[static_cast<std::size_t>(sx - from)];
            sample.pixels[i] = p;
            // Equal to the empty screen at the same spot means a hole in the window's shape, or
            // nothing painted there yet.
            sample.drawn[i] = p != m_empty[static_cast<std::size_t>(y * kWidth + sx)];
        }
    }
    return sample;
}

// Sends the message a window manager sends when the user clicks the close button, so it works
// without a manager too. It only asks: the program decides when to end, and the caller has to wait
// for that.
void XScreen::AskToClose(unsigned long window) {
    Display* x = m_x.get();
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window.
    XSendEvent(x, window, False, NoEventMask, &event);
    // No reply is awaited, so without the flush the request could sit in Xlib's buffer.
    XFlush(x);
}

// Compares eight full rows, spread evenly down the screen, with the stored empty picture; the
// first difference ends the search. Reading eight rows keeps the check cheap enough to repeat
// while waiting for a window to go.
bool XScreen::Empty() {
    for (int r = 0; r < 8; ++r) {
        const int y = kHeight * r / 8 + 3;
        const auto row = Row(0, y, kWidth);
        if (!std::equal(row.begin(), row.end(), m_empty.begin() + static_cast<std::ptrdiff_t>(y) * kWidth)) return false;
    }
    return true;
}

}  // namespace startupbench
