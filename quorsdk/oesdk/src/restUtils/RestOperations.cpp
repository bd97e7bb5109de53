#include "CurlLists.h"
#include "DataReceivedCallback.h"
#include "NotificationManager/CoreEventHandling.h"
#include "NotificationManager/ProgressHandler.h"
#include "RestClientBase.h"
#include "RestRequest.h"
#include "RestText.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace jov::cloud {

namespace {

struct RestFileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using RestFile = std::unique_ptr<std::FILE, RestFileCloser>;

std::filesystem::path RestLocalPath(const std::u16string& path)
{
    return std::filesystem::path(ToUtf8(path));
}

RestFile OpenRestFile(const std::u16string& path, const char* mode)
{
    return RestFile(std::fopen(ToUtf8(path).c_str(), mode));
}

const char* Outcome(const RestResponse& response)
{
    return response.Succeeded() ? "succeeded" : "failed";
}

double Kilobytes(double bytes)
{
    return bytes / 1024.0;
}

void SetRestTimeout(CURL* handle, long timeout)
{
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, timeout > 0 ? timeout : 0L);
}

void SetRestRedirects(CURL* handle, long maxRedirects)
{
    if (maxRedirects > 0) {
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(handle, CURLOPT_MAXREDIRS, maxRedirects);
    }
}

bool HasContentTypeLine(const curl_slist* headers)
{
    for (; headers; headers = headers->next)
        if (std::strstr(headers->data, "Content-Type:"))
            return true;
    return false;
}

} // namespace

RestResponse RestClientBase::Get(const std::string& path, long timeout)
{
    return Get(path, timeout, true, 0);
}

std::string RestClientBase::LogRequestStart(const char* verb, const std::string& url)
{
    std::string logged = MaskUrlSecrets(url);
    if (Sink())
        Sink()->Log(0, "%s :%s", verb, logged.c_str());
    return logged;
}

void RestClientBase::SendSessionHeadersInSession(RestRequest& request)
{
    if (!IsSession())
        return;
    curl_slist* headers = request.Own(CopySessionHeaders());
    TraceHeaders(headers);
    curl_easy_setopt(request.Handle(), CURLOPT_HTTPHEADER, headers);
}

void RestClientBase::PrepareGet(RestRequest& request, const std::string& url, long timeout, long maxRedirects)
{
    CURL* handle = request.Handle();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    SetRestTimeout(handle, timeout);
    SetRestRedirects(handle, maxRedirects);
}

void RestClientBase::SendAndPerform(RestRequest& request, curl_slist* headers, IProgressHandle* progress)
{
    if (headers) {
        request.Own(headers);
        TraceHeaders(headers);
        curl_easy_setopt(request.Handle(), CURLOPT_HTTPHEADER, headers);
    }
    if (progress)
        AttachProgress(request.Handle(), progress);
    ApplySharedOptions(request);
    Perform(request.Response(), request.Handle(), true);
}

RestResponse RestClientBase::Get(const std::string& path, long timeout, bool decode, long maxRedirects)
{
    RestResponse response;
    const std::string url = MakeUrl(path);
    const std::string logged = LogRequestStart("get", url);
    RestRequest request(response, GetServiceSettings().maxBodyBytes);
    if (!request.Handle())
        return response;
    PrepareGet(request, url, timeout, maxRedirects);
    SendSessionHeadersInSession(request);
    ApplySharedOptions(request);
    Perform(response, request.Handle(), decode);
    AddTotals(response);
    if (Sink())
        Sink()->Log(0, "get %s (%s) [%.2fKb]", Outcome(response), logged.c_str(), Kilobytes(response.bytesReceived));
    return response;
}

void RestClientBase::GetToSink(const std::string& path, IDataReceivedCallback* callback, long timeout,
                               long maxRedirects)
{
    RestResponse response;
    const std::string url = MakeUrl(path);
    LogRequestStart("get", url);
    RestRequest request(response, 0);
    if (!request.Handle())
        return;
    PrepareGet(request, url, timeout, maxRedirects);
    request.WriteToSink(callback);
    AttachDataCallback(request.Handle(), callback);
    SendSessionHeadersInSession(request);
    ApplySharedOptions(request);
    Perform(response, request.Handle(), false);
}

