// The fixed tables of a site's settings and the choices made over them.
#include "vr2/SiteSettingsTables.h"

#include <gtest/gtest.h>

#include <set>

namespace oesdk_test {

using namespace jov::cloud::vr2;

TEST(SiteSettingsTables, TimeZonesRunFromNiueToKiritimati)
{
    const OptionList& zones = TimeZoneTable();
    ASSERT_EQ(zones.size(), 250u);
    EXPECT_EQ(zones.front(), OptionPair(u"Pacific/Niue", u"GMT-11,00) Niue"));
    EXPECT_EQ(zones.back(), OptionPair(u"Pacific/Kiritimati", u"GMT+14,00) Kiritimati"));
    std::set<std::u16string> keys;
    for (const OptionPair& zone : zones) {
        keys.insert(zone.first);
        EXPECT_EQ(zone.second.substr(0, 3), u"GMT");
        EXPECT_EQ(zone.second[9], u')');
    }
    EXPECT_EQ(keys.size(), zones.size());
    EXPECT_TRUE(TableHoldsKey(zones, u"Australia/Brisbane"));
    EXPECT_TRUE(TableHoldsKey(zones, u"America/Argentina/Buenos_Aires"));
    const jov_option_string brisbane = TableChoice(u"Australia/Brisbane", zones);
    EXPECT_EQ(brisbane.options[static_cast<std::size_t>(brisbane.IndexOf(u""))].second,
              u"GMT+10,00) Australian Eastern Time - Brisbane");
    const jov_option_string buenosAires = TableChoice(u"America/Argentina/Buenos_Aires", zones);
    EXPECT_EQ(buenosAires.options[static_cast<std::size_t>(buenosAires.IndexOf(u""))].second,
              u"GMT-03,00) Buenos Aires");
}

TEST(SiteSettingsTables, CurrenciesStartWithTheDollarAndSpellThePeso)
{
    const OptionList& currencies = CurrencyTable();
    ASSERT_EQ(currencies.size(), 20u);
    EXPECT_EQ(currencies.front().first, u"USD");
    EXPECT_EQ(currencies[10], OptionPair(u"MXN", u"Mexican Peso"));
}

TEST(SiteSettingsTables, ConversionFactors)
{
    EXPECT_EQ(GetConversionFactor(u"us_tons"), 0.00110231);
    EXPECT_EQ(GetConversionFactor(u"feet"), 3.280839895013123);
    EXPECT_EQ(GetConversionFactor(u"cubic_yards"), 1.3079506193143917);
    EXPECT_EQ(GetConversionFactor(u"Meters"), 1.0);
    EXPECT_EQ(GetConversionFactor(u"celsius"), 1.0);
    EXPECT_EQ(MassUnitTable()[1], OptionPair(u"metric_tons", u"Tonnes"));
}

TEST(SiteSettingsTables, AStoredKeyMissingFromItsTableIsOfferedAndKept)
{
    const jov_option_string utc = TableChoice(u"UTC", TimeZoneTable());
    EXPECT_EQ(utc.value, u"UTC");
    ASSERT_EQ(utc.options.size(), 251u);
    EXPECT_EQ(utc.options.back(), OptionPair(u"UTC", u"UTC"));

    const jov_option_string empty = TableChoice(u"", TimeZoneTable());
    EXPECT_EQ(empty.value, u"Pacific/Niue");
    EXPECT_EQ(empty.options.size(), 250u);

    const jov_option_string known = TableChoice(u"EUR", CurrencyTable());
    EXPECT_EQ(known.value, u"EUR");
    EXPECT_EQ(known.options, CurrencyTable());
}

} // namespace oesdk_test
