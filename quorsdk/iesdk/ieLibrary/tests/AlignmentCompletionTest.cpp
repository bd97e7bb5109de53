/*
 * Exercises the calls that fill in what alignment records leave out: points, directions and
 * centres of elements, PIs, lengths, and the line and curve of intersection points. Most tests
 * build a Document, take a raw pointer to a record, move the record into an alignment, run one
 * completion call on the dictionary and read the result through that pointer. The alignment owns
 * the record after the move, so the pointer is good only while the Document lives. Warnings are
 * observed through the thread's event collector, and failed checks by comparing counts from
 * Checks() before and after a call.
 */
#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieObjects/IEPoints.h"
#include "ieUtils/IEEventCollector.h"
#include "ieUtils/IEGeometryUtils.h"

#include "jov_check_log.h"

#include "curves/CurveArc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iomanip>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

// Tolerance for computed coordinates and lengths; EXPECT_EQ is used where a number has to come
// back exactly.
constexpr double kEps = 1e-6;

// A parts dictionary holding one horizontal and one vertical alignment. The dictionary owns both;
// the two pointers only borrow them and must not be deleted.
struct Document {
    DexAlignmentPartsDictionary parts;
    DexHorizontalAlignment* horizontal = nullptr;
    DexVerticalAlignment* vertical = nullptr;

    Document()
    {
        auto h = std::make_unique<DexHorizontalAlignment>();
        // The address has to be taken before the move, because the unique_ptr is empty afterwards.
        // The tests do the same with their records.
        horizontal = h.get();
        parts.AddPart(std::move(h));
        auto v = std::make_unique<DexVerticalAlignment>();
        vertical = v.get();
        parts.AddPart(std::move(v));
    }
};

TEST(AlignmentCompletionTest, LineStartsAtTheStartPointObject)
{
    Document doc;
    DexDesignPoint start;
    start.GetStation().Set(100, 200, 0);
    // The alignment is given the address of a local object, so that object has to be alive when
    // the geometry is computed.
    doc.horizontal->SetReference(&start);
    auto line = std::make_unique<DexLine2D>();
    // Direction 0 runs along +X. From the start (100, 200) a length of 50 therefore ends at (150,
    // 200).
    line->SetValue(DexLine2D::Direction, 0);
    line->SetValue(DexLine2D::Length, 50);
    DexLine2D* kept = line.get();
    doc.horizontal->AddElement(std::move(line));

    ASSERT_TRUE(doc.parts.ComputeElementGeometry());
    EXPECT_NEAR(kept->GetPoint(DexLine2D::PointStart).X, 100, kEps);
    EXPECT_NEAR(kept->GetPoint(DexLine2D::PointStart).Y, 200, kEps);
    EXPECT_NEAR(kept->GetPoint(DexLine2D::PointEnd).X, 150, kEps);
    EXPECT_NEAR(kept->GetPoint(DexLine2D::PointEnd).Y, 200, kEps);
    EXPECT_NEAR(kept->GetValue(DexLine2D::Length), 50, kEps);
    EXPECT_TRUE(kept->IsPointSet(DexLine2D::PointEnd));
}

TEST(AlignmentCompletionTest, GivenPointsAreKept)
{
    Document doc;
    auto line = std::make_unique<DexLine2D>();
    line->SetPoint(DexLine2D::PointStart, DexPosition2D(0, 0), CJovStringW(u"A"));
    line->SetPoint(DexLine2D::PointEnd, DexPosition2D(0, 40), CJovStringW(u"B"));
    line->SetValue(DexLine2D::Length, 10); // overwritten by what the points give
    DexLine2D* kept = line.get();
    doc.horizontal->AddElement(std::move(line));
    ASSERT_TRUE(doc.parts.ComputeElementGeometry());
    // The points are 40 apart while the stored length says 10. Had the length won, the end would
    // lie at Y 10.
    EXPECT_NEAR(kept->GetPoint(DexLine2D::PointEnd).Y, 40, kEps);
    EXPECT_NEAR(kept->GetPoint(DexLine2D::PointStart).X, 0, kEps);
    // The test sets no direction, yet the line reports one as given once its two points have been
    // used.
    EXPECT_TRUE(kept->IsDirectionGiven());
}