RestResponse RestClientBase::Post(const std::string& path, const std::string& contentType, const std::string& body,
                                  long timeout)
{
    return SendText(false, path, contentType, body, timeout);
}

RestResponse RestClientBase::Put(const std::string& path, const std::string& contentType, const std::string& body)
{
    return SendText(true, path, contentType, body, 0);
}

RestResponse RestClientBase::SendText(bool put, const std::string& path, const std::string& contentType,
                                      const std::string& body, long timeout)
{
    const char* verb = put ? "put" : "post";
    RestResponse response;
    const std::string url = MakeUrl(path);
    const std::string logged = LogRequestStart(verb, url);
    RestRequest request(response, GetServiceSettings().maxBodyBytes);
    CURL* handle = request.Handle();
    if (!handle)
        return response;
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    if (put) {
        curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
        request.ReadFromMemory(body);
        curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(body.size()));
        // No overall time-out: a stalled transfer ends instead.
        ApplyStallLimit(request);
    } else {
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        SetRestTimeout(handle, timeout);
    }
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    curl_slist* headers = CopySessionHeaders();
    if (!contentType.empty())
        AppendHeader(headers, ("Content-Type: " + contentType).c_str());
    else if (!HasContentTypeLine(headers))
        AppendHeader(headers, "Content-Type:"); // keeps the transport from adding a form type
    SendAndPerform(request, headers, nullptr);
    AddTotals(response);
    if (Sink())
        Sink()->Log(0, "%s %s (%s) [%.2fKb]", verb, Outcome(response), logged.c_str(),
                    Kilobytes(response.bytesReceived));
    return response;
}

RestResponse RestClientBase::Delete(const std::string& path, long timeout)
{
    RestResponse response;
    const std::string url = MakeUrl(path);
    const std::string logged = LogRequestStart("del", url);
    RestRequest request(response, GetServiceSettings().maxBodyBytes);
    CURL* handle = request.Handle();
    if (!handle)
        return response;
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "DELETE");
    SetRestTimeout(handle, timeout);
    SendSessionHeadersInSession(request);
    ApplySharedOptions(request);
    Perform(response, handle, true);
    if (Sink())
        Sink()->Log(0, "del %s (%s)", Outcome(response), logged.c_str());
    return response;
}

RestResponse RestClientBase::Download(const std::string& path, const std::u16string& target, bool overwrite,
                                      IProgressHandle* progress, const char* extraHeader)
{
    RestResponse response;
    const std::string url = MakeUrl(path);
    const std::string logged = MaskUrlSecrets(url);
    std::error_code error;
    RestFile file;
    if (!overwrite && std::filesystem::exists(std::filesystem::symlink_status(RestLocalPath(target), error)))
        response.transportCode = CURLE_REMOTE_FILE_EXISTS;
    else if (!(file = OpenRestFile(target, "wb")))
        response.transportCode = CURLE_WRITE_ERROR;

    if (response.transportCode != 0) {
        ReportTransportError(response.transportCode);
        if (progress)
            progress->OnFailed();
    } else {
        if (Sink())
            Sink()->Log(0, "download :%s", logged.c_str());
        RestRequest request(response, GetServiceSettings().maxBodyBytes);
        if (CURL* handle = request.Handle()) {
            curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
            curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
            request.WriteToFile(file.get());
            ApplyStallLimit(request);
            curl_slist* headers = IsSession() ? CopySessionHeaders() : nullptr;
            if (extraHeader)
                AppendHeader(headers, extraHeader);
            SendAndPerform(request, headers, progress);
        }
    }
    file.reset();
    if (response.transportCode == CURLE_FILESIZE_EXCEEDED) {
        // What came before the cap is no file the caller asked for.
        std::filesystem::remove(RestLocalPath(target), error);
    }
    if (Sink())
        Sink()->Log(0, "download %s (%s) [%.2fKb]", Outcome(response), logged.c_str(),
                    Kilobytes(response.bytesReceived));
    return response;
}

