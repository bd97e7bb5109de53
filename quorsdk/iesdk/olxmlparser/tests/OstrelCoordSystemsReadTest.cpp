// Coordinate systems, collections and localizations read from crafted
// documents.

#include "OstrelCsReading.h"

#include "ieObjects/IEGpsRawData.h"
#include "ieUtils/IEResultCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelCsReader;
using test::OstrelCsXml;
using test::Utf8;

// Wraps a type word and ready-made child elements into one system. Both go in unescaped and must
// be well-formed XML. Two calls that rely on the default id give two systems with the same id,
// which one test below uses on purpose.
std::string OstrelSystemXml(const std::string& type, const std::string& children, const std::string& id = "COS1")
{
    return "<jov:CoordSystemInfo id=\"" + id + "\"><jov:TypeCS>" + type + "</jov:TypeCS>" + children +
           "</jov:CoordSystemInfo>";
}

TEST(OstrelCoordSystemsReadTest, SystemKindsDatumsAndGrids)
{
    // The type words are matched by case: "grid" gives kind 2, but "Grid" gives kind 5 and a
    // message, and the system is still delivered. A system whose text has no datum ends up with
    // one named WGS84. For the axes, WS gives 132, while a missing element and the unknown NN both
    // give 18, the latter with a message. An axes value of -1 in this table stands for "no grid
    // expected".
    const struct {
        const char* what;
        std::string type;
        std::string children;
        int kind;
        std::string datum;
        int axes;
        std::vector<std::string> messages;
    } cases[] = {
        {"no datum", "datum_lbh", "", 1, "WGS84", -1, {}},
        {"a capital word", "Grid", "", 5, "WGS84", -1, {"Unknown CS type (Grid)"}},
        {"a grid without axes", "grid", "<jov:Grid><jov:Name>G</jov:Name></jov:Grid>", 2, "WGS84", 18, {}},
        {"axes outside the table", "grid", "<jov:Grid><jov:Name>G</jov:Name><jov:Axes>NN</jov:Axes></jov:Grid>", 2,
         "WGS84", 18, {"Unknown axes directions (NN)"}},
        {"axes", "grid", "<jov:Grid><jov:Name>G</jov:Name><jov:Axes>WS</jov:Axes></jov:Grid>", 2, "WGS84", 132, {}},
        {"a datum", "ground", "<jov:Datum><jov:Name>ETRS89</jov:Name><jov:Source>Predefined</jov:Source></jov:Datum>",
         3, "ETRS89", -1, {"Unknown coordinate system source (Predefined)"}},
    };
    for (const auto& entry : cases) {
        OstrelCsReader read;
        read.Read("<jov:CoordSystems>" + OstrelSystemXml(entry.type, entry.children) + "</jov:CoordSystems>");
        // The messages are compared before the first assertion, so they are reported even when no
        // system was read.
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
        const auto* system = read.System();
        // The lines below go through this pointer, so the test has to stop here if it is null.
        ASSERT_NE(system, nullptr) << entry.what;
        EXPECT_EQ(system->GetTypeCS(), entry.kind) << entry.what;
        // Holds in each case, also for the ones whose text names no datum.
        ASSERT_TRUE(system->HasDatum()) << entry.what;
        EXPECT_EQ(Utf8(system->GetDatum()->GetName()), entry.datum) << entry.what;
        // The grid must be present exactly when the case names axes of 0 or more. In the "no
        // datum" case the value is -1, so HasGrid() has to be false.
        EXPECT_EQ(system->HasGrid(), entry.axes >= 0) << entry.what;
        // Without this check the cases without a grid would go through a grid that is not there.
        if (entry.axes >= 0) {
            EXPECT_EQ(system->GetGrid()->GetAxes(), entry.axes) << entry.what;
        }
    }
}

std::string OstrelDatumWithEllipsoidXml(const std::string& ellipsoid)
{
    return OstrelCsXml("<jov:Datum><jov:Name>D</jov:Name>" + ellipsoid + "</jov:Datum>");
}

