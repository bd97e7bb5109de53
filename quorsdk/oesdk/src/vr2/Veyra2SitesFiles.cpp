// The site's file store: downloads, uploads in parts of 5 MiB with their
// file records, and moving and listing the records of its folders.
#include "vr2/Veyra2Sites.h"

#include "NotificationManager/MakeUuidText.h"
#include "json/FileJobJson.h"
#include "json/JsonText.h"
#include "restUtils/ConnectionUtils.h"
#include "restUtils/CurlLists.h"
#include "restUtils/RestText.h"
#include "vr2/CompoundUploadNotifier.h"
#include "vr2/OperatorFile.h"
#include "vr2/RestCall.h"
#include "vr2/Veyra2API.h"
#include "vr2/VrFileBase.h"

#include <boost/make_shared.hpp>

#include <filesystem>
#include <system_error>

namespace jov::cloud::vr2 {
namespace {

std::int64_t LocalFileSize(const std::u16string& localPath)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(std::filesystem::path(ToUtf8(localPath)), error);
    return error ? 0 : static_cast<std::int64_t>(size);
}

std::u16string LocalFileName(const std::u16string& localPath)
{
    const std::size_t separator = localPath.find_last_of(u"/\\");
    return separator == std::u16string::npos ? localPath : localPath.substr(separator + 1);
}

// The service's error text of a failed reply: a JSON object whose "error"
// is a text that is not empty.
std::u16string ReplyErrorText(const RestResponse& reply)
{
    const std::string body(reply.body.begin(), reply.body.end());
    if (body.empty() || body.front() != '{' || body.back() != '}' || body.find("error") == std::string::npos)
        return {};
    json::Document document;
    if (json::ParseJsonText(document, body).IsError() || !document.IsObject())
        return {};
    ServiceErrorJson error;
    error.Read(document);
    return error.error.value_or(std::u16string());
}

} // namespace

bool CVeyra2Sites::DownloadFile(const std::u16string& fileId, const std::u16string& localPath, bool overwrite)
{
    {
        std::lock_guard lock(m_sitesLock);
        m_lastTransferError.clear();
    }
    if (!RefreshJwt(nullptr))
        return false;
    const std::string path = FormatRestPath("%s/file/v1/sites/%s/files/%s", GetCurrentDataCentre().c_str(),
                                            ToUtf8(GetCurrentSiteId()).c_str(), PercentEncode(fileId).c_str());
    ProgressHandler progress(ProgressHandler::DownloadMode, localPath, m_connection->Hub().TransferProgress(),
                             m_connection->Queue().GetRunningCommand());
    const RestResponse reply = m_connection->SiteClient().Download(path, localPath, overwrite, &progress, nullptr);
    const bool done = reply.Succeeded();
    if (done)
        progress.OnFinished();
    else
        progress.OnFailed();
    return done;
}

bool CVeyra2Sites::UploadFile(const std::u16string& uploadUuid, const std::u16string& localPath,
                              const std::u16string& name, std::u16string& errorText, IProgressHandle* progress)
{
    errorText.clear();
    const std::string encodedName = PercentEncode(name);
    const std::string uuid = ToUtf8(uploadUuid);
    const std::string site = ToUtf8(GetCurrentSiteId());
    const std::string code = GetCurrentDataCentre();
    const std::int64_t size = LocalFileSize(localPath);
    const std::int64_t parts = size < 1 ? 1 : (size + UploadPartSize - 1) / UploadPartSize;
    auto* compound = dynamic_cast<CompoundUploadNotifier*>(progress);
    std::int64_t offset = 0;
    for (std::int64_t part = 0; part < parts; ++part) {
        const std::int64_t length = std::min<std::int64_t>(UploadPartSize, size - offset);
        if (compound) {
            compound->partOffset = offset;
            compound->partLength = length;
        }
        std::string path = code + "/file/v1/sites/" + site + "/upload?upload-file-name=" + encodedName +
                           "&upload-file-size=" + std::to_string(size) + "&upload-uuid=" + uuid;
        if (parts >= 2)
            path += "&upload-total-parts=" + std::to_string(parts) + "&upload-part-index=" + std::to_string(part) +
                    "&upload-part-size=" + std::to_string(length) +
                    "&upload-part-byte-offset=" + std::to_string(offset);
        curl_httppost* first = nullptr;
        curl_httppost* last = nullptr;
        RestReply reply;
        reply.reply = m_connection->SiteClient().UploadMultipart(path, localPath, &first, &last,
                                                                 static_cast<std::uint64_t>(offset),
                                                                 static_cast<std::uint64_t>(length), progress, false,
                                                                 "upload-file");
        FreeFormList(first);
        if (!reply.IsSuccessJson()) {
            errorText = ReplyErrorText(reply.reply);
            return false;
        }
        const auto success = reply.json.IsObject() ? reply.json.FindMember(u"success") : reply.json.MemberEnd();
        if (!reply.json.IsObject() || success == reply.json.MemberEnd() || !success->value.IsBool() ||
            !success->value.GetBool())
            return false;
        offset += length;
    }
    return true;
}