TEST(AlignmentCompletionTest, NextElementStartsWhereThePreviousEnded)
{
    Document doc;
    auto first = std::make_unique<DexLine2D>();
    first->SetPoint(DexLine2D::PointStart, DexPosition2D(0, 0));
    first->SetPoint(DexLine2D::PointEnd, DexPosition2D(30, 0));
    doc.horizontal->AddElement(std::move(first));
    auto second = std::make_unique<DexLine2D>();
    // Only a direction and a length are given, so the start has to come from the element before:
    // 30 + 20 puts the end at X 50.
    second->SetValue(DexLine2D::Direction, 0);
    second->SetValue(DexLine2D::Length, 20);
    DexLine2D* kept = second.get();
    doc.horizontal->AddElement(std::move(second));
    ASSERT_TRUE(doc.parts.ComputeElementGeometry());
    EXPECT_NEAR(kept->GetPoint(DexLine2D::PointStart).X, 30, kEps);
    EXPECT_NEAR(kept->GetPoint(DexLine2D::PointEnd).X, 50, kEps);
}

TEST(AlignmentCompletionTest, CurveGetsItsMissingCentreAndKeepsAGivenOne)
{
    // Runs the same curve twice, with a fresh Document each time, so that the given centre of the
    // second round is the only difference.
    for (bool centreGiven : {false, true}) {
        Document doc;
        auto curve = std::make_unique<DexCurve>();
        curve->SetPoint(DexCurve::PointStart, DexPosition2D(0, 0));
        curve->SetValue(DexCurve::Radius, 100);
        curve->SetValue(DexCurve::Length, 50);
        curve->SetValue(DexCurve::StartDirection, 0);
        // (7, 7) is about 9.9 from the start and cannot be the centre of a radius of 100, so a
        // recomputed centre would be noticed.
        if (centreGiven)
            curve->SetPoint(DexCurve::PointCenter, DexPosition2D(7, 7));
        DexCurve* kept = curve.get();
        doc.horizontal->AddElement(std::move(curve));
        ASSERT_TRUE(doc.parts.ComputeElementGeometry()) << centreGiven;
        ASSERT_TRUE(kept->IsPointSet(DexCurve::PointCenter));
        const DexPosition2D centre = kept->GetPoint(DexCurve::PointCenter);
        if (centreGiven) {
            EXPECT_EQ(centre.X, 7);
            EXPECT_EQ(centre.Y, 7);
        } else {
            // A radius of 100 away from the start, square to the start direction.
            EXPECT_NEAR(std::hypot(centre.X, centre.Y), 100, kEps);
            // The start direction lies along X, which puts the centre on the Y axis at +100 or
            // -100. The test accepts both and so does not fix the sense of the curve.
            EXPECT_NEAR(centre.X, 0, kEps);
        }
        EXPECT_NEAR(kept->GetValue(DexCurve::Length), 50, kEps);
        EXPECT_TRUE(kept->HasValue(DexCurve::EndDirection));
        // The curve turns by 50 / 100 rad; the difference is folded into 0..360.
        const double turn = 50 / 100.0 * 180 / M_PI;
        const double delta = kept->GetValue(DexCurve::Delta);
        // The turn is about 28.648 degrees. Folded from the negative side it reads about 331.352,
        // so either value passes.
        EXPECT_TRUE(std::abs(delta - turn) < 1e-6 || std::abs(delta - (360 - turn)) < 1e-6) << delta;
    }
}

TEST(AlignmentCompletionTest, ElementsThatCannotBeConvertedFailTheCompletion)
{
    // The spiral gets a type and no points, length or radii. It stands before the line, so the
    // line also shows that completion goes on after an element has failed.
    Document doc;
    auto spiral = std::make_unique<DexSpiral>();
    spiral->SetSpiralType(0);
    doc.horizontal->AddElement(std::move(spiral));
    auto line = std::make_unique<DexLine2D>();
    line->SetValue(DexLine2D::Length, 10);
    DexLine2D* kept = line.get();
    doc.horizontal->AddElement(std::move(line));
    EXPECT_FALSE(doc.parts.ComputeElementGeometry());
    EXPECT_TRUE(kept->IsPointSet(DexLine2D::PointEnd)); // the others are completed

    // With no elements there is nothing that can fail, so an empty dictionary counts as completed.
    DexAlignmentPartsDictionary empty;
    EXPECT_TRUE(empty.ComputeElementGeometry());
}

