#pragma once
// The benchmark's own screen: Xvfb on a free display number, optionally
// openbox managing it, and an X connection to find the programs' windows and
// sample their pixels from the screen as a user would see them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SpawnedProgram.h"
#include "WindowSample.h"

struct _XDisplay;

namespace startupbench {

class XScreen {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 800;

    XScreen();
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    // False, with the reason on stderr, when the server or the manager does not come up.
    bool Start(bool withManager);
    const std::string& DisplayName() const { return m_display; }

    // The viewable window of pid with exactly this caption (0: none yet).
    unsigned long FindWindow(const std::string& caption, long pid);
    // What the window shows on the screen now; nullopt when it is not viewable.
    // drawn marks the pixels that differ from the empty screen.
    std::optional<WindowSample> Sample(unsigned long window);
    // Asks the window to close, as the window manager's close would.
    void AskToClose(unsigned long window);
    // Whether the screen shows nothing but its empty background.
    bool Empty();

private:
    std::vector<std::uint32_t> Row(int x, int y, int width);
    void Collect(unsigned long window, int depth, std::vector<unsigned long>& out);

    std::unique_ptr<SpawnedProgram> m_server, m_manager;
    std::string m_display, m_managerConfig;
    struct Closer {
        void operator()(_XDisplay* d) const;
    };
    std::unique_ptr<_XDisplay, Closer> m_x;
    std::vector<std::uint32_t> m_empty;  // the whole screen before any program ran
};

}  // namespace startupbench
