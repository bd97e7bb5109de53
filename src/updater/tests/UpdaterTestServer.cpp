/*
 * Runs a small HTTPS server on the loopback interface, inside the test process. One thread accepts
 * connections and gives each a thread of its own, which reads one request, looks the path up in
 * the routes, sends the reply and closes. The mutex guards the routes, the requested paths, the
 * lists of connections and threads and the flag that ends stalls. The destructor has to end the
 * stalls, stop the accepting thread, then shut down the connections and join their threads, in
 * that order.
 */
#include "UpdaterTestServer.h"

#include "UpdaterTestKeys.h"

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <stdexcept>

namespace hl::updater::test {

namespace {

SSL_CTX* MakeServerContext(const UpdaterTestAuthority& authority)
{
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    BIO* certificate = BIO_new_mem_buf(authority.serverCertificate.constData(), authority.serverCertificate.size());
    BIO* key = BIO_new_mem_buf(authority.serverKey.constData(), authority.serverKey.size());
    X509* cert = PEM_read_bio_X509(certificate, nullptr, nullptr, nullptr);
    EVP_PKEY* privateKey = PEM_read_bio_PrivateKey(key, nullptr, nullptr, nullptr);
    const bool ok = context && cert && privateKey && SSL_CTX_use_certificate(context, cert) == 1 &&
                    SSL_CTX_use_PrivateKey(context, privateKey) == 1;
    // The context holds its own references by now, and these free functions accept null, so one
    // cleanup serves success and failure.
    X509_free(cert);
    EVP_PKEY_free(privateKey);
    BIO_free(certificate);
    BIO_free(key);
    if (!ok) {
        SSL_CTX_free(context);
        throw std::runtime_error("updater test server: TLS context");
    }
    return context;
}

const char* ReasonOf(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

bool WriteAll(SSL* tls, const char* data, std::size_t size)
{
    while (size > 0) {
        // SSL_write takes an int, so a piece is at most 1 MiB, and the loop carries on from
        // whatever was written.
        const int written = SSL_write(tls, data, static_cast<int>(std::min<std::size_t>(size, 1 << 20)));
        if (written <= 0) {
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

// A byte depends on its position alone, so the content is the same however it is cut into chunks.
// Position 2 gives 262 & 0xff = 6; position 4096 gives 1 where position 0 gives 0, because the
// second term grows by one every 4096 bytes.
void UpdaterTestServer::Generate(qint64 offset, char* out, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        const auto position = static_cast<std::uint64_t>(offset) + i;
        out[i] = static_cast<char>((position * 131u + (position >> 12)) & 0xffu);
    }
}

UpdaterTestServer::UpdaterTestServer(const UpdaterTestAuthority& authority)
{
    // Writing to a connection the client has closed would otherwise raise SIGPIPE and end the test
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    m_context = MakeServerContext(authority);
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Port 0 in the zeroed address lets the system pick a free one, which getsockname then reads
    // back.
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 64) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("updater test server: cannot listen");
    }
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread([this] { AcceptLoop(); });
}

UpdaterTestServer::~UpdaterTestServer()
{
    // Set before the stalls end, so a woken SendBody sees it and gives up instead of sending the
    // rest.
    m_stopping = true;
    ReleaseStalls();
    ::shutdown(m_listener, SHUT_RDWR);
    // After this no connection or thread can be added, so the lists below are complete.
    m_acceptor.join();
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_mutex);
        for (int connection : m_connections) {
            ::shutdown(connection, SHUT_RDWR);
        }
        // Taken out under the lock but joined without it, since Serve needs the mutex to finish.
        threads.swap(m_threads);
    }
    for (auto& thread : threads) {
        thread.join();
    }
    ::close(m_listener);
    SSL_CTX_free(static_cast<SSL_CTX*>(m_context));
}

QString UpdaterTestServer::Address() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(m_port);
}

void UpdaterTestServer::Route(const QString& path, UpdaterTestReply reply)
{
    std::lock_guard lock(m_mutex);
    m_routes[path] = std::move(reply);
}

QStringList UpdaterTestServer::RequestedPaths() const
{
    std::lock_guard lock(m_mutex);
    return m_paths;
}