// The warnings of this thread's collector while `run` runs.
std::vector<std::string> WarningsOf(const std::function<void()>& run)
{
    std::vector<std::string> warnings;
    // The handler writes to the vector by reference. The connection is declared after the vector
    // and therefore destroyed first, which cuts the handler off before the vector goes, even if
    // the run throws.
    boost::signals2::scoped_connection connection(
        DexEventCollector::Instance()->Message.connect([&warnings](int severity, const CJovStringW& text) {
            // Messages of other severities are not recorded, so an empty result does not rule out
            // that an error was posted.
            if (severity == DexEventCollector::SeverityWarning)
                warnings.emplace_back(jov_text::CJovStringUtf8(text.GetString()).GetString());
        }));
    run();
    return warnings;
}

// The element completed on its own in an alignment named "Main".
std::unique_ptr<IDexAlignmentObjInterface> Completed(std::unique_ptr<IDexAlignmentObjInterface> element)
{
    Document doc;
    doc.horizontal->AddElement(std::move(element));
    // EXPECT is used because ASSERT returns without a value and does not compile in a function
    // that returns something.
    EXPECT_TRUE(doc.parts.ComputeElementGeometry());
    // The element belongs to the local Document and is destroyed with it, so the caller gets a
    // clone.
    return doc.horizontal->GetElement(0)->Clone();
}

