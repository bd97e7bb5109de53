/*
 * Checks how planes, field reports, transmitter calibration records and building model records
 * behave in memory. The cases build an object, feed it through its setters and read the result
 * back, with attention to what a later call replaces and what a refused input leaves alone. The
 * calibration cases rely on a helper that writes runs of consecutive integers, so the value due in
 * the last table cell is known beforehand. Several containers are also read one position past
 * their end to fix what a missing entry looks like.
 */
#include "ieObjects/IEBimData.h"
#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IEFieldReport.h"
#include "ieObjects/IEPlane.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IEPolyLine.h"
#include "ieObjects/IEZelvioCalibration.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

TEST(PlaneTest, NewPlaneDefaults)
{
    DexPlane plane;
    EXPECT_EQ(plane.GetObjectType(), otPlane);
    EXPECT_EQ(plane.GetGridInterval(), 1.0);
    EXPECT_EQ(plane.GetGridIntervalCross(), 1.0);
    EXPECT_EQ(plane.GetCutFillRatio(), 1.0);
    EXPECT_EQ(plane.GetExtraImportVolume(), 0.0);
    EXPECT_TRUE(plane.GetGridVisible());
    EXPECT_TRUE(plane.GetActive());
    EXPECT_TRUE(plane.GetValid());
    EXPECT_EQ(plane.GetElevationMode(), 0);
    EXPECT_EQ(plane.GetPlotMode(), DexPlane::Plotted);
    EXPECT_FALSE(plane.HasPointRef());
    EXPECT_FALSE(plane.GetPoint().IsValid());
    EXPECT_FALSE(plane.GetBoundary());
}

TEST(PlaneTest, OwnPointReplacesThePointReference)
{
    DexDesignPoint point;
    point.GetStation().Set(1, 2, 3);
    DexPlane plane;
    // The plane reads its reference point through this pointer, so the X of 1 below comes from the
    // design point and not from a value stored in the plane.
    plane.SetPointRef(&point);
    EXPECT_EQ(plane.GetReferencePoint().X, 1);

    DexStation own(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind);
    own.Set(7, 8, 9);
    // Setting an own point also drops the reference. If the reference stayed, GetReferencePoint
    // could still answer 1 instead of 7.
    plane.SetPoint(own);
    EXPECT_FALSE(plane.HasPointRef());
    EXPECT_EQ(plane.GetReferencePoint().X, 7);
}

TEST(PlaneTest, BoundaryFallAndDrawing)
{
    DexPlane plane;
    auto boundary = boost::make_shared<DexPolyLine>(false);
    auto properties = std::make_unique<DexDrawLineProperties>();
    // The raw pointer is taken before the move, because properties is empty afterwards and the
    // identity check needs the address.
    DexDrawLineProperties* given = properties.get();
    plane.SetBoundary(boundary, std::move(properties));
    EXPECT_EQ(plane.GetBoundary(), boundary);
    // The line properties passed to the plane end up on the boundary polyline itself, as the same
    // object.
    EXPECT_EQ(boundary->GetDrawProperties(), given);

    plane.SetFall(45, 2, -1);
    double direction = 0, mainfall = 0, crossfall = 0;
    plane.GetFall(direction, mainfall, crossfall);
    EXPECT_EQ(direction, 45);
    EXPECT_EQ(mainfall, 2);
    EXPECT_EQ(crossfall, -1);

    plane.SetMainfallGridLineStyle(std::make_unique<DexDrawLineProperties>());
    // A second style replaces the first, and setting the mainfall style leaves the crossfall style
    // unset.
    plane.SetMainfallGridLineStyle(std::make_unique<DexDrawLineProperties>());
    EXPECT_NE(plane.GetMainfallGridLineStyle(), nullptr);
    EXPECT_EQ(plane.GetCrossfallGridLineStyle(), nullptr);
}