void UpdaterTestServer::ClearRequestedPaths()
{
    std::lock_guard lock(m_mutex);
    m_paths.clear();
}

void UpdaterTestServer::ReleaseStalls()
{
    {
        std::lock_guard lock(m_mutex);
        // Stays set, so later replies do not stall either.
        m_stallsReleased = true;
    }
    m_stallEnded.notify_all();
}

void UpdaterTestServer::AcceptLoop()
{
    while (!m_stopping) {
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            if (m_stopping) {
                return;
            }
            continue;
        }
        // Held until both lists are updated, so a quick Serve cannot look for its connection
        // before it is listed.
        std::lock_guard lock(m_mutex);
        m_connections.push_back(connection);
        m_threads.emplace_back([this, connection] { Serve(connection); });
    }
}

void UpdaterTestServer::Serve(int connection)
{
    Answer(connection);
    // Removed and closed under one lock, so the destructor cannot shut down a descriptor number
    // that the system has given out again.
    std::lock_guard lock(m_mutex);
    m_connections.erase(std::find(m_connections.begin(), m_connections.end(), connection));
    ::close(connection);
}

void UpdaterTestServer::Answer(int connection)
{
    SSL* tls = SSL_new(static_cast<SSL_CTX*>(m_context));
    SSL_set_fd(tls, connection);
    if (SSL_accept(tls) != 1) {
        ++m_failedHandshakes;
        SSL_free(tls);
        return;
    }
    QByteArray request;
    char buffer[4096];
    // Reads to the blank line that ends the headers; a request body is not looked at.
    while (!request.contains("\r\n\r\n")) {
        const int received = SSL_read(tls, buffer, sizeof buffer);
        if (received <= 0) {
            SSL_free(tls);
            return;
        }
        request.append(buffer, received);
    }
    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = requestLine.size() > 1 ? QString::fromUtf8(requestLine[1]) : QString();
    UpdaterTestReply reply;
    {
        std::lock_guard lock(m_mutex);
        m_paths.append(path);
        const auto route = m_routes.find(path);
        if (route != m_routes.end()) {
            // Copied, so the lock is not held while sending and a new Route cannot change a reply
            // under way.
            reply = route->second;
        } else {
            reply.status = 404;
            reply.body = "not here";
        }
    }
    const qint64 size = reply.generatedSize >= 0 ? reply.generatedSize : reply.body.size();
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + ReasonOf(reply.status) + "\r\n";
    for (const auto& [name, value] : reply.headers) {
        head += name + ": " + value + "\r\n";
    }
    // Announces the full size up front, so a client can tell when a body was cut short.
    head += "Content-Length: " + QByteArray::number(size) + "\r\nConnection: close\r\n\r\n";
    if (WriteAll(tls, head.constData(), static_cast<std::size_t>(head.size()))) {
        if (SendBody(tls, reply)) {
            SSL_shutdown(tls);
        }
    }
    SSL_free(tls);
}

bool UpdaterTestServer::SendBody(void* tls, const UpdaterTestReply& reply)
{
    SSL* session = static_cast<SSL*>(tls);
    const qint64 size = reply.generatedSize >= 0 ? reply.generatedSize : reply.body.size();
    std::vector<char> chunk(256 * 1024);
    qint64 sent = 0;
    while (sent < size) {
        // A chunk ends exactly at the stall: with stallAt 300000, 262144 bytes go out, then 37856,
        // and the rest follows once ReleaseStalls is called.
        qint64 end = size;
        if (reply.stallAt >= 0 && sent < reply.stallAt) {
            end = reply.stallAt;
        }
        const auto count = static_cast<std::size_t>(std::min<qint64>(end - sent, static_cast<qint64>(chunk.size())));
        if (reply.generatedSize >= 0) {
            Generate(sent, chunk.data(), count);
        } else {
            std::copy_n(reply.body.constData() + sent, count, chunk.data());
        }
        if (!WriteAll(session, chunk.data(), count)) {
            return false;
        }
        sent += static_cast<qint64>(count);
        if (sent == reply.stallAt) {
            std::unique_lock lock(m_mutex);
            m_stallEnded.wait(lock, [this] { return m_stallsReleased; });
            if (m_stopping) {
                return false;
            }
        }
    }
    return true;
}

} // namespace hl::updater::test