bool CVeyra2Sites::UploadFileWithProgress(bool operatorFile, const std::u16string& parentId, const std::u16string& id,
                                          const std::u16string& localPath, const std::u16string& name, bool)
{
    {
        std::lock_guard lock(m_sitesLock);
        m_lastTransferError.clear();
    }
    if (!RefreshJwt(nullptr))
        return false;
    const std::u16string fileName = name.empty() ? LocalFileName(localPath) : name;
    const std::int64_t size = LocalFileSize(localPath);
    ProgressHandler handler(ProgressHandler::UploadMode, localPath, m_connection->Hub().TransferProgress(),
                            m_connection->Queue().GetRunningCommand());
    CompoundUploadNotifier notifier(&handler, size);
    const std::u16string uuid = MakeUuidText();
    std::u16string error;
    const bool uploaded = UploadFile(uuid, localPath, fileName, error, &notifier);
    {
        std::lock_guard lock(m_sitesLock);
        m_lastTransferError = error;
    }
    bool saved = false;
    if (uploaded) {
        RecordPtr record;
        if (operatorFile) {
            auto file = boost::make_shared<OperatorFile>();
            file->name = fileName;
            file->operatorId = parentId;
            file->fileId = uuid;
            file->size = size;
            record = file;
        } else {
            auto file = boost::make_shared<VrFileBase>();
            file->name = fileName;
            file->parent = parentId;
            file->uuid = uuid;
            file->size = size;
            record = file;
        }
        record->id = id;
        saved = static_cast<IVeyra2Sites*>(this)->SaveObjects(record);
    }
    if (saved)
        handler.OnFinished();
    else
        handler.OnFailed();
    return saved;
}

RecordPtr CVeyra2Sites::GetFolder(const std::u16string& id)
{
    return static_cast<IVeyra2Sites*>(this)->GetObject(u"fs::folder", id);
}

bool CVeyra2Sites::AddToFolder(const std::u16string& newParentId, const RecordPtr& record)
{
    if (!record || record->GetDataType(true) != u"fs::folder")
        return false;
    const auto copy = boost::dynamic_pointer_cast<VrFileBase>(record->Clone(true));
    if (!copy || copy->parent == newParentId)
        return false;
    const std::u16string oldParent = copy->parent;
    copy->parent = newParentId;
    if (!static_cast<IVeyra2Sites*>(this)->SaveObjects(copy))
        return false;
    std::lock_guard lock(m_sitesLock);
    if (const auto old = m_children.find(oldParent); old != m_children.end())
        old->second.erase(copy->id);
    m_children[newParentId].insert(copy->id);
    return true;
}

std::int64_t CVeyra2Sites::FindFolderItems(const RecordPtr& folder, RecordList& items, const std::u16string& pattern)
{
    items.clear();
    const std::u16string key = folder ? folder->id : std::u16string();
    const std::u16string childType = folder ? folder->GetChildDataType() : std::u16string(u"fs::folder");
    const std::vector<std::u16string> children = GetChildIds(key);
    for (const std::u16string& childId : children) {
        RecordPtr child = static_cast<IVeyra2Sites*>(this)->GetObject(childType, childId);
        if (child && MatchesPattern(*this, child, pattern))
            items.push_back(std::move(child));
    }
    return static_cast<std::int64_t>(items.size());
}

} // namespace jov::cloud::vr2
