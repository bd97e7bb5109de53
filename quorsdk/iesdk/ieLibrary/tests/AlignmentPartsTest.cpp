/*
 * Checks alignment parts through their public calls: first the dictionary and the element records,
 * then cross sections and road strings, last the geometry evaluated from the records. Records are
 * built on their own and moved into a part, which owns them from then on. Station queries on a
 * horizontal alignment convert the records added so far into a maths alignment, and its status
 * tells whether that work is pending, done or failed. Misuse is observed through the check log,
 * whose counts outlive a single test, so the tests compare a count taken before the call with one
 * taken after it.
 */
#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieObjects/IERoadTemplate.h"

#include "TestCloner.h"
#include "jov_check_log.h"

#include "alignment/HorzAndVertAlnt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

// Returns a horizontal part with nothing but its name set. The caller owns it until it is moved
// into a dictionary.
std::unique_ptr<DexHorizontalAlignment> Named(const char16_t* name)
{
    auto part = std::make_unique<DexHorizontalAlignment>();
    part->SetName(CJovStringW(name));
    return part;
}

// Sets the two end points and no values, so the geometry tests depend on coordinates alone.
std::unique_ptr<DexLine2D> Line(double x0, double y0, double x1, double y1)
{
    auto line = std::make_unique<DexLine2D>();
    line->SetPoint(DexLine2D::PointStart, DexPosition2D(x0, y0));
    line->SetPoint(DexLine2D::PointEnd, DexPosition2D(x1, y1));
    return line;
}

// --- dictionary and records ---------------------------------------------

TEST(AlignmentPartsDictionaryTest, FindsTheFirstOfANameExactly)
{
    DexAlignmentPartsDictionary dictionary;
    auto first = Named(u"Main");
    // The raw pointer has to be taken before the move, because first is null afterwards. It stays
    // usable while the dictionary holds the part.
    IDexAlignmentPart* firstKept = first.get();
    dictionary.AddPart(std::move(first));
    dictionary.AddPart(Named(u"Main"));
    dictionary.AddPart(std::make_unique<DexVerticalAlignment>());

    EXPECT_EQ(dictionary.FindPart(IDexAlignmentPart::KindHorizontal, CJovStringW(u"Main")), firstKept);
    // Names are compared with case, so "main" does not match "Main". The next lookup fails for
    // another reason: the vertical part was added without a name, and a horizontal part of that
    // name does not count for another kind.
    EXPECT_EQ(dictionary.FindPart(IDexAlignmentPart::KindHorizontal, CJovStringW(u"main")), nullptr);
    EXPECT_EQ(dictionary.FindPart(IDexAlignmentPart::KindVertical, CJovStringW(u"Main")), nullptr);
    EXPECT_EQ(dictionary.GetPartCount(IDexAlignmentPart::KindHorizontal), 2);
    EXPECT_EQ(dictionary.GetPartCount(IDexAlignmentPart::KindVertical), 1);
    // A valid kind without parts counts 0, whereas an invalid kind gives -1 in the next test.
    EXPECT_EQ(dictionary.GetPartCount(IDexAlignmentPart::KindRoadStringSet), 0);
    EXPECT_EQ(dictionary.GetPart(IDexAlignmentPart::KindHorizontal, 1)->GetName(), CJovStringW(u"Main"));
    // With two horizontal parts the indices are 0 and 1, so index 2 is the first one past the end
    // and gives null.
    EXPECT_EQ(dictionary.GetPart(IDexAlignmentPart::KindHorizontal, 2), nullptr);
}

TEST(AlignmentPartsDictionaryTest, WrongKindsAndNoPartAreReported)
{
    DexAlignmentPartsDictionary dictionary;
    int before = Checks("IEAlignmentPartsDictionary:2422");
    // Valid kinds run from 0 to 3, so 4 is the nearest wrong one. The three calls share one check
    // position, hence a rise of exactly 3.
    EXPECT_EQ(dictionary.GetPartCount(4), -1);
    EXPECT_EQ(dictionary.GetPart(4, 0), nullptr);
    EXPECT_EQ(dictionary.FindPart(4, CJovStringW(u"x")), nullptr);
    EXPECT_EQ(Checks("IEAlignmentPartsDictionary:2422"), before + 3);

    before = Checks("IEAlignmentPartsDictionary:2431");
    // Adding null must leave a log entry and return normally instead of failing on the pointer.
    dictionary.AddPart(nullptr);
    EXPECT_EQ(Checks("IEAlignmentPartsDictionary:2431"), before + 1);
}

