#pragma once

// A material hauled on a cloud site: its measurement types with their
// units, its states with their conversion factors, how an operator enters
// loads, and its load-weighing settings.

#include "vr2/VrRdmBase.h"

#include <string>
#include <vector>

namespace jov::cloud::vr2 {

struct MaterialMeasurement
{
    std::u16string axis;   // a key of the measurement type table
    std::u16string unit;   // a unit key of the table of that type
    friend bool operator==(const MaterialMeasurement&, const MaterialMeasurement&) = default;
};

// `leftFactor` of the left type corresponds to `rightFactor` of the right one.
struct MeasurementConversion
{
    std::u16string leftAxis;
    std::u16string rightAxis;
    double leftFactor = 0.0;
    double rightFactor = 0.0;
    friend bool operator==(const MeasurementConversion&, const MeasurementConversion&) = default;
};

struct StateConversion
{
    std::u16string axis;
    double factor = 0.0;
    friend bool operator==(const StateConversion&, const StateConversion&) = default;
};

struct AdditionalState
{
    std::u16string name;
    std::vector<StateConversion> conversionsFromDefaultState;
    friend bool operator==(const AdditionalState&, const AdditionalState&) = default;
};

struct MaterialStates
{
    std::u16string defaultStateName;
    std::vector<MeasurementConversion> measurementConversions;
    std::vector<AdditionalState> additionalStates;
    friend bool operator==(const MaterialStates&, const MaterialStates&) = default;
};

struct MaterialHaulSettings
{
    std::u16string operatorEntryMeasurement;
    std::u16string operatorEntryState;
    friend bool operator==(const MaterialHaulSettings&, const MaterialHaulSettings&) = default;
};

struct MaterialLoadWeighing
{
    double density = 0.001;
    double price = 0.0;
    std::vector<std::u16string> descriptions;
    std::u16string regulation = u"none";
    friend bool operator==(const MaterialLoadWeighing&, const MaterialLoadWeighing&) = default;
};

// The measurement types a material counts in ("length" ... "custom") and
// the load-weighing regulations.
const OptionList& MeasurementTypeTable();
const OptionList& RegulationTable();

class Material : public VrRdmBase
{
public:
    Material() = default;

    std::u16string GetDataType(bool asFolder) const override;
    std::u16string GetDisplayTypeName() const override;
    std::string GetViewName() const override;
    // Throws the SDK's error, changing nothing, when the wire record has no
    // "name".
    bool FromJson(const json::Value& value, IVeyra2Sites* site) override;
    bool ToJson(json::Value& value, json::Document& document, IVeyra2Sites* site) override;
    std::u16string GetName() const override;
    void SetName(const std::u16string& newName) override;
    boost::shared_ptr<VrRdmBase> Clone(bool copy) const override;
    // Six entries; an accepted measurement whose type is in no table throws
    // boost::bad_any_cast.
    std::int64_t GetProperties(jov_properties& list, IVeyra2Sites* site) override;
    std::u16string SetProperties(const jov_properties& list) override;
    // The state conversions follow the accepted measurement types, the
    // operator input choices the types and the state names.
    bool RefreshProperties(jov_properties& list, IVeyra2Sites* site) override;

    bool SameContent(const Material& other) const;

    std::u16string name;
    std::u16string code;
    std::vector<MaterialMeasurement> acceptedMeasurements;
    MaterialStates states;
    MaterialHaulSettings haul;
    MaterialLoadWeighing loadWeighing;
};

} // namespace jov::cloud::vr2
