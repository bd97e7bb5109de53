// The site's settings record: defaults, partial reads, its wire record and
// its property list.
#include "SiteRecordTestSupport.h"

#include "vr2/SiteSettingsTables.h"
#include "vr2/VrSite.h"

#include <gtest/gtest.h>

namespace oesdk_test {

using namespace jov::cloud::vr2;

namespace {

const jov_properties& SiteGroupOf(const jov_property& property)
{
    return boost::any_cast<const jov_properties&>(property.value);
}

const jov_option_string& SiteChoiceOf(const jov_property& property)
{
    return boost::any_cast<const jov_option_string&>(property.value);
}

VrSite CustomisedSiteForTest()
{
    const VrSiteMarker marker{-27.4, 153.1};
    const VrSiteContact contact{u"Ann", u"ann@example.com", u"123"};
    VrSite site(u"Quarry", &marker, u"UTC", &contact, false);
    site.jobCode = u"J1";
    site.units.length = VrSiteUnit(u"feet");
    site.units.length.precision = u"0.12";
    site.units.currency = u"EUR";
    site.stationing.interval = 5;
    return site;
}

} // namespace

TEST(VrSiteRecord, DefaultSettings)
{
    const VrSite site;
    EXPECT_EQ(site.id, u"site");
    EXPECT_EQ(site.timeZone, u"Australia/Brisbane");
    EXPECT_EQ(site.units.length, VrSiteUnit(u"metres"));
    EXPECT_EQ(site.units.area, VrSiteUnit(u"square_metres"));
    EXPECT_EQ(site.units.volume, VrSiteUnit(u"cubic_metres"));
    EXPECT_EQ(site.units.mass, VrSiteUnit(u"metric_tons"));
    EXPECT_EQ(site.units.temperature, VrSiteUnit(u"celsius"));
    EXPECT_EQ(site.units.temperature.precision, u"0");
    EXPECT_EQ(site.units.currency, u"USD");
    EXPECT_EQ(site.units.reported, u"volume");
    EXPECT_EQ(site.stationing.interval, 50);
    EXPECT_EQ(site.stationing.format, u"100.000");
    EXPECT_TRUE(site.discovery.discoverable);
    EXPECT_EQ(site.discovery.contact, VrSiteContact());
    EXPECT_EQ(site.marker, VrSiteMarker());
}

TEST(VrSiteRecord, PartialReadsLeaveWhatIsMissing)
{
    struct PartialReadCase
    {
        const char* json;
        void (*check)(const VrSite&);
    };
    const PartialReadCase cases[] = {
        {R"({"_id":"site"})",
         [](const VrSite& s) {
             EXPECT_EQ(s.name, u"");
             EXPECT_EQ(s.jobCode, u"");
             EXPECT_EQ(s.timeZone, u"Australia/Brisbane");
             EXPECT_EQ(s.marker.latitude, -27.4);
             EXPECT_EQ(s.units.length.unit, u"feet");
             EXPECT_EQ(s.units.currency, u"EUR");
             EXPECT_EQ(s.stationing.interval, 5);
             EXPECT_FALSE(s.discovery.discoverable);
         }},
        {R"({"_id":"site","units":{"currency":"EUR","reported":null}})",
         [](const VrSite& s) {
             EXPECT_EQ(s.units.currency, u"EUR");
             EXPECT_EQ(s.units.reported, u"volume");
             EXPECT_EQ(s.units.length.unit, u"feet");
             EXPECT_EQ(s.units.length.precision, u"0.12");
         }},
        {R"({"_id":"site","units":{"length":{"unit":"miles"}}})",
         [](const VrSite& s) {
             EXPECT_EQ(s.units.length, VrSiteUnit(u"miles"));
             EXPECT_EQ(s.units.currency, u"USD");
         }},
        {R"({"_id":"site","units":{"length":{"precision":"0.1"}}})",
         [](const VrSite& s) {
             EXPECT_EQ(s.units.length.unit, u"metres");
             EXPECT_EQ(s.units.length.precision, u"0.1");
         }},
        {R"({"_id":"site","stationing":{"format":"1+00.000"}})",
         [](const VrSite& s) {
             EXPECT_EQ(s.stationing.interval, 50);
             EXPECT_EQ(s.stationing.format, u"1+00.000");
         }},
        {R"({"_id":"site","_extra":{}})", [](const VrSite& s) { EXPECT_FALSE(s.discovery.discoverable); }},
        {R"({"_id":"site","_extra":{"vr::site::site_discovery":{}}})",
         [](const VrSite& s) {
             EXPECT_TRUE(s.discovery.discoverable);
             EXPECT_EQ(s.discovery.contact.name, u"Ann");
         }},
        {R"({"_id":"site","marker":{"lat":1.5}})",
         [](const VrSite& s) {
             EXPECT_EQ(s.marker.latitude, 1.5);
             EXPECT_EQ(s.marker.longitude, 0.0);
         }},
    };
    for (const PartialReadCase& c : cases) {
        SCOPED_TRACE(c.json);
        VrSite site = CustomisedSiteForTest();
        EXPECT_TRUE(RecordFromJsonText(site, c.json));
        c.check(site);
    }
    VrSite withoutId;
    EXPECT_FALSE(RecordFromJsonText(withoutId, R"({"name":"x"})"));
    EXPECT_EQ(withoutId.name, u"x");
}

TEST(VrSiteRecord, WritesEveryMemberAndKeepsUnknownKeys)
{
    VrSite site = CustomisedSiteForTest();
    site.id = u"changed";
    site.units.mass = VrSiteUnit(u"stones");
    const std::string text = RecordToJsonText(site);
    EXPECT_NE(text.find(R"("_id":"site")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("timezone":"UTC")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("weight":{"unit":"stones","precision":"0"})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("_extra":{"vr::site::site_discovery":{"contact":{"name":"Ann","email":"ann@example.com","phone":"123"},"discoverable":false}})"),
              std::string::npos)
        << text;

    VrSite back;
    ASSERT_TRUE(RecordFromJsonText(back, text));
    EXPECT_TRUE(back.SameContent(site));

    VrSite plain;
    const std::string plainText = RecordToJsonText(plain);
    EXPECT_NE(plainText.find(R"("marker":{"lat":0,"lon":0})"), std::string::npos) << plainText;
    EXPECT_NE(plainText.find(R"("stationing":{"interval":50,"format":"100.000"})"), std::string::npos) << plainText;

    EXPECT_TRUE(dynamic_cast<const VrSite&>(*site.Clone(true)).SameContent(site));
    EXPECT_TRUE(dynamic_cast<const VrSite&>(*site.Clone(false)).SameContent(VrSite()));
}

TEST(VrSiteProperties, SevenOuterEntriesWhateverTheListHeld)
{
    VrSite site;
    jov_properties list;
    list.items.resize(12);
    EXPECT_EQ(site.GetProperties(list, nullptr), 7);
    const char16_t* names[] = {u"Name", u"Job Code", u"Marker", u"Timezone", u"Units", u"Site Stationing",
                               u"Site Discovery"};
    ASSERT_EQ(list.items.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(boost::any_cast<const std::u16string&>(list.items[i].key), names[i]);
    EXPECT_EQ(SiteChoiceOf(list.items[3]).value, u"Australia/Brisbane");
    const jov_properties& stationing = SiteGroupOf(list.items[5]);
    EXPECT_EQ(boost::any_cast<const jov_scalar_value<std::int32_t>&>(stationing.items[0].value),
              jov_scalar_value<std::int32_t>(50, 10, 2147483647));
    const jov_properties& discovery = SiteGroupOf(list.items[6]);
    EXPECT_EQ(discovery.items[0].kind, 1);
    EXPECT_EQ(SiteGroupOf(list.items[2]).items.size(), 2u);
}

TEST(VrSiteProperties, StoredKeysOutsideTheirTablesStayChosen)
{
    VrSite site = CustomisedSiteForTest();
    site.units.area = VrSiteUnit(u"acres");
    jov_properties list;
    site.GetProperties(list, nullptr);
    const jov_option_string& zone = SiteChoiceOf(list.items[3]);
    EXPECT_EQ(zone.value, u"UTC");
    EXPECT_EQ(zone.options.size(), 251u);
    EXPECT_EQ(zone.options.back(), OptionPair(u"UTC", u"UTC"));

    const jov_properties& units = SiteGroupOf(list.items[4]);
    const jov_option_string& area = SiteChoiceOf(SiteGroupOf(units.items[1]).items[0]);
    EXPECT_EQ(area.value, u"acres");
    EXPECT_EQ(area.options.front().first, u"celsius");
    const jov_option_string& length = SiteChoiceOf(SiteGroupOf(units.items[0]).items[0]);
    EXPECT_EQ(length.options, LengthUnitTable());
    EXPECT_EQ(length.value, u"feet");
    EXPECT_EQ(SiteChoiceOf(SiteGroupOf(units.items[0]).items[1]).value, u"0.12");
    EXPECT_EQ(SiteChoiceOf(units.items[5]).value, u"EUR");

    // An untouched list reads back to the same keys.
    jov_properties again;
    site.GetProperties(again, nullptr);
    EXPECT_TRUE(again == list);
}

TEST(VrSiteProperties, UnitTablesFollowTheStoredKey)
{
    VrSite site;
    site.units.length = VrSiteUnit(u"square_feet");
    EXPECT_EQ(&site.units.length.GetUnitTable(), &AreaUnitTable());
    site.units.length = VrSiteUnit(u"yards");
    EXPECT_EQ(&site.units.length.GetUnitTable(), &TemperatureUnitTable());
    EXPECT_EQ(site.units.length.GetConversionFactor(), 1.0);
    site.units.length = VrSiteUnit(u"feet");
    EXPECT_EQ(site.units.length.GetConversionFactor(), 3.280839895013123);
}

} // namespace oesdk_test
