#pragma once

// A long-term report job of a site: who issued it and when, its type and
// status, its parameters (only height maps have them here) and the named
// results of a finished job.

#include "json/JsonTypes.h"
#include "vr2/PropertyValues.h"
#include "vr2/ReportParamsBase.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <map>
#include <string>

namespace jov::cloud::vr2 {

class IVeyra2Sites;

inline constexpr char16_t HeightMapJobType[] = u"rpt::height_map";

class VrReport
{
public:
    VrReport() = default;
    VrReport(const VrReport&) = default;
    VrReport& operator=(const VrReport&) = default;
    virtual ~VrReport();

    // Resets and reads every member; a height-map job gets new parameters.
    // True only when the parameters were read from a "params" object. A
    // value, "params" or "tileConfig" that holds no object reads as absent.
    virtual bool FromJson(const json::Value& value);
    // True only when "params" was written.
    virtual bool ToJson(json::Value& value, json::Document& document) const;
    // The editable parameters of a height-map job: nine entries, else none.
    virtual std::int64_t GetProperties(jov_properties& list, IVeyra2Sites* site);
    // Writes an edited list of a height-map job back by position; the
    // required-value message, or empty.
    virtual std::u16string SetProperties(const jov_properties& list);
    // The collection the results of its job type are downloaded from
    // ("haul_reports", ...); empty for a job type without one.
    std::u16string GetCollectionName() const;

    std::u16string id;
    std::int64_t at = 0;
    std::u16string rev;
    bool archived = false;
    std::int64_t issued_at = 0;
    std::u16string issued_by;
    std::u16string job_type;
    std::u16string job_urn;
    std::u16string site_id;
    std::u16string status;   // "RUNNING" while the server works on it
    boost::shared_ptr<ReportParamsBase> params;
    std::map<std::u16string, std::u16string> results;
};

} // namespace jov::cloud::vr2
