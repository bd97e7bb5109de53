/*
 * Converts a material between its members and the site's JSON record, and holds the two option
 * tables its property list draws on. FromJson reads the record into a MaterialJson and flattens
 * its optional fields into plain members; ToJson rebuilds that structure from the members. In
 * memory a conversion keeps only the key of its measurement type, so ToJson looks the unit up
 * again in acceptedMeasurements, which must be current by then. Both directions handle the record
 * envelope last.
 */
#include "vr2/Material.h"

#include "json/MaterialJson.h"

#include <jovsys/jov_logging.h>

#include <boost/make_shared.hpp>

namespace jov::cloud::vr2 {

namespace {

// The scan runs to the end, so with duplicate types the later unit wins. With volume in
// cubic_yards and weight in metric_tons accepted, asking for weight gives weight in metric_tons. A
// type that is not accepted keeps its key but gets no unit.
MeasurementJson MaterialMeasurementJson(const std::vector<MaterialMeasurement>& accepted, const std::u16string& axis)
{
    MeasurementJson measurement;
    measurement.axis = axis;
    // The unit of the last accepted measurement of exactly that type.
    for (const MaterialMeasurement& entry : accepted)
        if (entry.axis == axis)
            measurement.unit = entry.unit;
    return measurement;
}

// A missing measurement and one without a type both read as empty text, so callers need not tell
// them apart.
std::u16string MeasurementAxis(const std::optional<MeasurementJson>& measurement)
{
    return measurement ? measurement->axis.value_or(std::u16string()) : std::u16string();
}

// A missing side reads as an empty type with factor 1.0, and a missing factor is also 1.0. The
// unit on the wire is not kept.
void ReadConversionSide(const std::optional<ConversionJson>& side, std::u16string& axis, double& factor)
{
    axis = side ? MeasurementAxis(side->axis) : std::u16string();
    factor = side ? side->factor.value_or(1.0) : 1.0;
}

ConversionJson MaterialConversionSideJson(const std::vector<MaterialMeasurement>& accepted, const std::u16string& axis,
                                          double factor)
{
    ConversionJson side;
    side.axis = MaterialMeasurementJson(accepted, axis);
    side.factor = factor;
    return side;
}

} // namespace

// The first text of a row is the key stored in records, the second the text shown. The table is
// built on the first call and lives until the program ends, so the reference may be kept.
const OptionList& MeasurementTypeTable()
{
    static const OptionList table = {
        {u"length", u"Length"}, {u"area", u"Area"}, {u"volume", u"Volume"}, {u"weight", u"Weight"}, {u"custom", u"Custom"}};
    return table;
}

const OptionList& RegulationTable()
{
    static const OptionList table = {{u"none", u"None"}, {u"benor", u"BENOR"}, {u"ce", u"CE"}, {u"ce1137", u"CE1137"}};
    return table;
}

std::u16string Material::GetDataType(bool) const { return u"vr::material"; }
std::u16string Material::GetDisplayTypeName() const { return u"Material"; }
std::string Material::GetViewName() const { return "v_vr_material_by_name"; }
std::u16string Material::GetName() const { return name; }

// Passing the member itself, as in SetName(name), does nothing.
void Material::SetName(const std::u16string& newName)
{
    if (&newName != &name)
        name = newName;
}

// Without copy the result is a fresh material with the defaults of the header, not an emptied
// version of this one.
boost::shared_ptr<VrRdmBase> Material::Clone(bool copy) const
{
    return copy ? boost::make_shared<Material>(*this) : boost::make_shared<Material>();
}

// Factors, density and price are compared exactly, and the order of measurements, conversions and
// states counts. The identity and revision fields take part too, so equal settings under another
// id or rev are not the same content.
bool Material::SameContent(const Material& other) const
{
    return id == other.id && at == other.at && rev == other.rev && archived == other.archived && name == other.name &&
           code == other.code && acceptedMeasurements == other.acceptedMeasurements && states == other.states &&
           haul == other.haul && loadWeighing == other.loadWeighing;
}

bool Material::FromJson(const json::Value& value, IVeyra2Sites*)
{
    MaterialJson wire;
    wire.Read(value);
    // Tested before the first member is written, which is what keeps the object intact on a throw.
    // Only absence counts; a name that is present but empty passes.
    if (!wire.name)
        JOV_THROW_ERROR("material without \"name\"");

    name = *wire.name;
    code = wire.code.value_or(std::u16string());
    acceptedMeasurements.clear();
    // An entry without a type is skipped because the type is what conversions refer to; one
    // without a unit stays, with an empty unit.
    for (const MeasurementJson& measurement : wire.acceptedMeasurements)
        if (measurement.axis)
            acceptedMeasurements.push_back({*measurement.axis, measurement.unit.value_or(std::u16string())});

    // Reset first, so that a record without states does not keep those of an earlier read.
    states = MaterialStates();
    if (wire.states) {
        if (const auto& defaultState = wire.states->defaultState) {
            states.defaultStateName = defaultState->name.value_or(std::u16string());
            for (const ConversionPairJson& row : defaultState->measurementConversions) {
                MeasurementConversion conversion;
                ReadConversionSide(row.left, conversion.leftAxis, conversion.leftFactor);
                ReadConversionSide(row.right, conversion.rightAxis, conversion.rightFactor);
                states.measurementConversions.push_back(std::move(conversion));
            }
        }
        for (const AdditionalStateJson& stateJson : wire.states->additionalState) {
            AdditionalState state;
            state.name = stateJson.name.value_or(std::u16string());
            for (const ConversionJson& side : stateJson.conversionsFromDefaultState)
                state.conversionsFromDefaultState.push_back({MeasurementAxis(side.axis), side.factor.value_or(1.0)});
            states.additionalStates.push_back(std::move(state));
        }
    }

    haul = MaterialHaulSettings();
    // The same values serve below as fallbacks for single fields, so a record without the group
    // reads like one whose group is empty.
    loadWeighing.density = 0.01;
    loadWeighing.price = 0.0;
    loadWeighing.descriptions.clear();
    loadWeighing.regulation.clear();
    if (wire.extra) {
        if (const auto& haulJson = wire.extra->haul) {
            if (haulJson->operatorEntryMeasurement)
                haul.operatorEntryMeasurement = MeasurementAxis(haulJson->operatorEntryMeasurement);
            haul.operatorEntryState = haulJson->operatorEntryState.value_or(std::u16string());
        }
        if (const auto& rds = wire.extra->rds) {
            loadWeighing.density = rds->density.value_or(0.01);
            loadWeighing.price = rds->price.value_or(0.0);
            loadWeighing.descriptions = rds->descriptions;
            loadWeighing.regulation = rds->regulation.value_or(std::u16string());
        }
    }
    // The members are already replaced here, so a false result does not bring the former contents
    // back.
    return ReadEnvelope(wire.header);
}

bool Material::ToJson(json::Value& value, json::Document& document, IVeyra2Sites*)
{
    MaterialJson wire;
    wire.name = name;
    wire.code = code;
    for (const MaterialMeasurement& entry : acceptedMeasurements) {
        MeasurementJson measurement;
        measurement.axis = entry.axis;
        measurement.unit = entry.unit;
        wire.acceptedMeasurements.push_back(std::move(measurement));
    }

    MaterialStatesJson statesJson;
    MaterialStateJson defaultState;
    defaultState.name = states.defaultStateName;
    for (const MeasurementConversion& conversion : states.measurementConversions) {
        ConversionPairJson row;
        // The unit comes from the accepted list, so a conversion whose type has been removed there
        // goes out without one.
        row.left = MaterialConversionSideJson(acceptedMeasurements, conversion.leftAxis, conversion.leftFactor);
        row.right = MaterialConversionSideJson(acceptedMeasurements, conversion.rightAxis, conversion.rightFactor);
        defaultState.measurementConversions.push_back(std::move(row));
    }
    statesJson.defaultState = std::move(defaultState);
    for (const AdditionalState& state : states.additionalStates) {
        AdditionalStateJson stateJson;
        stateJson.name = state.name;
        for (const StateConversion& conversion : state.conversionsFromDefaultState)
            stateJson.conversionsFromDefaultState.push_back(
                MaterialConversionSideJson(acceptedMeasurements, conversion.axis, conversion.factor));
        statesJson.additionalState.push_back(std::move(stateJson));
    }
    // The states, and the extra group below, are set even when the material has nothing in them.
    wire.states = std::move(statesJson);

    MaterialExtraJson extra;
    MaterialHaulJson haulJson;
    haulJson.operatorEntryMeasurement = MaterialMeasurementJson(acceptedMeasurements, haul.operatorEntryMeasurement);
    haulJson.operatorEntryState = haul.operatorEntryState;
    extra.haul = std::move(haulJson);
    MaterialRdsJson rds;
    rds.density = loadWeighing.density;
    rds.price = loadWeighing.price;
    rds.descriptions = loadWeighing.descriptions;
    rds.regulation = loadWeighing.regulation;
    extra.rds = std::move(rds);
    wire.extra = std::move(extra);

    // On failure the caller's value has not been touched, since only Write receives it.
    if (!FillEnvelope(wire.header))
        return false;
    return wire.Write(value, document);
}

} // namespace jov::cloud::vr2
