#include "platform/net/ReadWatch.h"

#include <QSocketNotifier>

namespace platform {

ReadWatch::ReadWatch(int fd, std::function<void()> handler) {
    if (fd < 0) return;
    m_notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [handler = std::move(handler)] { handler(); });
}

ReadWatch::~ReadWatch() = default;

}  // namespace platform
