#include "LoopbackServer.h"

#include "TestCa.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>

namespace oesdk_test {

namespace asio = boost::asio;
namespace http = boost::beast::http;

namespace {

bool LoopbackSameName(const std::string& a, const std::string& b)
{
    // The sizes must match first, since this form of std::equal reads as many characters from b as
    // a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Built by hand as one string, so that cutAt and stallAt can count its bytes from the status line
// on.
std::string LoopbackRawReply(const LoopbackReply& reply)
{
    std::string raw = "HTTP/1.1 " + std::to_string(reply.status) + " " +
                      std::string(http::obsolete_reason(static_cast<http::status>(reply.status))) + "\r\n";
    for (const auto& [name, value] : reply.headers)
        raw += name + ": " + value + "\r\n";
    // Without a length the client takes the body to end at the close, so Serve must close the
    // connection after such a reply. 204 and 304 carry no body.
    if (reply.untilClose)
        raw += "Connection: close\r\n";
    else if (reply.status != 204 && reply.status != 304)
        raw += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    raw += "\r\n";
    raw += reply.body;
    return raw;
}

} // namespace

std::string LoggedRequest::Header(const std::string& name) const
{
    for (const auto& [key, value] : headers)
        if (LoopbackSameName(key, name))
            return value;
    return {};
}

std::size_t LoggedRequest::HeaderCount(const std::string& name) const
{
    return std::count_if(headers.begin(), headers.end(),
                         [&name](const auto& header) { return LoopbackSameName(header.first, name); });
}

struct LoopbackServer::State
{
    // Sockets need an io_context to be built, but the work here is synchronous and nothing runs
    // it.
    asio::io_context io;
    asio::ssl::context tls{asio::ssl::context::tls_server};
    int listener = -1;
};

LoopbackServer::LoopbackServer() : LoopbackServer(TestCa::Shared()) {}

// The server keeps a reference to ca, not a copy, so ca must outlive it.
LoopbackServer::LoopbackServer(const TestCa& ca) : m_ca(ca), m_state(std::make_unique<State>())
{
    m_state->tls.use_certificate_chain_file(ca.ServerCertFile());
    m_state->tls.use_private_key_file(ca.ServerKeyFile(), asio::ssl::context::pem);

    m_state->listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back below, so servers
    // running side by side do not clash.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (m_state->listener < 0 || ::bind(m_state->listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_state->listener, 64) != 0 ||
        ::getsockname(m_state->listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("loopback server: cannot listen");
    m_port = ntohs(address.sin_port);
    // Started last, as the loop uses the listener and the members set up before it.
    m_acceptor = std::thread([this] { AcceptLoop(); });
}

LoopbackServer::~LoopbackServer()
{
    Stop();
}

void LoopbackServer::Stop()
{
    // The first call does the work; later ones, the destructor's included, return at once.
    if (m_stopping.exchange(true))
        return;
    ::shutdown(m_state->listener, SHUT_RDWR);
    // Shutting the listener down wakes accept4 with an error. Once the acceptor is joined, no more
    // connections or threads can be added.
    if (m_acceptor.joinable())
        m_acceptor.join();
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_mutex);
        // Wakes threads blocked on a read or write, whose calls then end or fail and let Serve
        // return.
        for (int connection : m_connections)
            ::shutdown(connection, SHUT_RDWR);
        // The threads are moved out and joined without the lock, because Serve and Answer need the
        // mutex to finish.
        threads.swap(m_threads);
    }
    for (auto& thread : threads)
        thread.join();
    ::close(m_state->listener);
}

void LoopbackServer::Route(const std::string& method, const std::string& path, LoopbackReply reply)
{
    Route(method, path, [reply](const LoggedRequest&) { return reply; });
}

void LoopbackServer::Route(const std::string& method, const std::string& path, Handler handler)
{
    std::lock_guard lock(m_mutex);
    m_routes[{method, path}] = std::move(handler);
}

void LoopbackServer::RouteRest(const std::string& method, Handler handler)
{
    std::lock_guard lock(m_mutex);
    m_restRoutes[method] = std::move(handler);
}

std::vector<LoggedRequest> LoopbackServer::Requests()
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void LoopbackServer::ClearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

jov::cloud::ServiceSettings LoopbackServer::Settings(const TestCa* trusted) const
{
    jov::cloud::ServiceSettings settings;
    // This sets which authority the client trusts; the server goes on presenting the certificate
    // of m_ca. Passing another authority therefore leads to a refused handshake.
    settings.extraCaFile = (trusted ? *trusted : m_ca).CaFile();
    const std::string port = std::to_string(m_port);
    for (const char* host : TestCa::HostNames)
        settings.connectTo.push_back(std::string(host) + ":443:127.0.0.1:" + port);
    return settings;
}

void LoopbackServer::AcceptLoop()
{
    while (!m_stopping.load()) {
        const int connection = ::accept4(m_state->listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            if (m_stopping.load() || (errno != EINTR && errno != ECONNABORTED))
                return;
            continue;
        }
        // Replies go out at once, not held back for the client's ACK.
        const int noDelay = 1;
        ::setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
        std::lock_guard lock(m_mutex);
        // Checked again under the lock, so a connection accepted while Stop begins is closed here
        // and gets no thread.
        if (m_stopping.load()) {
            ::close(connection);
            return;
        }
        m_connections.push_back(connection);
        m_threads.emplace_back([this, connection] { Serve(connection); });
    }
}

// Sleeps in steps of 5 ms so that Stop need not wait out a long pause: 12 ms takes up to three
// steps. False means the server is stopping.
bool LoopbackServer::Pause(int milliseconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < until) {
        if (m_stopping.load())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !m_stopping.load();
}

LoopbackReply LoopbackServer::Answer(const LoggedRequest& request)
{
    Handler handler;
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
        // /a?b=1 gives /a; with no '?', find returns npos and substr keeps the whole target.
        const std::string path = request.target.substr(0, request.target.find('?'));
        const auto it = m_routes.find({request.method, path});
        if (it != m_routes.end())
            handler = it->second;
        else if (const auto rest = m_restRoutes.find(request.method); rest != m_restRoutes.end())
            handler = rest->second;
    }
    if (!handler) {
        LoopbackReply missing;
        missing.status = 404;
        return missing;
    }
    // The handler is a copy called without the lock, so it may itself call Route or Requests.
    // Handlers can run on several threads at once.
    return handler(request);
}

