// Edited property lists written back into materials, regions and site
// records, and the material's refresh of its dependent entries.
#include "FakeSites.h"
#include "SiteRecordTestSupport.h"

#include "vr2/Material.h"
#include "vr2/Region.h"
#include "vr2/SiteSettingsTables.h"
#include "vr2/VrSite.h"

#include <gtest/gtest.h>

namespace oesdk_test {

using namespace jov::cloud::vr2;

namespace {

using ApplyTypePair = std::pair<jov_option_string, jov_option_string>;
using ApplyFactorPair = std::pair<jov_property, jov_property>;

jov_properties& ApplyGroupOf(jov_property& property) { return boost::any_cast<jov_properties&>(property.value); }

jov_option_string& ApplyChoiceOf(jov_property& property) { return boost::any_cast<jov_option_string&>(property.value); }

Material MaterialForApplyTest()
{
    Material material;
    material.id = u"m1";
    material.name = u"Clay";
    material.acceptedMeasurements = {{u"length", u"feet"}, {u"volume", u"cubic_yards"}};
    material.states.defaultStateName = u"Bank";
    material.states.measurementConversions = {{u"length", u"volume", 2.0, 3.0}};
    material.states.additionalStates = {{u"Loose", {{u"volume", 1.25}}}};
    material.haul.operatorEntryMeasurement = u"volume";
    material.haul.operatorEntryState = u"Loose";
    return material;
}

jov_property AcceptedTypeItem(const std::u16string& axis, const std::u16string& unit, const OptionList& units)
{
    return jov_property(boost::any(TableChoice(axis, MeasurementTypeTable())), boost::any(jov_option_string(unit, units)),
                        KindPlain, false, true);
}

jov_properties& DefaultConversionsOf(jov_properties& list)
{
    return ApplyGroupOf(ApplyGroupOf(ApplyGroupOf(list.items[3]).items[0]).items[1]);
}

struct ConversionRowView
{
    std::u16string left;
    std::u16string right;
    double leftFactor;
    double rightFactor;
    friend bool operator==(const ConversionRowView&, const ConversionRowView&) = default;
};

std::vector<ConversionRowView> ConversionRows(const jov_properties& rows)
{
    std::vector<ConversionRowView> view;
    for (const jov_property& row : rows.items) {
        const auto& key = boost::any_cast<const ApplyTypePair&>(row.key);
        const auto& sides = boost::any_cast<const ApplyFactorPair&>(row.value);
        view.push_back({key.first.value, key.second.value,
                        boost::any_cast<const jov_scalar_value<double>&>(sides.first.value).value,
                        boost::any_cast<const jov_scalar_value<double>&>(sides.second.value).value});
    }
    return view;
}

} // namespace

TEST(MaterialApply, AnEmptyNameStillWritesEveryOtherValue)
{
    Material material = MaterialForApplyTest();
    Material edited = material;
    edited.name.clear();
    edited.code = u"C2";
    edited.acceptedMeasurements = {{u"weight", u"metric_tons"}, {u"volume", u"cubic_metres"}};
    edited.states.defaultStateName = u"Solid";
    edited.states.measurementConversions = {{u"weight", u"volume", 1.5, 1.0}};
    edited.states.additionalStates = {{u"Loose", {{u"weight", 0.5}, {u"volume", 1.3}}}, {u"Wet", {}}};
    edited.haul.operatorEntryMeasurement = u"weight";
    edited.haul.operatorEntryState = u"Wet";
    edited.loadWeighing.density = 2.0;
    edited.loadWeighing.price = 9.5;
    edited.loadWeighing.descriptions = {u"x", u"y"};
    edited.loadWeighing.regulation = u"ce";
    jov_properties list;
    edited.GetProperties(list, nullptr);

    EXPECT_EQ(material.SetProperties(list), u"A value is required for Name");
    // The additional state keeps its conversion for every accepted type.
    edited.states.additionalStates[1].conversionsFromDefaultState = {{u"weight", 1.0}, {u"volume", 1.0}};
    EXPECT_TRUE(material.SameContent(edited));
}

TEST(MaterialApply, FewerAdditionalStatesKeepTheFirst)
{
    Material material = MaterialForApplyTest();
    material.states.additionalStates = {{u"A", {}}, {u"B", {}}, {u"C", {}}};
    jov_properties list;
    material.GetProperties(list, nullptr);
    auto& additional = ApplyGroupOf(ApplyGroupOf(list.items[3]).items[1]);
    additional.items.resize(1);
    ApplyGroupOf(additional.items[0]).items[0].value = std::u16string(u"A2");
    EXPECT_EQ(material.SetProperties(list), u"");
    ASSERT_EQ(material.states.additionalStates.size(), 1u);
    EXPECT_EQ(material.states.additionalStates[0].name, u"A2");
    EXPECT_EQ(material.states.additionalStates[0].conversionsFromDefaultState.size(), 2u);
}

TEST(RegionApply, VerticesFollowTheRowsAndTheCoordinateSystemIsStored)
{
    struct RegionRowsCase
    {
        std::size_t before;
        std::size_t rows;
    };
    for (const RegionRowsCase c : {RegionRowsCase{5, 2}, RegionRowsCase{5, 7}, RegionRowsCase{0, 0}}) {
        Region region;
        region.name = u"R";
        for (std::size_t i = 0; i < c.before; ++i)
            region.vertices.push_back({double(i), double(i) + 0.5, 1.0});
        Region edited = region;
        edited.vertices.resize(c.rows, RegionVertex{9.0, 8.0, 7.0});
        edited.color = 0x123456;
        edited.opacity = 30;
        edited.is_site_discovery = true;
        edited.loadWeighing.usage = u"dump";
        jov_properties list;
        edited.GetProperties(list, nullptr);
        ApplyChoiceOf(list.items[3]).value = u"local";
        EXPECT_TRUE(list.items[3].readOnly);

        EXPECT_EQ(region.SetProperties(list), u"");
        EXPECT_EQ(region.vertices, edited.vertices) << c.before << " -> " << c.rows;
        EXPECT_EQ(region.coordinate_system, u"local");
        EXPECT_EQ(region.color, 0x123456u);
        EXPECT_EQ(region.opacity, 30);
        EXPECT_TRUE(region.is_site_discovery);
        EXPECT_EQ(region.loadWeighing.usage, u"dump");
    }
}

TEST(RegionApply, RecordChoicesWithoutRecordsKeepTheStoredIds)
{
    FakeSites sites;
    auto clay = boost::make_shared<Material>();
    clay->id = u"m1";
    clay->name = u"Clay";
    sites.Add(clay);
    Region region;
    region.name = u"R";
    region.haul.autoload_material = u"m1";
    region.loadWeighing.location = u"l1";
    jov_properties list;
    region.GetProperties(list, nullptr);
    EXPECT_EQ(region.SetProperties(list), u"");
    EXPECT_EQ(region.haul.autoload_material, u"m1");
    EXPECT_EQ(region.loadWeighing.location, u"l1");

    region.GetProperties(list, &sites);
    ApplyChoiceOf(ApplyGroupOf(list.items[6]).items[0]).value.clear();
    list.items[0].value = std::u16string();
    EXPECT_EQ(region.SetProperties(list), u"A value is required for Name");
    EXPECT_EQ(region.haul.autoload_material, u"");
}

TEST(SiteApply, EveryGroupIsWrittenBack)
{
    VrSite site;
    VrSite edited;
    edited.name = u"Quarry";
    edited.jobCode = u"J9";
    edited.marker = {-27.5, 153.0};
    edited.timeZone = u"UTC";
    edited.units.length = VrSiteUnit(u"feet");
    edited.units.length.precision = u"0.1";
    edited.units.currency = u"EUR";
    edited.units.reported = u"weight";
    edited.stationing.interval = 20;
    edited.discovery.discoverable = false;
    edited.discovery.contact = {u"Ann", u"a@x", u"1"};
    jov_properties list;
    edited.GetProperties(list, nullptr);
    EXPECT_EQ(site.SetProperties(list), u"");
    EXPECT_EQ(site.name, edited.name);
    EXPECT_EQ(site.jobCode, edited.jobCode);
    EXPECT_EQ(site.marker, edited.marker);
    EXPECT_EQ(site.units.length, edited.units.length);
    EXPECT_EQ(site.units.currency, edited.units.currency);
    EXPECT_EQ(site.units.reported, edited.units.reported);
    EXPECT_EQ(site.stationing, edited.stationing);
    EXPECT_EQ(site.discovery, edited.discovery);

    list.items[0].value = std::u16string();
    EXPECT_EQ(site.SetProperties(list), u"A value is required for Name");
    list.items.pop_back();
    EXPECT_THROW(site.SetProperties(list), boost::bad_any_cast);
}

TEST(MaterialRefresh, ConversionPairsFollowTheAcceptedTypes)
{
    Material material = MaterialForApplyTest();
    jov_properties list;
    material.GetProperties(list, nullptr);
    EXPECT_FALSE(material.RefreshProperties(list, nullptr));

    auto& accepted = ApplyGroupOf(list.items[2]);
    accepted.items.push_back(AcceptedTypeItem(u"weight", u"metric_tons", MassUnitTable()));
    EXPECT_TRUE(material.RefreshProperties(list, nullptr));
    EXPECT_EQ(ConversionRows(DefaultConversionsOf(list)),
              (std::vector<ConversionRowView>{{u"length", u"volume", 2.0, 3.0},
                                              {u"length", u"weight", 1.0, 1.0},
                                              {u"volume", u"weight", 1.0, 1.0}}));
    auto& additional = ApplyGroupOf(ApplyGroupOf(list.items[3]).items[1]);
    const auto& looseRows = ApplyGroupOf(ApplyGroupOf(additional.items[0]).items[1]);
    ASSERT_EQ(looseRows.items.size(), 3u);
    EXPECT_EQ(boost::any_cast<const jov_scalar_value<double>&>(looseRows.items[1].value).value, 1.25);
    auto& haul = ApplyGroupOf(list.items[4]);
    EXPECT_EQ(OptionKeysOf(ApplyChoiceOf(haul.items[0])), (std::vector<std::u16string>{u"length", u"volume", u"weight"}));
    EXPECT_FALSE(material.RefreshProperties(list, nullptr));

    // Reversed types are a new pair.
    std::swap(accepted.items[0], accepted.items[1]);
    accepted.items.pop_back();
    EXPECT_TRUE(material.RefreshProperties(list, nullptr));
    EXPECT_EQ(ConversionRows(DefaultConversionsOf(list)),
              (std::vector<ConversionRowView>{{u"volume", u"length", 1.0, 1.0}}));

    // One type leaves no pair; each state keeps one factor.
    accepted.items.pop_back();
    EXPECT_TRUE(material.RefreshProperties(list, nullptr));
    EXPECT_TRUE(DefaultConversionsOf(list).items.empty());
    EXPECT_EQ(ApplyGroupOf(ApplyGroupOf(additional.items[0]).items[1]).items.size(), 1u);
    EXPECT_EQ(ApplyChoiceOf(haul.items[0]).value, u"volume");
}

TEST(MaterialRefresh, RenamingAStateChangesTheOperatorInputStates)
{
    Material material = MaterialForApplyTest();
    jov_properties list;
    material.GetProperties(list, nullptr);
    auto& additional = ApplyGroupOf(ApplyGroupOf(list.items[3]).items[1]);
    ApplyGroupOf(additional.items[0]).items[0].value = std::u16string(u"Fluffy");
    EXPECT_TRUE(material.RefreshProperties(list, nullptr));
    const jov_option_string& state = ApplyChoiceOf(ApplyGroupOf(list.items[4]).items[1]);
    EXPECT_EQ(state.options, (OptionList{{u"Bank", u"Bank"}, {u"Fluffy", u"Fluffy"}}));
    EXPECT_EQ(state.value, u"Bank");
    EXPECT_FALSE(material.RefreshProperties(list, nullptr));
}

TEST(MaterialRefresh, ABrokenAcceptedTypeThrows)
{
    Material material = MaterialForApplyTest();
    jov_properties list;
    material.GetProperties(list, nullptr);
    ApplyGroupOf(list.items[2]).items[0].key = std::u16string(u"length");
    EXPECT_THROW(material.RefreshProperties(list, nullptr), boost::bad_any_cast);
    jov_properties shortList;
    EXPECT_THROW(material.RefreshProperties(shortList, nullptr), boost::bad_any_cast);
}

} // namespace oesdk_test
