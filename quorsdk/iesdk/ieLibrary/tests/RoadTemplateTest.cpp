/*
 * Checks road templates, whose segments store positions counted from the start of the template,
 * while the getters for steps give the difference to the segment before. The helper Template turns
 * a list of steps into such positions, and the slope test relies on the steps again. The
 * dictionary tests cover how templates are keyed, ordered and replaced.
 */
#include "ieObjects/IERoadTemplate.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

// Segments given as steps, the way the exchange file carries them.
std::unique_ptr<DexRoadTemplate> Template(const std::vector<std::pair<double, double>>& steps)
{
    auto result = std::make_unique<DexRoadTemplate>();
    // Running totals across the loop: the steps {3, 0}, {2, -0.5}, {4, -2} are stored as {3, 0},
    // {5, -0.5}, {9, -2.5}.
    double offset = 0;
    double height = 0;
    for (const auto& [dx, dh] : steps) {
        offset += dx;
        height += dh;
        auto segment = std::make_unique<DexTemplateSegment>();
        segment->SetPosition(DexTemplateSegment::Offset, offset);
        segment->SetPosition(DexTemplateSegment::Height, height);
        result->AddSegment(std::move(segment));
    }
    return result;
}

TEST(RoadTemplateTest, SegmentsHoldCumulativePositionsAndGiveTheirSteps)
{
    const auto road = Template({{3, 0}, {2, -0.5}, {4, -2}});
    ASSERT_EQ(road->GetSegmentCount(), 3);
    const std::pair<double, double> positions[] = {{3, 0}, {5, -0.5}, {9, -2.5}};
    // The first step equals the first position, since it is measured from 0. The values used are
    // exact in binary, so the sums and differences can be compared without a tolerance.
    const std::pair<double, double> steps[] = {{3, 0}, {2, -0.5}, {4, -2}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(road->GetSegment(i)->GetPosition(DexTemplateSegment::Offset), positions[i].first);
        EXPECT_EQ(road->GetSegment(i)->GetPosition(DexTemplateSegment::Height), positions[i].second);
        EXPECT_EQ(road->GetSegmentOffsetStep(i), steps[i].first);
        EXPECT_EQ(road->GetSegmentHeightStep(i), steps[i].second);
    }
    // A bad index gives a step of 0.0, the same as a level segment, whereas GetSegment gives null.
    EXPECT_EQ(road->GetSegmentOffsetStep(3), 0.0);
    EXPECT_EQ(road->GetSegmentHeightStep(-1), 0.0);
    EXPECT_EQ(road->GetSegment(3), nullptr);
}

TEST(RoadTemplateTest, LastSegmentBecomesTheSideSlope)
{
    struct Case {
        std::vector<std::pair<double, double>> steps;
        // The expected slopes after the conversion. Both are preset to 7 and 8, so a slope still
        // showing its preset was left alone.
        double cut, fill;
        int segmentsLeft;
    };
    const Case cases[] = {
        {{{3, 0}, {2, -0.5}, {4, -2}}, 7, 2, 2}, // falls 2 over 4: fill 2, cut as read
        {{{3, 0}, {2, 1}}, 2, 8, 1},             // rises 1 over 2: cut 2
        {{{3, 0}, {2, 0}}, 7, 0, 1},             // level: fill 0, cut as read
        {{{3, 1}}, 3, 8, 0},                     // the only segment
        {{{-3, 1}}, 7, 3, 0},                    // a negative ratio is a fill
    };
    for (const auto& c : cases) {
        const auto road = Template(c.steps);
        road->SetSlope(DexRoadTemplate::Cut, 7);
        road->SetSlope(DexRoadTemplate::Fill, 8);
        // The slope is the last segment's offset step divided by its height step: 4 / -2 = -2, so
        // the fill becomes 2, and 2 / 1 = 2, so the cut becomes 2. The sign picks the side and the
        // size is stored. A level step cannot be divided and sets the fill to 0. The segment is
        // then removed.
        road->ConvertLastSegmentToSlope();
        EXPECT_EQ(road->GetSlope(DexRoadTemplate::Cut), c.cut) << c.steps.size();
        EXPECT_EQ(road->GetSlope(DexRoadTemplate::Fill), c.fill) << c.steps.size();
        EXPECT_EQ(road->GetSegmentCount(), c.segmentsLeft);
    }

    DexRoadTemplate none;
    none.SetSlope(DexRoadTemplate::Fill, 4);
    // With no segment there is nothing to convert, and the slopes must stay as they were.
    none.ConvertLastSegmentToSlope();
    EXPECT_EQ(none.GetSlope(DexRoadTemplate::Fill), 4);
}

TEST(RoadTemplateTest, SlopesOutsideThePairAreIgnored)
{
    DexRoadTemplate road;
    // A bad index must neither write into the cut or fill slot nor raise an error; reading one
    // gives 0.0.
    road.SetSlope(5, 1.5);
    road.SetSlope(-1, 1.5);
    EXPECT_EQ(road.GetSlope(DexRoadTemplate::Cut), 0.0);
    EXPECT_EQ(road.GetSlope(DexRoadTemplate::Fill), 0.0);
    EXPECT_EQ(road.GetSlope(2), 0.0);
    EXPECT_EQ(road.GetSlope(-1), 0.0);
    road.AddSegment(nullptr);
    EXPECT_EQ(road.GetSegmentCount(), 0);

    DexTemplateSegment segment;
    segment.SetPosition(2, 4);
    EXPECT_EQ(segment.GetPosition(2), 0.0);
    // Defaults that are not 0 are easy to lose in a copy or constructor: the aux mode starts at 3
    // and the template's aux index at -1.
    EXPECT_EQ(segment.GetAuxMode(), 3);
    EXPECT_EQ(segment.GetUserMode(), 0);
    EXPECT_EQ(road.GetAuxIndex(), -1);
}