TEST(AlignmentElementsTest, NewRecordsHoldTheirDefaults)
{
    DexCurve curve;
    for (int i = 0; i < DexCurve::ValueCount; ++i) {
        // An unset value reads as 0.0, so the number alone cannot tell "not given" from a given
        // zero. Callers need HasValue for that.
        EXPECT_EQ(curve.GetValue(i), 0.0) << i;
        EXPECT_FALSE(curve.HasValue(i)) << i;
    }
    EXPECT_TRUE(curve.IsClockwise());
    curve.SetValue(DexCurve::Radius, 25.0);
    EXPECT_TRUE(curve.HasValue(DexCurve::Radius));
    EXPECT_EQ(curve.GetValue(DexCurve::Radius), 25.0);
    EXPECT_FALSE(curve.HasValue(7));

    DexSpiral spiral;
    EXPECT_EQ(spiral.GetSpiralType(), DexSpiral::TypeClothoid);
    EXPECT_TRUE(spiral.IsClockwise());
    EXPECT_EQ(spiral.GetElementType(), IDexAlignmentObjInterface::TypeSpiral);

    DexLine2D line;
    EXPECT_FALSE(line.IsDirectionGiven());
    EXPECT_FALSE(line.GetStartPoint().IsValid());
    // Nothing but the Direction value is set here, and that alone switches IsDirectionGiven on.
    line.SetValue(DexLine2D::Direction, 45.0);
    EXPECT_TRUE(line.IsDirectionGiven());
    line.SetValue(4, 1.0); // past the end
    // The write to index 4 was dropped: reading it back gives 0.0, not the 1.0 passed in.
    EXPECT_EQ(line.GetValue(4), 0.0);
}

TEST(AlignmentElementsTest, PointsPastTheEndAreReportedAndReadPointZero)
{
    struct Case {
        const char* line;
        std::function<const DexNamedPosition2D&()> read;
        const DexNamedPosition2D* first;
    };
    DexLine2D line;
    DexCurve curve;
    DexSpiral spiral;
    line.SetPoint(0, DexPosition2D(1, 2), CJovStringW(u"A"));
    // The lambdas capture the records by reference and the table keeps addresses of their first
    // points, so line, curve and spiral must outlive it. The indices 2, 4 and 3 are refused by the
    // line, the curve and the spiral in turn.
    const Case cases[] = {
        {"IEAlignmentPartsDictionary:224", [&]() -> const DexNamedPosition2D& { return line.GetPoint(2); },
         &line.GetPoint(0)},
        {"IEAlignmentPartsDictionary:433", [&]() -> const DexNamedPosition2D& { return curve.GetPoint(4); },
         &curve.GetPoint(0)},
        {"IEAlignmentPartsDictionary:696", [&]() -> const DexNamedPosition2D& { return spiral.GetPoint(3); },
         &spiral.GetPoint(0)},
    };
    for (const auto& c : cases) {
        const int before = Checks(c.line);
        // Comparing addresses shows that a bad index yields a reference to the record's own point
        // 0, not to a copy or a shared dummy. A caller could therefore mistake it for a real
        // point, which is why the log entry matters.
        EXPECT_EQ(&c.read(), c.first) << c.line;
        EXPECT_EQ(Checks(c.line), before + 1) << c.line;
    }
    EXPECT_EQ(line.GetPoint(0).GetName(), CJovStringW(u"A"));
    EXPECT_EQ(line.GetPointName(0), CJovStringW(u"A"));
    // GetPointName treats the same bad index differently from GetPoint: it gives an empty name
    // instead of falling back to the "A" of point 0.
    EXPECT_TRUE(line.GetPointName(2).IsEmpty());
    EXPECT_TRUE(line.IsPointSet(0));
    EXPECT_FALSE(line.IsPointSet(1));

    // The end of a curve is its point 2.
    curve.SetEndPoint(DexPosition2D(3, 4), CJovStringW(u"E"));
    EXPECT_TRUE(curve.IsPointSet(DexCurve::PointEnd));
    EXPECT_FALSE(curve.IsPointSet(1));
    EXPECT_EQ(curve.GetEndPoint().Y, 4);
    spiral.SetStartPoint(DexPosition2D(5, 6));
    EXPECT_TRUE(spiral.IsPointSet(DexSpiral::PointStart));
}

