// Two datasets with their surfaces, alignments and plan objects, a block
// insert without block and a BIM project without root element, written
// through the program's own format rows (the plain document and the
// package) and read back: every record comes back in its dataset with its
// fields, nothing is refused and nothing is said.

#include "OstrelWriterTestSupport.h"

#include "exporter/OstrelXmlZipExporter.h"
#include "importer/OstrelXmlZipImporter.h"

#include "TempFolder.h"
#include "ieDefinitions/IEFormatsData.h"
#include "ieObjects/IEAlignment.h"
#include "ieObjects/IEAlignmentElements.h"
#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieObjects/IEBimData.h"
#include "ieObjects/IEBlockDefinition.h"
#include "ieObjects/IEBlockInsert.h"
#include "ieObjects/IEData.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IEObjects.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IEPolyLine.h"
#include "ieObjects/IESurface.h"
#include "ieUtils/IEExporter.h"
#include "ieUtils/IEImporter.h"
#include "ieUtils/IEResultCodes.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace jov::ie {
namespace {

using jov::test::TempFolder;
using jov::test::Utf8;
using test::Wide;

const DexFormat& DatasetsTripFormat(const char* extension)
{
    const DexFormat* format = DexFormatsData::Instance()->FindFormatByExtension(Wide(extension), true);
    // The function returns a reference and so has nothing to hand back when the row is missing. An
    // ASSERT needs a void function, whereas an exception ends the test with the extension in its
    // message.
    if (!format)
        throw std::runtime_error(std::string("no format row for ") + extension);
    return *format;
}

// Builds a station with X as north and Y as east, in the order of the parameters. Kind and flags
// are the same for every station of the document, so the stations differ in name and position
// alone.
DexStation DatasetsTripStation(const std::string& name, double north, double east, double height)
{
    DexStation station(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind);
    station.SetName(Wide(name.c_str()));
    station.X = north;
    station.Y = east;
    station.Z = height;
    station.SetCoordinateKind(4);
    // FlagManual is the number of a bit, not a mask, so it has to be shifted before it is stored.
    station.SetPointFlags(1 << DexStation::FlagManual);
    return station;
}

// Hands the object to the dataset and returns a plain pointer to it, so that the caller can refer
// to it afterwards, as the polyline does with its two points. The pointer does not own the object
// and must not be deleted.
template <class Object> Object* DatasetsTripAdd(DexDataset& dataset, std::unique_ptr<Object> object)
{
    // Taken before the move, because the unique_ptr is empty afterwards.
    Object* added = object.get();
    // AddObject takes a unique_ptr to the base class by reference. A unique_ptr to the derived
    // class would not bind to that, so the object first moves into a named pointer of the base
    // type.
    std::unique_ptr<DexObject> owned(std::move(object));
    dataset.AddObject(owned);
    return added;
}

// One dataset's records, told apart by the offset and the prefix.
void FillDatasetsTripDataset(DexData& data, DexDataset& dataset, const std::string& prefix, double offset,
                             const boost::shared_ptr<DexBlockDefinition>& block)
{
    // The points go in before the line, which needs their addresses. Their index in the dataset
    // also matters, since the comparison walks through the objects by index.
    auto* first = DatasetsTripAdd(dataset, std::make_unique<DexDesignPoint>());
    first->SetStation(DatasetsTripStation(prefix + "P1", offset + 1, 2, 3));
    auto* second = DatasetsTripAdd(dataset, std::make_unique<DexDesignPoint>());
    second->SetStation(DatasetsTripStation(prefix + "P2", offset + 4, 5, 6));
    auto line = std::make_unique<DexPolyLine>(true);
    line->SetName(Wide((prefix + "L").c_str()));
    line->AddReference(first, 0, false);
    line->AddReference(second, 0, false);
    DatasetsTripAdd(dataset, std::move(line));
    auto inserted = std::make_unique<DexBlockInsert>();
    inserted->SetStation(DatasetsTripStation(prefix + "Tree", offset + 7, 8, 0));
    // Both datasets insert the same definition, so the document holds it once and the read-back
    // must find exactly one.
    inserted->SetBlockDefinition(block);
    inserted->SetRotation(15);
    DatasetsTripAdd(dataset, std::move(inserted));
    // An insert without a definition. The comparison expects it back as an insert that still has
    // none, with its station and rotation kept.
    auto lone = std::make_unique<DexBlockInsert>();
    lone->SetStation(DatasetsTripStation(prefix + "Lone", offset + 9, 9, 0));
    lone->SetRotation(30);
    DatasetsTripAdd(dataset, std::move(lone));

    auto surface = std::make_unique<DexSurface>();
    surface->SetName(Wide((prefix + "Ground").c_str()));
    // Lays out the corners of a 10 by 10 square with rising heights. i / 2 is an integer division
    // on purpose: i = 0 to 3 gives (offset, 0, 100), (offset + 10, 0, 101), (offset, 10, 102) and
    // (offset + 10, 10, 103).
    for (int i = 0; i < 4; ++i)
        surface->AddPoint(DexPosition3D(offset + (i % 2) * 10.0, (i / 2) * 10.0, 100.0 + i));
    // The vertices are indexes from 0 into the points just added. The two triangles share the edge
    // between points 1 and 2, fill the square and run round in the same sense.
    DexTriangle lower;
    lower.Vertices[0] = 0;
    lower.Vertices[1] = 1;
    lower.Vertices[2] = 2;
    surface->AddTriangle(lower);
    DexTriangle upper;
    upper.Vertices[0] = 1;
    upper.Vertices[1] = 3;
    upper.Vertices[2] = 2;
    surface->AddTriangle(upper);
    dataset.AddSurface(std::move(surface));

    auto horizontal = std::make_unique<DexHorizontalAlignment>();
    horizontal->SetName(Wide((prefix + "H").c_str()));
    auto straight = std::make_unique<DexLine2D>();
    // Length, direction and end points describe the same line and have to agree: from offset to
    // offset + 10 along X is a length of 10 in direction 0.
    straight->SetValue(DexLine2D::Length, 10);
    straight->SetValue(DexLine2D::Direction, 0);
    straight->SetPoint(DexLine2D::PointStart, DexPosition2D(offset, 0));
    straight->SetPoint(DexLine2D::PointEnd, DexPosition2D(offset + 10, 0));
    horizontal->AddElement(std::move(straight));
    // The plain pointer is kept because the data takes over the part on the next line, while the
    // alignment further down still has to refer to it. The vertical part is handled the same way.
    IDexAlignmentPart* horizontalPart = horizontal.get();
    data.AddAlignmentPart(std::move(horizontal));
    auto vertical = std::make_unique<DexVerticalAlignment>();
    vertical->SetName(Wide((prefix + "V").c_str()));
    // Makes two section points: station 0 at elevation 100 and station 10 at elevation 101, which
    // spans the alignment's length of 10.
    for (const double station : {0.0, 10.0}) {
        auto point = std::make_unique<DexLongSection>(1);
        point->SetValue(DexLongSection::Station, station);
        point->SetValue(DexLongSection::Elevation, 100 + station / 10);
        vertical->AddLongSection(std::move(point));
    }
    IDexAlignmentPart* verticalPart = vertical.get();
    data.AddAlignmentPart(std::move(vertical));
    auto alignment = std::make_unique<DexAlignment>();
    alignment->SetName(Wide((prefix + "Road").c_str()));
    alignment->SetLength(10);
    // The parts are owned by the data and the alignment is merely told about them, so they are
    // added to the data first. One SetPart serves both; the comparison later fetches them by kind.
    alignment->SetPart(horizontalPart);
    alignment->SetPart(verticalPart);
    dataset.AddAlignment(std::move(alignment));
}

void FillDatasetsTripDocument(DexData& data)
{
    auto block = boost::make_shared<DexBlockDefinition>();
    block->SetName(Wide("Oak"));
    block->SetRefPoint(DexPosition3D(1, 2, 0));
    auto trunk = boost::make_shared<DexDesignPoint>();
    trunk->SetStation(DatasetsTripStation("Trunk", 0, 0, 0));
    // The block holds an object of its own, a point outside both datasets. It must not turn up
    // among their objects, which the comparison of the object counts would notice.
    block->AddObject(trunk);
    data.GetBlockDefinitions().AddBlockDefinition(block, false);
    // Both datasets have to be added before they are filled, as the filling gets them back by
    // index.
    data.AddDataset(std::make_unique<DexDataset>(Wide("North site")));
    data.AddDataset(std::make_unique<DexDataset>(Wide("South site")));
    FillDatasetsTripDataset(data, *data.GetDataset(0), "N", 0, block);
    // The prefix and the offset of 1000 keep the records apart: the first point is NP1 at X = 1 in
    // the north and SP1 at X = 1001 in the south. A record read into the wrong dataset fails on
    // both name and position.
    FillDatasetsTripDataset(data, *data.GetDataset(1), "S", 1000, block);
    // The project gets a name and nothing else, so it has no root element when it is written.
    auto project = boost::make_shared<DexBimProject>();
    project->SetName(Wide("Shed"));
    data.GetBimProjects().AddProject(project);
}

// Names must match exactly, coordinates to 1e-6, which leaves room for the rounding of numbers
// written as text.
void ExpectSameStation(const DexStation& a, const DexStation& b)
{
    EXPECT_EQ(Utf8(a.GetName()), Utf8(b.GetName()));
    EXPECT_NEAR(a.X, b.X, 1e-6) << Utf8(a.GetName());
    EXPECT_NEAR(a.Y, b.Y, 1e-6) << Utf8(a.GetName());
    EXPECT_NEAR(a.Z, b.Z, 1e-6) << Utf8(a.GetName());
}

// Compares by index, so the order of the records is part of the check. A failed ASSERT leaves just
// this function: the rest of this dataset is skipped, but the test goes on to the other one.
void ExpectSameDataset(const DexDataset& a, const DexDataset& b)
{
    EXPECT_EQ(Utf8(a.GetName()), Utf8(b.GetName()));
    ASSERT_EQ(a.GetObjectCount(), b.GetObjectCount()) << Utf8(a.GetName());
    for (int i = 0; i < a.GetObjectCount(); ++i) {
        const DexObject* x = a.GetObject(i);
        const DexObject* y = b.GetObject(i);
        // Has to stop here on a mismatch, because the casts of y to a reference below throw
        // std::bad_cast if the object is of another class.
        ASSERT_EQ(x->GetObjectType(), y->GetObjectType()) << i;
        EXPECT_EQ(Utf8(x->GetName()), Utf8(y->GetName())) << i;
        if (const auto* point = dynamic_cast<const DexDesignPoint*>(x)) {
            ExpectSameStation(point->GetStation(), dynamic_cast<const DexDesignPoint&>(*y).GetStation());
        } else if (const auto* line = dynamic_cast<const DexPolyLine*>(x)) {
            const auto& back = dynamic_cast<const DexPolyLine&>(*y);
            ASSERT_EQ(line->GetReferenceCount(), back.GetReferenceCount());
            // The two documents hold different objects, so pointers cannot be compared; the names
            // of the referenced objects stand for them, in their order along the line.
            for (int k = 0; k < line->GetReferenceCount(); ++k)
                EXPECT_EQ(Utf8(line->GetReferencedObject(k)->GetName()), Utf8(back.GetReferencedObject(k)->GetName()));
        } else if (const auto* insert = dynamic_cast<const DexBlockInsert*>(x)) {
            const auto& back = dynamic_cast<const DexBlockInsert&>(*y);
            ExpectSameStation(insert->GetStation(), back.GetStation());
            EXPECT_NEAR(insert->GetRotation(), back.GetRotation(), 1e-9);
            // Compares presence first, so a definition lost or gained is reported, and the names
            // are read only if both sides have one. For the lone inserts both are false and the
            // check passes.
            EXPECT_EQ(bool(insert->GetBlockDefinition()), bool(back.GetBlockDefinition()));
            if (insert->GetBlockDefinition() && back.GetBlockDefinition())
                EXPECT_EQ(Utf8(insert->GetBlockDefinition()->GetName()), Utf8(back.GetBlockDefinition()->GetName()));
        }
    }
    ASSERT_EQ(a.GetSurfaceCount(), b.GetSurfaceCount()) << Utf8(a.GetName());
    for (int s = 0; s < a.GetSurfaceCount(); ++s) {
        const DexSurface& x = *a.GetSurface(s);
        const DexSurface& y = *b.GetSurface(s);
        EXPECT_EQ(Utf8(x.GetName()), Utf8(y.GetName()));
        ASSERT_EQ(x.GetPointCount(), y.GetPointCount());
        for (int i = 0; i < x.GetPointCount(); ++i) {
            EXPECT_NEAR(x.GetPoint(i).X, y.GetPoint(i).X, 1e-6);
            EXPECT_NEAR(x.GetPoint(i).Y, y.GetPoint(i).Y, 1e-6);
            EXPECT_NEAR(x.GetPoint(i).Z, y.GetPoint(i).Z, 1e-6);
        }
        ASSERT_EQ(x.GetTriangleCount(), y.GetTriangleCount());
        // The indexes are compared exactly. This relies on the points coming back in their order,
        // which the loop above has checked.
        for (int i = 0; i < x.GetTriangleCount(); ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(x.GetTriangle(i).Vertices[k], y.GetTriangle(i).Vertices[k]);
    }
    ASSERT_EQ(a.GetAlignmentCount(), b.GetAlignmentCount()) << Utf8(a.GetName());
    for (int i = 0; i < a.GetAlignmentCount(); ++i) {
        const DexAlignment& x = *a.GetAlignment(i);
        const DexAlignment& y = *b.GetAlignment(i);
        EXPECT_EQ(Utf8(x.GetName()), Utf8(y.GetName()));
        EXPECT_NEAR(x.GetLength(), y.GetLength(), 1e-9);
        // The read alignment may lack its parts, and they are used through the pointer right
        // below, so the function must end here if one is null. The original has both from the
        // filling.
        ASSERT_NE(y.GetHorizontalAlignment(), nullptr);
        ASSERT_NE(y.GetPart(IDexAlignmentPart::KindVertical), nullptr);
        EXPECT_EQ(Utf8(x.GetHorizontalAlignment()->GetName()), Utf8(y.GetHorizontalAlignment()->GetName()));
        EXPECT_EQ(Utf8(x.GetPart(IDexAlignmentPart::KindVertical)->GetName()), Utf8(y.GetPart(IDexAlignmentPart::KindVertical)->GetName()));
        const auto& xh = dynamic_cast<const DexHorizontalAlignment&>(*x.GetHorizontalAlignment());
        const auto& yh = dynamic_cast<const DexHorizontalAlignment&>(*y.GetHorizontalAlignment());
        ASSERT_EQ(xh.GetElementCount(), yh.GetElementCount());
        for (int k = 0; k < xh.GetElementCount(); ++k) {
            // Start and end points are enough to place the straight element; its X values carry
            // the dataset's offset, so 0 to 10 in one and 1000 to 1010 in the other.
            EXPECT_NEAR(xh.GetElement(k)->GetStartPoint().X, yh.GetElement(k)->GetStartPoint().X, 1e-6);
            EXPECT_NEAR(xh.GetElement(k)->GetStartPoint().Y, yh.GetElement(k)->GetStartPoint().Y, 1e-6);
            EXPECT_NEAR(xh.GetElement(k)->GetEndPoint().X, yh.GetElement(k)->GetEndPoint().X, 1e-6);
            EXPECT_NEAR(xh.GetElement(k)->GetEndPoint().Y, yh.GetElement(k)->GetEndPoint().Y, 1e-6);
        }
        const auto& xv = dynamic_cast<const DexVerticalAlignment&>(*x.GetPart(IDexAlignmentPart::KindVertical));
        const auto& yv = dynamic_cast<const DexVerticalAlignment&>(*y.GetPart(IDexAlignmentPart::KindVertical));
        ASSERT_EQ(xv.GetElementCount(), yv.GetElementCount());
        for (int k = 0; k < xv.GetElementCount(); ++k) {
            EXPECT_NEAR(xv.GetElement(k)->GetValue(DexLongSection::Station),
                        yv.GetElement(k)->GetValue(DexLongSection::Station), 1e-6);
            EXPECT_NEAR(xv.GetElement(k)->GetValue(DexLongSection::Elevation),
                        yv.GetElement(k)->GetValue(DexLongSection::Elevation), 1e-6);
        }
    }
}

TEST(OstrelDatasetsRoundTripTest, EveryRecordComesBackInItsDatasetWithNothingRefused)
{
    // The same document goes through the plain form and the package; the trace adds the extension
    // to each failure message, which would otherwise not tell the two apart.
    for (const char* extension : {".oxl", ".oxlzip"}) {
        SCOPED_TRACE(extension);
        TempFolder folder;
        DexData original;
        FillDatasetsTripDocument(original);
        const DexFormat& format = DatasetsTripFormat(extension);
        const auto path = folder.Wide((std::string("job") + extension).c_str());
        // Lives through both the export and the import, so the empty log expected after the import
        // covers the two steps together.
        test::OstrelTestLogger logger;
        ASSERT_EQ(ExportData(&original, path, &format, nullptr, &CreateOstrelXmlExporter), result_code::Success);

        DexData back;
        // Has to be set before the import starts. The value is used as a folder with its closing
        // slash, so the slash is added by hand.
        back.GetSettings().PackageFilesFolder = folder.Wide("files") + u'/';
        ASSERT_EQ(ImportData(&back, path, &format, nullptr, &CreateOstrelXmlImporter), result_code::Success);
        EXPECT_EQ(logger.Texts(), std::vector<std::string>{});

        // An ASSERT, because the lines below fetch datasets 0 and 1 without asking whether they
        // exist.
        ASSERT_EQ(back.GetDatasetCount(), 2);
        ExpectSameDataset(*original.GetDataset(0), *back.GetDataset(0));
        ExpectSameDataset(*original.GetDataset(1), *back.GetDataset(1));
        // One definition for the four inserts: two of them refer to it and two have none, and
        // reading must not make a copy for each dataset.
        ASSERT_EQ(back.GetBlockDefinitions().GetBlockDefinitionCount(), 1);
        EXPECT_EQ(Utf8(back.GetBlockDefinitions().GetBlockDefinition(0)->GetName()), "Oak");
        ASSERT_EQ(back.GetBimProjects().GetProjectCount(), 1);
        EXPECT_EQ(Utf8(back.GetBimProjects().GetProject(0)->GetName()), "Shed");
        // A missing root element is a valid state and has to come back as missing, not as an empty
        // element made up by the reader.
        EXPECT_FALSE(back.GetBimProjects().GetProject(0)->GetRootElement());
    }
}

} // namespace
} // namespace jov::ie