TEST(OstrelCoordSystemsReadTest, EllipsoidChoices)
{
    // Carries InvF and B at once, with a B that does not fit A, to show which of them decides the
    // kind.
    const std::string definition = "<jov:EllipsoidDefinition><jov:Name>Def</jov:Name><jov:Units>us_feet</jov:Units>"
                                   "<jov:A>20925646.3</jov:A><jov:InvF>298.25</jov:InvF><jov:B>1</jov:B>"
                                   "</jov:EllipsoidDefinition>";
    // A definition wins over an ellipsoid name beside it, even when the name comes later in the
    // text. The kind follows the shape value found: InvF gives 0 although B is there too, E alone
    // gives 1, and none of the three gives 3, as does a bare name. Units are 1 for us_feet and 0
    // when the element is missing.
    const struct {
        const char* what;
        std::string children;
        std::string name;
        int kind;
        int units;
        double a;
    } cases[] = {
        {"definition beside a name", definition + "<jov:Ellipsoid>Other</jov:Ellipsoid>", "Def", 0, 1, 20925646.3},
        {"a name only", "<jov:Ellipsoid>Bessel</jov:Ellipsoid>", "Bessel", 3, 0, 0.0},
        {"none of the three values",
         "<jov:EllipsoidDefinition><jov:Name>N</jov:Name><jov:A>6378137</jov:A></jov:EllipsoidDefinition>", "N", 3, 0,
         6378137.0},
        {"eccentricity only",
         "<jov:EllipsoidDefinition><jov:Name>E</jov:Name><jov:E>0.08</jov:E></jov:EllipsoidDefinition>", "E", 1, 0,
         0.0},
    };
    for (const auto& entry : cases) {
        OstrelCsReader read;
        read.Read(OstrelDatumWithEllipsoidXml(entry.children));
        // The next line reaches through the system to its datum, so a failed read has to end the
        // test here.
        ASSERT_NE(read.System(), nullptr) << entry.what;
        const auto ellipsoid = read.System()->GetDatum()->GetEllipsoid();
        ASSERT_TRUE(ellipsoid) << entry.what;
        EXPECT_EQ(Utf8(ellipsoid->Name), entry.name) << entry.what;
        EXPECT_EQ(ellipsoid->ParamType, entry.kind) << entry.what;
        EXPECT_EQ(ellipsoid->Units, entry.units) << entry.what;
        // The axis is kept as written, in the units of the definition: 20925646.3 with us_feet
        // stays 20925646.3 and is not turned into metres.
        EXPECT_DOUBLE_EQ(ellipsoid->A, entry.a) << entry.what;
    }
}