TEST(FieldReportTest, ImagesTakeTheirBytesWithoutCopy)
{
    DexImageInfo image;
    EXPECT_EQ(image.GetFormat(), DexImageInfo::FormatJpeg);
    std::vector<std::uint8_t> bytes{1, 2, 3};
    // TakeData swaps buffers. The first call leaves the caller with the image's empty buffer, and
    // the second hands back 1, 2, 3 while the image keeps the single byte 9. That is why the
    // report later finds one byte in image 0.
    image.TakeData(bytes);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(image.GetData().size(), 3u);
    std::vector<std::uint8_t> other{9};
    image.TakeData(other);
    EXPECT_EQ(other, (std::vector<std::uint8_t>{1, 2, 3}));

    DexFieldReport report(true);
    EXPECT_TRUE(report.IsNEZ());
    EXPECT_EQ(report.GetDistUnit(), 0);
    report.AddImage(image);
    report.AddImage(DexImageInfo());
    EXPECT_EQ(report.GetImageCount(), 2);
    EXPECT_EQ(report.GetImage(0)->GetData().size(), 1u);
    // The two wrong indexes differ on purpose: one past the end gives null, while a negative index
    // throws.
    EXPECT_EQ(report.GetImage(2), nullptr);
    EXPECT_THROW(report.GetImage(-1), std::out_of_range);

    report.SetCoords({u"1 2 3", u"4 5 6"});
    EXPECT_EQ(report.GetCoords().size(), 2u);
    report.SetNote(u"wet");
    EXPECT_EQ(report.GetNote(), CJovStringW(u"wet"));
}

TEST(TransmitterTest, SerialNumberDecidesValidity)
{
    DexTransmitterData unit;
    EXPECT_FALSE(unit.IsValid());
    // The flag set here does not last, since setting the serial number decides validity again: an
    // empty number clears it and TX123 sets it.
    unit.SetValid(true);
    unit.SetSerialNumber(u"");
    EXPECT_FALSE(unit.IsValid());
    unit.SetSerialNumber(u"TX123");
    EXPECT_TRUE(unit.IsValid());
}

TEST(TransmitterTest, SetLLHDecidesValidity)
{
    // The rows show the rule: latitude and longitude must not be zero, with 1e-13 counted as zero,
    // and the height must be a number. Negative coordinates and a height of 0 are accepted.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double lat, lon, height;
        bool valid;
    } cases[] = {
        {60, 25, 10, true}, {0, 25, 10, false}, {60, 1e-13, 10, false}, {60, 25, nan, false}, {-33, -70, 0, true},
    };
    for (const auto& c : cases) {
        DexTransmitterInfo info(nullptr);
        // The flag starts as the opposite of the expected result, so the check passes only if
        // SetLLH writes it, both when setting and when clearing.
        info.SetValid(!c.valid);
        info.SetLLH(c.lat, c.lon, c.height);
        EXPECT_EQ(info.IsValid(), c.valid) << c.lat << " " << c.lon << " " << c.height;
    }
}

// Writes count consecutive integers starting at value, with the separator between them but not at
// the ends. Numbers(3) gives "7 8 9", and an empty text results when count is 0.
std::u16string Numbers(int count, const char16_t* separator = u" ", int value = 7)
{
    std::u16string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += separator;
        for (char c : std::to_string(value + i))
            text += char16_t(c);
    }
    return text;
}

TEST(TransmitterTest, CalibrationTableText)
{
    DexTransmitterData unit;
    unit.SetCalibrationValue(3, 9, 99);
    // Row 4 lies outside the table, so the write is dropped and reading the same cell gives 0.
    unit.SetCalibrationValue(4, 0, 5);
    EXPECT_EQ(unit.GetCalibrationValue(4, 0), 0);

    // The table holds 4 rows of 10 values, and cell (3, 9) takes the fortieth. Forty numbers from
    // 7 end at 46. Thirty-nine are also accepted and leave that cell at its earlier 99, but 38 or
    // 41 are refused. Values must fit 16 bits: from 32740 the last would be 32779, above 32767,
    // while from -32768 it is -32729.
    const struct {
        std::u16string text;
        bool accepted;
        std::int16_t last;
    } cases[] = {
        {Numbers(40), true, 46},
        {Numbers(39), true, 99},
        {Numbers(40, u"   "), true, 46},
        {Numbers(41), false, 99},
        {Numbers(38), false, 99},
        {Numbers(39) + u" x", false, 99},
        {Numbers(40, u" ", 32740), false, 99},
        {Numbers(40, u" ", -32768), true, -32729},
    };
    for (const auto& c : cases) {
        DexTransmitterData table;
        // The marker 99 shows whether parsing reached the last cell.
        table.SetCalibrationValue(3, 9, 99);
        CJovStringW error;
        EXPECT_EQ(table.ParseCalibrationData(CJovStringW(c.text), &error), c.accepted);
        EXPECT_EQ(table.GetCalibrationValue(3, 9), c.last);
        if (!c.accepted) {
            EXPECT_EQ(error, CJovStringW(u"Transmitter data is not well formatted"));
            EXPECT_EQ(table.GetCalibrationValue(0, 0), 0) << "a refused text changes nothing";
        }
    }

    // Parsing and formatting must be inverses for single-space text, negative numbers included.
    DexTransmitterData written;
    ASSERT_TRUE(written.ParseCalibrationData(CJovStringW(Numbers(40, u" ", -20))));
    EXPECT_EQ(written.FormatCalibrationData(), CJovStringW(Numbers(40, u" ", -20)));
}

