#pragma once
// A web-socket server over TLS on 127.0.0.1 for the receive client's tests:
// it answers each upgrade request as scripted, then writes hand-made frame
// bytes in the pieces given, pausing between them so that they arrive as
// separate reads, and records what each client sent.

#include "TestCa.h"
#include "ws/WebSocketClientImplCurl.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace oesdk_test {

// RFC 6455 frame bytes: FIN and opcode, then the shortest length form, and
// with a key the masking key and the masked payload.
inline std::string MakeWsFrame(int opcode, const std::string& payload, bool fin = true, const char* maskKey = nullptr)
{
    std::string frame;
    frame += static_cast<char>((fin ? 0x80 : 0) | (opcode & 0x0F));
    const char maskBit = maskKey ? char(0x80) : char(0);
    const std::uint64_t size = payload.size();
    if (size < 126) {
        frame += static_cast<char>(maskBit | static_cast<char>(size));
    } else if (size <= 0xFFFF) {
        frame += static_cast<char>(maskBit | 126);
        frame += static_cast<char>(size >> 8);
        frame += static_cast<char>(size & 0xFF);
    } else {
        frame += static_cast<char>(maskBit | 127);
        for (int shift = 56; shift >= 0; shift -= 8)
            frame += static_cast<char>((size >> shift) & 0xFF);
    }
    if (!maskKey)
        return frame + payload;
    frame.append(maskKey, 4);
    for (std::size_t i = 0; i < payload.size(); ++i)
        frame += static_cast<char>(payload[i] ^ maskKey[i % 4]);
    return frame;
}

struct WssScript
{
    int status = 101;
    bool wrongAccept = false;
    std::vector<std::string> pieces;
    int pauseMs = 30;
    bool closeAfterPieces = false;
};

class WssLoopbackServer
{
public:
    explicit WssLoopbackServer(WssScript script, const TestCa& ca = TestCa::Shared()) : m_script(std::move(script))
    {
        m_tls.use_certificate_chain_file(ca.ServerCertFile());
        m_tls.use_private_key_file(ca.ServerKeyFile(), boost::asio::ssl::context::pem);
        boost::asio::ip::tcp::endpoint endpoint(boost::asio::ip::make_address("127.0.0.1"), 0);
        m_acceptor.open(endpoint.protocol());
        m_acceptor.bind(endpoint);
        m_acceptor.listen();
        m_port = m_acceptor.local_endpoint().port();
        m_thread = std::thread([this] { AcceptLoop(); });
    }
    ~WssLoopbackServer() { Stop(); }

    unsigned short Port() const { return m_port; }
    std::string Url(const std::string& target = "/live") const
    {
        return "wss://127.0.0.1:" + std::to_string(m_port) + target;
    }

    void Stop()
    {
        if (m_stopping.exchange(true))
            return;
        ::shutdown(m_acceptor.native_handle(), SHUT_RDWR);
        const int current = m_current.load();
        if (current >= 0)
            ::shutdown(current, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
    }

    std::size_t Connections() const { return m_connections.load(); }
    std::vector<std::string> Requests()
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    // Bytes a client sent after its upgrade request, over all connections.
    std::size_t BytesAfterUpgrade() const { return m_bytesAfterUpgrade.load(); }
    // Connections the client ended itself (the server saw the end of data).
    std::size_t ClosedByClient() const { return m_closedByClient.load(); }
    std::vector<std::chrono::steady_clock::time_point> ConnectionTimes()
    {
        std::lock_guard lock(m_mutex);
        return m_times;
    }

private:
    void AcceptLoop()
    {
        while (!m_stopping.load()) {
            boost::system::error_code error;
            boost::asio::ip::tcp::socket socket(m_context);
            m_acceptor.accept(socket, error);
            if (error || m_stopping.load())
                return;
            ++m_connections;
            {
                std::lock_guard lock(m_mutex);
                m_times.push_back(std::chrono::steady_clock::now());
            }
            socket.set_option(boost::asio::ip::tcp::no_delay(true));
            m_current.store(socket.native_handle());
            Serve(socket);
            m_current.store(-1);
        }
    }

    void Serve(boost::asio::ip::tcp::socket& socket)
    {
        boost::asio::ssl::stream<boost::asio::ip::tcp::socket&> stream(socket, m_tls);
        boost::system::error_code error;
        stream.handshake(boost::asio::ssl::stream_base::server, error);
        if (error)
            return;
        boost::asio::streambuf received;
        const std::size_t head = boost::asio::read_until(stream, received, "\r\n\r\n", error);
        if (error)
            return;
        std::string request(boost::asio::buffers_begin(received.data()),
                            boost::asio::buffers_begin(received.data()) + static_cast<std::ptrdiff_t>(head));
        received.consume(head);
        m_bytesAfterUpgrade += received.size();
        {
            std::lock_guard lock(m_mutex);
            m_requests.push_back(request);
        }
        std::string key;
        const std::size_t keyAt = request.find("Sec-WebSocket-Key: ");
        if (keyAt != std::string::npos)
            key = request.substr(keyAt + 19, request.find("\r\n", keyAt) - keyAt - 19);
        std::string accept = ws::WebSocketClientImplCurl::AcceptValueOf(key);
        if (m_script.wrongAccept)
            accept = ws::WebSocketClientImplCurl::AcceptValueOf(key + "x");
        const std::string answer = "HTTP/1.1 " + std::to_string(m_script.status) +
                                   (m_script.status == 101 ? " Switching Protocols" : " Refused") +
                                   "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " + accept +
                                   (m_script.status == 101 ? "\r\n\r\n" : "\r\nContent-Length: 0\r\n\r\n");
        boost::asio::write(stream, boost::asio::buffer(answer), error);
        for (const std::string& piece : m_script.pieces) {
            if (error || m_stopping.load())
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(m_script.pauseMs));
            boost::asio::write(stream, boost::asio::buffer(piece), error);
        }
        if (m_script.closeAfterPieces) {
            stream.shutdown(error);
            return;
        }
        // Keep the connection until the client ends it or the server stops;
        // count whatever the client sends.
        std::array<char, 4096> sink{};
        for (;;) {
            const std::size_t count = stream.read_some(boost::asio::buffer(sink), error);
            m_bytesAfterUpgrade += count;
            if (error) {
                if (!m_stopping.load())
                    ++m_closedByClient;
                return;
            }
        }
    }

    WssScript m_script;
    boost::asio::io_context m_context;
    boost::asio::ssl::context m_tls{boost::asio::ssl::context::tls_server};
    boost::asio::ip::tcp::acceptor m_acceptor{m_context};
    unsigned short m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_current{-1};
    std::atomic<std::size_t> m_connections{0};
    std::atomic<std::size_t> m_bytesAfterUpgrade{0};
    std::atomic<std::size_t> m_closedByClient{0};
    std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::vector<std::chrono::steady_clock::time_point> m_times;
    std::thread m_thread;
};

} // namespace oesdk_test