TEST(AlignmentElementsTest, ClonesTakeGivenPointsAndValuesButNoName)
{
    DexLine2D line;
    line.SetName(CJovStringW(u"L1"));
    line.SetPoint(DexLine2D::PointEnd, DexPosition2D(5, 6), CJovStringW(u"E"));
    line.SetAzToPrevEl();
    const auto lineCopy = line.Clone();
    const auto& copiedLine = static_cast<const DexLine2D&>(*lineCopy);
    EXPECT_TRUE(copiedLine.GetName().IsEmpty());
    // The start was not given in the source, so the copy must report it as unset too and not as a
    // point at zero.
    EXPECT_FALSE(copiedLine.IsPointSet(DexLine2D::PointStart));
    EXPECT_TRUE(copiedLine.IsPointSet(DexLine2D::PointEnd));
    EXPECT_EQ(copiedLine.GetPoint(DexLine2D::PointEnd).GetName(), CJovStringW(u"E"));
    // The source line had no direction set, yet its copy reports one, because copying writes the
    // Direction value as well. A line and its clone can thus differ in IsDirectionGiven.
    EXPECT_TRUE(copiedLine.IsDirectionGiven()); // every value goes through the setter
    EXPECT_TRUE(copiedLine.GetAzToPrevEl());

    DexCurve curve;
    curve.SetValue(DexCurve::Length, 12);
    curve.SetClockwise(false);
    const auto curveCopy = curve.Clone();
    const auto& copiedCurve = static_cast<const DexCurve&>(*curveCopy);
    // A curve, unlike a line, keeps track of what was given across a clone: Length arrives as set,
    // while Radius stays unset.
    EXPECT_TRUE(copiedCurve.HasValue(DexCurve::Length));
    EXPECT_FALSE(copiedCurve.HasValue(DexCurve::Radius));
    EXPECT_FALSE(copiedCurve.IsClockwise());

    DexIntersectionPoint ip(false);
    // The position (10, 10) differs from the curve's end (20, 30), so the end point read below
    // shows which of the two was used.
    ip.SetPosition(DexPosition2D(10, 10));
    ip.SetValue(DexIntersectionPoint::Radius, 300);
    auto ipCurve = std::make_unique<DexCurve>();
    ipCurve->SetPoint(DexCurve::PointEnd, DexPosition2D(20, 30));
    ip.SetCurve(std::move(ipCurve));
    EXPECT_EQ(ip.GetEndPoint().X, 20); // the curve ends the group without a second spiral
    const auto ipCopy = ip.Clone();
    const auto& copiedIp = static_cast<const DexIntersectionPoint&>(*ipCopy);
    EXPECT_FALSE(copiedIp.IsSimplePoint());
    ASSERT_NE(copiedIp.GetCurve(), nullptr);
    // The clone has a curve of its own. Sharing the pointer would leave two owners for one object.
    EXPECT_NE(copiedIp.GetCurve(), ip.GetCurve());
    EXPECT_EQ(copiedIp.GetValue(DexIntersectionPoint::Radius), 300);
    EXPECT_EQ(copiedIp.GetEndPoint().Y, 30);

    // With neither curve nor spiral in the group, the end point falls back to the position itself.
    DexIntersectionPoint bare(true);
    bare.SetPosition(DexPosition2D(1, 1));
    EXPECT_EQ(bare.GetEndPoint().X, 1);
}

