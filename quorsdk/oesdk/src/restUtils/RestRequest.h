#pragma once

#include "RestResponse.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace jov::cloud {

class IDataReceivedCallback;
class IProgressHandle;

// One request's easy handle with the lists and the state its callbacks use;
// everything is freed when the request goes out of scope. The handle's
// private pointer leads back here.
class RestRequest
{
public:
    explicit RestRequest(RestResponse& response, std::uint64_t maxBodyBytes);
    ~RestRequest();
    RestRequest(const RestRequest&) = delete;
    RestRequest& operator=(const RestRequest&) = delete;

    CURL* Handle() const { return m_handle; }
    RestResponse& Response() { return m_response; }

    // Keeps a list alive until the request ends.
    curl_slist* Own(curl_slist* list);

    // Where the response body goes: the response (default), a file or a
    // sink. The body cap holds for the response and the file.
    void WriteToFile(std::FILE* target);
    void WriteToSink(IDataReceivedCallback* sink);
    // What the upload reads: memory, or at most count bytes of a file.
    void ReadFromMemory(const std::string& data);
    void ReadFromFile(std::FILE* source, std::uint64_t count);

    // The transfer was registered for a queued command.
    void MarkRegistered() { m_registered = true; }
    bool Registered() const { return m_registered; }

    // The body outgrew the memory cap.
    bool BodyOverflowed() const { return m_overflow; }

    // Ends the transfer when it moves less than one byte a second over the
    // given number of seconds.
    void SetStallLimit(long seconds);
    bool Stalled() const { return m_stalled; }
    // Hands the transfer counters on to a progress handle.
    void SetProgress(IProgressHandle* progress);
    // The result code the transfer's own limits give, or code as it is.
    int AdjustResult(int code) const;

    static RestRequest* FromHandle(CURL* handle);

    // Also used for form parts streamed from a file.
    static std::size_t ReadUpload(char* buffer, std::size_t size, std::size_t count, void* self);

private:
    static std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t WriteFile(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t WriteSink(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t WriteHeader(char* data, std::size_t size, std::size_t count, void* self);
    static int OnTransferInfo(void* self, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t uploadTotal,
                              curl_off_t uploaded);

    CURL* m_handle = nullptr;
    RestResponse& m_response;
    std::uint64_t m_maxBodyBytes;
    bool m_overflow = false;
    bool m_readFailed = false;
    bool m_registered = false;
    std::vector<curl_slist*> m_lists;
    std::FILE* m_target = nullptr;
    std::uint64_t m_written = 0;
    IDataReceivedCallback* m_sink = nullptr;
    const std::string* m_uploadData = nullptr;
    std::size_t m_uploadAt = 0;
    std::FILE* m_source = nullptr;
    std::uint64_t m_sourceLeft = 0;
    IProgressHandle* m_progress = nullptr;
    long m_stallSeconds = 0;
    bool m_stalled = false;
    std::chrono::steady_clock::time_point m_windowStart;
    curl_off_t m_movedAtWindowStart = 0;
};

} // namespace jov::cloud
