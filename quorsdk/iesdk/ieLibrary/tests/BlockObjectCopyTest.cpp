// Expanding a block insert copies each object of its definition with the
// object's own Clone, inside the dataset's document. A cloner between two
// documents made for one insert would copy the same values but point the
// copies' references (layers, codes, styles, referenced objects, nested
// block definitions) at records of those documents, which go when the
// insert is done. These tests show, for every kind of plan object a block
// can hold, that both copies carry the same values, and that the clone's
// references are the live records of the block's own document.

#include "ieObjects/IEArcs.h"
#include "ieObjects/IEBlockDefinition.h"
#include "ieObjects/IEBlockInsert.h"
#include "ieObjects/IECoords.h"
#include "ieObjects/IEData.h"
#include "ieObjects/IEDataCloner.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IELayer.h"
#include "ieObjects/IEPhotoNotes.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IEPolyLine.h"
#include "ieObjects/IESurface.h"
#include "ieObjects/IETextLabel.h"

#include "TempFolder.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

// Every position an object owns, with its name and flags.
class BlockCopyPositionText : public DexPositionVisitor {
public:
    explicit BlockCopyPositionText(std::ostringstream& out) : m_out(out) {}
    bool Visit(DexStation& station) override
    {
        m_out << " @" << jov::test::Utf8(station.GetName()) << '(' << station.X << ',' << station.Y << ',' << station.Z << ";"
              << station.GetPointFlags() << ',' << station.GetCoordinateKind() << ')';
        return true;
    }

private:
    // Borrowed from BlockCopyValues, where the stream is declared before the visitor and so
    // outlives it.
    std::ostringstream& m_out;
};

// The values of a plan object as text; references by the names of what
// they designate, so that equal records of two documents read the same.
std::string BlockCopyValues(DexObject& object)
{
    std::ostringstream out;
    // Seventeen significant digits tell any two different doubles apart. At the default of six, a
    // small difference between the two transformed copies would vanish from the text.
    out.precision(17);
    out << "type " << object.GetObjectType() << " name " << jov::test::Utf8(object.GetName()) << " id " << jov::test::Utf8(object.GetId())
        << " state " << object.GetState() << " generated " << object.IsGenerated();
    // The layer is written by name because the two copies may point at different layer objects;
    // "-" stands for none.
    out << " layer " << (object.GetLayer() ? jov::test::Utf8(object.GetLayer()->GetName()) : "-") << '/'
        << object.IsLayerByCode();
    if (const IDexDrawProperties* properties = object.GetDrawProperties()) {
        DexColor color = 0;
        // Whether a colour is set is written beside its value, so an unset colour, left at 0 here,
        // does not read like a colour that is really 0.
        const bool hasColor = properties->GetColor(color);
        out << " draw " << properties->GetKind() << ' ' << hasColor << ' ' << color << ' '
            << properties->IsColorByLayer() << properties->IsColorByBlock() << properties->GetOption();
    }
    out << " codes " << object.GetCodeValuesCount();
    // -1 keeps an object without photo notes apart from one whose list of notes is empty.
    out << " notes " << (object.GetPhotoNotes() ? object.GetPhotoNotes()->GetPhotoNoteCount() : -1);
    // The visitor writes to the same stream, so the positions land between the common values and
    // the parts for each class.
    BlockCopyPositionText positions(out);
    object.VisitPositions(positions);
    // Each cast from here on is tried on its own and not as an else branch, so an object that
    // belongs to several of these classes writes the part of each.
    if (auto* line = dynamic_cast<DexPolyLine*>(&object)) {
        out << " line " << line->IsReferenceMode() << line->IsClosed() << ' ' << line->GetLineAttribute() << ' '
            << line->GetSecondAttribute() << ' ' << line->GetThirdAttribute();
        for (int i = 0; i < line->GetPointCount(); ++i) {
            out << " [" << line->IsGap(i) << ' ' << line->GetBulge(i);
            // The referenced object is written out in full by recursion, so a reference leading
            // back to its own line would never end. The line of references built below designates
            // a plain design point.
            if (DexObject* referenced = line->GetReferencedObject(i))
                out << " -> " << BlockCopyValues(*referenced);
            out << ']';
        }
    }
    if (auto* label = dynamic_cast<DexTextLabel*>(&object)) {
        // Initialised so that the text is defined even when the label reports no box.
        double width = 0;
        double height = 0;
        const bool box = label->GetBoundingBox(width, height);
        out << " label " << jov::test::Utf8(label->GetText()) << ' ' << label->GetRotation() << ' ' << label->GetHeight() << ' '
            << jov::test::Utf8(label->GetFontName()) << ' ' << box << ' ' << width << ' ' << height << ' '
            << label->GetLineSpaceFactor();
    }
    if (auto* arc = dynamic_cast<DexArc*>(&object))
        out << " arc " << arc->GetValue(0) << ' ' << arc->GetValue(1) << ' ' << arc->GetValue(2);
    if (auto* circle = dynamic_cast<DexCircle*>(&object))
        out << " circle " << circle->GetValue(0);
    if (auto* ptl = dynamic_cast<DexPtlPoint*>(&object))
        out << " ptl " << jov::test::Utf8(ptl->GetFirstPointIdRefs()) << ' ' << jov::test::Utf8(ptl->GetSecondPointIdRefs()) << ' '
            << ptl->GetPtlMode();
    if (auto* multi = dynamic_cast<DexMultiCoordPoint*>(&object))
        out << " kinds " << multi->GetKindStationCount();
    if (auto* sheet = dynamic_cast<DexSheetPoint*>(&object))
        out << " offsets " << sheet->GetOffsetStationCount();
    if (auto* insert = dynamic_cast<DexBlockInsert*>(&object)) {
        out << " insert " << insert->GetScale(0) << ' ' << insert->GetScale(1) << ' ' << insert->GetRotation() << ' '
            << jov::test::Utf8(insert->GetTextAttribute());
        if (const auto definition = insert->GetBlockDefinition()) {
            out << " block " << jov::test::Utf8(definition->GetName()) << " {";
            // Nested definitions are expanded by recursion too; a definition that contained an
            // insert of itself would not terminate.
            for (int i = 0; i < definition->GetObjectCount(); ++i)
                if (const auto inner = definition->GetObject(unsigned(i)))
                    out << ' ' << BlockCopyValues(*inner);
            out << " }";
        }
    }
    return out.str();
}