TEST(AlignmentElementsTest, GradeLineEndGradeIsReported)
{
    DexVerticalElement grade(DexVerticalElement::KindGradeLine);
    grade.SetValue(DexVerticalElement::EndGrade, 2.0);
    // Counted after SetValue, so whatever the write may log stays out of the comparison.
    const int before = Checks("IEAlignmentPartsDictionary:996");
    EXPECT_EQ(grade.GetValue(DexVerticalElement::EndGrade), 2.0);
    const auto clone = grade.Clone();
    // The rise of 2 covers the GetValue call above together with Clone, which also reads the end
    // grade of a grade line. The read still returns the stored 2.0; the entry is a report, not a
    // refusal.
    EXPECT_EQ(Checks("IEAlignmentPartsDictionary:996"), before + 2);
    EXPECT_EQ(clone->GetKind(), DexVerticalElement::KindGradeLine);
}

TEST(VerticalAlignmentTest, CopiesAreIndependent)
{
    DexVerticalAlignment source;
    auto section = std::make_unique<DexLongSection>(DexLongSection::KindParabola);
    section->SetValue(DexLongSection::Station, 100);
    // The section carries an arc element of its own, besides the parabola added directly to the
    // alignment below. One source offers one element and so does the other, so a sum would give 2.
    section->SetVerticalElement(std::make_unique<DexVerticalElement>(DexVerticalElement::KindArc));
    source.AddLongSection(std::move(section));
    source.AddVerticalElement(std::make_unique<DexVerticalElement>(DexVerticalElement::KindParabola));
    EXPECT_EQ(source.GetVerticalElementCount(), 1); // the explicit elements win

    const auto clone = source.Clone();
    auto& copy = dynamic_cast<DexVerticalAlignment&>(*clone);
    ASSERT_EQ(copy.GetElementCount(), 1);
    // The record count covers the elements added directly, without the one held by the section, so
    // it shows that the clone took that list over.
    ASSERT_EQ(copy.GetVerticalElementRecordCount(), 1);
    // Changing the copy to 200 while the source still reads 100 proves that the sections are
    // separate objects.
    copy.GetElement(0)->SetValue(DexLongSection::Station, 200);
    EXPECT_EQ(source.GetElement(0)->GetValue(DexLongSection::Station), 100);
    ASSERT_NE(copy.GetElement(0)->GetVerticalElement(), nullptr);
    EXPECT_NE(copy.GetElement(0)->GetVerticalElement(), source.GetElement(0)->GetVerticalElement());
}

// --- cross sections and road strings ---------------------------------------

TEST(CrossSectionSetTest, TemplateNamesOnlyWithTheMap)
{
    // Sections keep a plain pointer to the template, so lane is declared first and outlives both
    // sets.
    DexRoadTemplate lane;
    lane.SetName(CJovStringW(u"Lane"));
    DexCrossSectionSet withoutMap(false);
    withoutMap.AddCrossSection(std::make_unique<DexCrossSection>(&lane));
    EXPECT_TRUE(withoutMap.GetTemplateNames().empty());

    DexCrossSectionSet withMap(true);
    // A null section is refused through the return value and leaves the count at 0.
    EXPECT_FALSE(withMap.AddCrossSection(nullptr));
    EXPECT_EQ(withMap.GetCrossSectionCount(), 0);
    EXPECT_TRUE(withMap.AddCrossSection(std::make_unique<DexCrossSection>(&lane)));
    EXPECT_TRUE(withMap.AddCrossSection(std::make_unique<DexCrossSection>(&lane)));
    // Both sections name the same template, and the names are held without duplicates, so two
    // sections give one entry.
    EXPECT_EQ(withMap.GetTemplateNames().size(), 1u);
    EXPECT_EQ(withMap.GetTemplateNames().count(CJovStringW(u"Lane")), 1u);
}

TEST(CrossSectionSetTest, SectionWithoutTemplateIsTakenWithTheMap)
{
    DexCrossSectionSet set(true);
    auto section = std::make_unique<DexCrossSection>(nullptr);
    // A null passed to the constructor occupies a slot, giving a count of 1. AddRoadTemplate, used
    // in the next test, skips null instead.
    EXPECT_EQ(section->GetRoadTemplateCount(), 1); // the none is kept
    EXPECT_TRUE(set.AddCrossSection(std::move(section)));
    EXPECT_TRUE(set.GetTemplateNames().empty());
}