TEST(TransmitterTest, CalibrationKeepsFourSetUps)
{
    DexZelvioCalibration calibration(false);
    EXPECT_FALSE(calibration.IsDefault());
    // Five are offered but four are kept. The extra one is ignored, so index 4 reads as empty.
    for (int i = 0; i < 5; ++i)
        calibration.AddTransmitterInfo(boost::make_shared<DexTransmitterInfo>(nullptr));
    EXPECT_EQ(calibration.GetTransmitterInfoCount(), 4);
    EXPECT_TRUE(calibration.GetTransmitterInfo(3));
    EXPECT_FALSE(calibration.GetTransmitterInfo(4));
}

TEST(BimTest, NewProjectDefaults)
{
    DexBimProject project;
    EXPECT_TRUE(project.IsVisible());
    EXPECT_EQ(project.GetDistanceUnits(), 0);
    EXPECT_EQ(project.GetScaleUnits(), 0);
    EXPECT_EQ(project.GetInsertionPoint(), nullptr);
    EXPECT_EQ(project.GetRotation(), 0);
    EXPECT_EQ(project.GetScale(), 1.0);
    EXPECT_EQ(project.GetElementCount(), 0);
    EXPECT_FALSE(project.GetModel(0));

    DexBimProjectDictionary dictionary;
    dictionary.AddProject(boost::make_shared<DexBimProject>());
    EXPECT_TRUE(dictionary.GetProject(0));
    EXPECT_FALSE(dictionary.GetProject(1));
}

TEST(BimTest, ElementsShareAttributeSets)
{
    auto set = boost::make_shared<DexBimAttributeSet>();
    DexBimElement first, second;
    first.SetAttributeSet(set);
    second.SetAttributeSet(set);
    // The attribute is added after both elements received the set, so seeing it through each of
    // them proves they hold the same set and not copies.
    set->AddAttribute(DexBimAttribute(u"Material", u"Concrete"));
    EXPECT_EQ(second.GetAttributeSet()->GetAttributeCount(), 1);
    EXPECT_EQ(first.GetAttributeSet()->GetAttribute(0).GetValue(), CJovStringW(u"Concrete"));

    first.AddAdditionalAttribute(DexBimAttribute(u"Fire", u"R60"));
    EXPECT_EQ(first.GetAdditionalAttribute(0).GetName(), CJovStringW(u"Fire"));
    // A missing additional attribute is returned as one with an empty name, not as an error.
    EXPECT_TRUE(first.GetAdditionalAttribute(1).GetName().IsEmpty());
    EXPECT_TRUE(first.IsVisible());
}

TEST(BimTest, ModelFolderStaysInsideTheProjectsFolder)
{
    // The project name becomes a single folder name. Slashes of both kinds turn into underscores,
    // and the names "." and ".." become "_" altogether. Dots inside a longer name stay, as in
    // ".._.._x", because without separators they no longer lead to another folder.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"P", u".extdata\\BimProjects\\P\\"},
        {u"..", u".extdata\\BimProjects\\_\\"},
        {u".", u".extdata\\BimProjects\\_\\"},
        {u"..\\..\\x", u".extdata\\BimProjects\\.._.._x\\"},
        {u"a/b", u".extdata\\BimProjects\\a_b\\"},
    };
    for (const auto& [name, folder] : cases) {
        DexBimModel model{CJovStringW(name)};
        EXPECT_EQ(model.GetDataFolderSuffix(), CJovStringW(folder));
        EXPECT_TRUE(model.IsWholeFolder());
    }
}

} // namespace
