#include "vr2/Material.h"

#include "vr2/SiteSettingsTables.h"

namespace jov::cloud::vr2 {

namespace {

using OptionPairKey = std::pair<jov_option_string, jov_option_string>;
using PropertyPair = std::pair<jov_property, jov_property>;

jov_property MaterialUnitTemplate(const std::u16string& axis, const std::u16string& unit, const OptionList* units)
{
    jov_option_string unitChoice = units ? jov_option_string(unit, *units) : jov_option_string();
    return jov_property(boost::any(TableChoice(axis, MeasurementTypeTable())), boost::any(std::move(unitChoice)),
                        KindPlain, false, true);
}

jov_properties::TemplateMap MaterialMeasurementTemplates()
{
    jov_properties::TemplateMap templates;
    templates[u""] = jov_option_string(std::u16string(), MeasurementTypeTable());
    templates[u"length"] = MaterialUnitTemplate(u"length", u"feet", &LengthUnitTable());
    templates[u"area"] = MaterialUnitTemplate(u"area", u"square_feet", &AreaUnitTable());
    templates[u"volume"] = MaterialUnitTemplate(u"volume", u"cubic_yards", &VolumeUnitTable());
    templates[u"weight"] = MaterialUnitTemplate(u"weight", u"metric_tons", &MassUnitTable());
    templates[u"custom"] = MaterialUnitTemplate(u"custom", std::u16string(), nullptr);
    return templates;
}

jov_property MaterialFactorSide(const std::u16string& axis, double factor)
{
    return jov_property(boost::any(TableChoice(axis, MeasurementTypeTable())),
                        boost::any(jov_scalar_value<double>(factor, 0.0, 0.0)), KindPlain, false, true);
}

// A state's name and one factor per accepted measurement type.
jov_properties MaterialStateList(const AdditionalState& state, const std::vector<MaterialMeasurement>& accepted)
{
    jov_properties list;
    list.items.push_back(NamedProperty(u"Name", boost::any(state.name)));
    jov_properties conversions;
    for (const MaterialMeasurement& measurement : accepted) {
        double factor = 1.0;
        for (const StateConversion& conversion : state.conversionsFromDefaultState)
            if (conversion.axis == measurement.axis) {
                factor = conversion.factor;
                break;
            }
        conversions.items.push_back(MaterialFactorSide(measurement.axis, factor));
    }
    list.items.push_back(GroupProperty(u"Conversions To Default State", std::move(conversions)));
    return list;
}

jov_property RowProperty(boost::any value)
{
    return jov_property(boost::any(), std::move(value), KindPlain, false, true);
}

} // namespace

std::int64_t Material::GetProperties(jov_properties& list, IVeyra2Sites*)
{
    list.items.clear();
    list.items.push_back(NamedProperty(u"Name", boost::any(name)));
    list.items.push_back(NamedProperty(u"Code", boost::any(code)));

    jov_properties measurements;
    measurements.templates = MaterialMeasurementTemplates();
    for (const MaterialMeasurement& measurement : acceptedMeasurements) {
        // A type that is in no table has no template: this throws.
        const auto found = measurements.templates.find(measurement.axis);
        const boost::any missing;
        const auto& unitTemplate = boost::any_cast<const jov_property&>(
            found != measurements.templates.end() && !measurement.axis.empty() ? found->second : missing);
        const auto& unitChoice = boost::any_cast<const jov_option_string&>(unitTemplate.value);
        measurements.items.push_back(
            jov_property(boost::any(TableChoice(measurement.axis, MeasurementTypeTable())),
                         boost::any(jov_option_string(measurement.unit, unitChoice.options)), KindPlain, false, true));
    }
    list.items.push_back(GroupProperty(u"Accepted Measurement Types", std::move(measurements)));

    jov_properties defaultState;
    defaultState.items.push_back(NamedProperty(u"Name", boost::any(states.defaultStateName)));
    jov_properties conversionRows;
    for (const MeasurementConversion& conversion : states.measurementConversions) {
        OptionPairKey key(TableChoice(conversion.leftAxis, MeasurementTypeTable()),
                          TableChoice(conversion.rightAxis, MeasurementTypeTable()));
        PropertyPair sides(MaterialFactorSide(conversion.leftAxis, conversion.leftFactor),
                           MaterialFactorSide(conversion.rightAxis, conversion.rightFactor));
        conversionRows.items.push_back(jov_property(boost::any(std::move(key)), boost::any(std::move(sides)), KindPlain,
                                                    false, true));
    }
    defaultState.items.push_back(GroupProperty(u"Measurement Type Conversions", std::move(conversionRows)));

    jov_properties additional;
    additional.templates[u""] = RowProperty(boost::any(MaterialStateList(AdditionalState(), acceptedMeasurements)));
    for (const AdditionalState& state : states.additionalStates)
        additional.items.push_back(RowProperty(boost::any(MaterialStateList(state, acceptedMeasurements))));

    jov_properties statesList;
    statesList.items.push_back(GroupProperty(u"Default State", std::move(defaultState)));
    statesList.items.push_back(GroupProperty(u"Additional State", std::move(additional)));
    list.items.push_back(GroupProperty(u"States", std::move(statesList)));

    OptionList entryMeasurements;
    for (const MaterialMeasurement& measurement : acceptedMeasurements) {
        std::u16string text;
        for (const OptionPair& row : MeasurementTypeTable())
            if (row.first == measurement.axis)
                text = row.second;
        entryMeasurements.emplace_back(measurement.axis, text);
    }
    OptionList stateNames{{states.defaultStateName, states.defaultStateName}};
    for (const AdditionalState& state : states.additionalStates)
        stateNames.emplace_back(state.name, state.name);
    jov_properties haulList;
    haulList.items.push_back(NamedProperty(u"Operator Input Measurement Type",
                                           boost::any(jov_option_string(haul.operatorEntryMeasurement, entryMeasurements))));
    haulList.items.push_back(
        NamedProperty(u"Operator Input State", boost::any(jov_option_string(haul.operatorEntryState, stateNames))));
    list.items.push_back(GroupProperty(u"Haul Settings", std::move(haulList)));

    jov_properties weighing;
    weighing.items.push_back(
        NamedProperty(u"Density", boost::any(jov_scalar_value<double>(loadWeighing.density, 0.001, 100000000.0))));
    weighing.items.push_back(
        NamedProperty(u"Price", boost::any(jov_scalar_value<double>(loadWeighing.price, 0.0, 100000000.0))));
    jov_properties descriptions;
    descriptions.templates[u""] = RowProperty(boost::any(std::u16string()));
    for (const std::u16string& description : loadWeighing.descriptions)
        descriptions.items.push_back(RowProperty(boost::any(description)));
    weighing.items.push_back(GroupProperty(u"Descriptions", std::move(descriptions)));
    weighing.items.push_back(NamedProperty(u"Regulation", boost::any(TableChoice(loadWeighing.regulation, RegulationTable()))));
    list.items.push_back(GroupProperty(u"Load-Weighing Settings", std::move(weighing)));
    return static_cast<std::int64_t>(list.items.size());
}

} // namespace jov::cloud::vr2
