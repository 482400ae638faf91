#pragma once
// What a user's hands do, sent as real X input by xdotool: the pointer moves,
// presses and releases, double clicks, keys. Each call returns once the
// server has the input.
#include <QPoint>
#include <QProcessEnvironment>
#include <QStringList>

#include <optional>

namespace kivo::usertest {

class UserInput {
public:
    explicit UserInput(QProcessEnvironment env) : m_env(std::move(env)) {}

    void MoveTo(QPoint p) const;
    void Press() const { Run({"mousedown", "1"}); }
    void Release() const { Run({"mouseup", "1"}); }
    // A click: the pointer moves there, then a press and a release.
    void Click(QPoint p) const;
    void DoubleClick(QPoint p) const;
    // Presses at from, moves in steps to to, releases there.
    void Drag(QPoint from, QPoint to) const;
    void Key(const QString& name) const { Run({"key", name}); }
    void Type(const QString& text) const { Run({"type", "--delay", "30", text}); }

private:
    void Run(const QStringList& args) const;
    QProcessEnvironment m_env;
    mutable std::optional<QPoint> m_pointer;  // where MoveTo last put it
};

}  // namespace kivo::usertest