// Each case clones a record that has already been completed, changes some stored directions,
// completes it again and looks at the warnings. Values that still agree with the coordinates must
// give none.
TEST(AlignmentCompletionTest, ReplacedDirectionsAreReportedOncePerElement)
{
    auto line = std::make_unique<DexLine2D>();
    line->SetPoint(DexLine2D::PointStart, DexPosition2D(0, 0));
    line->SetPoint(DexLine2D::PointEnd, DexPosition2D(30, 0));
    auto curve = std::make_unique<DexCurve>();
    curve->SetPoint(DexCurve::PointStart, DexPosition2D(0, 0));
    curve->SetValue(DexCurve::Radius, 100);
    curve->SetValue(DexCurve::Length, 50);
    curve->SetValue(DexCurve::StartDirection, 0);
    auto spiral = std::make_unique<DexSpiral>();
    spiral->SetPoint(DexSpiral::PointStart, DexPosition2D(0, 0));
    spiral->SetValue(DexSpiral::Length, 20);
    spiral->SetValue(DexSpiral::RadiusEnd, 100);
    spiral->SetValue(DexSpiral::StartDirection, 30);
    // Records whose stored directions are what their points give.
    const std::shared_ptr<const IDexAlignmentObjInterface> agreeing[] = {
        Completed(std::move(line)), Completed(std::move(curve)), Completed(std::move(spiral))};

    // A null change leaves the clone as completed. The message is searched for within the warning,
    // so a case may give just the part it is about.
    struct Case {
        const char* what;
        int element; // of `agreeing`
        std::function<void(IDexAlignmentObjInterface&)> change;
        std::string message; // empty: none
    };
    // The returned function outlives this call, so it must capture index and value by copy. The
    // cast is unchecked: this setter may be used only in cases whose element is 0, the line; the
    // next two belong to 1, the curve, and 2, the spiral.
    const auto setLine = [](int index, double value) {
        return [=](IDexAlignmentObjInterface& e) { static_cast<DexLine2D&>(e).SetValue(index, value); };
    };
    const auto setCurve = [](int index, double value) {
        return [=](IDexAlignmentObjInterface& e) { static_cast<DexCurve&>(e).SetValue(index, value); };
    };
    const auto setSpiral = [](int index, double value) {
        return [=](IDexAlignmentObjInterface& e) { static_cast<DexSpiral&>(e).SetValue(index, value); };
    };
    // The expected numbers are read from the completed curve because they depend on its sense, as
    // Delta can be about 28.648 or 331.352. The cases change clones, so these values stay valid.
    const double curveEnd = static_cast<const DexCurve&>(*agreeing[1]).GetValue(DexCurve::EndDirection);
    const double curveDelta = static_cast<const DexCurve&>(*agreeing[1]).GetValue(DexCurve::Delta);
    // Six fixed decimals match the form of the numbers in the warnings: 28.64788976 becomes
    // 28.647890.
    const auto fixed = [](double value) {
        std::ostringstream text;
        text << std::fixed << std::setprecision(6) << value;
        return text.str();
    };
    // Directions are compared as angles: 360 against a computed 0 is the same direction and gives
    // no warning, while 90 against 0 does.
    const Case cases[] = {
        {"line as completed", 0, nullptr, ""},
        {"line a full turn on", 0, setLine(DexLine2D::Direction, 360), ""},
        {"line turned", 0, setLine(DexLine2D::Direction, 90),
         "Alignment \"Main\", element 1 (line) stores directions its coordinates do not give; replaced Direction "
         "90.000000 by 0.000000"},
        {"named line turned", 0,
         [](IDexAlignmentObjInterface& e) {
             e.SetName(CJovStringW(u"T1"));
             static_cast<DexLine2D&>(e).SetValue(DexLine2D::Direction, 45);
         },
         "Alignment \"Main\", element 1 (line \"T1\") stores directions its coordinates do not give; replaced "
         "Direction 45.000000 by 0.000000"},
        {"curve as completed", 1, nullptr, ""},
        {"curve starting elsewhere", 1, setCurve(DexCurve::StartDirection, 10),
         "element 1 (curve) stores directions its coordinates do not give; replaced DirStart 10.000000 by 0.000000"},
        {"curve with two wrong values", 1,
         [](IDexAlignmentObjInterface& e) {
             // Both values are wrong at once and must appear in one warning, separated by a comma,
             // not in two.
             static_cast<DexCurve&>(e).SetValue(DexCurve::EndDirection, 0);
             static_cast<DexCurve&>(e).SetValue(DexCurve::Delta, 0);
         },
         "replaced DirEnd 0.000000 by " + fixed(curveEnd) + ", Delta 0.000000 by " + fixed(curveDelta)},
        {"spiral as completed", 2, nullptr, ""},
        {"spiral starting elsewhere", 2, setSpiral(DexSpiral::StartDirection, 40),
         "element 1 (spiral) stores directions its coordinates do not give; replaced DirStart 40.000000 by "
         "30.000000"},
        // A spiral keeps no mark of a given direction: 0 is none.
        {"spiral without direction", 2, setSpiral(DexSpiral::StartDirection, 0), ""},
    };
    for (const Case& c : cases) {
        Document doc;
        doc.horizontal->SetName(CJovStringW(u"Main"));
        // Several cases share one record, so each works on its own clone and leaves the original
        // as it was completed.
        auto element = agreeing[c.element]->Clone();
        // Calling an empty std::function throws, so the cases without a change have to be skipped
        // here.
        if (c.change)
            c.change(*element);
        doc.horizontal->AddElement(std::move(element));
        // The completion still has to succeed: a replaced direction is a warning, not a failure.
        const std::vector<std::string> warnings = WarningsOf([&] { EXPECT_TRUE(doc.parts.ComputeElementGeometry()); });
        if (c.message.empty()) {
            EXPECT_TRUE(warnings.empty()) << c.what << ": " << (warnings.empty() ? "" : warnings.front());
        } else {
            // This is an ASSERT because the next line reads the first warning, which must exist.
            // The count of exactly 1 is what proves the single report per element.
            ASSERT_EQ(warnings.size(), 1u) << c.what;
            EXPECT_NE(warnings.front().find(c.message), std::string::npos) << c.what << ": " << warnings.front();
        }
    }
}

TEST(AlignmentCompletionTest, LengthsOfAlignmentsThatHaveNone)
{
    Document doc;
    auto section = [](double station, double curveLength) {
        auto record = std::make_unique<DexLongSection>(DexLongSection::KindParabola);
        record->SetValue(DexLongSection::Station, station);
        record->SetValue(DexLongSection::CurveLength, curveLength);
        return record;
    };
    // The length runs from the beginning of the first curve to the end of the last, half a curve
    // length beyond each outer station: 100 - 0 + 20 / 2 + 40 / 2 = 130.
    doc.vertical->AddLongSection(section(0, 20));
    doc.vertical->AddLongSection(section(50, 0));
    doc.vertical->AddLongSection(section(100, 40));
    doc.horizontal->AddElement(std::make_unique<DexCurve>()); // undefined length counts 0
    auto line = std::make_unique<DexLine2D>();
    line->SetValue(DexLine2D::Length, 12);
    doc.horizontal->AddElement(std::move(line));
    // The line held by an intersection point counts too, so the horizontal alignment adds up to 0
    // + 12 + 3 = 15.
    auto ip = std::make_unique<DexIntersectionPoint>(true);
    auto part = std::make_unique<DexLine2D>();
    part->SetValue(DexLine2D::Length, 3);
    ip->SetLine(std::move(part));
    doc.horizontal->AddElement(std::move(ip));

    auto given = std::make_unique<DexHorizontalAlignment>();
    // The only element of this alignment has no length set, so a recomputed total could not be
    // 999.
    given->SetLength(999);
    DexHorizontalAlignment* givenKept = given.get();
    given->AddElement(std::make_unique<DexLine2D>());
    doc.parts.AddPart(std::move(given));

    doc.parts.ComputeLengths();
    EXPECT_EQ(doc.vertical->GetLength(), 130);
    EXPECT_EQ(doc.horizontal->GetLength(), 15);
    EXPECT_EQ(givenKept->GetLength(), 999);

    DexVerticalAlignment single;
    single.AddLongSection(section(10, 10));
    EXPECT_EQ(single.GetLength(), 0); // one long section gives no length
}

