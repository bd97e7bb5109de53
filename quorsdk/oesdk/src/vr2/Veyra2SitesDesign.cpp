// Design files of the site's file store: downloads converted to a design
// kind, feature and import jobs that the service runs and the client waits
// for with one long-polling GET, and TIN mesh requests.
#include "vr2/Veyra2Sites.h"

#include "json/FileJobJson.h"
#include "restUtils/ConnectionUtils.h"
#include "restUtils/RestText.h"
#include "vr2/DesignFeature.h"
#include "vr2/DesignObject.h"
#include "vr2/RestCall.h"
#include "vr2/Veyra2API.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <array>
#include <set>

namespace jov::cloud::vr2 {
namespace {

// One value serves the job starts, the long polls and the mesh request, so changing it for the
// polls changes the POSTs too.
constexpr long DesignJobSeconds = 60;
constexpr std::int32_t GatewayTimeoutStatus = 504;

// Both texts go into the query without percent-encoding, so a new row may hold only characters
// that a URL takes unchanged. A row's position is its kind number: kind 2 asks for
// design_type=Lines&particular=LN3.
struct DesignKindQuery
{
    const char* designType;
    const char* particular;
};

// The query values of the design kinds, by kind number.
constexpr std::array<DesignKindQuery, 6> DesignKindQueries = {{
    {"Olxml", "OLXML"},
    {"Points", "PT3"},
    {"Lines", "LN3"},
    {"Roads", "RD3"},
    {"Surfaces", "TN3"},
    {"Planes", "PL3"},
}};

// Compares whole path elements, not characters: {"a", "b"} lies under {"a"}, but {"ab"} does not.
// The size test must come first, since std::equal would otherwise read past the end of a shorter
// path. An empty prefix matches every path.
bool PathStartsWith(const std::vector<std::u16string>& path, const std::vector<std::u16string>& prefix)
{
    return path.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), path.begin());
}

// The features an import sends: those under the prefix when there is one,
// else those at the paths of the objects imported again, else all.
std::vector<const DesignFeature*> SelectDesignFeatures(const std::vector<DesignFeature>& features,
                                                       const std::vector<std::u16string>* pathPrefix,
                                                       const std::set<std::vector<std::u16string>>& reimported)
{
    // The result points into the caller's vector, which must stay alive and unchanged while the
    // selection is in use.
    std::vector<const DesignFeature*> selected;
    for (const DesignFeature& feature : features) {
        // A prefix, even an empty one, makes the reimported paths irrelevant. Those must match
        // exactly: with {"A"} reimported and no prefix, a feature at {"A"} is taken and one at
        // {"A", "x"} is not.
        if (pathPrefix ? PathStartsWith(feature.path, *pathPrefix)
                       : reimported.empty() || reimported.count(feature.path) != 0)
            selected.push_back(&feature);
    }
    return selected;
}

} // namespace

bool CVeyra2Sites::DownloadDesignFile(const std::u16string& designFileId, std::int32_t kind,
                                      const std::u16string& localPath, bool overwrite)
{
    // The sign is tested before the cast, because a negative kind would turn into a huge index.
    // Kinds 0 to 5 pass.
    if (kind < 0 || static_cast<std::size_t>(kind) >= DesignKindQueries.size())
        return false;
    if (!RefreshJwt(nullptr))
        return false;
    const DesignKindQuery& query = DesignKindQueries[static_cast<std::size_t>(kind)];
    const std::string path = FormatRestPath("%s/designfile/v1/sites/%s/design_files/%s?design_type=%s&particular=%s",
                                            GetCurrentDataCentre().c_str(), ToUtf8(GetCurrentSiteId()).c_str(),
                                            PercentEncode(designFileId).c_str(), query.designType, query.particular);
    return m_connection->SiteClient().Download(path, localPath, overwrite, nullptr, nullptr).Succeeded();
}

// Starts a job on the design file, then asks for its outcome with a single long poll. What it
// finds is appended to the list, and the result tests the whole list, so pass an empty one to
// learn about this job alone.
bool CVeyra2Sites::CreateFeatureJob(const std::u16string& designFileName, const std::u16string& designFileUuid,
                                    std::vector<DesignFeature>& features)
{
    // Read once, so that the start and the poll address the same site even if the current site
    // changes in between.
    const std::string code = GetCurrentDataCentre();
    const std::string site = ToUtf8(GetCurrentSiteId());
    RestCall start(code + "/designfile/v1/sites/%s/files/%s/feature_jobs", site.c_str(),
                   PercentEncode(designFileUuid).c_str());
    FeatureJobRequestJson request;
    request.fileName = designFileName;
    if (!start.PostBody(m_connection->SiteClient(), request, DesignJobSeconds) || !start.json.IsObject())
        return false;
    FeatureJobJson job;
    job.Read(start.json);
    if (!job.id)
        return false;
    RestCall poll(code + "/designfile/v1/sites/%s/feature_jobs/%s?long_poll=True", site.c_str(),
                  PercentEncode(*job.id).c_str());
    if (!poll.GetJson(m_connection->SiteClient(), DesignJobSeconds) || !poll.json.IsObject())
        return false;
    FeatureJobJson ended;
    ended.Read(poll.json);
    // A job the service gave up on lists no features to import.
    if (JobStatusOf(ended.status) == JobStatus::Failed)
        return false;
    // Texts absent from the reply become empty strings; the feature is still listed.
    for (const DesignFeatureJson& feature : ended.features)
        features.push_back({feature.sourceName.value_or(std::u16string()), feature.designType.value_or(std::u16string()),
                            feature.filter.value_or(std::u16string()), feature.path});
    return !features.empty();
}

