// Long-term reports of the current site: listing, creation, archiving, the
// watch over running reports and the downloads of their results. Requests
// run outside the site lock; the lists change under it.

#include "vr2/Veyra2Sites.h"

#include "json/JsonRead.h"
#include "json/JsonText.h"
#include "restUtils/ConnectionUtils.h"
#include "restUtils/RestText.h"
#include "vr2/RestCall.h"
#include "vr2/SiteSettingsTables.h"
#include "vr2/Veyra2API.h"
#include "vr2/VrReport.h"
#include "vr2/VrSite.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cstdio>
#include <set>

namespace jov::cloud::vr2 {

namespace {

constexpr long ReportRequestSeconds = 60;
constexpr int ReportPageSize = 100;
constexpr int MaxReportPages = 10000;

bool IsRunningReport(const VrReport& report) { return report.status == u"RUNNING"; }

// A result name as a file name inside the download folder: no separators
// and no parent folder.
bool IsPlainReportName(const std::u16string& name)
{
    return !name.empty() && name.find(u'/') == std::u16string::npos && name.find(u'\\') == std::u16string::npos &&
           name.find(u"..") == std::u16string::npos;
}

} // namespace

double CVeyra2Sites::GetUnitConversionFactor(const std::u16string& unitName)
{
    for (const FactorTable* table : {&LengthFactorTable(), &AreaFactorTable(), &VolumeFactorTable(), &MassFactorTable()})
        for (const auto& [name, factor] : *table)
            if (name == unitName)
                return factor;
    return 1.0;
}

bool CVeyra2Sites::GetLongTermReports()
{
    const std::string siteId = PercentEncode(GetCurrentSiteId());
    const std::string dataCentre = GetCurrentDataCentre();
    LongTermReportList lists;
    bool answered = false;
    for (const char* archived : {"false", "true"}) {
        std::set<std::u16string> seenKeys;
        std::u16string firstKey;
        for (int page = 0; page < MaxReportPages; ++page) {
            const std::string path = dataCentre + "/reporting/v1/" + siteId + "/longterms?order=issued_at&archived=" +
                                     archived + "&fetch_size=" + std::to_string(ReportPageSize) +
                                     "&first_key=" + PercentEncode(firstKey);
            const std::u16string text = static_cast<IVeyra2Sites*>(this)->GetText(path);
            if (text.empty())
                break;
            answered = true;
            json::Document document;
            if (json::ParseJsonText(document, ToUtf8(text)).IsError())
                break;
            if (const json::Value* items = json::FindPresentMember(document, u"items"); items && items->IsArray()) {
                for (const json::Value& item : items->GetArray()) {
                    if (!item.IsObject())
                        continue;
                    auto report = boost::make_shared<VrReport>();
                    if (!report->FromJson(item))
                        continue;
                    lists.reports.push_back(report);
                    if (IsRunningReport(*report))
                        lists.running.push_back(report);
                }
            }
            const json::Value* next = json::FindPresentMember(document, u"next_key");
            if (!next || !next->IsString() || next->GetStringLength() == 0)
                break;
            firstKey.assign(next->GetString(), next->GetStringLength());
            // A key the service hands out twice would list the same page again.
            if (!seenKeys.insert(firstKey).second)
                break;
        }
    }
    std::lock_guard lock(m_sitesLock);
    std::swap(m_longTermReports, lists);
    return answered;
}

bool CVeyra2Sites::CreateLongTermReport(VrReport& report)
{
    if (!RefreshJwt(nullptr))
        return false;
    const std::u16string siteId = GetCurrentSiteId();
    const sso::SSOUserInfo user = GetSsoUserInfo();
    report.id.clear();
    report.at = 0;
    report.rev.clear();
    report.issued_at = 0;
    report.job_urn.clear();
    report.status.clear();
    report.issued_by = user.firstName + u" " + user.lastName + u" <" + user.userName + u">";
    report.site_id = siteId;
    const std::string dataCentre = GetCurrentDataCentre();
    const std::string site = PercentEncode(siteId);
    RestCall call("%s/reporting/v1/%s/longterms", dataCentre.c_str(), site.c_str());
    call.request.SetObject();
    report.ToJson(call.request, call.request);
    if (!call.PostJson(m_connection->SiteClient(), ReportRequestSeconds))
        return false;
    report.FromJson(call.json);
    auto listed = boost::make_shared<VrReport>(report);
    std::lock_guard lock(m_sitesLock);
    m_longTermReports.reports.push_back(listed);
    if (IsRunningReport(*listed))
        m_longTermReports.running.push_back(listed);
    return true;
}

bool CVeyra2Sites::SetReportArchived(VrReport& report)
{
    const std::string dataCentre = GetCurrentDataCentre();
    const std::string site = PercentEncode(GetCurrentSiteId());
    const std::string id = PercentEncode(report.id);
    RestCall call("%s/reporting/v1/%s/longterms/%s/", dataCentre.c_str(), site.c_str(), id.c_str());
    call.path += report.archived ? "unarchive" : "archive";
    if (!call.PutJson(m_connection->SiteClient()))
        return false;
    report.archived = !report.archived;
    return true;
}

bool CVeyra2Sites::DownloadReport(const std::u16string& resultId, const std::u16string& collection,
                                  const std::u16string& format, const std::u16string& path, bool convertUnits,
                                  IProgressHandle* progress)
{
    double factor = 1.0;
    if (convertUnits)
        if (const auto site = boost::dynamic_pointer_cast<VrSite>(static_cast<IVeyra2Sites*>(this)->GetSiteRecord()))
            factor = GetUnitConversionFactor(site->units.length.unit);
    // Six decimals with a point whatever the locale says.
    char factorText[64];
    std::snprintf(factorText, sizeof factorText, "%.6f", factor);
    if (char* comma = std::find(factorText, factorText + sizeof factorText, ','); comma != factorText + sizeof factorText)
        *comma = '.';
    const std::string url = GetCurrentDataCentre() + "/reporting/v1/sites/" + PercentEncode(GetCurrentSiteId()) + "/" +
                            PercentEncode(collection) + "/" + PercentEncode(resultId) +
                            "?access_token=" + PercentEncode(GetJwt()) + "&format=" + PercentEncode(format) +
                            "&conversion_factor=" + factorText;
    return m_connection->SiteClient().Download(url, path, true, progress, nullptr).Succeeded();
}

bool CVeyra2Sites::DownloadReportFile(const VrReport& report, const std::u16string& folder, bool convertUnits,
                                      IProgressHandle* progress)
{
    if (!report.params || report.results.empty())
        return false;
    const std::u16string collection = report.GetCollectionName();
    const std::u16string format = report.params->GetFormat();
    std::u16string base = folder;
    if (!base.empty() && base.back() != u'/')
        base += u'/';
    bool any = false;
    for (const auto& [name, resultId] : report.results) {
        // Result names come from the service: they name files inside the
        // folder, never elsewhere.
        if (!IsPlainReportName(name)) {
            m_connection->Hub().Log(2, "report: a result with an unusable name was skipped");
            continue;
        }
        if (static_cast<IVeyra2Sites*>(this)->DownloadReport(resultId, collection, format, base + name, convertUnits,
                                                               progress))
            any = true;
    }
    return any;
}

void CVeyra2Sites::PollRunningReports()
{
    std::vector<boost::shared_ptr<VrReport>> running;
    {
        std::lock_guard lock(m_sitesLock);
        running.assign(m_longTermReports.running.begin(), m_longTermReports.running.end());
    }
    if (running.empty() || !RefreshJwt(nullptr))
        return;
    const std::string dataCentre = GetCurrentDataCentre();
    const std::string site = PercentEncode(GetCurrentSiteId());
    for (auto it = running.rbegin(); it != running.rend(); ++it) {
        const boost::shared_ptr<VrReport>& report = *it;
        if (!report)
            continue;
        std::u16string id;
        {
            std::lock_guard lock(m_sitesLock);
            id = report->id;
        }
        RestCall call("%s/reporting/v1/%s/longterms/%s", dataCentre.c_str(), site.c_str(), PercentEncode(id).c_str());
        if (!call.GetJson(m_connection->SiteClient(), ReportRequestSeconds))
            continue;
        bool finished = false;
        {
            std::lock_guard lock(m_sitesLock);
            report->FromJson(call.json);
            finished = !IsRunningReport(*report);
            if (finished)
                m_longTermReports.running.remove(report);
            id = report->id;
        }
        if (finished) {
            m_connection->Hub().Reports().NotifySnapshot(id);
            return;
        }
    }
}

} // namespace jov::cloud::vr2
