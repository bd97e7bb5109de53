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

RestResponse RestClientBase::Get(const std::string& path, long timeout, bool decode, long maxRedirects)
{
    RestResponse response;
    const std::string url = MakeUrl(path);
    const std::string logged = MaskUrlSecrets(url);
    if (Sink())
        Sink()->Log(0, "get :%s", logged.c_str());
    RestRequest request(response, GetServiceSettings().maxBodyBytes);
    CURL* handle = request.Handle();
    if (!handle)
        return response;
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    SetRestTimeout(handle, timeout);
    SetRestRedirects(handle, maxRedirects);
    if (IsSession()) {
        curl_slist* headers = request.Own(CopySessionHeaders());
        TraceHeaders(headers);
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    }
    ApplySharedOptions(request);
    Perform(response, handle, decode);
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
    if (Sink())
        Sink()->Log(0, "get :%s", MaskUrlSecrets(url).c_str());
    RestRequest request(response, 0);
    CURL* handle = request.Handle();
    if (!handle)
        return;
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    SetRestTimeout(handle, timeout);
    SetRestRedirects(handle, maxRedirects);
    request.WriteToSink(callback);
    AttachDataCallback(handle, callback);
    if (IsSession()) {
        curl_slist* headers = request.Own(CopySessionHeaders());
        TraceHeaders(headers);
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    }
    ApplySharedOptions(request);
    Perform(response, handle, false);
}

RestResponse RestClientBase::Post(const std::string& path, const std::string& contentType, const std::string& body,
                                  long timeout)
{
    RestResponse response;
    const std::string url = MakeUrl(path);
    const std::string logged = MaskUrlSecrets(url);
    if (Sink())
        Sink()->Log(0, "post :%s", logged.c_str());
    RestRequest request(response, GetServiceSettings().maxBodyBytes);
    CURL* handle = request.Handle();
    if (!handle)
        return response;
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    SetRestTimeout(handle, timeout);
    curl_slist* headers = CopySessionHeaders();
    if (!contentType.empty())
        AppendHeader(headers, ("Content-Type: " + contentType).c_str());
    else if (!HasContentTypeLine(headers))
        AppendHeader(headers, "Content-Type:"); // keeps the transport from adding a form type
    request.Own(headers);
    TraceHeaders(headers);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    ApplySharedOptions(request);
    Perform(response, handle, true);
    AddTotals(response);
    if (Sink())
        Sink()->Log(0, "post %s (%s) [%.2fKb]", Outcome(response), logged.c_str(), Kilobytes(response.bytesReceived));
    return response;
}

RestResponse RestClientBase::Put(const std::string& path, const std::string& contentType, const std::string& body)
{
    RestResponse response;
    const std::string url = MakeUrl(path);
    const std::string logged = MaskUrlSecrets(url);
    if (Sink())
        Sink()->Log(0, "put :%s", logged.c_str());
    RestRequest request(response, GetServiceSettings().maxBodyBytes);
    CURL* handle = request.Handle();
    if (!handle)
        return response;
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    request.ReadFromMemory(body);
    curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    ApplyStallLimit(request);
    curl_slist* headers = CopySessionHeaders();
    if (!contentType.empty())
        AppendHeader(headers, ("Content-Type: " + contentType).c_str());
    request.Own(headers);
    TraceHeaders(headers);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    ApplySharedOptions(request);
    Perform(response, handle, true);
    AddTotals(response);
    if (Sink())
        Sink()->Log(0, "put %s (%s) [%.2fKb]", Outcome(response), logged.c_str(), Kilobytes(response.bytesReceived));
    return response;
}

RestResponse RestClientBase::Delete(const std::string& path, long timeout)
{
    RestResponse response;
    const std::string url = MakeUrl(path);
    const std::string logged = MaskUrlSecrets(url);
    if (Sink())
        Sink()->Log(0, "del :%s", logged.c_str());
    RestRequest request(response, GetServiceSettings().maxBodyBytes);
    CURL* handle = request.Handle();
    if (!handle)
        return response;
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "DELETE");
    SetRestTimeout(handle, timeout);
    if (IsSession()) {
        curl_slist* headers = request.Own(CopySessionHeaders());
        TraceHeaders(headers);
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    }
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
        RestRequest request(response, 0);
        if (CURL* handle = request.Handle()) {
            curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
            curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
            request.WriteToFile(file.get());
            ApplyStallLimit(request);
            curl_slist* headers = IsSession() ? CopySessionHeaders() : nullptr;
            if (extraHeader)
                AppendHeader(headers, extraHeader);
            if (headers) {
                request.Own(headers);
                TraceHeaders(headers);
                curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
            }
            if (progress)
                AttachProgress(handle, progress);
            ApplySharedOptions(request);
            Perform(response, handle, true);
        }
    }
    file.reset();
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
    const std::string logged = MaskUrlSecrets(url);
    if (Sink())
        Sink()->Log(0, "put :%s", logged.c_str());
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
        request.Own(headers);
        TraceHeaders(headers);
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
        if (progress)
            AttachProgress(handle, progress);
        ApplySharedOptions(request);
        Perform(response, handle, true);
    }
    if (Sink())
        Sink()->Log(0, "upload %s (%s)  [%.2fKb]", Outcome(response), logged.c_str(), Kilobytes(response.bytesSent));
    return response;
}

} // namespace jov::cloud
