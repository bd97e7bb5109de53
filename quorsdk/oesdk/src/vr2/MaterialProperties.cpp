/*
 * Turns a material into an editable property list and back. GetProperties lays the entries out in
 * a fixed order, SetProperties reads them by those positions, and RefreshProperties rebuilds the
 * parts that depend on others: conversion rows follow the accepted types, and the operator input
 * choices follow the types and state names. The three share one layout, down to the exact type
 * held in each boost::any, so a change to one must be made in the others. After an edit of the
 * accepted types, RefreshProperties has to run before SetProperties, which copies the conversion
 * rows as they stand.
 */
#include "vr2/Material.h"

#include "vr2/PropertyReading.h"
#include "vr2/SiteSettingsTables.h"

#include <algorithm>
#include <map>

namespace jov::cloud::vr2 {

namespace {

using OptionPairKey = std::pair<jov_option_string, jov_option_string>;
using PropertyPair = std::pair<jov_property, jov_property>;

// The row's key is the type and its value the unit. Without a unit table the value is a choice
// with no options, as for the custom type.
jov_property MaterialUnitTemplate(const std::u16string& axis, const std::u16string& unit, const OptionList* units)
{
    jov_option_string unitChoice = units ? jov_option_string(unit, *units) : jov_option_string();
    return jov_property(boost::any(TableChoice(axis, MeasurementTypeTable())), boost::any(std::move(unitChoice)),
                        KindPlain, false, true);
}

// The entry under the empty key holds a bare type choice, while those under a type key hold a
// whole row, so code that casts a template must know which kind it has.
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

// One half of a conversion: the type as key, its factor as value. MaterialRefreshedSide builds the
// same shape, which lets a rebuilt row compare equal to one made here.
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
        // Rows follow the accepted types, not the stored conversions. With volume and weight
        // accepted and only weight stored at 1.5, the list shows volume 1.0 and weight 1.5; a
        // stored factor for a type no longer accepted is not shown. The first stored match wins.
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

// A row without a key, for lists whose rows are told apart by position alone: additional states
// and descriptions.
jov_property RowProperty(boost::any value)
{
    return jov_property(boost::any(), std::move(value), KindPlain, false, true);
}

} // namespace

std::int64_t Material::GetProperties(jov_properties& list, IVeyra2Sites*)
{
    // Entries go in by the order of MaterialEntry. If a measurement type throws further down, the
    // list is left with the name and code only.
    list.items.clear();
    list.items.push_back(NamedProperty(u"Name", boost::any(name)));
    list.items.push_back(NamedProperty(u"Code", boost::any(code)));

    jov_properties measurements;
    // The templates give, by type key, the unit table from which each row below takes its options.
    measurements.templates = MaterialMeasurementTemplates();
    for (const MaterialMeasurement& measurement : acceptedMeasurements) {
        // A type that is in no table has no template: this throws.
        const auto found = measurements.templates.find(measurement.axis);
        // Casting an empty any to a reference throws, which covers both an unknown and an empty
        // type. As a named variable it also keeps the conditional an lvalue, so the reference
        // below points into the template map and not into a temporary copy.
        const boost::any missing;
        const auto& unitTemplate = boost::any_cast<const jov_property&>(
            found != measurements.templates.end() && !measurement.axis.empty() ? found->second : missing);
        const auto& unitChoice = boost::any_cast<const jov_option_string&>(unitTemplate.value);
        // The options come from the template, but the unit is the material's own, not the
        // template's default such as feet or cubic_yards.
        measurements.items.push_back(
            jov_property(boost::any(TableChoice(measurement.axis, MeasurementTypeTable())),
                         boost::any(jov_option_string(measurement.unit, unitChoice.options)), KindPlain, false, true));
    }
    list.items.push_back(GroupProperty(u"Accepted Measurement Types", std::move(measurements)));

    jov_properties defaultState;
    defaultState.items.push_back(NamedProperty(u"Name", boost::any(states.defaultStateName)));
    jov_properties conversionRows;
    for (const MeasurementConversion& conversion : states.measurementConversions) {
        // The row's key is the pair of types and its value the pair of factor sides. A conversion
        // of volume 1 to weight 1.6 gives the key (volume, weight) and sides holding 1 and 1.6.
        // SetProperties casts to these exact pair types, so they must not drift apart.
        OptionPairKey key(TableChoice(conversion.leftAxis, MeasurementTypeTable()),
                          TableChoice(conversion.rightAxis, MeasurementTypeTable()));
        PropertyPair sides(MaterialFactorSide(conversion.leftAxis, conversion.leftFactor),
                           MaterialFactorSide(conversion.rightAxis, conversion.rightFactor));
        conversionRows.items.push_back(jov_property(boost::any(std::move(key)), boost::any(std::move(sides)), KindPlain,
                                                    false, true));
    }
    defaultState.items.push_back(GroupProperty(u"Measurement Type Conversions", std::move(conversionRows)));

    jov_properties additional;
    // A new state starts without a name and with factor 1.0 for each type accepted now.
    // RefreshProperties does not update this template, but it does bring rows made from it in line
    // with the current types.
    additional.templates[u""] = RowProperty(boost::any(MaterialStateList(AdditionalState(), acceptedMeasurements)));
    for (const AdditionalState& state : states.additionalStates)
        additional.items.push_back(RowProperty(boost::any(MaterialStateList(state, acceptedMeasurements))));

    jov_properties statesList;
    statesList.items.push_back(GroupProperty(u"Default State", std::move(defaultState)));
    statesList.items.push_back(GroupProperty(u"Additional State", std::move(additional)));
    list.items.push_back(GroupProperty(u"States", std::move(statesList)));

    OptionList entryMeasurements;
    // Only keys of the type table get this far, as others threw above, so a text is found for each
    // one.
    for (const MaterialMeasurement& measurement : acceptedMeasurements) {
        std::u16string text;
        for (const OptionPair& row : MeasurementTypeTable())
            if (row.first == measurement.axis)
                text = row.second;
        entryMeasurements.emplace_back(measurement.axis, text);
    }
    // The default state comes first and is listed even when there are no additional states. A
    // state has no separate key, so its name serves as both key and text.
    OptionList stateNames{{states.defaultStateName, states.defaultStateName}};
    for (const AdditionalState& state : states.additionalStates)
        stateNames.emplace_back(state.name, state.name);
    jov_properties haulList;
    haulList.items.push_back(NamedProperty(u"Operator Input Measurement Type",
                                           boost::any(jov_option_string(haul.operatorEntryMeasurement, entryMeasurements))));
    haulList.items.push_back(
        NamedProperty(u"Operator Input State", boost::any(jov_option_string(haul.operatorEntryState, stateNames))));
    list.items.push_back(GroupProperty(u"Haul Settings", std::move(haulList)));

    // SetProperties reads this group by position: density 0, price 1, descriptions 2, regulation
    // 3.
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

namespace jov::cloud::vr2 {

namespace {

// Positions of the entries in the order GetProperties adds them. A new entry must be inserted at
// the same place in both, or SetProperties and RefreshProperties cast the wrong entry.
enum MaterialEntry : std::size_t { MaterialName = 0, MaterialCode, MaterialAccepted, MaterialStatesGroup, MaterialHaul, MaterialWeighing };

using MaterialTypePair = std::pair<jov_option_string, jov_option_string>;
using MaterialFactorPair = std::pair<jov_property, jov_property>;

// Throws boost::bad_any_cast when the side holds anything but a jov_scalar_value<double>; an any
// is never converted to a neighbouring type.
double MaterialFactorOf(const jov_property& side) { return boost::any_cast<const jov_scalar_value<double>&>(side.value).value; }

// Takes the whole choice and not just its key, so the row carries the same options as the accepted
// type it stands for. Later refreshes compare those options too.
jov_property MaterialRefreshedSide(const jov_option_string& type, double factor)
{
    return jov_property(boost::any(type), boost::any(jov_scalar_value<double>(factor, 0.0, 0.0)), KindPlain, false, true);
}

// A rebuilt list replaces the old one whole when it differs.
bool ReplaceMaterialList(jov_properties& target, jov_properties&& rebuilt)
{
    // An equal list is left untouched, so references into it stay valid and the caller learns that
    // nothing changed.
    if (target == rebuilt)
        return false;
    target = std::move(rebuilt);
    return true;
}

// One row per pair of accepted types (each with every later one), keeping
// the factors of a row for exactly that pair.
jov_properties MaterialDefaultConversions(const std::vector<jov_option_string>& types, const jov_properties& old)
{
    // Old rows by their type keys; a candidate must also offer the same
    // options to count as that pair.
    std::map<std::pair<std::u16string, std::u16string>, std::vector<std::size_t>> oldRows;
    // Indexes are added in ascending order, so when several old rows match a pair, the first one
    // supplies the factors.
    for (std::size_t i = 0; i < old.items.size(); ++i) {
        const auto& key = boost::any_cast<const MaterialTypePair&>(old.items[i].key);
        // The result is dropped; the cast serves as a check that throws for a row with a wrong
        // value, even one that no pair below would use.
        boost::any_cast<const MaterialFactorPair&>(old.items[i].value);
        oldRows[{key.first.value, key.second.value}].push_back(i);
    }
    jov_properties rows;
    // Fewer than two types form no pair, so the result is empty and the caller drops whatever rows
    // there were.
    if (types.size() < 2)
        return rows;
    // The number of pairs among n types: four types give 4 * 3 / 2 = 6 rows.
    rows.items.reserve(types.size() * (types.size() - 1) / 2);
    for (std::size_t i = 0; i < types.size(); ++i) {
        // Starting at i + 1 leaves out a row paired with itself and mirrored pairs. Volume, weight
        // and area give volume/weight, volume/area and weight/area, in that order.
        for (std::size_t j = i + 1; j < types.size(); ++j) {
            // A pair without a matching old row starts at 1.0 to 1.0. The match respects order: an
            // old weight/volume row does not supply volume/weight.
            double left = 1.0;
            double right = 1.0;
            const auto found = oldRows.find({types[i].value, types[j].value});
            if (found != oldRows.end()) {
                for (std::size_t index : found->second) {
                    const auto& key = boost::any_cast<const MaterialTypePair&>(old.items[index].key);
                    if (key.first == types[i] && key.second == types[j]) {
                        const auto& sides = boost::any_cast<const MaterialFactorPair&>(old.items[index].value);
                        left = MaterialFactorOf(sides.first);
                        right = MaterialFactorOf(sides.second);
                        break;
                    }
                }
            }
            rows.items.emplace_back(boost::any(MaterialTypePair(types[i], types[j])),
                                    boost::any(MaterialFactorPair(MaterialRefreshedSide(types[i], left),
                                                                  MaterialRefreshedSide(types[j], right))),
                                    KindPlain, false, true);
        }
    }
    return rows;
}

// One factor per accepted type, kept from the old row of the same type.
jov_properties MaterialStateConversions(const std::vector<jov_option_string>& types, const jov_properties& old)
{
    jov_properties rows;
    rows.items.reserve(types.size());
    for (const jov_option_string& type : types) {
        // A newly accepted type starts at 1.0. The factor of a removed type disappears with its
        // row, so accepting that type again after a refresh starts at 1.0 once more.
        double factor = 1.0;
        for (const jov_property& item : old.items)
            if (boost::any_cast<const jov_option_string&>(item.key) == type) {
                factor = boost::any_cast<const jov_scalar_value<double>&>(item.value).value;
                break;
            }
        rows.items.push_back(MaterialRefreshedSide(type, factor));
    }
    return rows;
}

// New options for a choice: when they differ they replace the old ones and a
// value no longer offered becomes the first key.
bool RefreshMaterialChoice(jov_option_string& choice, OptionList&& options)
{
    // With unchanged options the value is not looked at, even if it is not among them.
    if (choice.options == options)
        return false;
    choice.options = std::move(options);
    const OptionList& offers = choice.options;
    const bool offered = std::any_of(offers.begin(), offers.end(),
                                     [&choice](const OptionPair& option) { return option.first == choice.value; });
    // With volume and weight offered and weight chosen, removing weight leaves only volume, and
    // the choice becomes volume. When nothing is offered the value is left as it was, since there
    // is no first key to take.
    if (!offered && !offers.empty())
        choice.value = offers.front().first;
    return true;
}

// Looks in the options the choice itself carries and falls back to the key when it is not listed
// there.
std::u16string MaterialTypeText(const jov_option_string& type)
{
    for (const OptionPair& option : type.options)
        if (option.first == type.value)
            return option.second;
    return type.value;
}

} // namespace

// Writes straight into the members while reading, so an entry of an unexpected type throws with
// the earlier members already replaced.
std::u16string Material::SetProperties(const jov_properties& list)
{
    name = ListValue<std::u16string>(list, MaterialName);
    code = ListValue<std::u16string>(list, MaterialCode);

    const auto& accepted = ListValue<jov_properties>(list, MaterialAccepted);
    acceptedMeasurements.clear();
    // The row's key is the measurement type, its value the unit.
    for (const jov_property& item : accepted.items)
        acceptedMeasurements.push_back({boost::any_cast<const jov_option_string&>(item.key).value,
                                        boost::any_cast<const jov_option_string&>(item.value).value});

    const auto& statesList = ListValue<jov_properties>(list, MaterialStatesGroup);
    const auto& defaultState = ListValue<jov_properties>(statesList, 0);
    states.defaultStateName = ListValue<std::u16string>(defaultState, 0);
    states.measurementConversions.clear();
    for (const jov_property& item : ListValue<jov_properties>(defaultState, 1).items) {
        // The types are taken from the row's key; the sides supply only the factors, and the types
        // they repeat are ignored.
        const auto& key = boost::any_cast<const MaterialTypePair&>(item.key);
        const auto& sides = boost::any_cast<const MaterialFactorPair&>(item.value);
        states.measurementConversions.push_back(
            {key.first.value, key.second.value, MaterialFactorOf(sides.first), MaterialFactorOf(sides.second)});
    }
    const auto& additional = ListValue<jov_properties>(statesList, 1);
    // Elements that survive the resize still hold the former state, so the loop overwrites the
    // name and clears the conversions of each one.
    states.additionalStates.resize(additional.items.size());
    for (std::size_t i = 0; i < additional.items.size(); ++i) {
        const auto& stateList = ListValue<jov_properties>(additional, i);
        AdditionalState& state = states.additionalStates[i];
        state.name = ListValue<std::u16string>(stateList, 0);
        state.conversionsFromDefaultState.clear();
        for (const jov_property& item : ListValue<jov_properties>(stateList, 1).items)
            state.conversionsFromDefaultState.push_back(
                {boost::any_cast<const jov_option_string&>(item.key).value,
                 boost::any_cast<const jov_scalar_value<double>&>(item.value).value});
    }

    const auto& haulList = ListValue<jov_properties>(list, MaterialHaul);
    haul.operatorEntryMeasurement = ListChoiceKey(haulList, 0);
    haul.operatorEntryState = ListChoiceKey(haulList, 1);

    const auto& weighing = ListValue<jov_properties>(list, MaterialWeighing);
    loadWeighing.density = ListValue<jov_scalar_value<double>>(weighing, 0).value;
    loadWeighing.price = ListValue<jov_scalar_value<double>>(weighing, 1).value;
    loadWeighing.descriptions.clear();
    GetStringValues(ListValue<jov_properties>(weighing, 2), loadWeighing.descriptions);
    loadWeighing.regulation = ListChoiceKey(weighing, 3);
    // The empty name is reported only after everything has been taken over, so the members hold
    // the new values even when an error text comes back. Empty text means success.
    return name.empty() ? RequiredValueText(u"Name") : std::u16string();
}

bool Material::RefreshProperties(jov_properties& list, IVeyra2Sites*)
{
    // Holds copies of the type choices, so rebuilding other parts of the list cannot affect them.
    std::vector<jov_option_string> types;
    for (const jov_property& item : ListValue<jov_properties>(list, MaterialAccepted).items)
        types.push_back(boost::any_cast<const jov_option_string&>(item.key));

    bool changed = false;
    auto& statesList = MutableListValue<jov_properties>(list, MaterialStatesGroup);
    auto& defaultState = MutableListValue<jov_properties>(statesList, 0);
    auto& conversions = MutableListValue<jov_properties>(defaultState, 1);
    // The new rows are complete before the old ones are replaced, so the old list can serve as
    // both source and target. The |= is needed here and below: a short-circuiting || would skip
    // the remaining parts once one had changed.
    changed |= ReplaceMaterialList(conversions, MaterialDefaultConversions(types, conversions));
    auto& additional = MutableListValue<jov_properties>(statesList, 1);
    for (std::size_t i = 0; i < additional.items.size(); ++i) {
        auto& stateConversions = MutableListValue<jov_properties>(MutableListValue<jov_properties>(additional, i), 1);
        // Each state keeps its own factors, because its rows are rebuilt from its own old list.
        changed |= ReplaceMaterialList(stateConversions, MaterialStateConversions(types, stateConversions));
    }

    auto& haulList = MutableListValue<jov_properties>(list, MaterialHaul);
    OptionList typeChoices;
    for (const jov_option_string& type : types)
        typeChoices.emplace_back(type.value, MaterialTypeText(type));
    // Runs after an edit of the accepted types, so an operator input type that has been removed
    // moves to the first accepted one.
    changed |= RefreshMaterialChoice(MutableListValue<jov_option_string>(haulList, 0), std::move(typeChoices));

    OptionList stateChoices;
    // Names are read from the list being edited, not from the material's members, so a state just
    // added or renamed is offered at once.
    const std::u16string& defaultName = ListValue<std::u16string>(defaultState, 0);
    stateChoices.emplace_back(defaultName, defaultName);
    for (std::size_t i = 0; i < additional.items.size(); ++i) {
        const std::u16string& stateName = ListValue<std::u16string>(ListValue<jov_properties>(additional, i), 0);
        stateChoices.emplace_back(stateName, stateName);
    }
    // The default state is the first option, so a chosen state that was removed or renamed falls
    // back to the default state's name.
    changed |= RefreshMaterialChoice(MutableListValue<jov_option_string>(haulList, 1), std::move(stateChoices));
    return changed;
}

} // namespace jov::cloud::vr2
