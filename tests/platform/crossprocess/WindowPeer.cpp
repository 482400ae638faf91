// A second program for the cross-process tests, with a real top-level window.
//
//   window_peer <caption>
//       shows a window with that caption and prints "ready <handle>".
//   window_peer --claim <caption> <waitMs> <windowDelayMs>
//       starts the way a program does: prints "checking", then asks
//       ActivateRunningInstance(caption, waitMs). When another copy was
//       brought forward it prints "activated" and ends; otherwise it prints
//       "alone" and, unless windowDelayMs is negative, makes its window
//       (minimised) after that delay, as a slow start-up would, and prints
//       "ready <handle>".
//
// The program ends when its window is destroyed (the default handling of
// WM_CLOSE does that).
#include "PeerWindow.h"
#include "toolkit/SingleInstance.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace platform;
using crossprocess_test::PeerWindow;

namespace {

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::unique_ptr<PeerWindow> MakeWindow(const std::string& caption, bool minimised) {
    auto window = std::make_unique<PeerWindow>();
    if (!window->Create(caption, RECT{20, 20, 220, 120})) return nullptr;
    window->ShowWindow(minimised ? SW_SHOWMINIMIZED : SW_SHOW);
    Say("ready " + std::to_string(window->GetSafeHwnd()));
    return window;
}

int Usage(const char* program) {
    std::fprintf(stderr, "usage: %s <caption> | --claim <caption> <waitMs> <windowDelayMs>\n", program);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    std::unique_ptr<PeerWindow> window;
    if (argc == 2) {
        window = MakeWindow(argv[1], false);
        if (!window) return 1;
    } else if (argc == 5 && std::string(argv[1]) == "--claim") {
        const std::string caption = argv[2];
        const auto wait = std::chrono::milliseconds(std::atoll(argv[3]));
        const int windowDelay = std::atoi(argv[4]);
        Say("checking");
        if (ActivateRunningInstance(caption, wait)) {
            Say("activated");
            return 0;
        }
        Say("alone");
        if (windowDelay >= 0) {
            QTimer::singleShot(windowDelay, &app, [&window, caption] {
                window = MakeWindow(caption, true);
                if (!window) QCoreApplication::exit(1);
            });
        }
    } else {
        return Usage(argv[0]);
    }
    return app.exec();
}
