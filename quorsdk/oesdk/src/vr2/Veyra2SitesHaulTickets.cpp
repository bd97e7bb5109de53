// The haul tickets of a site: export jobs of the haul server, polled until
// they end, each naming a ticket list fetched page by page; then every
// ticket gets the unit and state factor of its material.
#include "vr2/Veyra2Sites.h"

#include "json/HaulTicketJson.h"
#include "json/JsonBase64Text.h"
#include "json/MaterialJson.h"
#include "restUtils/ConnectionUtils.h"
#include "restUtils/QuorvaneCloudClient.h"
#include "restUtils/RestText.h"
#include "vr2/QueryText.h"
#include "vr2/RestCall.h"
#include "vr2/Veyra2API.h"

#include <boost/thread/thread.hpp>

#include <cctype>
#include <map>
#include <utility>

namespace jov::cloud::vr2 {
namespace {

constexpr long HaulRequestSeconds = 60;

bool WriteHaulCursor(std::uint64_t a, std::u16string& out)
{
    HaulCursorJson cursor;
    cursor.a = static_cast<std::int64_t>(a);
    return WriteQueryText(cursor, out);
}

std::optional<std::int64_t> ReadHaulCursor(const std::u16string& text)
{
    std::u16string decoded;
    json::Document document;
    if (!json::FromBase64Text(text, decoded, document) || !document.IsObject())
        return std::nullopt;
    HaulCursorJson cursor;
    cursor.Read(document);
    return cursor.a;
}

HaulTicketUnit HaulUnitOf(const MeasurementJson& measurement)
{
    static const std::pair<std::u16string_view, std::u16string_view> units[] = {
        {u"volume", u"cubic_metres"}, {u"volume", u"cubic_yards"}, {u"weight", u"kilograms"},
        {u"weight", u"metric_tons"},  {u"weight", u"us_tons"},
    };
    if (!measurement.axis || !measurement.unit)
        return HaulTicketUnit::Unknown;
    for (std::size_t i = 0; i < std::size(units); ++i)
        if (*measurement.axis == units[i].first && *measurement.unit == units[i].second)
            return static_cast<HaulTicketUnit>(i + 1);
    return HaulTicketUnit::Unknown;
}

// The host of an absolute address, without user, port or path.
std::string HostOf(const std::string& url)
{
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return {};
    std::string authority = url.substr(scheme + 3, url.find_first_of("/?#", scheme + 3) - scheme - 3);
    if (const std::size_t at = authority.rfind('@'); at != std::string::npos)
        authority.erase(0, at + 1);
    if (const std::size_t colon = authority.find(':'); colon != std::string::npos)
        authority.resize(colon);
    for (char& c : authority)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return authority;
}

bool IsAbsoluteAddress(const std::string& path)
{
    return path.size() > 7 && (path.rfind("http://", 0) == 0 || path.rfind("https://", 0) == 0);
}

} // namespace

void CVeyra2Sites::SetJobPause(JobPause pause)
{
    std::lock_guard lock(m_sitesLock);
    m_jobPause = std::move(pause);
}

CVeyra2Sites::JobStatus CVeyra2Sites::JobStatusOf(const std::optional<std::u16string>& status)
{
    if (!status)
        return JobStatus::Running;
    if (*status == u"COMPLETE")
        return JobStatus::Complete;
    if (*status == u"FAILED" || *status == u"CANCELLED")
        return JobStatus::Failed;
    return JobStatus::Running;
}

void CVeyra2Sites::CancelHaulTickets(bool cancelled)
{
    m_haulsCancelled.store(cancelled);
}

void CVeyra2Sites::SetHaulFetchLimits(int jobs, std::chrono::milliseconds patience)
{
    std::lock_guard lock(m_sitesLock);
    m_maxHaulJobs = jobs;
    m_haulPatience = patience;
}

bool CVeyra2Sites::WaitForJob(const std::function<JobStatus()>& poll)
{
    JobPause pause;
    {
        std::lock_guard lock(m_sitesLock);
        pause = m_jobPause;
    }
    if (!pause) {
        // In short steps, so that a cancelled fetch does not sleep on.
        pause = [this](std::chrono::milliseconds wait) {
            const auto end = std::chrono::steady_clock::now() + wait;
            while (!m_haulsCancelled.load() && std::chrono::steady_clock::now() < end)
                boost::this_thread::sleep_for(boost::chrono::milliseconds(20));
        };
    }
    std::chrono::milliseconds next = FirstJobPause;
    std::chrono::milliseconds waited{0};
    while (waited < JobPatience) {
        pause(next);
        if (m_haulsCancelled.load())
            return false;
        waited += next;
        next = std::min(next * 2, std::chrono::milliseconds(LongestJobPause));
        switch (poll()) {
        case JobStatus::Complete:
            return true;
        case JobStatus::Failed:
            return false;
        case JobStatus::Running:
            break;
        }
    }
    return false;
}

bool CVeyra2Sites::IsServiceAddress(const std::string& url) const
{
    const std::string host = HostOf(url);
    const std::string service = HostOf(m_apiAddress);
    if (host.empty() || service.empty())
        return false;
    if (host == service)
        return true;
    for (const char* code : {"ap-", "eu-", "us-"})
        if (host == code + service)
            return true;
    return false;
}

bool CVeyra2Sites::GetHaulTickets(const std::u16string& siteId, std::uint64_t after, std::vector<HaulTicket>& tickets)
{
    if (m_haulsCancelled.load() || !RefreshJwt(nullptr))
        return false;
    if (!FetchHaulTicketPages(siteId, after, tickets)) {
        if (m_haulsCancelled.load())
            tickets.clear();
        return false;
    }
    if (m_haulsCancelled.load()) {
        tickets.clear();
        return false;
    }
    if (tickets.empty())
        return true;
    MaterialViewPageJson rows;
    if (!QueryMaterialsByName(siteId, rows))
        return true;

    std::map<std::u16string, const MaterialJson*> byId;
    std::map<std::u16string, const MaterialJson*> byName;
    std::map<std::u16string, const MaterialJson*> byCode;
    const auto enter = [](auto& index, const json::OptionalText& key, const MaterialJson& material) {
        if (key && !key->empty())
            index[*key] = &material;
    };
    for (const MaterialViewItemJson& row : rows.items) {
        if (!row.value)
            continue;
        enter(byId, row.value->header.id, *row.value);
        enter(byName, row.value->name, *row.value);
        enter(byCode, row.value->code, *row.value);
    }
    const auto find = [](const auto& index, const std::u16string& key) -> const MaterialJson* {
        if (key.empty())
            return nullptr;
        const auto found = index.find(key);
        return found == index.end() ? nullptr : found->second;
    };
    std::map<const MaterialJson*, std::pair<HaulTicketUnit, double>> units;
    for (HaulTicket& ticket : tickets) {
        const MaterialJson* material = find(byId, ticket.material_uuid);
        if (!material)
            material = find(byName, ticket.material);
        if (!material)
            material = find(byCode, ticket.material_code);
        if (!material) {
            ticket.unit = HaulTicketUnit::Unknown;
            continue;
        }
        auto known = units.find(material);
        if (known == units.end()) {
            double factor = 1.0;
            const HaulTicketUnit unit = GetMaterialHaulUnit(*material, factor);
            known = units.emplace(material, std::make_pair(unit, factor)).first;
        }
        ticket.unit = known->second.first;
        if (known->second.second != 1.0)
            ticket.quantity *= known->second.second;
    }
    return true;
}

HaulTicketUnit CVeyra2Sites::GetMaterialHaulUnit(const MaterialJson& material, double& factor)
{
    if (!material.extra || !material.extra->haul || !material.extra->haul->operatorEntryMeasurement)
        return HaulTicketUnit::Unknown;
    const MaterialHaulJson& haul = *material.extra->haul;
    const HaulTicketUnit unit = HaulUnitOf(*haul.operatorEntryMeasurement);
    if (unit == HaulTicketUnit::Unknown || !material.states || !haul.operatorEntryState)
        return unit;
    for (const AdditionalStateJson& state : material.states->additionalState) {
        if (!state.name || *state.name != *haul.operatorEntryState)
            continue;
        for (const ConversionJson& conversion : state.conversionsFromDefaultState) {
            // A conversion without its measurement converts nothing.
            if (!conversion.axis || HaulUnitOf(*conversion.axis) != unit)
                continue;
            factor *= conversion.factor.value_or(1.0);
            break;
        }
        break;
    }
    return unit;
}

bool CVeyra2Sites::FetchHaulTicketPages(const std::u16string& siteId, std::uint64_t after,
                                        std::vector<HaulTicket>& tickets)
{
    std::u16string cursor;
    if (after != 0 && !WriteHaulCursor(after, cursor))
        return false;
    int maxJobs = 0;
    std::chrono::milliseconds patience{0};
    {
        std::lock_guard lock(m_sitesLock);
        maxJobs = m_maxHaulJobs;
        patience = m_haulPatience;
    }
    const auto deadline = std::chrono::steady_clock::now() + patience;
    if (m_haulsCancelled.load())
        return false;
    std::u16string next;
    bool upToDate = false;
    if (!RunHaulTicketJob(siteId, cursor, next, upToDate, tickets))
        return false;
    int jobs = 1;
    while (!next.empty()) {
        if (m_haulsCancelled.load())
            return false;
        // A server that never says it is up to date: the tickets of the jobs
        // run so far are whole, and the next fetch starts after them.
        if (jobs >= maxJobs || std::chrono::steady_clock::now() >= deadline) {
            m_connection->Hub().Log(0, "haul tickets: stopped after %d jobs, the rest comes with the next fetch", jobs);
            break;
        }
        ++jobs;
        const std::optional<std::int64_t> a = ReadHaulCursor(next);
        if (!a || !WriteHaulCursor(static_cast<std::uint64_t>(*a) + 1, cursor))
            break;
        std::u16string following;
        // A later job that fails would leave its tickets out for good once
        // the caller moved its cursor past them.
        if (!RunHaulTicketJob(siteId, cursor, following, upToDate, tickets))
            return false;
        if (upToDate || following.empty())
            break;
        next = std::move(following);
    }
    return true;
}

bool CVeyra2Sites::RunHaulTicketJob(const std::u16string& siteId, const std::u16string& cursor,
                                    std::u16string& nextCursor, bool& upToDate, std::vector<HaulTicket>& tickets)
{
    upToDate = false;
    nextCursor.clear();
    const std::string code = static_cast<IVeyra2Sites*>(this)->GetSiteDataCentre(siteId);
    const std::string site = ToUtf8(siteId);
    RestCall create(code + "/haulserver/v1/sites/%s/tickets", site.c_str());
    HaulTicketRequestJson query;
    query.after = cursor;
    if (cursor.empty())
        query.sync = false;
    create.request.SetObject();
    query.Write(create.request, create.request);
    if (!create.PostJson(m_connection->SiteClient(), HaulRequestSeconds) || !create.json.IsObject())
        return false;
    HaulTicketJobJson job;
    job.Read(create.json);
    if (!job.uuid)
        return false;
    JobStatus status = JobStatusOf(job.status);
    if (status == JobStatus::Failed)
        return false;
    if (status == JobStatus::Running) {
        const std::string jobId = ToUtf8(*job.uuid);
        const bool complete = WaitForJob([&] {
            RestGet poll(FormatRestPath("%s/haulserver/v1/sites/%s/tickets/%s", code.c_str(), site.c_str(),
                                        PercentEncode(*job.uuid).c_str()));
            poll.reply = m_connection->SiteClient().Get(poll.path, HaulRequestSeconds);
            if (!poll.IsSuccessJson() || !poll.json.IsObject())
                return JobStatus::Running;
            HaulTicketJobJson polled;
            polled.Read(poll.json);
            const JobStatus now = JobStatusOf(polled.status);
            if (now == JobStatus::Complete)
                job = std::move(polled);
            return now;
        });
        if (!complete)
            return false;
    }
    bool listed = true;
    if (job.results && job.results->hauloraHaul && job.results->hauloraHaul->url)
        listed = DownloadHaulTicketList(ToUtf8(*job.results->hauloraHaul->url), tickets);
    if (job.nextAfter)
        nextCursor = *job.nextAfter;
    if (job.results && job.results->upToDate)
        upToDate = *job.results->upToDate;
    return listed;
}

bool CVeyra2Sites::DownloadHaulTicketList(const std::string& path, std::vector<HaulTicket>& tickets)
{
    // The list may lie on another host: such a host gets neither the
    // session's token nor its cookies, and only over https.
    std::unique_ptr<CQuorvaneCloudClient> outside;
    RestClientBase* client = &m_connection->SiteClient();
    if (IsAbsoluteAddress(path) && !IsServiceAddress(path)) {
        if (path.rfind("https://", 0) != 0)
            return false;
        outside = std::make_unique<CQuorvaneCloudClient>(&m_connection->Hub(), std::string());
        outside->SetServiceSettings(m_connection->SiteClient().GetServiceSettings());
        client = outside.get();
    }
    std::int64_t offset = 0;
    std::string page = path;
    for (int pages = 0; pages < MaxHaulTicketPages; ++pages) {
        const RestResponse reply = client->Get(page, HaulRequestSeconds, false, 0);
        if (!reply.Succeeded() || reply.body.size() <= 9)
            return false;
        HaulPageJson list;
        const std::string_view text(reinterpret_cast<const char*>(reply.body.data()), reply.body.size());
        // Each haul becomes a ticket as soon as it is read; a page that turns
        // out not to be JSON adds none of them.
        const std::size_t before = tickets.size();
        const auto read = list.ReadText(text, [&tickets](HaulJson&& haul) {
            tickets.push_back(HaulTicket::FromJson(std::move(haul)));
        });
        if (read.IsError()) {
            tickets.erase(tickets.begin() + static_cast<std::ptrdiff_t>(before), tickets.end());
            return true;
        }
        if (!list.nextIndex || *list.nextIndex == 0)
            return true;
        // A page index that does not move on would fetch the same page again.
        if (*list.nextIndex <= offset)
            return false;
        offset = *list.nextIndex;
        page = path + "&offset=" + std::to_string(offset);
    }
    return false;
}

bool CVeyra2Sites::QueryMaterialsByName(const std::u16string& siteId, MaterialViewPageJson& rows)
{
    const SiteInfo site = static_cast<IVeyra2Sites*>(this)->GetSite(siteId);
    if (site.identifier != siteId)
        return false;
    RestGet view(SiteInfo::DataCentreCode(site.dataCentre) + "/rdm/v1/site/%s/domain/veyra/view/v_vr_material_by_name",
                 ToUtf8(siteId).c_str());
    view.reply = m_connection->SiteClient().Get(view.path, HaulRequestSeconds);
    if (!view.IsSuccessJson())
        return false;
    rows.Read(view.json);
    return true;
}

} // namespace jov::cloud::vr2