// Both the flags and the coordinate kind are the class defaults, so stations built here differ
// only in coordinates and name.
DexStation BlockCopyStation(double x, double y, double z, const char16_t* name = u"")
{
    DexStation station(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind);
    station.Set(x, y, z);
    station.SetName(name);
    return station;
}

// A point of the class at (1, 2, 3) with that name.
template <class Point>
std::unique_ptr<Point> BlockCopyPoint(const char16_t* name)
{
    // The point class needs only a default constructor and SetStation, which lets one template
    // serve several kinds.
    auto point = std::make_unique<Point>();
    point->SetStation(BlockCopyStation(1, 2, 3, name));
    return point;
}

// A block definition's document: its layer and a point that a polyline of
// references designates.
class BlockObjectCopyTest : public ::testing::Test {
protected:
    BlockObjectCopyTest()
    {
        auto layer = std::make_unique<DexLayer>();
        layer->SetName(u"BlockLayer");
        // The raw pointer has to be taken before the move, which leaves the unique pointer empty.
        // The document owns the layer from then on.
        m_layer = layer.get();
        m_document.GetLayers().AddLayer(std::move(layer));
        // The dataset must be in place before the point is added, since the point goes into
        // dataset 0.
        m_document.AddDataset(std::make_unique<DexDataset>(CJovStringW(u"D")));
        auto point = std::make_unique<DexDesignPoint>();
        point->SetStation(BlockCopyStation(4, 5, 6, u"Ref"));
        m_referenced = point.get();
        m_document.GetDataset(0)->AddObject(std::move(point));
    }