TEST(AlignmentCompletionTest, NegativeCurveLengthsBecomePositive)
{
    Document doc;
    auto section = std::make_unique<DexLongSection>(DexLongSection::KindParabola);
    section->SetValue(DexLongSection::CurveLength, -30);
    DexLongSection* kept = section.get();
    doc.vertical->AddLongSection(std::move(section));
    // The call changes the stored record in place, so the pointer taken before the move reads 30
    // where -30 was put in.
    doc.parts.MakeCurveLengthsPositive();
    EXPECT_EQ(kept->GetValue(DexLongSection::CurveLength), 30);
}

TEST(AlignmentCompletionTest, SpiralWithoutRadiiKeepsItsPIUnset)
{
    DexSpiral spiral;
    spiral.SetValue(DexSpiral::Length, 40);
    spiral.SetPoint(DexSpiral::PointStart, DexPosition2D(0, 0));
    // The count is taken just before the call, so checks that failed in earlier tests of the same
    // process do not matter.
    const int before = Checks("IEAlignmentPartsDictionary:631");
    spiral.CompletePI();
    EXPECT_EQ(Checks("IEAlignmentPartsDictionary:631"), before + 1);
    EXPECT_FALSE(spiral.IsPointSet(DexSpiral::PointPI));
}

TEST(AlignmentCompletionTest, PIsOfCurvesAndSpirals)
{
    // A quarter circle from (0, 0) about (0, 100) to (100, 100): its
    // tangents meet at (100, 0) or at (0, 100)'s mirror, by the sense.
    DexCurve curve;
    curve.SetPoint(DexCurve::PointStart, DexPosition2D(0, 0));
    curve.SetPoint(DexCurve::PointCenter, DexPosition2D(0, 100));
    curve.SetPoint(DexCurve::PointEnd, DexPosition2D(100, 100));
    // The loop tests both senses only for a PI being set; its position is not compared.
    for (bool clockwise : {true, false}) {
        DexCurve quarter;
        quarter.SetPoint(DexCurve::PointStart, DexPosition2D(0, 0));
        quarter.SetPoint(DexCurve::PointCenter, DexPosition2D(0, 100));
        quarter.SetPoint(DexCurve::PointEnd, DexPosition2D(100, 100));
        quarter.SetClockwise(clockwise);
        quarter.CompletePI();
        EXPECT_TRUE(quarter.IsPointSet(DexCurve::PointPI));
    }
    // The curve has its start, centre and end, so a PI could be computed. (1, 2) is not where the
    // tangents meet, so an overwritten PI would show.
    curve.SetPoint(DexCurve::PointPI, DexPosition2D(1, 2));
    curve.CompletePI(); // a given PI stays
    EXPECT_EQ(curve.GetPoint(DexCurve::PointPI).X, 1);

    DexSpiral spiral;
    spiral.SetValue(DexSpiral::Length, 40);
    // One radius is enough, in contrast to the spiral without radii above. Over a length of 40 the
    // direction turns by 40 / (2 * 200) = 0.1 rad, small enough for the two-thirds rule to hold
    // within the tolerance of 0.1.
    spiral.SetValue(DexSpiral::RadiusEnd, 200);
    spiral.SetPoint(DexSpiral::PointStart, DexPosition2D(0, 0));
    spiral.CompletePI();
    ASSERT_TRUE(spiral.IsPointSet(DexSpiral::PointPI));
    const DexPosition2D pi = spiral.GetPoint(DexSpiral::PointPI);
    ASSERT_TRUE(pi.IsValid());
    // A short clothoid from the straight: the long tangent is about two
    // thirds of its length.
    EXPECT_NEAR(std::hypot(pi.X, pi.Y), 40 * 2 / 3.0, 0.1);
}

