// The material record: defaults, its wire record both ways, and its
// property list.
#include "SiteRecordTestSupport.h"

#include "vr2/Material.h"
#include "vr2/SiteSettingsTables.h"

#include <gtest/gtest.h>

namespace oesdk_test {

using namespace jov::cloud::vr2;

namespace {

const char* const FullMaterialJsonForTest = R"({
  "_id": "m1", "_rev": "3", "_at": 12, "name": "Clay", "code": "CL",
  "acceptedMeasurements": [{"axis": "volume", "volume": "cubic_metres"}, {"axis": "weight"}, {"volume": "x"}],
  "states": {
    "defaultState": {"name": "Bank", "measurementConversions": [
      {"left": {"axis": {"axis": "volume"}}, "right": {"axis": {"axis": "weight"}, "factor": 1.8}},
      {"left": {"axis": {"axis": "volume"}, "factor": 2}, "right": {}}]},
    "additionalState": [{"name": "Loose", "conversionsFromDefaultState": [{"axis": {"axis": "volume"}, "factor": 1.25}]}]
  },
  "_extra": {
    "vr::material::haul": {"operatorEntryMeasurement": {"axis": "weight", "weight": "metric_tons"}, "operatorEntryState": "Loose"},
    "vr::material::rds": {"density": 1.9, "price": 12.5, "descriptions": ["a", "b"], "regulation": "ce"}
  }
})";

const jov_properties& GroupOf(const jov_property& property)
{
    return boost::any_cast<const jov_properties&>(property.value);
}

const jov_option_string& ChoiceOf(const boost::any& value)
{
    return boost::any_cast<const jov_option_string&>(value);
}

} // namespace

TEST(MaterialRecord, DefaultsOfANewMaterial)
{
    const Material material;
    EXPECT_EQ(material.loadWeighing.density, 0.001);
    EXPECT_EQ(material.loadWeighing.price, 0.0);
    EXPECT_EQ(material.loadWeighing.regulation, u"none");
    EXPECT_TRUE(material.acceptedMeasurements.empty());
    EXPECT_TRUE(material.states == MaterialStates());
    EXPECT_TRUE(material.haul == MaterialHaulSettings());
    EXPECT_EQ(material.id, u"");
}

TEST(MaterialRecord, ReadingOnlyIdAndNameResetsToTheReadDefaults)
{
    Material material;
    ASSERT_TRUE(RecordFromJsonText(material, FullMaterialJsonForTest));
    ASSERT_TRUE(RecordFromJsonText(material, R"({"_id":"m2","name":"Sand"})"));
    EXPECT_EQ(material.name, u"Sand");
    EXPECT_EQ(material.code, u"");
    EXPECT_TRUE(material.acceptedMeasurements.empty());
    EXPECT_TRUE(material.states == MaterialStates());
    EXPECT_TRUE(material.haul == MaterialHaulSettings());
    EXPECT_EQ(material.loadWeighing.density, 0.01);
    EXPECT_EQ(material.loadWeighing.price, 0.0);
    EXPECT_TRUE(material.loadWeighing.descriptions.empty());
    EXPECT_EQ(material.loadWeighing.regulation, u"");

    ASSERT_TRUE(RecordFromJsonText(material, R"({"_id":"m2","name":"Sand","_extra":{"vr::material::rds":{}}})"));
    EXPECT_EQ(material.loadWeighing.density, 0.01);
}

TEST(MaterialRecord, WithoutNameThrowsAndChangesNothing)
{
    Material material;
    ASSERT_TRUE(RecordFromJsonText(material, FullMaterialJsonForTest));
    const Material before = material;
    EXPECT_THROW(RecordFromJsonText(material, R"({"_id":"other","code":"X"})"), std::runtime_error);
    EXPECT_TRUE(material.SameContent(before));
}

