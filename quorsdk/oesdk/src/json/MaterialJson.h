#pragma once

#include "json/SiteObjectJson.h"

namespace jov::cloud::vr2 {

// A measurement axis with its unit; the unit travels in a member named by
// the axis text ({"axis":"volume","volume":"cubic_metres"}).
struct MeasurementJson
{
    json::OptionalText axis;
    json::OptionalText unit;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct ConversionJson
{
    std::optional<MeasurementJson> axis;
    std::optional<double> factor;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct ConversionPairJson
{
    std::optional<ConversionJson> left;
    std::optional<ConversionJson> right;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct MaterialStateJson
{
    json::OptionalText name;
    std::vector<ConversionPairJson> measurementConversions;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct AdditionalStateJson
{
    json::OptionalText name;
    std::vector<ConversionJson> conversionsFromDefaultState;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct MaterialStatesJson
{
    std::optional<MaterialStateJson> defaultState;
    std::vector<AdditionalStateJson> additionalState;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct MaterialHaulJson
{
    std::optional<MeasurementJson> operatorEntryMeasurement;
    json::OptionalText operatorEntryState;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct MaterialRdsJson
{
    std::optional<double> density;
    std::optional<double> price;
    json::TextList descriptions;
    json::OptionalText regulation;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct MaterialExtraJson
{
    std::optional<MaterialHaulJson> haul;   // "vr::material::haul"
    std::optional<MaterialRdsJson> rds;     // "vr::material::rds"

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct MaterialJson
{
    RdmHeaderJson header;
    json::OptionalText name;
    json::OptionalText code;
    std::vector<MeasurementJson> acceptedMeasurements;
    std::optional<MaterialStatesJson> states;
    std::optional<MaterialExtraJson> extra;  // "_extra"

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

// One entry of the by-name material view.
struct MaterialViewItemJson
{
    json::OptionalText id;
    std::optional<MaterialJson> value;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

struct MaterialViewPageJson
{
    std::vector<MaterialViewItemJson> items;

    bool Read(const json::Value& in);
    bool Write(json::Value& out, json::Document& document) const;
};

} // namespace jov::cloud::vr2
