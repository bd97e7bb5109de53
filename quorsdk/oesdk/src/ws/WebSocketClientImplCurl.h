#pragma once

#include "ws/WebSocketFrame.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ws {

// A receive-only web-socket client over TLS. It sends the opening handshake
// as an HTTP request with the upgrade header lines, checks the answer (101,
// upgraded to "websocket", the accept value of its key), then cuts what
// follows into frames and hands each one to OnFrame on its own thread. It
// never sends a frame. The server certificate and host name are verified,
// with the trusted roots and host routing of the process's service settings.
// A connection that fails or ends is opened again after a pause that starts
// at one second and doubles up to a minute; the pause starts over only once
// a connection has stayed up for a minute, so a server that accepts and
// drops at once is not asked again every second. Before each new attempt
// RenewAddress may give a new address (a fresh token). A frame longer than
// 16 MiB ends the connection.
class WebSocketClientImplCurl
{
public:
    static constexpr std::chrono::milliseconds FirstReconnectDelay{1000};
    static constexpr std::chrono::milliseconds LongestReconnectDelay{60000};
    static constexpr std::chrono::milliseconds StableConnectionTime{60000};

    // Header lines of the handshake ("Name: value"); none selects the
    // default lines with a fresh random key.
    WebSocketClientImplCurl(const char* const* headerLines = nullptr, int count = 0);
    // Stops and joins the receive thread. A derived class whose OnFrame
    // uses its own members calls Stop in its destructor.
    virtual ~WebSocketClientImplCurl();
    WebSocketClientImplCurl(const WebSocketClientImplCurl&) = delete;
    WebSocketClientImplCurl& operator=(const WebSocketClientImplCurl&) = delete;

    // Called on the receive thread for every frame, in arrival order;
    // continuation and control frames come as they are.
    virtual void OnFrame(const WebSocketFrame& frame, bool fin);
    // Called on the receive thread before each reconnection with the address
    // of the last attempt; may replace it. False skips this attempt, which
    // is tried again after the next pause. The default keeps the address.
    virtual bool RenewAddress(std::string& url);

    // Connects to an "https://" or "wss://" address on a new receive thread,
    // after stopping a running one. False, with no thread, for any other
    // address.
    bool Start(const std::string& url);
    // Closes the connection and joins the receive thread; nothing happens
    // without one.
    void Stop();
    bool IsRunning() const;

    // The pauses between connection attempts, and how long a connection
    // must stay up before the pause starts over (tests shorten them).
    void SetReconnectDelays(std::chrono::milliseconds first, std::chrono::milliseconds longest,
                            std::chrono::milliseconds stable = StableConnectionTime);

    const std::vector<std::string>& HeaderLines() const { return m_headerLines; }
    // The default header lines with a new key.
    static std::vector<std::string> DefaultHeaderLines();
    // The "Sec-WebSocket-Accept" value a server answers to a key.
    static std::string AcceptValueOf(const std::string& key);

private:
    class Loop;

    std::vector<std::string> m_headerLines;
    mutable std::mutex m_mutex;
    std::shared_ptr<Loop> m_loop;
    std::thread m_thread;
    std::chrono::milliseconds m_firstDelay = FirstReconnectDelay;
    std::chrono::milliseconds m_longestDelay = LongestReconnectDelay;
    std::chrono::milliseconds m_stableTime = StableConnectionTime;
};

} // namespace ws
