/*
 * Answers HTTP requests on a loopback port, one connection at a time, from a thread that the
 * constructor starts. A client is read up to the blank line that ends its headers, its path is
 * recorded, and the reply is built from the stored body or, if there is one, by the handler.
 * m_mutex guards the body, the paths and the descriptor being read, which the test's thread and
 * the serving thread share. The destructor uses that descriptor to break off a pending read before
 * it joins.
 */
#include "LoopbackFeedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace hl::gui::test {

LoopbackFeedServer::LoopbackFeedServer(QByteArray body)
    : m_body(std::move(body))
{
    Listen();
}

LoopbackFeedServer::LoopbackFeedServer(Handler handler)
    : m_handler(std::move(handler))
{
    Listen();
}

void LoopbackFeedServer::Listen()
{
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname() below tells which one it chose.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
        || ::listen(m_socket, 8) != 0
        || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // The destructor does not run when a constructor throws, so the socket has to be closed
        // here.
        if (m_socket >= 0) {
            ::close(m_socket);
        }
        throw std::runtime_error("the loopback feed server cannot listen");
    }
    m_port = ntohs(address.sin_port);
    // Started last, because Serve() uses the socket and the body or handler at once.
    m_thread = std::thread([this] { Serve(); });
}

LoopbackFeedServer::~LoopbackFeedServer()
{
    {
        // Flag and descriptor are handled under one lock, as in Serve(): either Serve() sees the
        // flag before it publishes a client, or the client is visible here and its recv() is
        // ended.
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        if (m_reading >= 0) {
            ::shutdown(m_reading, SHUT_RDWR);
        }
    }
    ::shutdown(m_socket, SHUT_RDWR);
    ::close(m_socket);
    m_thread.join();
    // Read without the lock, which the join above allows: Serve() no longer appends.
    for (const int client : m_stalled) {
        ::close(client);
    }
}

QString LoopbackFeedServer::GetBaseAddress() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}

QStringList LoopbackFeedServer::GetRequestedPaths() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_paths;
}

void LoopbackFeedServer::SetBody(const QByteArray& body)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_body = body;
}

void LoopbackFeedServer::Serve()
{
    while (!m_stopping) {
        const int client = ::accept(m_socket, nullptr, nullptr);
        if (client < 0) {
            return;
        }
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stopping) {
                ::close(client);
                return;
            }
            m_reading = client;
        }
        QByteArray request;
        char buffer[4096];
        // A request may arrive in pieces, so reading goes on until the blank line, the peer's
        // close or an error.
        while (!request.contains("\r\n\r\n")) {
            const ssize_t count = ::recv(client, buffer, sizeof(buffer), 0);
            if (count <= 0) {
                break;
            }
            request.append(buffer, static_cast<int>(count));
        }
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            // Cleared before the client can be closed, so that the destructor does not shut down a
            // descriptor number that has been reused.
            m_reading = -1;
        }
        if (m_stopping) {
            ::close(client);
            return;
        }
        Answer answer;
        QString path;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            // In "GET /a.xml HTTP/1.1" the second word, "/a.xml", is the path. A connection that
            // ends without sending anything is recorded with an empty path.
            const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
            path = words.size() > 1 ? QString::fromLatin1(words[1]) : QString();
            m_paths.append(path);
            answer.body = m_body;
        }
        // Runs outside the lock, so a handler may call SetBody() or GetRequestedPaths() without a
        // deadlock.
        if (m_handler) {
            answer = m_handler(path);
        }
        if (answer.stall) {
            m_stalled.push_back(client);
            continue;
        }
        const QByteArray& body = answer.body;
        const QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.status) + " Answer\r\nContent-Type: "
            + answer.contentType + "\r\nContent-Length: " + QByteArray::number(body.size())
            + "\r\nConnection: close\r\n\r\n" + body;
        ::send(client, response.constData(), static_cast<size_t>(response.size()), MSG_NOSIGNAL);
        ::close(client);
    }
}

} // namespace hl::gui::test