TEST(MaterialRecord, ReadsEveryMember)
{
    Material material;
    ASSERT_TRUE(RecordFromJsonText(material, FullMaterialJsonForTest));
    EXPECT_EQ(material.code, u"CL");
    EXPECT_EQ(material.acceptedMeasurements,
              (std::vector<MaterialMeasurement>{{u"volume", u"cubic_metres"}, {u"weight", u""}}));
    EXPECT_EQ(material.states.defaultStateName, u"Bank");
    EXPECT_EQ(material.states.measurementConversions,
              (std::vector<MeasurementConversion>{{u"volume", u"weight", 1.0, 1.8}, {u"volume", u"", 2.0, 1.0}}));
    ASSERT_EQ(material.states.additionalStates.size(), 1u);
    EXPECT_EQ(material.states.additionalStates[0].conversionsFromDefaultState,
              (std::vector<StateConversion>{{u"volume", 1.25}}));
    EXPECT_EQ(material.haul.operatorEntryMeasurement, u"weight");
    EXPECT_EQ(material.haul.operatorEntryState, u"Loose");
    EXPECT_EQ(material.loadWeighing.density, 1.9);
    EXPECT_EQ(material.loadWeighing.descriptions, (std::vector<std::u16string>{u"a", u"b"}));
    EXPECT_EQ(material.loadWeighing.regulation, u"ce");
    EXPECT_EQ(material.at, 12);

    Material twice;
    ASSERT_TRUE(RecordFromJsonText(twice, FullMaterialJsonForTest));
    ASSERT_TRUE(RecordFromJsonText(twice, FullMaterialJsonForTest));
    EXPECT_TRUE(twice.SameContent(material));
}

TEST(MaterialRecord, ConversionSidesCarryTheUnitOfTheLastAcceptedEntry)
{
    Material material;
    material.id = u"m1";
    material.acceptedMeasurements = {{u"volume", u"cubic_metres"}, {u"weight", u"metric_tons"}, {u"volume", u"cubic_yards"}};
    material.states.measurementConversions = {{u"volume", u"weight", 1.0, 2.0}, {u"area", u"volume", 1.0, 1.0}};
    const std::string text = RecordToJsonText(material);
    EXPECT_NE(text.find(R"({"left":{"axis":{"axis":"volume","volume":"cubic_yards"},"factor":1},)"
                        R"("right":{"axis":{"axis":"weight","weight":"metric_tons"},"factor":2}})"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"({"left":{"axis":{"axis":"area"},"factor":1})"), std::string::npos) << text;
}