// Ellipsoids and transformations named by id reach the datum whether they
// are linked before or after it.
TEST(OstrelCoordSystemsReadTest, DatumReferencesByIdInACollection)
{
    // Covers both orders in one document. ELL4 is defined after the datum that names it, so that
    // reference has to wait, while DTT2 is defined inside the datum just before it is made active.
    // The ellipsoid reference also has a text, "ignored", which must not win over the id.
    const std::string document =
        "<jov:CoordinateSystemsCollection><jov:Datums><jov:Datum id=\"DTM1\"><jov:Name>D</jov:Name>"
        "<jov:Ellipsoid idRef=\"ELL4\">ignored</jov:Ellipsoid><jov:DatumTransformation id=\"DTT2\">"
        "<jov:Name>T</jov:Name></jov:DatumTransformation><jov:ActiveTransformation idRef=\"DTT2\"/></jov:Datum>"
        "</jov:Datums><jov:Ellipsoids><jov:EllipsoidDefinition id=\"ELL4\"><jov:Name>GRS80</jov:Name>"
        "</jov:EllipsoidDefinition><jov:EllipsoidDefinition><jov:Name>NoId</jov:Name></jov:EllipsoidDefinition>"
        "</jov:Ellipsoids><jov:Grids><jov:Grid><jov:Name>NoId</jov:Name></jov:Grid></jov:Grids>"
        "</jov:CoordinateSystemsCollection>";
    OstrelCsReader read(0, 3, OstrelXmlElemReader::DocumentCoordinateSystems);
    // The two elements without id make the result DoneWithErrors, but the rest of the document is
    // still read and delivered.
    EXPECT_EQ(read.ReadDocument(document), result_code::DoneWithErrors);
    ASSERT_EQ(read.listener.datums.size(), 1u);
    const auto datum = read.listener.datums[0];
    EXPECT_EQ(Utf8(datum->GetEllipsoid()->Name), "GRS80");
    ASSERT_TRUE(datum->HasActiveTransformation());
    // The active transformation is a reference to the one already listed, so the count stays 1 and
    // does not become 2.
    EXPECT_EQ(datum->GetTransformationCount(), 1);
    EXPECT_EQ(Utf8(datum->GetActiveTransformation()->GetName()), "T");
    // An ellipsoid without id fails before its listener call, a grid after.
    EXPECT_EQ(read.listener.ellipsoids.size(), 1u);
    EXPECT_EQ(read.listener.grids.size(), 1u);
    // The messages come in document order, the ellipsoid before the grid.
    EXPECT_EQ(read.Messages(), (std::vector<std::string>{"Element id not found for Element jov:EllipsoidDefinition",
                                                         "Element id not found for Element jov:Grid"}));
}

TEST(OstrelCoordSystemsReadTest, DuplicateIdsAndTheSettingsRead)
{
    {
        OstrelCsReader read;
        // Both systems get the default id COS1. The second is still handed to the listener, but it
        // cannot be linked under an id that is taken, which gives the message and the result
        // DoneWithErrors.
        EXPECT_EQ(read.Read("<jov:CoordSystems>" + OstrelSystemXml("grid", "") + OstrelSystemXml("local", "") +
                            "</jov:CoordSystems>"),
                  result_code::DoneWithErrors);
        EXPECT_EQ(read.listener.coordinateSystems, (std::vector<std::string>{"COS1", "COS1"}));
        EXPECT_EQ(read.Messages(), std::vector<std::string>{
                                       "Cannot link the object because the id provided (COS1) is already linked"});
    }
    {
        // Read as a settings document, the same kind of list stops counting after its first
        // system: of COS1, COS2 and COS3 the listener gets COS1.
        OstrelCsReader read(0, 3, OstrelXmlElemReader::DocumentSettings);
        read.Read("<jov:CoordSystems>" + OstrelSystemXml("grid", "", "COS1") + OstrelSystemXml("grid", "", "COS2") +
                  OstrelSystemXml("grid", "", "COS3") + "</jov:CoordSystems>");
        EXPECT_EQ(read.listener.coordinateSystems, std::vector<std::string>{"COS1"});
    }
}

TEST(OstrelCoordSystemsReadTest, GridToGroundAndItsOrigin)
{
    OstrelCsReader read(1);
    // The design point DPT9 stands after the coordinate system, so it is not yet known when the
    // origin point names it.
    read.Read(test::OstrelCsXml(
        "<jov:Grid2Ground><jov:ScaleFactor>1.0001</jov:ScaleFactor><jov:Rotation>0.5</jov:Rotation>"
        "<jov:OriginPoint><jov:Name>O</jov:Name><jov:Coords><jov:North>3937</jov:North><jov:East>0</jov:East>"
        "</jov:Coords><jov:RefPoint idRef=\"DPT9\"/></jov:OriginPoint></jov:Grid2Ground>") +
              "<jov:PlanEntities>" + test::OstrelDesignPointXml("DPT9", "late") + "</jov:PlanEntities>");
    ASSERT_NE(read.System(), nullptr);
    const cs_utils::DexGrid2Ground& grid2Ground = read.System()->GetGrid2Ground();
    EXPECT_DOUBLE_EQ(grid2Ground.GetScaleFactor(), 1.0001);
    EXPECT_TRUE(grid2Ground.HasRotation());
    // The text has a scale factor and a rotation but no northing, and the absent value must be
    // reported as absent and not as 0.
    EXPECT_FALSE(grid2Ground.HasNorthing());
    // The coordinates are converted to metres from US survey feet, where 3937 feet are 1200
    // metres: 3937 * 1200 / 3937 = 1200.
    EXPECT_NEAR(grid2Ground.GetOriginPoint().North, 1200.0, 1e-9);
    // A height that the text leaves out keeps the unset value DBL_MAX, untouched by the conversion
    // of units.
    EXPECT_EQ(grid2Ground.GetOriginPoint().Height, DBL_MAX);
    EXPECT_EQ(Utf8(grid2Ground.GetOriginPoint().Name), "O");
    // The origin was read into a temporary: its reference was withdrawn, and
    // the point linked later writes into nothing freed.
    EXPECT_EQ(read.reader.GetPendingRequestCount(), 0u);
    // The late point must not be filled in, so the pointer stays null although DPT9 was read in
    // the end.
    EXPECT_EQ(grid2Ground.GetOriginPoint().RefPoint, nullptr);
}

