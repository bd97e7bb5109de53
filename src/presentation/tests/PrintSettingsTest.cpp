/*
 * Checks the print settings kept under the project's settings root: their default values, the six
 * header and footer texts, and the refusal of places outside those six. The texts are reachable
 * both through GetHeader and SetHeader and through named properties, and the tests compare the two
 * ways. Writes need a transaction, while reads do not.
 */
#include "PresentationFixture.h"

#include "presentation/PrintSettings.h"
#include "serialization/HistoryManager.h"
#include "serialization/Transaction.h"

namespace hl::presentation::test {
namespace {

using PrintSettingsTest = PresentationFixture;
using Type = PrintSettings::HeaderType;
using Position = PrintSettings::HeaderPosition;

// The page is 595 by 842, which is A4 upright in points of 1/72 inch.
TEST_F(PrintSettingsTest, DefaultsAreA4PortraitWithoutTexts)
{
    const PrintSettings& print = *settings.printSettings();
    // any_cast demands the exact stored type and throws otherwise, so these two helpers also pin
    // down which properties are 32-bit integers and which are doubles.
    const auto integer = [&](const char* name) { return std::any_cast<std::int32_t>(print.GetPropertyValue(name)); };
    const auto number = [&](const char* name) { return std::any_cast<double>(print.GetPropertyValue(name)); };
    EXPECT_EQ(integer("layoutPageSizeWidth"), 595);
    EXPECT_EQ(integer("layoutPageSizeHeight"), 842);
    EXPECT_EQ(integer("layoutPageOrientation"), 0);
    for (const char* margin :
        {"layoutPageMarginsLeft", "layoutPageMarginsTop", "layoutPageMarginsRight", "layoutPageMarginsBottom"}) {
        EXPECT_EQ(number(margin), 36.0) << margin;
    }
    EXPECT_EQ(integer("horizontalScaling"), 1);
    EXPECT_EQ(integer("verticalScaling"), 1);
    EXPECT_EQ(number("rasterizationQuality"), 1.0);
    EXPECT_EQ(number("magnification"), 1.0);
    EXPECT_EQ(number("customViewRectRight"), 1.0);
    EXPECT_FALSE(std::any_cast<bool>(print.GetPropertyValue("useCustomViewRect")));
    EXPECT_FALSE(std::any_cast<bool>(print.GetPropertyValue("printLegendPage")));
    EXPECT_EQ(print.GetHeader(PrintSettings::Footer, PrintSettings::Right), "");
}

// Each text contains the name of its property, so two places that were mixed up would show a wrong
// name. All six are written before the first is read, which also reveals a write that overwrites
// another place.
TEST_F(PrintSettingsTest, EachPlaceKeepsItsOwnText)
{
    PrintSettings& print = *settings.printSettings();
    const struct {
        Type type;
        Position position;
        const char* property;
    } places[] = {
        {PrintSettings::Header, PrintSettings::Left, "headerLeft"},
        {PrintSettings::Header, PrintSettings::Center, "headerCenter"},
        {PrintSettings::Header, PrintSettings::Right, "headerRight"},
        {PrintSettings::Footer, PrintSettings::Left, "footerLeft"},
        {PrintSettings::Footer, PrintSettings::Center, "footerCenter"},
        {PrintSettings::Footer, PrintSettings::Right, "footerRight"},
    };
    Edit([&] {
        for (const auto& place : places) {
            print.SetHeader(place.type, place.position, std::string("[page] ") + place.property);
        }
    });
    for (const auto& place : places) {
        EXPECT_EQ(print.GetHeader(place.type, place.position), std::string("[page] ") + place.property);
        EXPECT_EQ(std::any_cast<std::string>(print.GetPropertyValue(place.property)),
            std::string("[page] ") + place.property);
    }
    // The text set here equals the stored one, and the check has to come before the commit, while
    // the transaction is still open and would show a pending change.
    serialization::Transaction transaction(document->GetManager().GetTransactionManager());
    print.SetHeader(PrintSettings::Footer, PrintSettings::Center, "[page] footerCenter");
    EXPECT_FALSE(document->GetManager().GetHistoryManager().IsChangesPending()) << "an unchanged text records nothing";
    transaction.Commit("Nothing");

    // The copy is made after the magnification is set, in the same step, so it must carry both the
    // texts and the new value. Zero is accepted by SetValue.
    PrintSettings* copy = nullptr;
    Edit([&] {
        ASSERT_TRUE(print.GetProperty("magnification")->SetValue(std::any(0.0)));
        copy = static_cast<PrintSettings*>(print.Clone());
    });
    EXPECT_EQ(copy->GetHeader(PrintSettings::Header, PrintSettings::Right), "[page] headerRight");
    EXPECT_EQ(std::any_cast<double>(copy->GetPropertyValue("magnification")), 0.0) << "stored unchecked";
}

// The pairs go wrong in the position, in the type or in both, on either side of the range. A place
// such as 0,3 must not be taken for 1,0, its neighbour if the six were counted through.
TEST_F(PrintSettingsTest, PlacesOutsideTheSixFailAndChangeNothing)
{
    PrintSettings& print = *settings.printSettings();
    const struct {
        std::int32_t type;
        std::int32_t position;
    } outside[] = {{0, 3}, {1, 3}, {2, 0}, {-1, 0}, {0, -1}, {7, 9}};
    for (const auto& place : outside) {
        const auto type = static_cast<Type>(place.type);
        const auto position = static_cast<Position>(place.position);
        EXPECT_THROW(print.GetHeader(type, position), std::runtime_error) << place.type << "," << place.position;
        // The exception has to come out of Edit as well. The failure line is reached only if
        // nothing was thrown, and the handler expects the word false in the failed condition's
        // text.
        try {
            Edit([&] { print.SetHeader(type, position, "lost"); });
            ADD_FAILURE() << "set at " << place.type << "," << place.position;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("false"), std::string::npos) << error.what();
        }
    }
    // Goes through all 2 times 3 valid places, since a refused write might have landed in any of
    // them.
    for (std::int32_t type = 0; type < 2; ++type) {
        for (std::int32_t position = 0; position < 3; ++position) {
            EXPECT_EQ(print.GetHeader(static_cast<Type>(type), static_cast<Position>(position)), "");
        }
    }
}

} // namespace
} // namespace hl::presentation::test