TEST(CrossSectionSetTest, SectionDefaultsAndCopy)
{
    DexRoadTemplate a;
    DexRoadTemplate b;
    DexCrossSection section(&a);
    EXPECT_TRUE(section.GetSide());
    EXPECT_FALSE(section.IsEnd());
    section.AddRoadTemplate(nullptr);
    section.AddRoadTemplate(&b);
    // Template a from the constructor plus b make 2; the null between them was not stored. Index 2
    // is then past the end.
    EXPECT_EQ(section.GetRoadTemplateCount(), 2);
    EXPECT_EQ(section.GetRoadTemplate(2), nullptr);
    DexHorizontalAlignment part;
    // Values are stored per object address, so the same part must be used to read them back. An
    // unknown key, here null, reads 0.0.
    section.SetObjectValue(3.5, &part);
    EXPECT_EQ(section.GetObjectValue(&part), 3.5);
    EXPECT_EQ(section.GetObjectValue(nullptr), 0.0);
    section.SetSide(false);
    section.SetIsEnd(true);
    section.SetStation(120);

    DexCrossSectionSet set(true);
    set.SetName(CJovStringW(u"XS"));
    set.AddCrossSection(std::make_unique<DexCrossSection>(&a));
    const auto clone = set.Clone();
    EXPECT_EQ(clone->GetPartKind(), IDexAlignmentPart::KindCrossSectionSet);
    const auto& copy = dynamic_cast<const DexCrossSectionSet&>(*clone);
    EXPECT_TRUE(copy.IsCreateMap());
    EXPECT_EQ(copy.GetName(), CJovStringW(u"XS"));
    ASSERT_EQ(copy.GetCrossSectionCount(), 1);
    // Without a cloner the copied section points to the very same template, so a must outlive the
    // clone as well.
    EXPECT_EQ(copy.GetCrossSection(0)->GetRoadTemplate(0), &a);

    // The target starts with template b. Two templates after the copy, with a in front, show that
    // the list is replaced; appending a and b to it would have given 3.
    DexCrossSection target(&b);
    target.CopyFrom(section, nullptr);
    EXPECT_EQ(target.GetRoadTemplateCount(), 2);
    EXPECT_EQ(target.GetRoadTemplate(0), &a);
    EXPECT_FALSE(target.GetSide());
    EXPECT_TRUE(target.IsEnd());
    EXPECT_EQ(target.GetStation(), 120);
    EXPECT_EQ(target.GetObjectValue(&part), 3.5);
}

TEST(RoadStringSetTest, NullsAreReportedAndClonesShareWithoutCloner)
{
    DexHorizontalAlignment horizontal;
    DexVerticalAlignment vertical;
    DexRoadStringSet set;
    int before = Checks("IEAlignmentPartsDictionary:2345");
    set.AddRoadString(nullptr);
    EXPECT_EQ(Checks("IEAlignmentPartsDictionary:2345"), before + 1);
    EXPECT_EQ(set.GetRoadStringCount(), 0);

    auto edge = std::make_unique<DexRoadString>();
    edge->SetName(CJovStringW(u"Edge"));
    edge->SetStaStart(10);
    edge->SetLength(90);
    before = Checks("IEAlignmentPartsDictionary:2270");
    edge->AddPair(nullptr);
    EXPECT_EQ(Checks("IEAlignmentPartsDictionary:2270"), before + 1);
    // A pair refers to the alignments without owning them, which is why two stack objects can be
    // passed here.
    edge->AddPair(std::make_unique<DexRoadStringPair>(&horizontal, &vertical));
    set.AddRoadString(std::move(edge));

    const auto clone = set.Clone();
    const auto& copy = dynamic_cast<const DexRoadStringSet&>(*clone);
    ASSERT_EQ(copy.GetRoadStringCount(), 1);
    const DexRoadString* copied = copy.GetRoadString(0);
    // The clone gets a road string of its own, but the pairs inside still point to the original
    // alignments. With no cloner given there is nothing to map them to copies.
    EXPECT_NE(copied, set.GetRoadString(0));
    EXPECT_EQ(copied->GetName(), CJovStringW(u"Edge"));
    EXPECT_EQ(copied->GetStaStart(), 10);
    EXPECT_EQ(copied->GetLength(), 90);
    // One pair, not two: the null passed to AddPair was logged and not stored.
    ASSERT_EQ(copied->GetPairCount(), 1);
    EXPECT_EQ(copied->GetPair(0)->GetHorizontalAlignment(), &horizontal);
    EXPECT_EQ(copied->GetPair(0)->GetVerticalAlignment(), &vertical);
}

