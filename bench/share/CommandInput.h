#pragma once
// The commands a helper process of the editors benchmark reads from its
// standard input, one a line, handed over through the event loop.
#include <QSocketNotifier>

#include <deque>
#include <string>

namespace sharebench {

class CommandInput {
public:
    CommandInput();
    // The next command line, waiting in the event loop for it; empty once the input has ended.
    std::string Next();

private:
    QSocketNotifier m_notifier;
    std::string m_partial;
    std::deque<std::string> m_lines;
    bool m_ended = false;
};

}  // namespace sharebench
