#include "platform/net/AsyncListener.h"

#include <arpa/inet.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include "platform/net/AsyncSocket.h"

namespace platform {

AsyncListener::AsyncListener() : m_server(std::make_unique<QTcpServer>()) {
    QObject::connect(m_server.get(), &QTcpServer::newConnection, [this] {
        while (QTcpSocket* raw = m_server->nextPendingConnection()) {
            raw->setParent(nullptr);  // the AsyncSocket owns it from here
            std::unique_ptr<AsyncSocket> socket(new AsyncSocket(std::unique_ptr<QTcpSocket>(raw)));
            if (m_onAccept) m_onAccept(std::move(socket));
        }
    });
}

AsyncListener::~AsyncListener() {
    m_server->disconnect();
    m_server->close();
}

bool AsyncListener::Listen(const std::string& address, std::uint16_t port, int backlog) {
    QHostAddress host(QHostAddress::AnyIPv4);
    if (!address.empty()) {
        in_addr raw {};
        if (::inet_pton(AF_INET, address.c_str(), &raw) != 1) return false;
        host = QHostAddress(ntohl(raw.s_addr));
    }
    m_server->setMaxPendingConnections(backlog);
    return m_server->listen(host, port);
}

std::uint16_t AsyncListener::Port() const { return m_server->isListening() ? m_server->serverPort() : 0; }

void AsyncListener::Close() { m_server->close(); }

}  // namespace platform
