// The record-side reads of a site's remote data model: a type's by-name view
// page by page into the site's cache, and one record's history.
#include "vr2/VrRdmBase.h"

#include "json/JsonBase64Text.h"
#include "json/JsonText.h"
#include "json/SiteServiceJson.h"
#include "restUtils/RestText.h"
#include "vr2/IVeyra2Sites.h"
#include "vr2/RdmKey.h"
#include "vr2/RestCall.h"

#include <set>

namespace jov::cloud::vr2 {
namespace {

constexpr int RdmViewPageSize = 100;

// The start of the next page from a reply's "last_excl": the cursor written
// back compactly with one blank after its first colon, as a path-safe key;
// empty when there is none or it cannot be written.
std::string NextViewStart(const json::Value& reply, bool listKeysAllowed)
{
    if (!reply.IsObject())
        return {};
    const auto found = reply.FindMember(u"last_excl");
    if (found == reply.MemberEnd() || found->value.IsNull() || !found->value.IsObject())
        return {};
    const json::Value& cursor = found->value;
    json::Document document;
    document.SetObject();
    const auto key = cursor.FindMember(u"key");
    const bool listKeys = listKeysAllowed && key != cursor.MemberEnd() && key->value.IsArray() &&
                          !key->value.Empty() && key->value[0].IsArray();
    if (listKeys) {
        ViewCursorListKeyJson read;
        if (!read.Read(cursor) || !read.Write(document, document))
            return {};
    } else {
        ViewCursorJson read;
        if (!read.Read(cursor) || !read.Write(document, document))
            return {};
    }
    std::u16string text;
    if (!json::ToBase64Text(document, text))
        return {};
    return PathSafeBase64(ToUtf8(text));
}

bool ParseReply(const std::u16string& text, json::Document& document)
{
    return !json::ParseJsonText(document, ToUtf8(text)).IsError();
}

// Hands each "items" element's "value" object, read into a copy of the
// prototype, to `keep`.
template <class Keep>
void ReadViewItems(const json::Value& reply, const VrRdmBase& prototype, IVeyra2Sites* site, Keep keep)
{
    if (!reply.IsObject())
        return;
    const auto items = reply.FindMember(u"items");
    if (items == reply.MemberEnd() || !items->value.IsArray())
        return;
    for (const json::Value& item : items->value.GetArray()) {
        if (!item.IsObject())
            continue;
        const auto value = item.FindMember(u"value");
        if (value == item.MemberEnd() || !value->value.IsObject())
            continue;
        auto copy = prototype.Clone(true);
        if (copy && copy->FromJson(value->value, site))
            keep(copy);
    }
}

} // namespace

bool VrRdmBase::QueryView(IVeyra2Sites* site, bool includeArchived, const std::u16string& startKey,
                          const std::u16string& endKey)
{
    if (!site)
        return false;
    const std::string dataCentre = site->GetCurrentDataCentre();
    const std::string siteId = ToUtf8(site->GetCurrentSiteId());
    const std::string domain = GetDomain();
    const std::string view = GetViewName();
    bool arrived = false;
    for (const char* archivedText : {"false", "true"}) {
        if (archivedText[0] == 't' && !includeArchived)
            break;
        std::string start = EncodeRdmKey(ToUtf8(startKey));
        const std::string end = EncodeRdmKey(ToUtf8(endKey));
        // A service that hands out the same cursor again would page for ever.
        std::set<std::string> startsSeen;
        for (bool first = true; first || !start.empty(); first = false) {
            const std::string path = FormatRestPath(
                "%s/rdm/v1/site/%s/domain/%s/view/%s?archived=%s&limit=%d&start=%s&end=%s", dataCentre.c_str(),
                siteId.c_str(), domain.c_str(), view.c_str(), archivedText, RdmViewPageSize, start.c_str(),
                end.c_str());
            start.clear();
            const std::u16string text = site->GetText(path);
            if (text.empty())
                break;
            arrived = true;
            json::Document reply;
            if (!ParseReply(text, reply))
                break;
            ReadViewItems(reply, *this, site, [site](const boost::shared_ptr<VrRdmBase>& record) {
                site->StoreObject(record);
            });
            start = NextViewStart(reply, true);
            if (!start.empty() && !startsSeen.insert(start).second)
                break;
        }
    }
    return arrived;
}

bool VrRdmBase::QueryHistory(IVeyra2Sites* site, std::map<std::int64_t, boost::shared_ptr<VrRdmBase>>& history)
{
    history.clear();
    if (!site)
        return false;
    const std::string dataCentre = site->GetCurrentDataCentre();
    const std::string siteId = ToUtf8(site->GetCurrentSiteId());
    const std::string recordId = ToUtf8(id);
    const std::string domain = GetDomain();
    const std::string end = EncodeRdmKey("[\"" + recordId + "\", null]");
    const std::string firstStart = EncodeRdmKey("[\"" + recordId + "\"]");
    std::set<std::string> startsSeen;
    std::string next;
    do {
        const std::string start = next.empty() ? firstStart : next;
        const std::string path =
            FormatRestPath("%s/rdm/v1/site/%s/domain/%s/view/_hist?archived=%s&limit=%d&start=%s&end=%s",
                           dataCentre.c_str(), siteId.c_str(), domain.c_str(), archived ? "true" : "false",
                           RdmViewPageSize, start.c_str(), end.c_str());
        next.clear();
        const std::u16string text = site->GetText(path);
        json::Document reply;
        if (text.empty() || !ParseReply(text, reply))
            break;
        ReadViewItems(reply, *this, site, [&history](const boost::shared_ptr<VrRdmBase>& version) {
            history[version->at] = version;
        });
        next = NextViewStart(reply, false);
        if (!next.empty() && !startsSeen.insert(next).second)
            break;
    } while (!next.empty());
    return !history.empty();
}

} // namespace jov::cloud::vr2
