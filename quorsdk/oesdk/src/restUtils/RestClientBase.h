#pragma once

#include "CoreREST.h"
#include "ServerErrorInfo.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace jov::cloud {

class CCoreEventHandling;
class RestRequest;

// The REST client that every cloud connection part talks HTTP through. All
// transfers of one client run in one shared transfer group, which any thread
// waiting for its own transfer also drives; results read by one thread for
// another are parked until their owner takes them.
class RestClientBase : public CCoreREST
{
public:
    RestClientBase(CCoreEventHandling* sink, bool useErrorHeaders);
    ~RestClientBase() override;

    void Perform(RestResponse& response, CURL* handle, bool decode) override;
    void AttachProgress(CURL* handle, IProgressHandle* progress) override;
    void AttachDataCallback(CURL* handle, IDataReceivedCallback* callback) override;
    void TraceHeaders(const curl_slist* headers) override;

    virtual void ReportError(const ServerErrorInfo& info, RestErrorKind kind);
    virtual std::string MakeUrl(const std::string& path) = 0;
    // Waits up to 50 ms for activity on the transfer group's sockets. An
    // interruption point of the SDK's worker threads.
    virtual void WaitForActivity();

    // Logs the traffic totals and starts them again.
    void LogRequestStatistics();
    std::uint64_t TotalSent() const { return m_totalSent.load(); }
    std::uint64_t TotalReceived() const { return m_totalReceived.load(); }

    // Failure decoding.
    void ReportTransportError(int code);
    void ParseErrorHeaders(const std::u16string& text, const std::string& headers, int status);
    void ParseErrorBody(const std::u16string& text, int status);

    // Request operations. Time-outs are whole seconds for the complete
    // transfer; 0 or less means none.
    RestResponse Get(const std::string& path, long timeout);
    RestResponse Get(const std::string& path, long timeout, bool decode, long maxRedirects);
    void GetToSink(const std::string& path, IDataReceivedCallback* callback, long timeout, long maxRedirects);
    RestResponse Post(const std::string& path, const std::string& contentType, const std::string& body,
                      long timeout);
    RestResponse Put(const std::string& path, const std::string& contentType, const std::string& body);
    RestResponse Delete(const std::string& path, long timeout);
    RestResponse Download(const std::string& path, const std::u16string& target, bool overwrite,
                          IProgressHandle* progress, const char* extraHeader);
    RestResponse PutFile(const std::string& path, const std::string& contentType, const std::u16string& file,
                         IProgressHandle* progress);
    RestResponse UploadMultipart(const std::string& path, const std::u16string& file, curl_httppost** first,
                                 curl_httppost** last, std::uint64_t offset, std::uint64_t count,
                                 IProgressHandle* progress, bool usePut, const char* partName);

    // Records a successful reply whose body is not what was asked for (not
    // JSON): one error entry and one log line, as a failed request gets.
    void ReportUnreadableBody(const RestResponse& response);
    // What of a reply body a message may show: markup and control
    // characters left out, white space runs made one blank, at most
    // MaxBodyExcerpt characters.
    static constexpr std::size_t MaxBodyExcerpt = 200;
    static std::u16string MakeBodyExcerpt(const std::u16string& body);

protected:
    CCoreEventHandling* Sink() const { return m_sink; }
    // Logs the report and adds the entry with the given command number.
    void AddErrorEntry(const ServerErrorInfo& info, RestErrorKind kind, std::uint32_t commandNumber);

private:
    void RunInGroup(RestResponse& response, CURL* handle);
    bool TakeCompletion(RestResponse& response, CURL* handle);
    void RemoveFromGroup(CURL* handle);
    void WakeWaiters();
    void RegisterForCommand(CURL* handle, std::uint32_t command);
    // Operation helpers: the first log line (the address masked, as it is
    // logged), session headers for requests that send them only in a
    // session, the options of a GET, the body of a POST or PUT.
    std::string LogRequestStart(const char* verb, const std::string& url);
    void SendSessionHeadersInSession(RestRequest& request);
    void PrepareGet(RestRequest& request, const std::string& url, long timeout, long maxRedirects);
    // Sends the headers (taking them over), attaches the progress and runs
    // the request with decoding.
    void SendAndPerform(RestRequest& request, curl_slist* headers, IProgressHandle* progress);
    RestResponse SendText(bool put, const std::string& path, const std::string& contentType, const std::string& body,
                          long timeout);
    void AddTotals(const RestResponse& response);

    CCoreEventHandling* m_sink;
    std::atomic<std::uint64_t> m_totalSent{0};
    std::atomic<std::uint64_t> m_totalReceived{0};
    std::map<CURL*, int> m_parked;
    std::recursive_mutex m_transferMutex;
    CURLM* m_group = nullptr;
    // Wakes threads waiting on the group when a result was parked for them.
    int m_wakeFd = -1;
};

} // namespace jov::cloud
