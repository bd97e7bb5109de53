// Region files inspected and imported through region jobs of the site
// service, each waited for with one long-polling GET, and transforms
// imported in one request.
#include "vr2/Veyra2Sites.h"

#include "json/FileJobJson.h"
#include "restUtils/ConnectionUtils.h"
#include "restUtils/RestText.h"
#include "vr2/Region.h"
#include "vr2/RestCall.h"
#include "vr2/Veyra2API.h"

#include <boost/make_shared.hpp>

namespace jov::cloud::vr2 {
namespace {

constexpr long RegionRequestSeconds = 60;

} // namespace

bool CVeyra2Sites::RunRegionJob(const char* action, const std::u16string& fileRevisionId, json::Document& finished)
{
    const std::string code = GetCurrentDataCentre();
    const std::string site = ToUtf8(GetCurrentSiteId());
    RestCall start(code + "/regions/v1/sites/%s/file_rev/%s/" + action, site.c_str(),
                   PercentEncode(fileRevisionId).c_str());
    // The job is started without a body.
    start.reply = m_connection->SiteClient().Post(start.path, "application/json;charset=UTF-8", std::string(),
                                                  RegionRequestSeconds);
    if (!start.Succeeded() || !start.json.IsObject())
        return false;
    RegionJobJson job;
    job.Read(start.json);
    if (!job.id)
        return false;
    RestGet poll(FormatRestPath("%s/regions/v1/sites/%s/jobs/%s?long_poll=True", code.c_str(), site.c_str(),
                                PercentEncode(*job.id).c_str()));
    poll.reply = m_connection->SiteClient().Get(poll.path, RegionRequestSeconds);
    if (!poll.IsSuccessJson() || !poll.json.IsObject())
        return false;
    RegionJobJson ended;
    ended.Read(poll.json);
    // A job the service gave up on has no regions to offer.
    if (JobStatusOf(ended.status) == JobStatus::Failed)
        return false;
    finished.Swap(poll.json);
    return true;
}

bool CVeyra2Sites::InspectRegionFile(const std::u16string& fileRevisionId,
                                     std::vector<std::pair<std::u16string, std::u16string>>& regions)
{
    json::Document finished;
    if (!RunRegionJob("inspect", fileRevisionId, finished))
        return false;
    RegionInspectJobJson job;
    job.Read(finished);
    for (const RegionNameJson& region : job.regions)
        regions.emplace_back(region.id.value_or(std::u16string()), region.name.value_or(std::u16string()));
    return !regions.empty();
}

bool CVeyra2Sites::ImportRegionFile(const std::u16string& fileRevisionId)
{
    json::Document finished;
    if (!RunRegionJob("import", fileRevisionId, finished))
        return false;
    boost::make_shared<Region>()->QueryView(this, true, u"", u"");
    return true;
}

bool CVeyra2Sites::ImportTransform(const std::u16string& fileId, const std::u16string& fileRevisionId)
{
    RestCall call(GetCurrentDataCentre() + "/transform/v1/sites/%s/import", ToUtf8(GetCurrentSiteId()).c_str());
    TransformImportRequestJson request;
    request.fileId = fileId;
    request.fileRev = fileRevisionId;
    return call.PostBody(m_connection->SiteClient(), request, RegionRequestSeconds);
}

} // namespace jov::cloud::vr2