TEST(AlignmentCompletionTest, RecordFromAPlacedArc)
{
    const CCurveArc arc(CPoint2D(0, 0), CPoint2D(0, 100), CPoint2D(100, 100), true);
    ASSERT_TRUE(arc.IsValid());
    // The 250 must arrive as the start station and the 7 as the handed length.
    const auto curve = DexCurve::CreateFromArc(arc, 250, 7);
    EXPECT_NEAR(curve->GetValue(DexCurve::Radius), 100, kEps);
    EXPECT_EQ(curve->GetValue(DexCurve::StartStation), 250);
    EXPECT_EQ(curve->GetValue(DexCurve::HandedLength), 7);
    // The expected length comes from the arc itself, so the test does not depend on whether it
    // runs the short or the long way round.
    EXPECT_NEAR(curve->GetValue(DexCurve::Length), arc.GetLength(), kEps);
    EXPECT_NEAR(curve->GetPoint(DexCurve::PointCenter).X, 0, kEps);
    EXPECT_NEAR(curve->GetPoint(DexCurve::PointCenter).Y, 100, kEps);
    EXPECT_NEAR(curve->GetPoint(DexCurve::PointStart).X, 0, kEps);
    EXPECT_TRUE(curve->IsPointSet(DexCurve::PointEnd));
}

TEST(AlignmentCompletionTest, IntersectionPointWithItsLineAndNoCurveIsLeftAlone)
{
    Document doc;
    auto ip = std::make_unique<DexIntersectionPoint>(true);
    ip->SetPosition(DexPosition2D(50, 0));
    ip->SetLine(std::make_unique<DexLine2D>());
    DexIntersectionPoint* kept = ip.get();
    doc.horizontal->AddElement(std::move(ip));
    // The point has a line but no radius, and no neighbouring intersection points. The expansion
    // must not create curve or spiral records for it.
    doc.parts.ExpandIntersectionPoints();
    EXPECT_EQ(kept->GetFirstSpiral(), nullptr);
    EXPECT_EQ(kept->GetCurve(), nullptr);
    EXPECT_EQ(kept->GetSecondSpiral(), nullptr);
}

TEST(AlignmentCompletionTest, IntersectionPointsGetTheirTangentAndCurve)
{
    // Three PIs: (0, 0), (100, 0) with a curve of radius 50, (100, 100).
    Document doc;
    doc.horizontal->SetStartStation(1000);
    // The path turns by a right angle at (100, 0). The tangent length there is 50 * tan(45
    // degrees) = 50, so the curve begins at (50, 0).
    const double positions[3][2] = {{0, 0}, {100, 0}, {100, 100}};
    DexIntersectionPoint* middle = nullptr;
    for (int i = 0; i < 3; ++i) {
        // The constructor flag is true for the first and last points and false for the middle one,
        // which is the one that gets a radius.
        auto ip = std::make_unique<DexIntersectionPoint>(i != 1);
        ip->SetPosition(DexPosition2D(positions[i][0], positions[i][1]));
        if (i == 1) {
            ip->SetValue(DexIntersectionPoint::Radius, 50);
            middle = ip.get();
        }
        doc.horizontal->AddElement(std::move(ip));
    }
    doc.parts.ExpandIntersectionPoints();
    // The pointer is dereferenced on the next line, so a missing curve has to end the test here.
    ASSERT_NE(middle->GetCurve(), nullptr);
    EXPECT_NEAR(middle->GetCurve()->GetValue(DexCurve::Radius), 50, 1e-6);
    ASSERT_NE(middle->GetLine(), nullptr);
    // The tangent from the first PI to where the curve begins: 100 - 50.
    EXPECT_NEAR(middle->GetLine()->GetValue(DexLine2D::Length), 50, 1e-6);
    // The stations are compared with each other, not with the start station of 1000: the curve
    // begins one tangent length of 50 after the line does.
    EXPECT_NEAR(middle->GetCurve()->GetValue(DexCurve::StartStation),
                middle->GetLine()->GetValue(DexLine2D::StartStation) + 50, 1e-6);
}

} // namespace