TEST(AlignmentPartTest, NewPartsAndCreation)
{
    for (int kind = 0; kind < 4; ++kind) {
        // The kind number selects the class, and the new part must answer with the same number, so
        // the factory and GetPartKind have to change together.
        const auto part = CreateAlignmentPart(kind);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->GetPartKind(), kind);
        EXPECT_EQ(part->GetState(), IDexStateInterface::StateExisting);
        EXPECT_EQ(part->GetStartStation(), 0.0);
        EXPECT_EQ(part->GetLength(), 0.0);
    }
    EXPECT_EQ(CreateAlignmentPart(4), nullptr);
    EXPECT_EQ(CreateAlignmentPart(-1), nullptr);
    // Kind 2 has to be a cross section set, as the cast to a reference throws std::bad_cast for
    // another class. The temporary part lives until the end of the full expression. Sets made this
    // way do not collect template names.
    EXPECT_FALSE(dynamic_cast<DexCrossSectionSet&>(*CreateAlignmentPart(2)).IsCreateMap());
}

// --- evaluation -------------------------------------------------------------

TEST(AlignmentGeometryTest, LineFromStationGivesItsPoints)
{
    DexHorizontalAlignment alignment;
    alignment.SetStartStation(1000);
    alignment.AddElement(Line(0, 0, 100, 0));
    // Adding an element converts nothing yet; it marks the geometry as needing extension, and the
    // first station query does the work.
    EXPECT_EQ(alignment.GetGeometryStatus(), DexAlignmentGeometry::StatusExtend);

    double x = -1;
    double y = -1;
    // Station 1050 lies 50 past the start station 1000, hence x = 50. The outputs begin at -1, so
    // a call that left them untouched would fail the check.
    ASSERT_TRUE(alignment.GetPointAtStation(1050, x, y));
    EXPECT_NEAR(x, 50, 1e-9);
    EXPECT_NEAR(y, 0, 1e-9);
    EXPECT_EQ(alignment.GetGeometryStatus(), DexAlignmentGeometry::StatusBuilt);
    // The line covers stations 1000 to 1100, so 1200 is past its end and 999 is before its start.
    // Neither is extrapolated.
    EXPECT_FALSE(alignment.GetPointAtStation(1200, x, y));
    EXPECT_FALSE(alignment.GetPointAtStation(999, x, y));
}

TEST(AlignmentGeometryTest, StartPointComesFromTheFirstElement)
{
    DexHorizontalAlignment alignment;
    alignment.AddElement(Line(500, 200, 500, 300));
    double x = 0;
    double y = 0;
    // No start station or start point is set. Station 40 is measured from 0, and starting at the
    // line's own (500, 200) it leads to y = 240.
    ASSERT_TRUE(alignment.GetPointAtStation(40, x, y));
    EXPECT_NEAR(x, 500, 1e-9);
    EXPECT_NEAR(y, 240, 1e-9);
}

TEST(AlignmentGeometryTest, AnAppendedElementIsTheOnlyOneConverted)
{
    DexHorizontalAlignment alignment;
    alignment.AddElement(Line(0, 0, 100, 0));
    double x = 0;
    double y = 0;
    // This query builds the maths alignment from the first line, so that the next one has to
    // extend it instead of building from nothing.
    ASSERT_TRUE(alignment.GetPointAtStation(10, x, y));
    alignment.AddElement(Line(100, 0, 100, 50));
    // Station 120 uses up the 100 of the first line and 20 of the second, which gives (100, 20).
    ASSERT_TRUE(alignment.GetPointAtStation(120, x, y));
    EXPECT_NEAR(x, 100, 1e-9);
    EXPECT_NEAR(y, 20, 1e-9);
    ASSERT_NE(alignment.GetMathAlignment(), nullptr);
    // Converting the first line a second time would leave 3 elements here.
    EXPECT_EQ(alignment.GetMathAlignment()->GetElementCount(), 2u);
}

