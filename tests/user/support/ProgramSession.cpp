/*
 * Ties one program's process to the screen, install and input it runs with. Prepare has to succeed
 * before StartProgram, and window lookups need the started program's pid. Sessions made on a host
 * hold the same shared objects but start their own process.
 */
#include "ProgramSession.h"

#include <gtest/gtest.h>

namespace kivo::usertest {

ProgramSession::ProgramSession(QString program, QString caption)
    : m_programName(std::move(program)),
      m_caption(std::move(caption)),
      m_desktop(std::make_shared<VirtualDesktop>()),
      m_install(std::make_shared<KivoInstall>()) {}

ProgramSession::ProgramSession(QString program, QString caption, const ProgramSession& host)
    : m_programName(std::move(program)),
      m_caption(std::move(caption)),
      m_desktop(host.m_desktop),
      m_install(host.m_install),
      m_input(host.m_input) {}

bool ProgramSession::Prepare() {
    if (m_input) return true;  // on a host's screen, or prepared already
    if (!m_desktop->Start()) return false;
    if (!m_install->Prepare(m_desktop->Environment(QProcessEnvironment::systemEnvironment()))) return false;
    // Made last, so a non-null m_input means the screen and the install both succeeded; a failed
    // attempt leaves it null.
    m_input = std::make_shared<UserInput>(m_install->Environment());
    return true;
}

bool ProgramSession::StartProgram() {
    m_program = m_install->Start(m_programName);
    return m_program->Running();
}

std::optional<ScreenWindow> ProgramSession::MainWindow() const {
    auto main = m_desktop->WindowNamed(m_caption, m_program->Pid());
    if (main) m_main = main->rect;
    return main;
}

std::vector<ScreenWindow> ProgramSession::OtherWindows() const {
    std::vector<ScreenWindow> out;
    for (const auto& w : m_desktop->Windows(m_program->Pid()))
        if (w.name != m_caption && !w.overrideRedirect && w.id != m_companion) out.push_back(w);
    return out;
}

QPoint ProgramSession::At(int x, int y) const {
    // Called for its side effect: it refreshes m_main, which keeps its old value when no window is
    // found.
    MainWindow();
    return m_main.topLeft() + QPoint(x, y);
}

}  // namespace kivo::usertest