TEST(MaterialRecord, AlwaysWritesStatesAndExtra)
{
    Material material;
    const std::string text = RecordToJsonText(material);
    EXPECT_NE(text.find(R"("states":{"defaultState":{"name":"","measurementConversions":[]},"additionalState":[]})"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("_extra":{"vr::material::haul":{"operatorEntryMeasurement":{"axis":""},)"
                        R"("operatorEntryState":""},"vr::material::rds":{"density":0.001)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("price":0,"descriptions":[],"regulation":"none"}})"), std::string::npos) << text;
}

TEST(MaterialRecord, WriteThenReadGivesAnEqualMaterial)
{
    Material original;
    ASSERT_TRUE(RecordFromJsonText(original, FullMaterialJsonForTest));
    original.acceptedMeasurements.push_back({u"custom", u"buckets"});
    original.loadWeighing.regulation = u"ce9999";
    Material copy;
    ASSERT_TRUE(RecordFromJsonText(copy, RecordToJsonText(original)));
    EXPECT_TRUE(copy.SameContent(original));

    const auto clone = original.Clone(true);
    EXPECT_TRUE(dynamic_cast<const Material&>(*clone).SameContent(original));
    const auto blank = original.Clone(false);
    EXPECT_TRUE(dynamic_cast<const Material&>(*blank).SameContent(Material()));
}

TEST(MaterialProperties, ADefaultMaterialListsSixEntries)
{
    Material material;
    jov_properties list;
    list.items.resize(10);
    list.templates[u"kept"] = boost::any(true);
    EXPECT_EQ(material.GetProperties(list, nullptr), 6);
    ASSERT_EQ(list.items.size(), 6u);
    EXPECT_EQ(list.templates.size(), 1u);
    const char16_t* names[] = {u"Name", u"Code", u"Accepted Measurement Types", u"States", u"Haul Settings",
                               u"Load-Weighing Settings"};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(boost::any_cast<const std::u16string&>(list.items[i].key), names[i]);

    const jov_properties& accepted = GroupOf(list.items[2]);
    EXPECT_TRUE(accepted.items.empty());
    ASSERT_EQ(accepted.templates.size(), 6u);
    EXPECT_EQ(ChoiceOf(accepted.templates.at(u"")).value, u"length");
    const auto& volumeTemplate = boost::any_cast<const jov_property&>(accepted.templates.at(u"volume"));
    EXPECT_EQ(ChoiceOf(volumeTemplate.value).value, u"cubic_yards");
    EXPECT_EQ(ChoiceOf(volumeTemplate.value).options, VolumeUnitTable());

    const jov_properties& haul = GroupOf(list.items[4]);
    EXPECT_TRUE(ChoiceOf(haul.items[0].value).options.empty());
    EXPECT_EQ(ChoiceOf(haul.items[1].value).options, (OptionList{{u"", u""}}));

    const jov_properties& weighing = GroupOf(list.items[5]);
    const auto& density = boost::any_cast<const jov_scalar_value<double>&>(weighing.items[0].value);
    EXPECT_EQ(density, jov_scalar_value<double>(0.001, 0.001, 100000000.0));
    EXPECT_EQ(ChoiceOf(weighing.items[3].value).value, u"none");
}

TEST(MaterialProperties, UnitChoicesFollowTheMeasurementType)
{
    Material material;
    material.acceptedMeasurements = {{u"volume", u"cubic_metres"}, {u"weight", u"metric_tons"}, {u"custom", u"buckets"}};
    jov_properties list;
    material.GetProperties(list, nullptr);
    const jov_properties& accepted = GroupOf(list.items[2]);
    ASSERT_EQ(accepted.items.size(), 3u);
    EXPECT_EQ(ChoiceOf(accepted.items[0].value).options, VolumeUnitTable());
    EXPECT_EQ(ChoiceOf(accepted.items[1].value).options, MassUnitTable());
    EXPECT_EQ(ChoiceOf(accepted.items[2].value).value, u"buckets");
    EXPECT_TRUE(ChoiceOf(accepted.items[2].value).options.empty());
    const jov_properties& haul = GroupOf(list.items[4]);
    EXPECT_EQ(ChoiceOf(haul.items[0].value).options,
              (OptionList{{u"volume", u"Volume"}, {u"weight", u"Weight"}, {u"custom", u"Custom"}}));
}

TEST(MaterialProperties, AStateShowsOneFactorPerAcceptedType)
{
    Material material;
    material.acceptedMeasurements = {{u"volume", u"cubic_metres"}, {u"weight", u"metric_tons"}};
    material.states.additionalStates = {{u"Loose", {{u"volume", 1.25}, {u"area", 3.0}}}};
    jov_properties list;
    material.GetProperties(list, nullptr);
    const jov_properties& states = GroupOf(list.items[3]);
    const jov_properties& additional = GroupOf(states.items[1]);
    ASSERT_EQ(additional.items.size(), 1u);
    EXPECT_TRUE(additional.items[0].key.empty());
    const jov_properties& loose = boost::any_cast<const jov_properties&>(additional.items[0].value);
    const jov_properties& factors = GroupOf(loose.items[1]);
    ASSERT_EQ(factors.items.size(), 2u);
    EXPECT_EQ(boost::any_cast<const jov_scalar_value<double>&>(factors.items[0].value).value, 1.25);
    EXPECT_EQ(boost::any_cast<const jov_scalar_value<double>&>(factors.items[1].value).value, 1.0);
    EXPECT_EQ(additional.templates.count(u""), 1u);
}

TEST(MaterialProperties, AnUnknownMeasurementTypeThrowsAfterNameAndCode)
{
    Material material;
    material.acceptedMeasurements = {{u"volume", u"cubic_metres"}, {u"mass", u"kg"}};
    jov_properties list;
    EXPECT_THROW(material.GetProperties(list, nullptr), boost::bad_any_cast);
    EXPECT_EQ(list.items.size(), 2u);
}

TEST(MaterialProperties, RegulationChoices)
{
    Material material;
    jov_properties list;
    for (const auto& [stored, shown, extra] :
         {std::tuple<std::u16string, std::u16string, bool>{u"ce1137", u"ce1137", false}, {u"", u"none", false},
          {u"ce2000", u"ce2000", true}}) {
        material.loadWeighing.regulation = stored;
        material.GetProperties(list, nullptr);
        const jov_option_string& regulation = ChoiceOf(GroupOf(list.items[5]).items[3].value);
        EXPECT_EQ(regulation.value, shown);
        EXPECT_EQ(regulation.options.size(), RegulationTable().size() + (extra ? 1 : 0));
    }
}

} // namespace oesdk_test
