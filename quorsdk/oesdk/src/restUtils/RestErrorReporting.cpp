#include "ErrorTexts.h"
#include "NotificationManager/CoreEventHandling.h"
#include "RestClientBase.h"
#include "RestText.h"
#include "json/JsonText.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace jov::cloud {

namespace {

using RestJsonValue = json::Value;

const char16_t FailedQueryText[] = u"Failed to query server method.";

std::optional<std::u16string> JsonString(const RestJsonValue& object, const char16_t* name)
{
    const auto it = object.FindMember(name);
    if (it == object.MemberEnd() || !it->value.IsString())
        return std::nullopt;
    return std::u16string(it->value.GetString(), it->value.GetStringLength());
}

std::optional<double> JsonNumber(const RestJsonValue& object, const char16_t* name)
{
    const auto it = object.FindMember(name);
    if (it == object.MemberEnd() || !it->value.IsNumber())
        return std::nullopt;
    return it->value.GetDouble();
}

std::optional<double> JsonInteger(const RestJsonValue& object, const char16_t* name)
{
    const auto it = object.FindMember(name);
    if (it == object.MemberEnd() || !it->value.IsInt64())
        return std::nullopt;
    return static_cast<double>(it->value.GetInt64());
}

bool StartsWithNoCase(std::string_view line, std::string_view prefix)
{
    return line.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), line.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

std::u16string TrimSpace(const std::u16string& text)
{
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

int Truncated(const std::optional<double>& value)
{
    if (!value || !(*value > -2147483649.0 && *value < 2147483648.0))
        return 0;
    return static_cast<int>(*value);
}

// The shapes of JSON error bodies the services send, tried in turn.
bool ReadJsonErrorShape(const RestJsonValue& object, ServerErrorInfo& info, RestErrorKind& kind)
{
    if (JsonNumber(object, u"ostrelErrorCode")) {
        info.advice = JsonString(object, u"advice");
        info.description = JsonString(object, u"description");
        info.detailed_message = JsonString(object, u"detailed_message");
        info.message = JsonString(object, u"message");
        info.code = JsonNumber(object, u"code");
        info.ostrelErrorCode = JsonNumber(object, u"ostrelErrorCode");
        kind = RestErrorKind::ServerCode;
        return true;
    }
    if (const auto statusCode = JsonInteger(object, u"statusCode")) {
        info.code = statusCode;
        info.message = JsonString(object, u"errorMessage");
        if (!info.message) {
            const auto list = object.FindMember(u"errorMessages");
            if (list != object.MemberEnd()) {
                if (list->value.IsString())
                    info.message = std::u16string(list->value.GetString(), list->value.GetStringLength());
                else if (list->value.IsArray())
                    for (const auto& element : list->value.GetArray())
                        if (element.IsString()) {
                            info.message = std::u16string(element.GetString(), element.GetStringLength());
                            break;
                        }
            }
        }
        info.ostrelErrorCode = JsonInteger(object, u"ostrelErrorCode");
        info.advice = JsonString(object, u"hint");
        info.detailed_message = JsonString(object, u"moreInfoUrl");
        kind = RestErrorKind::ServerCode;
        return true;
    }
    if (const auto description = JsonString(object, u"error_description")) {
        info.message = description;
        kind = RestErrorKind::ServerMessage;
        return true;
    }
    if (const auto code = JsonString(object, u"code"); code && !code->empty()) {
        info.message = code;
        info.detailed_message = JsonString(object, u"description");
        kind = RestErrorKind::ServerCodeText;
        return true;
    }
    return false;
}

} // namespace

void RestClientBase::ReportTransportError(int code)
{
    if (code == 0)
        return;
    ServerErrorInfo info;
    if (code == CURLE_ABORTED_BY_CALLBACK)
        info.message = u"Operation was aborted by user request.";
    else
        info.message = FromUtf8(curl_easy_strerror(static_cast<CURLcode>(code)));
    info.description = FailedQueryText;
    info.code = code;
    ReportError(info, RestErrorKind::Transport);
}

void RestClientBase::ParseErrorHeaders(const std::u16string& text, const std::string& headers, int status)
{
    std::u16string key;
    std::u16string message;
    std::u16string id;
    std::size_t at = 0;
    while (at < headers.size()) {
        std::size_t end = headers.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = headers.size();
        const std::string_view line(headers.data() + at, end - at);
        at = headers.find_first_not_of("\r\n", end);
        if (at == std::string::npos)
            at = headers.size();
        const auto valueAfter = [&line](std::string_view prefix) {
            const std::string_view value = line.substr(prefix.size());
            return FromUtf8(std::string(value));
        };
        static constexpr std::string_view keyHeader = "x-error-generic-message:";
        static constexpr std::string_view messageHeader = "x-error-message:";
        static constexpr std::string_view idHeader = "x-error-id:";
        if (key.empty() && StartsWithNoCase(line, keyHeader))
            key = valueAfter(keyHeader);
        else if (message.empty() && StartsWithNoCase(line, messageHeader))
            message = valueAfter(messageHeader);
        else if (id.empty() && StartsWithNoCase(line, idHeader))
            id = valueAfter(idHeader);
    }
    key = TrimSpace(key);
    message = TrimSpace(message);

    ServerErrorInfo info;
    if (!key.empty()) {
        std::u16string shown = message;
        GetErrorKeyText(key, shown);
        info.message = shown;
        info.detailed_message = id;
        info.errorKey = key;
        ReportError(info, RestErrorKind::ServerMessage);
    } else if (!message.empty()) {
        info.message = message;
        info.detailed_message = id;
        ReportError(info, RestErrorKind::ServerMessage);
    } else {
        ParseErrorBody(text, status);
    }
}

void RestClientBase::ParseErrorBody(const std::u16string& text, int status)
{
    ServerErrorInfo info;
    RestErrorKind kind = RestErrorKind::HttpStatus;
    // The server's body is outside input: it takes the guarded parse that
    // every other body takes, never the library's own number conversion.
    json::Document document;
    const bool parsed = !json::ParseJsonText(document, ToUtf8(text)).IsError();
    if (!parsed || !document.IsObject() || !ReadJsonErrorShape(document, info, kind)) {
        // An error page is no message: a short plain excerpt of it is kept.
        info = ServerErrorInfo{};
        info.message = MakeBodyExcerpt(text);
        info.description = FailedQueryText;
        info.code = status;
        kind = RestErrorKind::HttpStatus;
    }
    ReportError(info, kind);
}

std::u16string RestClientBase::MakeBodyExcerpt(const std::u16string& body)
{
    std::u16string excerpt;
    bool inTag = false;
    bool blank = false;
    for (const char16_t c : body) {
        if (c == u'<') {
            inTag = true;
            blank = true;
            continue;
        }
        if (inTag) {
            inTag = c != u'>';
            continue;
        }
        if (c < 0x20 || c == 0x7f || c == u' ' || (c >= 0x80 && c < 0xa0)) {
            blank = true;
            continue;
        }
        if (blank && !excerpt.empty())
            excerpt += u' ';
        blank = false;
        if (excerpt.size() >= MaxBodyExcerpt) {
            // Not between the halves of a surrogate pair.
            if (!excerpt.empty() && excerpt.back() >= 0xd800 && excerpt.back() < 0xdc00)
                excerpt.pop_back();
            while (!excerpt.empty() && excerpt.back() == u' ')
                excerpt.pop_back();
            excerpt += u"...";
            return excerpt;
        }
        excerpt += c;
    }
    return excerpt;
}

void RestClientBase::ReportUnreadableBody(const RestResponse& response)
{
    ServerErrorInfo info;
    const std::string_view bytes(reinterpret_cast<const char*>(response.body.data()), response.body.size());
    const std::u16string excerpt = MakeBodyExcerpt(FromUtf8(std::string(bytes.substr(0, 4 * MaxBodyExcerpt))));
    info.message = u"The server's reply could not be read.";
    info.description = excerpt.empty() ? std::u16string(u"(empty reply)") : excerpt;
    info.code = response.status;
    ReportError(info, RestErrorKind::HttpStatus);
}

void RestClientBase::ReportError(const ServerErrorInfo& info, RestErrorKind kind)
{
    AddErrorEntry(info, kind, 0);
}

namespace {

// A server's text as an entry and a log line carry it: on one line, bounded.
std::optional<std::u16string> BoundedText(const std::optional<std::u16string>& text)
{
    constexpr std::size_t MaxEntryText = 1000;
    if (!text)
        return text;
    std::u16string bounded = text->substr(0, MaxEntryText);
    for (char16_t& c : bounded)
        if (c < 0x20 || c == 0x7f)
            c = u' ';
    if (text->size() > MaxEntryText)
        bounded += u"...";
    return bounded;
}

} // namespace

void RestClientBase::AddErrorEntry(const ServerErrorInfo& reported, RestErrorKind kind, std::uint32_t commandNumber)
{
    if (!m_sink)
        return;
    ServerErrorInfo info = reported;
    info.message = BoundedText(info.message);
    info.detailed_message = BoundedText(info.detailed_message);
    info.description = BoundedText(info.description);
    const std::string message = info.message ? ToUtf8(*info.message) : std::string();
    if (kind == RestErrorKind::ServerMessage && info.detailed_message)
        m_sink->Log(2, "x-error-id (%s) code %d occure:%s", ToUtf8(*info.detailed_message).c_str(),
                    Truncated(info.code), message.c_str());
    else
        m_sink->Log(2, "error type %d code %d occure:%s", Truncated(info.ostrelErrorCode), Truncated(info.code),
                    message.c_str());

    RPCErrorInfo entry;
    entry.kind = static_cast<std::int32_t>(kind);
    if (kind == RestErrorKind::ServerCode && info.ostrelErrorCode)
        entry.code = Truncated(info.ostrelErrorCode);
    else
        entry.code = Truncated(info.code);
    entry.message = info.message.value_or(std::u16string());
    if (kind == RestErrorKind::HttpStatus && entry.code == 401)
        GetErrorIdText(10003, entry.message);
    else if (kind == RestErrorKind::ServerCode)
        GetErrorIdText(entry.code, entry.message);
    if (info.detailed_message && !info.detailed_message->empty())
        entry.source = *info.detailed_message;
    else
        entry.source = info.description.value_or(std::u16string());
    if (info.errorKey)
        entry.details = *info.errorKey;
    entry.commandNumber = commandNumber;
    m_sink->AddError(entry);
}

} // namespace jov::cloud
