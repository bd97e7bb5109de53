/*
 * Moves the design file, region, transformation and upload bodies between parsed JSON values and
 * plain structs. Each struct has a Read that picks its members out of an object by key, and a
 * Write that puts the same keys, in the same order, into another value. Structs that hold other
 * structs hand them to the record helpers, so a whole job is converted by one call on its
 * outermost struct. No state is shared between calls. Each method returns true without looking at
 * what the helpers found, so the result does not tell a caller that a member was absent.
 */
#include "json/FileJobJson.h"

#include "json/JsonRead.h"
#include "json/JsonWrite.h"

namespace jov::cloud::vr2 {

using namespace jov::cloud::json;

// Returns true for a body without "file_name" as well; a caller that needs the name has to test
// fileName itself.
bool FeatureJobRequestJson::Read(const Value& in)
{
    GetOptionalString(u"file_name", fileName, in);
    return true;
}

// The document comes along because RapidJSON takes the memory for members and copied strings from
// a document's allocator. The written value must therefore not be used after that document is
// gone; the same holds for the other Write methods here.
bool FeatureJobRequestJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"file_name", fileName, out, document);
    return true;
}

// Each call names its own key, so the order of the members in the incoming object does not matter.
bool DesignFeatureJson::Read(const Value& in)
{
    GetOptionalString(u"filter", filter, in);
    GetOptionalInt64(u"count", count, in);
    GetOptionalString(u"design_type", designType, in);
    GetOptionalString(u"source_name", sourceName, in);
    // The path is a list of strings in the JSON, not one string with separators; it is neither
    // joined nor split here.
    GetStringList(u"path", path, in);
    return true;
}

// The keys are literals repeated from Read, and the compiler does not compare the two sets. A key
// renamed in one method only would still build, but Read would no longer find what Write produced.
bool DesignFeatureJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"filter", filter, out, document);
    SetOptionalInt64(u"count", count, out, document);
    SetOptionalString(u"design_type", designType, out, document);
    SetOptionalString(u"source_name", sourceName, out, document);
    SetStringList(u"path", path, out, document);
    return true;
}

bool FeatureJobJson::Read(const Value& in)
{
    GetOptionalString(u"status", status, in);
    // The elements are DesignFeatureJson records, so a key added to a feature belongs in that
    // struct's two methods and needs no change here.
    GetRecordList(u"features", features, in);
    GetOptionalString(u"file_type", fileType, in);
    GetOptionalString(u"job_type", jobType, in);
    GetOptionalString(u"site_id", siteId, in);
    GetOptionalString(u"file_name", fileName, in);
    GetOptionalString(u"file_uuid", fileUuid, in);
    // The numeric code is read independently of the "status" text; neither is derived from or
    // checked against the other.
    GetOptionalInt64(u"status_code", statusCode, in);
    GetOptionalString(u"site_dc", siteDc, in);
    GetOptionalString(u"id", id, in);
    return true;
}

// Status and type texts are written as they are stored, with no check against a set of known
// values.
bool FeatureJobJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"status", status, out, document);
    SetRecordList(u"features", features, out, document);
    SetOptionalString(u"file_type", fileType, out, document);
    SetOptionalString(u"job_type", jobType, out, document);
    SetOptionalString(u"site_id", siteId, out, document);
    SetOptionalString(u"file_name", fileName, out, document);
    SetOptionalString(u"file_uuid", fileUuid, out, document);
    SetOptionalInt64(u"status_code", statusCode, out, document);
    SetOptionalString(u"site_dc", siteDc, out, document);
    SetOptionalString(u"id", id, out, document);
    return true;
}

// Takes three of the five keys that DesignFeatureJson knows. An element with "filter",
// "design_type" and "count": 4 gives the two texts; the 4 has no member to go to and is missing
// when the record is written again.
bool DesignImportSelectionJson::Read(const Value& in)
{
    GetOptionalString(u"filter", filter, in);
    GetOptionalString(u"design_type", designType, in);
    GetOptionalString(u"source_name", sourceName, in);
    return true;
}

bool DesignImportSelectionJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"filter", filter, out, document);
    SetOptionalString(u"design_type", designType, out, document);
    SetOptionalString(u"source_name", sourceName, out, document);
    return true;
}