    // The attributes every kind shares.
    void Decorate(DexObject& object, const char16_t* id)
    {
        // Sets the attributes on the source before it is copied, so that both ways of copying have
        // to carry them over. Draw properties and photo notes are made anew in each call and
        // handed over, so no two sources share them.
        object.SetId(id);
        object.SetLayer(m_layer, false);
        auto properties = std::make_unique<DexDrawLineProperties>();
        properties->SetColor(0x123456);
        object.SetDrawProperties(std::move(properties));
        auto notes = std::make_unique<DexPhotoNotes>();
        notes->AddPhotoNote(std::make_unique<DexPhotoNote>());
        object.SetPhotoNotes(std::move(notes));
    }

    // Owns the layer and the point that the two pointers below borrow; they stay valid only while
    // the document keeps both.
    DexData m_document;
    DexLayer* m_layer = nullptr;
    DexDesignPoint* m_referenced = nullptr;
};

TEST_F(BlockObjectCopyTest, CloneAndClonerCopyCarryTheSameValuesForEveryKind)
{
    // A definition with one point in it, so that the text of the block insert has nested content
    // to compare. The test, the document and the inserts built below refer to this one object.
    auto inner = boost::make_shared<DexBlockDefinition>();
    inner->SetName(u"Inner");
    {
        auto point = boost::make_shared<DexDesignPoint>();
        point->SetStation(BlockCopyStation(1, 1, 0, u"InnerPoint"));
        inner->AddObject(point);
    }
    m_document.GetBlockDefinitions().AddBlockDefinition(inner, false);

    // A label for failure messages and a factory. A factory gives the loop a fresh source to
    // decorate and copy.
    struct Kind {
        const char* what;
        std::function<std::unique_ptr<DexObject>()> make;
    };
    const Kind kinds[] = {
        {"design point", [] { return BlockCopyPoint<DexDesignPoint>(u"P1"); }},
        {"PTL point",
         [] {
             auto point = BlockCopyPoint<DexPtlPoint>(u"T1");
             point->SetPtlData(u"A", u"B", 2);
             return point;
         }},
        {"multi-coordinate point", [] { return BlockCopyPoint<DexMultiCoordPoint>(u"M1"); }},
        {"sheet point",
         [] {
             // Unlike the other points, this one gets its name directly and its coordinates
             // through an offset station, which it takes over.
             auto point = std::make_unique<DexSheetPoint>();
             point->SetName(u"S1");
             auto offset = std::make_unique<DexOffsetStation>(DexStation::DefaultPointFlags,
                                                              DexStation::DefaultCoordinateKind);
             offset->Set(7, 8, 9);
             point->AddOffsetStation(std::move(offset));
             return point;
         }},
        {"polyline",
         [] {
             auto line = std::make_unique<DexPolyLine>(false);
             line->SetName(u"L1");
             line->AddVertex(BlockCopyStation(0, 0, 0), false);
             // Only the middle vertex has the flag set, so a copy that lost the flag or moved it
             // to a neighbour would read differently.
             line->AddVertex(BlockCopyStation(1, 0, 0), true);
             line->AddVertex(BlockCopyStation(1, 1, 0), false);
             // Three different values, so that attributes swapped in a copy would show.
             line->SetLineAttribute(3);
             line->SetSecondAttribute(5);
             line->SetThirdAttribute(7);
             return line;
         }},
        {"polyline of references",
         [this] {
             // The line owns no vertices but designates the fixture's point, which is why the
             // factory captures the fixture. The checks at the end of the loop look for this same
             // pointer.
             auto line = std::make_unique<DexPolyLine>(true);
             line->SetName(u"R1");
             line->AddReference(m_referenced, 0.5, false);
             return line;
         }},
        {"area",
         [] {
             auto area = std::make_unique<DexArea>(false);
             area->SetName(u"A1");
             area->AddVertex(BlockCopyStation(0, 0, 0), false);
             area->AddVertex(BlockCopyStation(2, 0, 0), false);
             area->AddVertex(BlockCopyStation(2, 2, 0), false);
             // Closed by its flag; the first vertex is not repeated at the end.
             area->SetClosed(true);
             return area;
         }},
        {"breakline",
         [] {
             auto line = std::make_unique<DexBreakline>(DexBreakline::KindStandard, false);
             line->SetName(u"B1");
             line->AddVertex(BlockCopyStation(0, 0, 1), false);
             line->AddVertex(BlockCopyStation(3, 0, 2), false);
             return line;
         }},
        {"arc",
         [] {
             auto arc = std::make_unique<DexArc>();
             arc->SetStation(BlockCopyStation(1, 1, 0, u"Arc1"));
             // An arc keeps its three values by index, and BlockCopyValues reads back the same
             // indices 0 to 2.
             arc->SetValue(0, 2.5);
             arc->SetValue(1, 10);
             arc->SetValue(2, 80);
             return arc;
         }},
        {"circle",
         [] {
             auto circle = std::make_unique<DexCircle>();
             circle->SetStation(BlockCopyStation(1, 1, 0, u"C1"));
             circle->SetValue(0, 4);
             return circle;
         }},
        {"text label",
         [] {
             auto label = std::make_unique<DexTextLabel>();
             label->SetStation(BlockCopyStation(1, 1, 0, u"Label1"));
             label->SetText(u"text");
             label->SetRotation(30);
             label->SetHeight(2);
             label->SetFontName(u"Font");
             // Unequal sides, so that width and height exchanged in a copy would show.
             label->SetBoundingBox(3, 1);
             label->SetLineSpaceFactor(1.5);
             return label;
         }},
        {"block insert",
         [inner] {
             auto insert = std::make_unique<DexBlockInsert>();
             insert->SetStation(BlockCopyStation(9, 9, 0, u"I1"));
             // The insert refers to the shared definition and does not get its own, which is what
             // the last check of the loop relies on. The two scales set next differ so that they
             // cannot be swapped unnoticed.
             insert->SetBlockDefinition(inner);
             insert->SetScale(0, 2);
             insert->SetScale(1, 3);
             insert->SetRotation(15);
             insert->SetTextAttribute(u"attribute");
             return insert;
         }},
    };
    // Belongs to no document. It is declared before the loop because the placed copies point at
    // it, and it has to outlive them.
    DexLayer insertLayer;
    insertLayer.SetName(u"InsertLayer");
    const DexPosition3D origin(100, 200, 10);
    for (const Kind& kind : kinds) {
        std::unique_ptr<DexObject> source = kind.make();
        Decorate(*source, u"ID");
        std::unique_ptr<DexObject> clone = source->Clone();
        ASSERT_NE(clone, nullptr) << kind.what;

        // New documents for each kind, so nothing cloned for one kind can be met again by the
        // next. They are declared before the cloner and are therefore destroyed after it.
        DexData temporarySource;
        DexData temporaryTarget;
        DexDataCloner cloner(temporarySource, temporaryTarget);
        // The test holds this copy by a plain pointer and does not delete it, while the clone is
        // owned by its unique pointer.
        DexObject* copy = cloner.CloneObject(source.get());
        ASSERT_NE(copy, nullptr) << kind.what;

        // What the expansion then does to either copy.
        for (DexObject* placed : {clone.get(), copy}) {
            placed->SetGenerated(true);
            placed->SetLayer(&insertLayer, false);
            placed->Transform(origin, 2, 2, 2, 45);
        }
        // The text names references and leaves out their addresses, so the two can be equal
        // although they designate records of different documents.
        EXPECT_EQ(BlockCopyValues(*clone), BlockCopyValues(*copy)) << kind.what;

        // The clone refers to the live records of the block's document.
        if (auto* line = dynamic_cast<DexPolyLine*>(clone.get()); line && line->IsReferenceMode())
            EXPECT_EQ(line->GetReferencedObject(0), m_referenced) << kind.what;
        // Compares the pointer itself, because an equal definition in another document would give
        // the same text. For the other kinds the cast is null and nothing is checked.
        if (auto* insert = dynamic_cast<DexBlockInsert*>(clone.get()))
            EXPECT_EQ(insert->GetBlockDefinition(), inner) << kind.what;
    }
}

} // namespace
