/*
 * Declares the records that stand for the JSON bodies of these calls, as plain data with a Read
 * and a Write each. A caller fills a struct and writes it into a value of a document, or reads a
 * parsed value and then looks at the members. Scalars are optional, so a value that was not set
 * can be told from zero, false or empty text. Nested records are held by value, which means that
 * copying a job copies its whole list.
 */
#pragma once

#include "json/JsonTypes.h"

namespace jov::cloud::vr2 {

// Bodies of the design file, region file, transformation and upload calls.

struct FeatureJobRequestJson
{
    // The quoted name behind a member is its JSON key where the two differ; members without such a
    // note use their own name as the key.
    json::OptionalText fileName;   // "file_name"

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct DesignFeatureJson
{
    json::OptionalText filter;
    // Test for a value before using it: an optional holding 0 is a count of zero, while an empty
    // one says nothing about the count.
    std::optional<std::int64_t> count;
    json::OptionalText designType;   // "design_type"
    json::OptionalText sourceName;   // "source_name"
    json::TextList path;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct FeatureJobJson
{
    json::OptionalText status;
    // A plain vector has no state for "not given", so after reading, an empty list does not show
    // whether the key was present.
    std::vector<DesignFeatureJson> features;
    json::OptionalText fileType;   // "file_type"
    json::OptionalText jobType;   // "job_type"
    json::OptionalText siteId;   // "site_id"
    json::OptionalText fileName;   // "file_name"
    json::OptionalText fileUuid;   // "file_uuid"
    std::optional<std::int64_t> statusCode;   // "status_code"
    json::OptionalText siteDc;   // "site_dc"
    json::OptionalText id;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

// Names designs to import by text only; it carries no count, path or uuid.
struct DesignImportSelectionJson
{
    json::OptionalText filter;
    json::OptionalText designType;   // "design_type"
    json::OptionalText sourceName;   // "source_name"

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct DesignImportRequestJson
{
    json::OptionalText fileName;   // "file_name"
    json::OptionalText importUuid;   // "import_uuid"
    // The element type has to be declared above this struct, so keep the order when moving
    // declarations.
    std::vector<DesignImportSelectionJson> imports;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

// The element of DesignImportJobJson::imports.
struct DesignImportItemJson
{
    json::OptionalText filter;
    std::optional<std::int64_t> count;
    json::OptionalText designType;   // "design_type"
    json::OptionalText designFileUuid;   // "design_file_uuid"
    json::OptionalText sourceName;   // "source_name"
    json::TextList path;
    json::OptionalText designObjectUuid;   // "design_object_uuid"

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct DesignImportJobJson
{
    json::OptionalText status;
    json::OptionalText fileType;   // "file_type"
    json::OptionalText jobType;   // "job_type"
    json::OptionalText siteId;   // "site_id"
    std::vector<DesignImportItemJson> imports;
    json::OptionalText fileName;   // "file_name"
    json::OptionalText fileUuid;   // "file_uuid"
    // Separate from siteId; either may be set without the other.
    json::OptionalText siteUuid;   // "site_uuid"
    std::optional<std::int64_t> statusCode;   // "status_code"
    json::OptionalText importUuid;   // "import_uuid"
    json::OptionalText siteDc;   // "site_dc"
    json::OptionalText id;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct RegionJobJson
{
    json::OptionalText id;
    json::OptionalText jobType;   // "job_type"
    json::OptionalText siteId;   // "site_id"
    json::OptionalText status;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

// The element of RegionInspectJobJson::regions.
struct RegionNameJson
{
    json::OptionalText id;
    json::OptionalText name;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

// Repeats the members of RegionJobJson instead of deriving from it, so one cannot be passed where
// the other is expected.
struct RegionInspectJobJson
{
    json::OptionalText id;
    json::OptionalText jobType;   // "job_type"
    json::OptionalText siteId;   // "site_id"
    json::OptionalText status;
    std::vector<RegionNameJson> regions;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct TransformImportRequestJson
{
    json::OptionalText fileId;   // "file_id"
    json::OptionalText fileRev;   // "file_rev"

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct ImportFileInfoJson
{
    json::OptionalText rdmId;   // "rdm_id"
    json::OptionalText rdmRev;   // "rdm_rev"
    json::OptionalText fileUuid;   // "file_uuid"
    json::OptionalText name;
    std::optional<std::int64_t> at;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct TransformImportJson
{
    json::OptionalText importUuid;   // "import_uuid"
    // std::optional needs a complete type, so ImportFileInfoJson must stay defined above. Check
    // that it holds a value before reaching for the inner members.
    std::optional<ImportFileInfoJson> importFileInfo;   // "import_file_info"
    json::OptionalText rdmRev;   // "rdm_rev"

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct TinMeshRequestJson
{
    json::OptionalText designFileUuid;   // "design_file_uuid"
    // Milliseconds going by the name and key; the struct itself converts nothing.
    std::optional<std::int64_t> surveyTimeMs;   // "survey_time_ms"

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct TinMeshJson
{
    json::OptionalText uuid;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct UploadPartResultJson
{
    std::optional<bool> success;
    // Three states: true, false and not given. Testing the optional itself asks only whether it
    // was given, so use value_or or compare the content.
    std::optional<bool> preventRetry;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct EventsBodyJson
{
    // Holds the encoded text, not the bytes.
    json::OptionalText dataB64;   // "data_b64"

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct ServiceErrorJson
{
    json::OptionalText error;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

} // namespace jov::cloud::vr2