bool DesignImportRequestJson::Read(const Value& in)
{
    GetOptionalString(u"file_name", fileName, in);
    GetOptionalString(u"import_uuid", importUuid, in);
    // These are selections, not the fuller DesignImportItemJson records that a job holds under the
    // same key.
    GetRecordList(u"imports", imports, in);
    return true;
}

bool DesignImportRequestJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"file_name", fileName, out, document);
    SetOptionalString(u"import_uuid", importUuid, out, document);
    SetRecordList(u"imports", imports, out, document);
    return true;
}

// Reads the five keys of DesignFeatureJson plus the uuids of the design file and the design
// object. The structs are unrelated types, so a change to the common keys has to be made in both.
bool DesignImportItemJson::Read(const Value& in)
{
    GetOptionalString(u"filter", filter, in);
    GetOptionalInt64(u"count", count, in);
    GetOptionalString(u"design_type", designType, in);
    GetOptionalString(u"design_file_uuid", designFileUuid, in);
    GetOptionalString(u"source_name", sourceName, in);
    GetStringList(u"path", path, in);
    GetOptionalString(u"design_object_uuid", designObjectUuid, in);
    return true;
}

bool DesignImportItemJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"filter", filter, out, document);
    SetOptionalInt64(u"count", count, out, document);
    SetOptionalString(u"design_type", designType, out, document);
    SetOptionalString(u"design_file_uuid", designFileUuid, out, document);
    SetOptionalString(u"source_name", sourceName, out, document);
    SetStringList(u"path", path, out, document);
    SetOptionalString(u"design_object_uuid", designObjectUuid, out, document);
    return true;
}

// Close to FeatureJobJson but not interchangeable with it: of that struct's ten keys "features"
// gives way to "imports", and "site_uuid" and "import_uuid" are added, which makes twelve.
bool DesignImportJobJson::Read(const Value& in)
{
    GetOptionalString(u"status", status, in);
    GetOptionalString(u"file_type", fileType, in);
    GetOptionalString(u"job_type", jobType, in);
    GetOptionalString(u"site_id", siteId, in);
    GetRecordList(u"imports", imports, in);
    GetOptionalString(u"file_name", fileName, in);
    GetOptionalString(u"file_uuid", fileUuid, in);
    // Kept apart from "site_id": a body may carry either or both, and one is not used to fill in
    // the other.
    GetOptionalString(u"site_uuid", siteUuid, in);
    GetOptionalInt64(u"status_code", statusCode, in);
    GetOptionalString(u"import_uuid", importUuid, in);
    GetOptionalString(u"site_dc", siteDc, in);
    GetOptionalString(u"id", id, in);
    return true;
}

bool DesignImportJobJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"status", status, out, document);
    SetOptionalString(u"file_type", fileType, out, document);
    SetOptionalString(u"job_type", jobType, out, document);
    SetOptionalString(u"site_id", siteId, out, document);
    SetRecordList(u"imports", imports, out, document);
    SetOptionalString(u"file_name", fileName, out, document);
    SetOptionalString(u"file_uuid", fileUuid, out, document);
    SetOptionalString(u"site_uuid", siteUuid, out, document);
    SetOptionalInt64(u"status_code", statusCode, out, document);
    SetOptionalString(u"import_uuid", importUuid, out, document);
    SetOptionalString(u"site_dc", siteDc, out, document);
    SetOptionalString(u"id", id, out, document);
    return true;
}

// Has no member for "regions"; a body whose region list matters has to be read as
// RegionInspectJobJson.
bool RegionJobJson::Read(const Value& in)
{
    GetOptionalString(u"id", id, in);
    GetOptionalString(u"job_type", jobType, in);
    GetOptionalString(u"site_id", siteId, in);
    GetOptionalString(u"status", status, in);
    return true;
}

bool RegionJobJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"id", id, out, document);
    SetOptionalString(u"job_type", jobType, out, document);
    SetOptionalString(u"site_id", siteId, out, document);
    SetOptionalString(u"status", status, out, document);
    return true;
}

bool RegionNameJson::Read(const Value& in)
{
    GetOptionalString(u"id", id, in);
    GetOptionalString(u"name", name, in);
    return true;
}

bool RegionNameJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"id", id, out, document);
    SetOptionalString(u"name", name, out, document);
    return true;
}

