#include "UserInput.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace kivo::usertest {

void UserInput::Run(const QStringList& args) const {
    QProcess tool;
    tool.setProcessEnvironment(m_env);
    tool.setProcessChannelMode(QProcess::ForwardedChannels);
    tool.start("xdotool", args);
    if (!tool.waitForFinished(20000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        ADD_FAILURE() << "xdotool " << args.join(' ').toStdString() << " failed (install the xdotool package)";
}

void UserInput::MoveTo(QPoint p) const {
    // --sync waits for the pointer to move; to where it already is, it
    // never does and xdotool gives up only after many seconds.
    if (m_pointer == p) return;
    Run({"mousemove", "--sync", QString::number(p.x()), QString::number(p.y())});
    m_pointer = p;
}

void UserInput::Click(QPoint p) const {
    MoveTo(p);
    Run({"click", "1"});
}

void UserInput::DoubleClick(QPoint p) const {
    MoveTo(p);
    Run({"click", "--repeat", "2", "--delay", "80", "1"});
}

void UserInput::Drag(QPoint from, QPoint to) const {
    MoveTo(from);
    Press();
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i)
        MoveTo(from + (to - from) * i / kSteps);
    Release();
}

}  // namespace kivo::usertest
