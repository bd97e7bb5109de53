#include "ws/WebSocketClientImplCurl.h"

#include "restUtils/ServiceSettings.h"
#include "ws/WebSocketFrameCutter.h"

#include <jovtext/jov_base64.h>
#include <jovsys/jov_logging.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <boost/algorithm/string/predicate.hpp>

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <optional>

namespace ws {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

namespace {

constexpr auto WsConnectTimeout = std::chrono::seconds(30);

std::string WsBase64(const unsigned char* bytes, std::size_t count)
{
    std::string text(jov::base64EncodedSize(count), '\0');
    jov::base64Encode(bytes, count, text.data(), text.size());
    text.resize(text.find('\0'));
    return text;
}

struct WsAddress
{
    std::string host;
    std::string port = "443";
    std::string target = "/";
};

// "https://host[:port]/path?query" or the same with "wss://".
std::optional<WsAddress> ParseWsAddress(const std::string& url)
{
    std::string rest;
    for (const char* scheme : {"https://", "wss://"})
        if (boost::istarts_with(url, scheme))
            rest = url.substr(std::char_traits<char>::length(scheme));
    if (rest.empty())
        return std::nullopt;
    WsAddress address;
    const std::size_t slash = rest.find_first_of("/?");
    std::string authority = rest.substr(0, slash);
    if (slash != std::string::npos)
        address.target = rest[slash] == '/' ? rest.substr(slash) : "/" + rest.substr(slash);
    if (authority.find('@') != std::string::npos)
        return std::nullopt;
    const std::size_t colon = authority.rfind(':');
    if (colon != std::string::npos && authority.find(']') == std::string::npos) {
        address.port = authority.substr(colon + 1);
        authority.resize(colon);
    }
    address.host = authority;
    if (address.host.empty() || address.port.empty() ||
        !std::all_of(address.port.begin(), address.port.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return address;
}

// Where a host and port are reached: the routing lines of the service
// settings ("HOST:PORT:CONNECT-TO-HOST:CONNECT-TO-PORT") may send them
// elsewhere; the name stays the one the certificate is checked against.
std::pair<std::string, std::string> WsConnectTarget(const WsAddress& address,
                                                    const jov::cloud::ServiceSettings& settings)
{
    const std::string prefix = address.host + ":" + address.port + ":";
    for (const std::string& line : settings.connectTo) {
        if (!boost::iequals(line.substr(0, prefix.size()), prefix))
            continue;
        const std::string to = line.substr(prefix.size());
        const std::size_t colon = to.rfind(':');
        if (colon == std::string::npos)
            continue;
        return {to.substr(0, colon), to.substr(colon + 1)};
    }
    return {address.host, address.port};
}

std::string WsHeaderName(const std::string& line) { return line.substr(0, line.find(':')); }

std::string WsHeaderValue(const std::string& line)
{
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos)
        return {};
    std::string value = line.substr(colon + 1);
    const std::size_t first = value.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : value.substr(first);
}

} // namespace

// One run of the receive thread: its own I/O context, the connection and
// the pause before the next attempt. Only the receive thread touches it
// while it runs; Stop ends it through the context.
class WebSocketClientImplCurl::Loop
{
public:
    Loop(WebSocketClientImplCurl& owner, std::string url, WsAddress address, std::chrono::milliseconds first,
         std::chrono::milliseconds longest, std::chrono::milliseconds stable)
        : m_owner(owner),
          m_url(std::move(url)),
          m_address(std::move(address)),
          m_settings(jov::cloud::ServiceSettings::Default()),
          m_firstDelay(first),
          m_longestDelay(longest),
          m_stableTime(stable),
          m_delay(first)
    {
        m_ssl.set_verify_mode(asio::ssl::verify_peer);
        m_ssl.set_default_verify_paths();
        boost::system::error_code ignored;
        if (!m_settings.extraCaFile.empty())
            m_ssl.load_verify_file(m_settings.extraCaFile, ignored);
        for (const std::string& line : m_owner.m_headerLines)
            if (boost::iequals(WsHeaderName(line), "Sec-WebSocket-Key"))
                m_expectedAccept = AcceptValueOf(WsHeaderValue(line));
    }

    void Run()
    {
        Connect();
        m_context.run();
    }