TEST(RoadTemplateTest, CopyAppendsSegmentsAndTakesTheRest)
{
    const auto source = Template({{1, 0.5}, {2, 0}});
    source->SetName(CJovStringW(u"T1"));
    source->SetId(CJovStringW(u"rt1"));
    source->SetSlope(DexRoadTemplate::Cut, 1.5);
    source->SetSlope(DexRoadTemplate::Fill, 2.5);
    source->SetAuxIndex(4);
    source->GetSegment(0)->SetName(CJovStringW(u"lane"));
    source->GetSegment(0)->SetAuxValue(9);
    source->GetSegment(0)->SetAuxMode(1);
    source->GetSegment(0)->SetUserMode(2);

    // Already has one segment, which shows that copying adds to the segments while name, id,
    // slopes and aux index are replaced: 1 + 2 gives 3. To get an exact copy, start from an empty
    // template.
    const auto target = Template({{5, 5}});
    target->CopyFrom(*source);
    EXPECT_EQ(target->GetName(), CJovStringW(u"T1"));
    EXPECT_EQ(target->GetId(), CJovStringW(u"rt1"));
    EXPECT_EQ(target->GetAuxIndex(), 4);
    EXPECT_EQ(target->GetSlope(DexRoadTemplate::Cut), 1.5);
    EXPECT_EQ(target->GetSlope(DexRoadTemplate::Fill), 2.5);
    ASSERT_EQ(target->GetSegmentCount(), 3);
    EXPECT_EQ(target->GetSegment(0)->GetPosition(DexTemplateSegment::Offset), 5);
    const DexTemplateSegment* copied = target->GetSegment(1);
    EXPECT_NE(copied, source->GetSegment(0));
    EXPECT_EQ(copied->GetName(), CJovStringW(u"lane"));
    EXPECT_EQ(copied->GetAuxValue(), 9);
    EXPECT_EQ(copied->GetAuxMode(), 1);
    EXPECT_EQ(copied->GetUserMode(), 2);
    // Appended positions are taken as they are, not moved to the end of the existing segments: the
    // height is 0.5, not 5.5.
    EXPECT_EQ(copied->GetPosition(DexTemplateSegment::Height), 0.5);
}

TEST(RoadTemplatesDictionaryTest, KeepsTemplatesByIdOrNameInIdOrder)
{
    DexRoadTemplatesDictionary dictionary(false);
    EXPECT_FALSE(dictionary.GetOptionFlag());
    dictionary.AddTemplate(nullptr);
    EXPECT_EQ(dictionary.GetCount(), 0);

    auto named = std::make_unique<DexRoadTemplate>();
    named->SetName(CJovStringW(u"b-name"));
    DexRoadTemplate* namedKept = named.get();
    dictionary.AddTemplate(std::move(named));
    // A template without an id gets its name as id, and that is written into the template itself,
    // not just used as the key.
    EXPECT_EQ(namedKept->GetId(), CJovStringW(u"b-name"));
    EXPECT_EQ(dictionary.FindEntry(CJovStringW(u"b-name")), namedKept);

    auto withId = std::make_unique<DexRoadTemplate>();
    withId->SetId(CJovStringW(u"B"));
    dictionary.AddTemplate(std::move(withId));
    std::vector<CJovStringW> order;
    dictionary.ForEach([&](const DexRoadTemplate& entry) { order.push_back(entry.GetId()); });
    // B was added last but comes first, because the order compares character codes and capitals
    // precede small letters.
    EXPECT_EQ(order, (std::vector<CJovStringW>{CJovStringW(u"B"), CJovStringW(u"b-name")}));
    // The lookup needs the exact id: b matches neither B nor the start of b-name.
    EXPECT_EQ(dictionary.FindEntry(CJovStringW(u"b")), nullptr);
}

TEST(RoadTemplatesDictionaryTest, ALaterTemplateOfAnIdReplacesTheEntryAndTheFormerLivesOn)
{
    DexRoadTemplatesDictionary dictionary(true);
    auto first = std::make_unique<DexRoadTemplate>();
    first->SetId(CJovStringW(u"T"));
    first->SetName(CJovStringW(u"first"));
    // Both raw pointers are taken before the moves, so the test can still tell the two templates
    // apart afterwards.
    DexRoadTemplate* former = first.get();
    dictionary.AddTemplate(std::move(first));
    auto second = std::make_unique<DexRoadTemplate>();
    second->SetId(CJovStringW(u"T"));
    DexRoadTemplate* latest = second.get();
    dictionary.AddTemplate(std::move(second));

    EXPECT_EQ(dictionary.GetCount(), 1);
    // The former template no longer counts and cannot be found, but the dictionary has to keep it
    // alive, since pointers handed out earlier may still be in use.
    EXPECT_EQ(dictionary.FindEntry(CJovStringW(u"T")), latest);
    EXPECT_EQ(former->GetName(), CJovStringW(u"first")); // still alive
}

} // namespace