void LoopbackServer::Serve(int connection)
{
    {
        boost::system::error_code error;
        asio::ssl::stream<asio::ip::tcp::socket> stream(asio::ip::tcp::socket(m_state->io), m_state->tls);
        stream.next_layer().assign(asio::ip::tcp::v4(), connection, error);
        stream.handshake(asio::ssl::stream_base::server, error);
        if (error) {
            ++m_failedHandshakes;
        } else {
            // Kept across requests, because a read may take in the first bytes of the next one.
            // The parser is good for one message and is made anew.
            boost::beast::flat_buffer buffer;
            while (!m_stopping.load()) {
                http::request_parser<http::string_body> parser;
                parser.body_limit(std::uint64_t(1) << 30);
                // The header is read apart from the body, so that a client waiting for 100
                // Continue gets it before it sends the body.
                http::read_header(stream, buffer, parser, error);
                if (error)
                    break;
                if (LoopbackSameName(std::string(parser.get()[http::field::expect]), "100-continue")) {
                    const std::string proceed = "HTTP/1.1 100 Continue\r\n\r\n";
                    asio::write(stream, asio::buffer(proceed), error);
                }
                LoggedRequest request;
                const auto takeHeader = [&request](const auto& message) {
                    request.method = std::string(message.method_string());
                    request.target = std::string(message.target());
                    for (const auto& field : message)
                        request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
                    return message.keep_alive();
                };
                bool keepAlive = false;
                if (m_discardBodies.load()) {
                    http::request_parser<http::buffer_body> sink(std::move(parser));
                    std::vector<char> chunk(std::size_t(1) << 16);
                    while (!error && !sink.is_done()) {
                        sink.get().body().data = chunk.data();
                        sink.get().body().size = chunk.size();
                        http::read(stream, buffer, sink, error);
                        // need_buffer means that the chunk is full, not that reading failed.
                        if (error == http::error::need_buffer)
                            error = {};
                        // body().size now holds the room left in the chunk: 55536 left of 65536
                        // means 10000 bytes came.
                        request.bodyBytes += chunk.size() - sink.get().body().size;
                    }
                    // A request broken off midway ends the connection and is not logged.
                    if (error)
                        break;
                    keepAlive = takeHeader(sink.get());
                } else {
                    http::read(stream, buffer, parser, error);
                    if (error)
                        break;
                    keepAlive = takeHeader(parser.get());
                    request.body = parser.get().body();
                    request.bodyBytes = request.body.size();
                }

                const LoopbackReply reply = Answer(request);
                if (reply.delayMs > 0 && !Pause(reply.delayMs))
                    break;
                const std::string raw = LoopbackRawReply(reply);
                // With 100 bytes, stallAt 40 and cutAt 70, 40 bytes go out, then after the pause
                // 30 more, then the connection closes. If cutAt comes first, there is no pause.
                const std::size_t firstPart = std::min({raw.size(), reply.cutAt, reply.stallAt});
                asio::write(stream, asio::buffer(raw.data(), firstPart), error);
                if (error || firstPart == reply.cutAt)
                    break;
                if (firstPart < raw.size()) {
                    if (!Pause(reply.stallMs))
                        break;
                    const std::size_t end = std::min(raw.size(), reply.cutAt);
                    asio::write(stream, asio::buffer(raw.data() + firstPart, end - firstPart), error);
                    if (error || end == reply.cutAt)
                        break;
                }
                if (reply.untilClose) {
                    // The end of the body: say so before closing.
                    ::SSL_shutdown(stream.native_handle());
                    break;
                }
                if (!keepAlive)
                    break;
            }
        }
        std::lock_guard lock(m_mutex);
        // Taken off before the stream is destroyed at the end of this block, so Stop cannot shut
        // down a number the system has given to a new socket.
        std::erase(m_connections, connection);
        // The stream closes the descriptor as it goes.
    }
}

} // namespace oesdk_test