// The object list is both input and output: on entry it names the objects to import again, on
// success it holds the newly saved ones. Without given features, a feature job supplies them
// first. A failure up to that point leaves the list untouched; a later one leaves it empty.
bool CVeyra2Sites::ImportDesignFile(const std::u16string& designFileName, const std::u16string& designFileUuid,
                                    RecordList& designObjects, const std::vector<std::u16string>* pathPrefix,
                                    const std::vector<DesignFeature>* features)
{
    if (!RefreshJwt(nullptr))
        return false;
    // Declared outside the branch because the features pointer may refer to it until the request
    // is filled.
    std::vector<DesignFeature> ownFeatures;
    if (!features) {
        if (!CreateFeatureJob(designFileName, designFileUuid, ownFeatures))
            return false;
        features = &ownFeatures;
    }
    // The paths must be collected before the list is cleared below. Records of another type add
    // none, and if no path results and no prefix is given, all features are imported.
    std::set<std::vector<std::u16string>> reimported;
    for (const RecordPtr& record : designObjects) {
        const auto* object = dynamic_cast<const DesignObject*>(record.get());
        if (object && object->GetDataType(false) == u"vr::designObject")
            reimported.insert(object->path);
    }
    designObjects.clear();

    const std::string code = GetCurrentDataCentre();
    const std::string site = ToUtf8(GetCurrentSiteId());
    RestCall start(code + "/designfile/v1/sites/%s/files/%s/import_jobs", site.c_str(),
                   PercentEncode(designFileUuid).c_str());
    DesignImportRequestJson request;
    request.fileName = designFileName;
    request.importUuid = designFileUuid;
    // If no feature matches, the job is still posted, with an empty import list.
    for (const DesignFeature* feature : SelectDesignFeatures(*features, pathPrefix, reimported)) {
        DesignImportSelectionJson& selection = request.imports.emplace_back();
        selection.filter = feature->filter;
        selection.designType = feature->designType;
        selection.sourceName = feature->sourceName;
    }
    if (!start.PostBody(m_connection->SiteClient(), request, DesignJobSeconds) || !start.json.IsObject())
        return false;
    DesignImportJobJson job;
    job.Read(start.json);
    // An empty id is refused as well, since the poll path would then name no job.
    if (!job.id || job.id->empty())
        return false;
    RestCall poll(code + "/designfile/v1/sites/%s/import_jobs/%s?long_poll=True", site.c_str(),
                  PercentEncode(*job.id).c_str());
    bool answered = poll.GetJson(m_connection->SiteClient(), DesignJobSeconds);
    // The gateway may give up on a long poll before the job ends: one more.
    if (!answered && poll.reply.status == GatewayTimeoutStatus)
        answered = poll.GetJson(m_connection->SiteClient(), DesignJobSeconds);
    if (!answered || !poll.json.IsObject())
        return false;
    DesignImportJobJson ended;
    ended.Read(poll.json);
    if (JobStatusOf(ended.status) == JobStatus::Failed)
        return false;
    // Each item is saved on its own, and a refused save drops only that item: with three items and
    // one refusal, the list ends with two objects and the call succeeds.
    for (const DesignImportItemJson& item : ended.imports) {
        auto object = boost::make_shared<DesignObject>();
        object->designType = item.designType.value_or(std::u16string());
        object->name = item.sourceName.value_or(std::u16string());
        object->count = static_cast<std::int32_t>(item.count.value_or(0));
        object->doFileUuid = item.designFileUuid.value_or(std::u16string());
        // The same for all objects of the job, unlike the design file uuid, which comes from each
        // item.
        object->importFileUuid = ended.fileUuid.value_or(std::u16string());
        // A later import compares this path with the feature paths to find the object's feature
        // again.
        object->path = item.path;
        if (SaveObjects(object))
            designObjects.push_back(object);
    }
    return !designObjects.empty();
}

// Success means only that the POST went through; the mesh is not waited for and the reply is not
// examined.
bool CVeyra2Sites::RequestTinMesh(const std::u16string& designFileUuid, std::int64_t surveyTime)
{
    if (!RefreshJwt(nullptr))
        return false;
    // Meshes are built by the data logger of the "us" host, whatever the
    // site's data centre.
    RestCall call("us/data_logger/v1/sites/%s/tinmeshes", ToUtf8(GetCurrentSiteId()).c_str());
    TinMeshRequestJson request;
    request.designFileUuid = designFileUuid;
    request.surveyTimeMs = surveyTime;
    return call.PostBody(m_connection->SiteClient(), request, DesignJobSeconds);
}

} // namespace jov::cloud::vr2