    void Stop()
    {
        m_stopped.store(true);
        m_context.stop();
    }

private:
    void Connect()
    {
        m_stream.emplace(m_context, m_ssl);
        m_cutter.Reset();
        m_buffer.clear();
        const auto [host, port] = WsConnectTarget(m_address, m_settings);
        m_resolver.async_resolve(host, port, [this](boost::system::error_code error, tcp::resolver::results_type found) {
            if (error)
                return Retry("resolve", error);
            beast::get_lowest_layer(*m_stream).expires_after(WsConnectTimeout);
            beast::get_lowest_layer(*m_stream).async_connect(
                found, [this](boost::system::error_code error, const tcp::endpoint&) {
                    if (error)
                        return Retry("connect", error);
                    Handshake();
                });
        });
    }

    void Handshake()
    {
        SSL* native = m_stream->native_handle();
        if (!SSL_set_tlsext_host_name(native, m_address.host.c_str()))
            return Retry("server name", {});
        m_stream->set_verify_callback(asio::ssl::host_name_verification(m_address.host));
        m_stream->async_handshake(asio::ssl::stream_base::client, [this](boost::system::error_code error) {
            if (error)
                return Retry("TLS handshake", error);
            SendUpgrade();
        });
    }

    void SendUpgrade()
    {
        m_request = {};
        m_request.method(http::verb::get);
        m_request.target(m_address.target);
        m_request.version(11);
        m_request.set(http::field::host, m_address.port == "443" ? m_address.host
                                                                  : m_address.host + ":" + m_address.port);
        for (const std::string& line : m_owner.m_headerLines)
            m_request.insert(WsHeaderName(line), WsHeaderValue(line));
        http::async_write(*m_stream, m_request, [this](boost::system::error_code error, std::size_t) {
            if (error)
                return Retry("upgrade request", error);
            m_parser.emplace();
            m_parser->skip(true);   // a 101 answer has no body; what follows is frames
            http::async_read_header(*m_stream, m_buffer, *m_parser,
                                    [this](boost::system::error_code error, std::size_t) { CheckUpgrade(error); });
        });
    }

    void CheckUpgrade(boost::system::error_code error)
    {
        if (error)
            return Retry("upgrade answer", error);
        const auto& answer = m_parser->get();
        const bool upgraded = answer.result() == http::status::switching_protocols &&
                              boost::iequals(answer[http::field::upgrade], "websocket") &&
                              (m_expectedAccept.empty() || answer["Sec-WebSocket-Accept"] == m_expectedAccept);
        if (!upgraded) {
            jov_logging::LogMessage("web socket: %s%s refused the upgrade with status %d", m_address.host.c_str(),
                                    m_address.target.substr(0, m_address.target.find('?')).c_str(),
                                    static_cast<int>(answer.result_int()));
            return Retry(nullptr, {});
        }
        m_upSince = std::chrono::steady_clock::now();
        beast::get_lowest_layer(*m_stream).expires_never();
        const auto early = m_buffer.data();
        if (!Deliver(static_cast<const std::uint8_t*>(early.data()), early.size()))
            return;
        m_buffer.clear();
        Receive();
    }

    void Receive()
    {
        m_stream->async_read_some(asio::buffer(m_piece), [this](boost::system::error_code error, std::size_t count) {
            if (error)
                return Retry("receive", error);
            if (Deliver(m_piece.data(), count))
                Receive();
        });
    }

    bool Deliver(const std::uint8_t* bytes, std::size_t count)
    {
        const bool accepted = m_cutter.Append(bytes, count, [this](const WebSocketFrame& frame, bool fin) {
            if (!m_stopped.load())
                m_owner.OnFrame(frame, fin);
        });
        if (!accepted)
            Retry("frame longer than the limit", {});
        return accepted;
    }

    // Drops the connection and tries again after the pause, which doubles
    // each time up to the longest.
    void Retry(const char* step, boost::system::error_code error)
    {
        if (step)
            jov_logging::LogMessage("web socket: %s failed: %s", step, error.message().c_str());
        if (m_stream) {
            boost::system::error_code ignored;
            beast::get_lowest_layer(*m_stream).socket().shutdown(tcp::socket::shutdown_both, ignored);
            beast::get_lowest_layer(*m_stream).close();
        }
        // Only a connection that stayed up a while counts as recovered: the
        // pause of one that was dropped at once goes on growing.
        if (m_upSince && std::chrono::steady_clock::now() - *m_upSince >= m_stableTime)
            m_delay = m_firstDelay;
        m_upSince.reset();
        m_timer.expires_after(m_delay);
        m_delay = std::min(m_delay * 2, m_longestDelay);
        m_timer.async_wait([this](boost::system::error_code error) {
            if (error || m_stopped.load())
                return;
            std::string url = m_url;
            if (!m_owner.RenewAddress(url))
                return Retry(nullptr, {});
            if (url != m_url) {
                const std::optional<WsAddress> renewed = ParseWsAddress(url);
                if (!renewed) {
                    jov_logging::LogMessage("web socket: the renewed address is not a TLS address");
                    return Retry(nullptr, {});
                }
                m_url = std::move(url);
                m_address = *renewed;
            }
            Connect();
        });
    }

