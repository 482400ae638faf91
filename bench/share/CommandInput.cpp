/*
 * Collects standard input into whole lines: the notifier's handler queues them, and Next runs the
 * event loop until one is there or the input ends.
 */
#include "CommandInput.h"

#include <unistd.h>

#include "RunUntil.h"

namespace sharebench {

CommandInput::CommandInput() : m_notifier(STDIN_FILENO, QSocketNotifier::Read) {
    QObject::connect(&m_notifier, &QSocketNotifier::activated, [this] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            m_ended = true;
            // At the end of input the descriptor stays readable, so an enabled notifier would keep
            // firing.
            m_notifier.setEnabled(false);
            return;
        }
        m_partial.append(buffer, static_cast<std::size_t>(n));
        // Reading "ab\ncd" queues "ab" and keeps "cd" for later.
        for (std::size_t end; (end = m_partial.find('\n')) != std::string::npos; m_partial.erase(0, end + 1))
            m_lines.push_back(m_partial.substr(0, end));
    });
}

std::string CommandInput::Next() {
    RunUntil([this] { return m_ended || !m_lines.empty(); }, 24 * 3600 * 1000);
    if (m_lines.empty()) return {};
    std::string line = std::move(m_lines.front());
    m_lines.pop_front();
    return line;
}

}  // namespace sharebench
