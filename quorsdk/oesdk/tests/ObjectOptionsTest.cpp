// Choices among a site's cached records, and the unit table of a unit key.
#include "FakeSites.h"
#include "SiteRecordTestSupport.h"

#include "vr2/ObjectOptions.h"
#include "vr2/SiteSettingsTables.h"

#include <gtest/gtest.h>

namespace oesdk_test {

using namespace jov::cloud::vr2;

namespace {

std::vector<std::u16string> OptionTextsOf(const jov_option_string& choice)
{
    std::vector<std::u16string> texts;
    for (const OptionPair& option : choice.options)
        texts.push_back(option.second);
    return texts;
}

class ObjectOptionsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_sites.Add(MakeTestRecord(u"vr::material", u"m-clay", u"Clay"));
        auto archived = MakeTestRecord(u"vr::material", u"m-old", u"Aggregate");
        archived->archived = true;
        m_sites.Add(archived);
        m_sites.Add(MakeTestRecord(u"vr::material", u"m-basalt", u"Basalt"));
    }

    FakeSites m_sites;
};

} // namespace

TEST_F(ObjectOptionsFixture, ArchivedValueIsClearedWithTheEmptyChoice)
{
    jov_option_string choice;
    choice.value = u"m-old";
    FillObjectOptions(u"vr::material", choice, &m_sites, true, false);
    EXPECT_EQ(choice.value, u"");
    EXPECT_EQ(OptionTextsOf(choice), (std::vector<std::u16string>{u"-- No item selected --", u"Basalt", u"Clay"}));
    EXPECT_EQ(choice.options[1].first, u"m-basalt");
}

TEST_F(ObjectOptionsFixture, WithoutTheEmptyChoiceAnUnknownValueTakesTheFirstInTextOrder)
{
    jov_option_string choice;
    choice.value = u"m-old";
    FillObjectOptions(u"vr::material", choice, &m_sites, false, false);
    EXPECT_EQ(choice.value, u"m-basalt");
    EXPECT_EQ(OptionTextsOf(choice), (std::vector<std::u16string>{u"Basalt", u"Clay"}));
}

TEST_F(ObjectOptionsFixture, KnownAndEmptyValuesStay)
{
    jov_option_string known;
    known.value = u"m-clay";
    FillObjectOptions(u"vr::material", known, &m_sites, false, false);
    EXPECT_EQ(known.value, u"m-clay");

    jov_option_string empty;
    FillObjectOptions(u"vr::material", empty, &m_sites, false, false);
    EXPECT_EQ(empty.value, u"");
}

TEST_F(ObjectOptionsFixture, TextsBelowTheDashSortBeforeTheEmptyChoiceAndEqualTextsKeepCacheOrder)
{
    m_sites.Add(MakeTestRecord(u"vr::material", u"m-space", u" Spoil"));
    m_sites.Add(MakeTestRecord(u"vr::material", u"m-clay2", u"Clay"));
    m_sites.Add(MakeTestRecord(u"vr::material", u"m-lower", u"clay"));
    jov_option_string choice;
    FillObjectOptions(u"vr::material", choice, &m_sites, true, false);
    EXPECT_EQ(OptionTextsOf(choice), (std::vector<std::u16string>{u" Spoil", u"-- No item selected --", u"Basalt",
                                                                  u"Clay", u"Clay", u"clay"}));
    EXPECT_EQ(choice.options[3].first, u"m-clay");
    EXPECT_EQ(choice.options[4].first, u"m-clay2");
}

TEST_F(ObjectOptionsFixture, FoldersOnlyAndPathsOfFiles)
{
    m_sites.Add(MakeTestRecord(u"fs::folder", u"f-a", u"A"));
    m_sites.Add(MakeTestRecord(u"fs::folder", u"f-b", u"B", u"f-a"));
    jov_option_string choice;
    FillObjectOptions(u"fs::folder", choice, &m_sites, false, true);
    EXPECT_EQ(OptionTextsOf(choice), (std::vector<std::u16string>{u"A", u"A>B"}));
    jov_option_string materialsAsFolders;
    FillObjectOptions(u"vr::material", materialsAsFolders, &m_sites, false, true);
    EXPECT_TRUE(materialsAsFolders.options.empty());
}

TEST(ObjectOptionsWithoutSite, OffersTheEmptyChoiceAtMostAndClearsTheValue)
{
    jov_option_string choice;
    choice.value = u"x";
    FillObjectOptions(u"vr::material", choice, nullptr, true, false);
    EXPECT_EQ(choice.value, u"");
    EXPECT_EQ(choice.options.size(), 1u);
    choice.value = u"x";
    FillObjectOptions(u"vr::material", choice, nullptr, false, false);
    EXPECT_EQ(choice.value, u"");
    EXPECT_TRUE(choice.options.empty());
}

TEST(UnitOptions, FindTheTableThatHoldsTheKey)
{
    EXPECT_EQ(&GetUnitOptions(u"cubic_yards"), &VolumeUnitTable());
    EXPECT_EQ(&GetUnitOptions(u"feet"), &LengthUnitTable());
    EXPECT_EQ(&GetUnitOptions(u"square_feet"), &AreaUnitTable());
    EXPECT_EQ(&GetUnitOptions(u"us_tons"), &MassUnitTable());
    EXPECT_EQ(&GetUnitOptions(u"fahrenheit"), &TemperatureUnitTable());
    EXPECT_EQ(&GetUnitOptions(u""), &TemperatureUnitTable());
    EXPECT_EQ(&GetUnitOptions(u"Meters"), &TemperatureUnitTable());
}

} // namespace oesdk_test