    WebSocketClientImplCurl& m_owner;
    std::string m_url;
    WsAddress m_address;
    jov::cloud::ServiceSettings m_settings;
    std::chrono::milliseconds m_firstDelay;
    std::chrono::milliseconds m_longestDelay;
    std::chrono::milliseconds m_stableTime;
    std::chrono::milliseconds m_delay;
    std::optional<std::chrono::steady_clock::time_point> m_upSince;
    std::string m_expectedAccept;
    asio::io_context m_context;
    asio::ssl::context m_ssl{asio::ssl::context::tls_client};
    tcp::resolver m_resolver{m_context};
    asio::steady_timer m_timer{m_context};
    std::optional<beast::ssl_stream<beast::tcp_stream>> m_stream;
    http::request<http::empty_body> m_request;
    std::optional<http::response_parser<http::empty_body>> m_parser;
    beast::flat_buffer m_buffer;
    std::array<std::uint8_t, 65536> m_piece{};
    WebSocketFrameCutter m_cutter;
    std::atomic<bool> m_stopped{false};
};

WebSocketClientImplCurl::WebSocketClientImplCurl(const char* const* headerLines, int count)
{
    if (headerLines && count > 0) {
        for (int i = 0; i < count; ++i)
            if (headerLines[i])
                m_headerLines.emplace_back(headerLines[i]);
    } else {
        m_headerLines = DefaultHeaderLines();
    }
}

WebSocketClientImplCurl::~WebSocketClientImplCurl() { Stop(); }

void WebSocketClientImplCurl::OnFrame(const WebSocketFrame&, bool) {}

bool WebSocketClientImplCurl::RenewAddress(std::string&) { return true; }

bool WebSocketClientImplCurl::Start(const std::string& url)
{
    Stop();
    const std::optional<WsAddress> address = ParseWsAddress(url);
    if (!address)
        return false;
    std::lock_guard lock(m_mutex);
    m_loop = std::make_shared<Loop>(*this, url, *address, m_firstDelay, m_longestDelay, m_stableTime);
    m_thread = std::thread([loop = m_loop] { loop->Run(); });
    return true;
}

void WebSocketClientImplCurl::Stop()
{
    std::shared_ptr<Loop> loop;
    std::thread thread;
    {
        std::lock_guard lock(m_mutex);
        loop.swap(m_loop);
        thread.swap(m_thread);
    }
    if (loop)
        loop->Stop();
    if (thread.joinable()) {
        if (thread.get_id() == std::this_thread::get_id())
            thread.detach();   // stopped from its own OnFrame: the loop ends when the handler returns
        else
            thread.join();
    }
}

bool WebSocketClientImplCurl::IsRunning() const
{
    std::lock_guard lock(m_mutex);
    return m_loop != nullptr;
}

void WebSocketClientImplCurl::SetReconnectDelays(std::chrono::milliseconds first, std::chrono::milliseconds longest,
                                                 std::chrono::milliseconds stable)
{
    std::lock_guard lock(m_mutex);
    m_firstDelay = first;
    m_longestDelay = std::max(first, longest);
    m_stableTime = stable;
}

std::vector<std::string> WebSocketClientImplCurl::DefaultHeaderLines()
{
    std::array<unsigned char, 16> key{};
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1)
        throw std::runtime_error("no random bytes for the web-socket key");
    return {"Upgrade: websocket", "Connection: Upgrade", "Sec-WebSocket-Version: 13",
            "Sec-WebSocket-Key: " + WsBase64(key.data(), key.size())};
}

std::string WebSocketClientImplCurl::AcceptValueOf(const std::string& key)
{
    const std::string text = key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &size, EVP_sha1(), nullptr) != 1)
        return {};
    return WsBase64(digest.data(), size);
}

} // namespace ws