bool RegionInspectJobJson::Read(const Value& in)
{
    GetOptionalString(u"id", id, in);
    GetOptionalString(u"job_type", jobType, in);
    GetOptionalString(u"site_id", siteId, in);
    GetOptionalString(u"status", status, in);
    // The one key this body has beyond those of RegionJobJson.
    GetRecordList(u"regions", regions, in);
    return true;
}

bool RegionInspectJobJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"id", id, out, document);
    SetOptionalString(u"job_type", jobType, out, document);
    SetOptionalString(u"site_id", siteId, out, document);
    SetOptionalString(u"status", status, out, document);
    SetRecordList(u"regions", regions, out, document);
    return true;
}

bool TransformImportRequestJson::Read(const Value& in)
{
    GetOptionalString(u"file_id", fileId, in);
    GetOptionalString(u"file_rev", fileRev, in);
    return true;
}

bool TransformImportRequestJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"file_id", fileId, out, document);
    SetOptionalString(u"file_rev", fileRev, out, document);
    return true;
}

bool ImportFileInfoJson::Read(const Value& in)
{
    GetOptionalString(u"rdm_id", rdmId, in);
    GetOptionalString(u"rdm_rev", rdmRev, in);
    GetOptionalString(u"file_uuid", fileUuid, in);
    GetOptionalString(u"name", name, in);
    // Stored as the integer that arrives; no unit or time zone is applied here.
    GetOptionalInt64(u"at", at, in);
    return true;
}

bool ImportFileInfoJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"rdm_id", rdmId, out, document);
    SetOptionalString(u"rdm_rev", rdmRev, out, document);
    SetOptionalString(u"file_uuid", fileUuid, out, document);
    SetOptionalString(u"name", name, out, document);
    SetOptionalInt64(u"at", at, out, document);
    return true;
}

bool TransformImportJson::Read(const Value& in)
{
    GetOptionalString(u"import_uuid", importUuid, in);
    // The nested object has an "rdm_rev" of its own besides the one read below. The two land in
    // separate members and are not compared, so they may differ.
    GetOptionalRecord(u"import_file_info", importFileInfo, in);
    GetOptionalString(u"rdm_rev", rdmRev, in);
    return true;
}

bool TransformImportJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"import_uuid", importUuid, out, document);
    SetOptionalRecord(u"import_file_info", importFileInfo, out, document);
    SetOptionalString(u"rdm_rev", rdmRev, out, document);
    return true;
}

// Both values are optional here too: a request lacking one of them still reads as true.
bool TinMeshRequestJson::Read(const Value& in)
{
    GetOptionalString(u"design_file_uuid", designFileUuid, in);
    GetOptionalInt64(u"survey_time_ms", surveyTimeMs, in);
    return true;
}

bool TinMeshRequestJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"design_file_uuid", designFileUuid, out, document);
    SetOptionalInt64(u"survey_time_ms", surveyTimeMs, out, document);
    return true;
}

bool TinMeshJson::Read(const Value& in)
{
    GetOptionalString(u"uuid", uuid, in);
    return true;
}

bool TinMeshJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"uuid", uuid, out, document);
    return true;
}

bool UploadPartResultJson::Read(const Value& in)
{
    GetOptionalBool(u"success", success, in);
    // This key is in camel case, unlike the underscored keys of the other bodies, and has to stay
    // so to match the JSON.
    GetOptionalBool(u"preventRetry", preventRetry, in);
    return true;
}

bool UploadPartResultJson::Write(Value& out, Document& document) const
{
    SetOptionalBool(u"success", success, out, document);
    SetOptionalBool(u"preventRetry", preventRetry, out, document);
    return true;
}

// The text is carried as it stands. No base64 decoding happens here, so code that wants the bytes
// has to decode dataB64 itself.
bool EventsBodyJson::Read(const Value& in)
{
    GetOptionalString(u"data_b64", dataB64, in);
    return true;
}

// Expects dataB64 to be encoded already; raw bytes put there would go out unencoded.
bool EventsBodyJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"data_b64", dataB64, out, document);
    return true;
}

// A true result does not mean that the body describes an error, since a body without "error" gives
// true as well. Look at the member instead.
bool ServiceErrorJson::Read(const Value& in)
{
    GetOptionalString(u"error", error, in);
    return true;
}

bool ServiceErrorJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"error", error, out, document);
    return true;
}

} // namespace jov::cloud::vr2