TEST(OstrelCoordSystemsReadTest, OriginPointLinkedBeforeIsStoredAtOnce)
{
    OstrelCsReader read;
    // The same reference as in the test before, with the order turned round: the point is already
    // linked when the origin names it, so nothing has to wait.
    read.Read("<jov:PlanEntities>" + test::OstrelDesignPointXml("DPT9", "early") + "</jov:PlanEntities>" +
              test::OstrelCsXml("<jov:Grid2Ground><jov:ScaleFactor>1</jov:ScaleFactor><jov:OriginPoint><jov:Coords>"
                                "<jov:North>1</jov:North><jov:East>2</jov:East></jov:Coords><jov:RefPoint "
                                "idRef=\"DPT9\"/></jov:OriginPoint></jov:Grid2Ground>"));
    ASSERT_NE(read.System(), nullptr);
    ASSERT_EQ(read.listener.points.size(), 1u);
    // Compares addresses: the origin must point to the very object that the listener received, not
    // to an equal copy.
    EXPECT_EQ(read.System()->GetGrid2Ground().GetOriginPoint().RefPoint, read.listener.points[0].get());
}

// ---- localizations ----

std::string OstrelLocalizationPointXml(const std::string& positionChildren)
{
    return "<jov:LocalizationPoint><jov:PositionData>" + positionChildren +
           "</jov:PositionData></jov:LocalizationPoint>";
}

// Children of a complete position. The extra text goes last, which is where the base station test
// adds its reference.
std::string OstrelPositionDataChildren(const std::string& more = "")
{
    return "<jov:Station>" + test::OstrelStationBody("L", 1, 2, 3) +
           "</jov:Station><jov:AntennaHeight>1.5</jov:AntennaHeight><jov:Depth>0</jov:Depth>" + more;
}

// The extra text follows the parameters inside the localization; the tests use it for a datum, for
// points and for a broken geoid definition.
std::string OstrelLocalizationXml(const std::string& parameters, const std::string& more = "")
{
    return test::OstrelCsXml("<jov:Localization><jov:Name>Site</jov:Name><jov:Parameters>" + parameters +
                             "</jov:Parameters>" + more + "</jov:Localization>");
}

// The arguments are the words as they stand in the XML, so a case can pass unknown ones; `keep` is
// the text "true" or "false", not a bool.
std::string OstrelLocalizationParameters(const std::string& placement, const std::string& mode,
                                         const std::string& keep, const std::string& other = "")
{
    return "<jov:PlacementIndex>" + placement + "</jov:PlacementIndex><jov:CalculationMode>" + mode +
           "</jov:CalculationMode><jov:KeepScale1>" + keep + "</jov:KeepScale1>" + other;
}

