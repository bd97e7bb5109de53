#pragma once

#include "restUtils/ServiceSettings.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace oesdk_test {

class TestCa;

// One request as the server read it.
struct LoggedRequest
{
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;               // empty when bodies are discarded
    std::uint64_t bodyBytes = 0;    // how many bytes the body had

    // The first value of a header (names without regard to case); empty
    // when absent.
    std::string Header(const std::string& name) const;
    std::size_t HeaderCount(const std::string& name) const;
};

// What the server answers, and how.
struct LoopbackReply
{
    static constexpr std::size_t Never = std::size_t(-1);

    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    int delayMs = 0;               // wait before answering
    std::size_t cutAt = Never;     // close after this many bytes of the raw reply
    std::size_t stallAt = Never;   // pause after this many bytes of the raw reply
    int stallMs = 0;               // how long the pause lasts (ends early when the server stops)
    bool untilClose = false;       // no Content-Length: the body ends when the connection closes
};

// An HTTPS server on 127.0.0.1 with scripted routes and a request log. It
// serves the shared test authority's server certificate unless given
// another authority.
class LoopbackServer
{
public:
    using Handler = std::function<LoopbackReply(const LoggedRequest&)>;

    explicit LoopbackServer(const TestCa& ca);
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    unsigned short Port() const { return m_port; }
    // Routes match the method and the path (the target before any '?').
    void Route(const std::string& method, const std::string& path, LoopbackReply reply);
    void Route(const std::string& method, const std::string& path, Handler handler);
    // Reads request bodies in small pieces and keeps only their length, so
    // that large uploads cost the server no memory.
    void DiscardBodies(bool discard) { m_discardBodies.store(discard); }
    // Answers the requests of this method that no route takes.
    void RouteRest(const std::string& method, Handler handler);

    std::vector<LoggedRequest> Requests();
    void ClearRequests();
    // TLS handshakes that failed, as when a client refuses the certificate.
    std::size_t FailedHandshakes() const { return m_failedHandshakes.load(); }

    // Settings that send every test host name to this server and trust the
    // authority given (the shared one by default).
    jov::cloud::ServiceSettings Settings(const TestCa* trusted = nullptr) const;

    void Stop();

private:
    struct State;
    void AcceptLoop();
    void Serve(int connection);
    LoopbackReply Answer(const LoggedRequest& request);
    bool Pause(int milliseconds);

    const TestCa& m_ca;
    std::unique_ptr<State> m_state;
    unsigned short m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_discardBodies{false};
    std::atomic<std::size_t> m_failedHandshakes{0};
    std::mutex m_mutex;
    std::map<std::pair<std::string, std::string>, Handler> m_routes;
    std::map<std::string, Handler> m_restRoutes;
    std::vector<LoggedRequest> m_requests;
    std::vector<int> m_connections;
    std::vector<std::thread> m_threads;
    std::thread m_acceptor;
};

} // namespace oesdk_test