RestResponse RestClientBase::PutFile(const std::string& path, const std::string& contentType,
                                     const std::u16string& file, IProgressHandle* progress)
{
    RestResponse response;
    const std::string url = MakeUrl(path);
    RestFile source = OpenRestFile(file, "rb");
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(RestLocalPath(file), error);
    if (!source || error) {
        response.transportCode = CURLE_REMOTE_FILE_NOT_FOUND;
        return response;
    }
    const std::string logged = LogRequestStart("put", url);
    RestRequest request(response, GetServiceSettings().maxBodyBytes);
    if (CURL* handle = request.Handle()) {
        curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
        curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
        request.ReadFromFile(source.get(), size);
        curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
        curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
        ApplyStallLimit(request);
        curl_slist* headers = CopySessionHeaders();
        AppendHeader(headers, ("Content-Type: " + (contentType.empty() ? std::string("binary") : contentType)).c_str());
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, request.Own(headers));
        if (progress)
            AttachProgress(handle, progress);
        ApplySharedOptions(request);
        Perform(response, handle, true);
    }
    if (Sink())
        Sink()->Log(0, "put %s (%s) [%.2fKb]", Outcome(response), logged.c_str(), Kilobytes(response.bytesReceived));
    return response;
}

RestResponse RestClientBase::UploadMultipart(const std::string& path, const std::u16string& file,
                                             curl_httppost** first, curl_httppost** last, std::uint64_t offset,
                                             std::uint64_t count, IProgressHandle* progress, bool usePut,
                                             const char* partName)
{
    RestResponse response;
    const std::string url = MakeUrl(path);
    RestFile source = OpenRestFile(file, "rb");
    if (!source || !first || !last) {
        response.transportCode = CURLE_REMOTE_FILE_NOT_FOUND;
        return response;
    }
    if (offset != 0 && ::fseeko(source.get(), static_cast<off_t>(offset), SEEK_SET) != 0) {
        response.transportCode = CURLE_READ_ERROR;
        ReportTransportError(response.transportCode);
        return response;
    }
    const std::string logged = MaskUrlSecrets(url);
    if (Sink())
        Sink()->Log(0, "upload multipart(%s)", logged.c_str());
    const std::string utf8Path = ToUtf8(file);
    const std::size_t separator = utf8Path.find_last_of("/\\");
    const std::string fileName = separator == std::string::npos ? utf8Path : utf8Path.substr(separator + 1);

    RestRequest request(response, GetServiceSettings().maxBodyBytes);
    if (CURL* handle = request.Handle()) {
        curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
        request.ReadFromFile(source.get(), count);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        curl_formadd(first, last, CURLFORM_COPYNAME, partName ? partName : "data", CURLFORM_STREAM, &request,
                     CURLFORM_CONTENTLEN, static_cast<curl_off_t>(count), CURLFORM_FILENAME, fileName.c_str(),
                     CURLFORM_END);
        curl_easy_setopt(handle, CURLOPT_HTTPPOST, *first);
#pragma GCC diagnostic pop
        if (usePut)
            curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "PUT");
        ApplyStallLimit(request);
        curl_slist* session = CopySessionHeaders();
        curl_slist* headers = nullptr;
        for (const curl_slist* line = session; line; line = line->next)
            if (!std::strstr(line->data, "Content-Type:"))
                AppendHeader(headers, line->data);
        FreeHeaders(session);
        AppendHeader(headers, "Content-Type: multipart/form-data");
        SendAndPerform(request, headers, progress);
    }
    if (Sink())
        Sink()->Log(0, "upload %s (%s)  [%.2fKb]", Outcome(response), logged.c_str(), Kilobytes(response.bytesSent));
    return response;
}

} // namespace jov::cloud