TEST(AlignmentGeometryTest, ARefusedElementDoesNotMakeExtendConvertAgain)
{
    // A curve with nothing given converts to an element the maths
    // alignment refuses: the records converted are counted, not the maths
    // elements, so the next extension appends only the new line.
    DexHorizontalAlignment alignment;
    alignment.AddElement(std::make_unique<DexCurve>());
    alignment.AddElement(Line(0, 0, 100, 0));
    double x = 0;
    double y = 0;
    // The result is ignored on purpose; the call is made for the build it triggers.
    alignment.GetPointAtStation(10, x, y);
    ASSERT_EQ(alignment.GetGeometryStatus(), DexAlignmentGeometry::StatusBuilt);
    const std::size_t before = alignment.GetMathAlignment()->GetElementCount();
    ASSERT_EQ(before, 1u); // the curve was refused
    alignment.AddElement(Line(100, 0, 200, 0));
    alignment.GetPointAtStation(10, x, y);
    // The records are curve, line, new line, and the maths alignment holds 1 element. Resuming at
    // record 1 would convert the old line again and give 3; resuming at record 2 gives 2.
    EXPECT_EQ(alignment.GetMathAlignment()->GetElementCount(), before + 1);
}

TEST(AlignmentGeometryTest, UnsupportedSpiralFailsUntilAnAppend)
{
    DexHorizontalAlignment alignment;
    alignment.AddElement(Line(0, 0, 100, 0));
    auto spiral = std::make_unique<DexSpiral>();
    // Type 0 is one the conversion does not support, although length and end radius are given.
    spiral->SetSpiralType(0);
    spiral->SetValue(DexSpiral::Length, 50);
    spiral->SetValue(DexSpiral::RadiusEnd, 200);
    alignment.AddElement(std::move(spiral));

    double x = 0;
    double y = 0;
    // Station 10 lies on the valid line, yet the query fails: one element that cannot be converted
    // fails the whole alignment.
    EXPECT_FALSE(alignment.GetPointAtStation(10, x, y));
    EXPECT_EQ(alignment.GetGeometryStatus(), DexAlignmentGeometry::StatusFailed);
    EXPECT_FALSE(alignment.GetPointAtStation(10, x, y));
    // A failure persists over repeated queries. Appending is what moves the status back to
    // pending, so that the next query would try again.
    alignment.AddElement(Line(0, 0, 1, 0));
    EXPECT_EQ(alignment.GetGeometryStatus(), DexAlignmentGeometry::StatusExtend);
}

TEST(AlignmentGeometryTest, ApplyStartWithoutMathsAlignmentIsReported)
{
    DexHorizontalAlignment alignment;
    const int before = Checks("IEAlignmentPartsDictionary:1561");
    // Nothing was built, so there is no maths alignment to move to the start. The call logs this
    // and returns.
    alignment.ApplyStart();
    EXPECT_EQ(Checks("IEAlignmentPartsDictionary:1561"), before + 1);
}

TEST(AlignmentGeometryTest, CopyTakesStatusAndADeepCopyOfTheMathsAlignment)
{
    DexHorizontalAlignment source;
    source.AddElement(Line(0, 0, 100, 0));
    ASSERT_TRUE(source.Build());
    DexHorizontalAlignment copy;
    copy.CopyFrom(source, nullptr);
    ASSERT_NE(copy.GetMathAlignment(), nullptr);
    EXPECT_NE(copy.GetMathAlignment(), source.GetMathAlignment());
    EXPECT_EQ(copy.GetElementCount(), 1);
    double x = 0;
    double y = 0;
    ASSERT_TRUE(copy.GetPointAtStation(30, x, y));
    EXPECT_NEAR(x, 30, 1e-9);
    // The copy was queried and still has 1 element, so the progress of the conversion was copied
    // too. Otherwise the line would be converted once more on top of the copied geometry.
    EXPECT_EQ(copy.GetMathAlignment()->GetElementCount(), 1u);
}

} // namespace