TEST(OstrelCoordSystemsReadTest, LocalizationParameters)
{
    const std::string other = "<jov:Other><jov:Scale>1.0002</jov:Scale></jov:Other>";
    // The fixed scale counts only when KeepScale1 is true: the first case has 1.0002 in its text
    // but false, and gets 1, while the last has true and gets 1.0002. True without a scale gives 1
    // too. Unknown words do not fail the localization: FIRST_POINT in capitals gives placement 0
    // and "newest" gives mode 3, each with a message.
    const struct {
        const char* what;
        std::string parameters;
        double placement;
        double mode;
        bool keep;
        double scale;
        std::vector<std::string> messages;
    } cases[] = {
        {"first point", OstrelLocalizationParameters("first_point", "legacy", "false", other), -3, 1, false, 1, {}},
        {"capital words", OstrelLocalizationParameters("FIRST_POINT", "process_2013", "true"), 0, 2, true, 1,
         {"Unknown placement index string (FIRST_POINT)"}},
        {"an unknown mode", OstrelLocalizationParameters("user_defined", "newest", "true", other), -1, 3, true,
         1.0002, {"Unknown localization method string (newest)"}},
    };
    for (const auto& entry : cases) {
        OstrelCsReader read;
        read.Read(OstrelLocalizationXml(entry.parameters));
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
        ASSERT_EQ(read.listener.localizations.size(), 1u) << entry.what;
        const auto& localization = *read.listener.localizations[0];
        // The parameters are doubles, but those checked here are small whole numbers, so an exact
        // comparison holds.
        EXPECT_EQ(localization.GetParameter(DexLocalization::lpPlacementIndex), entry.placement) << entry.what;
        EXPECT_EQ(localization.GetParameter(DexLocalization::lpCalculationMode), entry.mode) << entry.what;
        EXPECT_EQ(localization.IsKeepScale1(), entry.keep) << entry.what;
        EXPECT_DOUBLE_EQ(localization.GetFixedScale(), entry.scale) << entry.what;
        ASSERT_NE(read.System(), nullptr) << entry.what;
        // The system and the listener must hold the same localization, not two that look alike.
        EXPECT_EQ(read.System()->GetLocalization(), read.listener.localizations[0]) << entry.what;
    }
}

TEST(OstrelCoordSystemsReadTest, LocalizationPartsAndPoints)
{
    const std::string parameters = OstrelLocalizationParameters("not_provided", "legacy", "false");
    // An empty datum here means that none is expected. Leaving the Datum element out gives WGS84,
    // but a Datum with an empty name gives no datum at all. A point without its station fails the
    // whole localization and the system around it, so that case has `read` set to false.
    const struct {
        const char* what;
        std::string more;
        std::string datum;
        int points;
        bool read;
    } cases[] = {
        {"no datum", "", "WGS84", 0, true},
        {"a datum of no name", "<jov:Datum><jov:Name></jov:Name></jov:Datum>", "", 0, true},
        {"two points", OstrelLocalizationPointXml(OstrelPositionDataChildren()) +
                           OstrelLocalizationPointXml(OstrelPositionDataChildren()),
         "WGS84", 2, true},
        {"a point without station",
         OstrelLocalizationPointXml("<jov:AntennaHeight>1.5</jov:AntennaHeight><jov:Depth>0</jov:Depth>"), "", 0,
         false},
    };
    for (const auto& entry : cases) {
        OstrelCsReader read;
        read.Read(OstrelLocalizationXml(parameters, entry.more));
        // Neither the localization nor its system may reach the listener. The loop has to go on to
        // the next case here, as the checks below use the first localization.
        if (!entry.read) {
            EXPECT_TRUE(read.listener.systems.empty()) << entry.what;
            EXPECT_TRUE(read.listener.localizations.empty()) << entry.what;
            continue;
        }
        ASSERT_EQ(read.listener.localizations.size(), 1u) << entry.what;
        const auto& localization = *read.listener.localizations[0];
        EXPECT_EQ(localization.HasDatum(), !entry.datum.empty()) << entry.what;
        if (localization.HasDatum()) {
            EXPECT_EQ(Utf8(localization.GetDatum()->GetName()), entry.datum) << entry.what;
        }
        EXPECT_EQ(localization.GetPointCount(), entry.points) << entry.what;
        // In the cases without points this loop does nothing; the count above has already been
        // checked.
        for (int i = 0; i < localization.GetPointCount(); ++i) {
            // The three flags start at the opposite of what is expected, so the check below fails
            // if GetFlags leaves one of them unwritten.
            bool horizontal = false;
            bool vertical = false;
            bool rotation = true;
            localization.GetPoint(i)->GetFlags(horizontal, vertical, rotation);
            EXPECT_TRUE(horizontal && vertical && !rotation) << entry.what;
        }
    }
}

// A localization whose coordinate system fails is dropped: the base station
// its point named must not be written into the freed position later.
TEST(OstrelCoordSystemsReadTest, DroppedLocalizationTakesItsBaseStationReference)
{
    // No case in this test defines RGP5, so the reference stays open until it is either withdrawn
    // or the reader goes away.
    const std::string point =
        OstrelLocalizationPointXml(OstrelPositionDataChildren("<jov:BaseStation idRef=\"RGP5\"/>"));
    // The geoid definition lacks its name: the localization fails after its
    // point was read.
    const std::string failing = OstrelLocalizationXml(
        OstrelLocalizationParameters("not_provided", "legacy", "false"), point + "<jov:GeoidDefinition/>");
    // The second case has a well-formed localization and fails just because the listener turns it
    // down, so the clean-up is checked on that path as well.
    const struct {
        const char* what;
        std::string body;
        const char* refused;
    } cases[] = {
        {"the localization fails", failing, ""},
        {"the listener refuses the localization",
         OstrelLocalizationXml(OstrelLocalizationParameters("not_provided", "legacy", "false"), point),
         "localization"},
    };
    for (const auto& entry : cases) {
        OstrelCsReader read;
        // Must be set before the read, since the listener is called while the document is being
        // read.
        read.listener.refused.insert(entry.refused);
        EXPECT_EQ(read.Read(entry.body), result_code::DoneWithErrors) << entry.what;
        // A request left over would still hold the address of the dropped position and would write
        // there once RGP5 was linked.
        EXPECT_EQ(read.reader.GetPendingRequestCount(), 0u) << entry.what;
    }
    // Kept, the localization's point still waits for its base station.
    OstrelCsReader kept;
    // The counterpart to the loop above: the same point gives one waiting request when the
    // localization is kept. Without it, the 0 in the loop could also mean that no request had ever
    // been made.
    kept.Read(OstrelLocalizationXml(OstrelLocalizationParameters("not_provided", "legacy", "false"), point));
    EXPECT_EQ(kept.reader.GetPendingRequestCount(), 1u);
}

// A datum whose ellipsoid comes later and whose system then fails leaves no
// request on the freed datum.
TEST(OstrelCoordSystemsReadTest, FailedSystemTakesItsDatumReferences)
{
    OstrelCsReader read;
    // Two references are left open, ELL3 in the datum and DTM4 in the projection of the grid, and
    // nothing in the text defines them. The system itself has no id.
    EXPECT_EQ(read.Read("<jov:CoordSystems><jov:CoordSystemInfo><jov:TypeCS>grid</jov:TypeCS><jov:Datum>"
                        "<jov:Name>D</jov:Name><jov:Ellipsoid idRef=\"ELL3\"/></jov:Datum><jov:Grid>"
                        "<jov:Name>G</jov:Name><jov:Projection><jov:Datum idRef=\"DTM4\"/></jov:Projection></jov:Grid>"
                        "</jov:CoordSystemInfo></jov:CoordSystems>"),
              result_code::DoneWithErrors);
    // Both requests have to go, the one on the datum and the one made deeper down in the grid's
    // projection.
    EXPECT_EQ(read.reader.GetPendingRequestCount(), 0u);
}

} // namespace
} // namespace jov::ie
