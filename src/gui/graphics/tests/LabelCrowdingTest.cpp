// Labels that would overlap at the widget's scale: the later one gives way,
// decided on the texts' outlines in pixels, and again only when the scale
// or a label changed.

#include "gui/graphics/LabelCrowding.h"

#include <QPointF>
#include <QSizeF>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using hl::gui::CrowdedLabel;
using hl::gui::LabelCrowding;

class TestLabel : public CrowdedLabel {
public:
    TestLabel(LabelCrowding& crowding, const QPolygonF& polygon)
    {
        JoinCrowding(crowding);
        LayOut(polygon);
    }

    // Laid out at once, as a label on a line is at an edit: the crowding
    // decides on the outline it had until told.
    void Move(const QPolygonF& polygon)
    {
        LayOut(polygon);
        NoteCrowdingChange();
    }

    void PlaceByUser()
    {
        placedByUser = true;
        NoteCrowdingChange();
    }

    const QPolygonF& GetPolygon() const { return m_polygon; }

    int changes = 0;
    bool placedByUser = false;

protected:
    bool HasCrowdingCorners() const override { return m_polygon.size() >= 4; }
    void OnCrowdingChanged() override { ++changes; }
    bool IsPlacedByUser() const override { return placedByUser; }

private:
    void LayOut(const QPolygonF& polygon)
    {
        m_polygon = polygon;
        if (m_polygon.size() >= 4) {
            Corners corners;
            std::copy(m_polygon.begin(), m_polygon.begin() + 4, corners.begin());
            SetCorners(corners);
        }
    }

    QPolygonF m_polygon;
};

// A box of scene units, corner by corner.
QPolygonF Box(double x, double y, double width, double height)
{
    return QPolygonF(QRectF(x, y, width, height)).mid(0, 4);
}

// The box turned about its centre by degrees.
QPolygonF Turned(const QPolygonF& box, double degrees)
{
    const QPointF centre = box.boundingRect().center();
    return QTransform().translate(centre.x(), centre.y()).rotate(degrees).translate(-centre.x(), -centre.y()).map(box);
}

struct Case {
    const char* what;
    QPolygonF first;
    QPolygonF second;
    bool secondGivesWay;
};

// At a scale of one pixel a unit.
const Case Cases[] = {
    {"overlapping boxes", Box(0, 0, 40, 10), Box(30, 5, 40, 10), true},
    {"the same place", Box(0, 0, 40, 10), Box(0, 0, 40, 10), true},
    {"boxes far apart", Box(0, 0, 40, 10), Box(200, 0, 40, 10), false},
    {"boxes sharing an edge", Box(0, 0, 40, 10), Box(40, 0, 40, 10), false},
    {"boxes overlapping by less than a pixel", Box(0, 0, 40, 10), Box(39.5, 0, 40, 10), false},
    {"boxes in different cells that overlap", Box(50, 50, 40, 10), Box(80, 55, 40, 10), true},
    {"turned boxes whose bounds overlap but whose texts do not", Turned(Box(0, 0, 60, 4), 45),
        Turned(Box(20, -20, 60, 4), 45), false},
    {"a turned box across a flat one", Turned(Box(0, 0, 60, 4), 45), Box(0, 0, 60, 4), true},
    {"a label without an outline", QPolygonF(), Box(0, 0, 40, 10), false},
    {"a label before one without an outline", Box(0, 0, 40, 10), QPolygonF(), false},
};

TEST(LabelCrowding, TheLaterOfTwoOverlappingLabelsGivesWay)
{
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.what);
        LabelCrowding crowding;
        TestLabel first(crowding, c.first);
        TestLabel second(crowding, c.second);
        crowding.Refresh(QTransform());
        EXPECT_FALSE(first.IsCrowded());
        EXPECT_EQ(second.IsCrowded(), c.secondGivesWay);
        EXPECT_EQ(second.changes, c.secondGivesWay ? 1 : 0) << "told only when its decision changed";
    }
}

TEST(LabelCrowding, ALabelTheUserPlacedStaysAndTheOthersGiveWayToIt)
{
    LabelCrowding crowding;
    TestLabel first(crowding, Box(0, 0, 40, 10));
    TestLabel second(crowding, Box(100, 0, 40, 10));
    crowding.Refresh(QTransform());
    ASSERT_FALSE(first.IsCrowded());
    ASSERT_FALSE(second.IsCrowded());
    // The user drops the later label onto the earlier one.
    second.Move(Box(10, 0, 40, 10));
    second.PlaceByUser();
    crowding.Refresh(QTransform());
    EXPECT_FALSE(second.IsCrowded());
    EXPECT_TRUE(first.IsCrowded());
    // Two placed by the user: the one made first stays.
    first.PlaceByUser();
    crowding.Refresh(QTransform());
    EXPECT_FALSE(first.IsCrowded());
    EXPECT_TRUE(second.IsCrowded());
}

class LabelCrowdingOfThree : public testing::Test {
protected:
    LabelCrowdingOfThree()
    {
        // Ten units apart: they overlap below a scale of four pixels a unit.
        for (int index = 0; index < 3; ++index) {
            labels.push_back(std::make_unique<TestLabel>(crowding, Box(index * 10.0, 0.0, 40.0, 10.0)));
        }
    }

    std::vector<bool> Crowded() const
    {
        std::vector<bool> crowded;
        for (const auto& label : labels) {
            crowded.push_back(label->IsCrowded());
        }
        return crowded;
    }

    std::vector<int> Changes() const
    {
        std::vector<int> changes;
        for (const auto& label : labels) {
            changes.push_back(label->changes);
        }
        return changes;
    }

    LabelCrowding crowding;
    std::vector<std::unique_ptr<TestLabel>> labels;
};

TEST_F(LabelCrowdingOfThree, ZoomingInShowsTheLabelsThatGaveWayAndOutHidesThemAgain)
{
    crowding.Refresh(QTransform::fromScale(1.0, 1.0));
    EXPECT_EQ(Crowded(), (std::vector<bool> {false, true, true}));
    // Texts keep their size in pixels: in scene units they shrink as the
    // view zooms in.
    for (int index = 0; index < 3; ++index) {
        labels[index]->Move(Box(index * 10.0, 0.0, 40.0 / 5.0, 10.0 / 5.0));
    }
    crowding.Refresh(QTransform::fromScale(5.0, 5.0));
    EXPECT_EQ(Crowded(), (std::vector<bool> {false, false, false}));
    for (int index = 0; index < 3; ++index) {
        labels[index]->Move(Box(index * 10.0, 0.0, 40.0, 10.0));
    }
    crowding.Refresh(QTransform::fromScale(1.0, 1.0));
    EXPECT_EQ(Crowded(), (std::vector<bool> {false, true, true}));
    EXPECT_EQ(Changes(), (std::vector<int> {0, 3, 3}));
}

TEST_F(LabelCrowdingOfThree, AScrollKeepsTheDecisionWithoutTellingAnyLabel)
{
    crowding.Refresh(QTransform());
    const std::vector<int> before = Changes();
    crowding.Refresh(QTransform::fromTranslate(-300.0, 120.0));
    EXPECT_EQ(Crowded(), (std::vector<bool> {false, true, true}));
    EXPECT_EQ(Changes(), before);
}

TEST_F(LabelCrowdingOfThree, TheLabelThatCrowdedOthersOutLeavesThemTheirPlace)
{
    crowding.Refresh(QTransform());
    labels.erase(labels.begin());
    crowding.Refresh(QTransform());
    // The second of the three no longer overlaps a label before it; the
    // third still overlaps the second.
    EXPECT_EQ(Crowded(), (std::vector<bool> {false, true}));
}

TEST_F(LabelCrowdingOfThree, AMovedLabelIsDecidedAgainInTheOrderTheLabelsWereMade)
{
    crowding.Refresh(QTransform());
    labels[0]->Move(Box(500.0, 0.0, 40.0, 10.0));
    crowding.Refresh(QTransform());
    EXPECT_EQ(Crowded(), (std::vector<bool> {false, false, true}));
}

TEST(LabelCrowding, LabelsOutlivingTheirCrowdingLeaveNothingBehind)
{
    auto crowding = std::make_unique<LabelCrowding>();
    TestLabel first(*crowding, Box(0, 0, 40, 10));
    TestLabel second(*crowding, Box(0, 0, 40, 10));
    crowding->Refresh(QTransform());
    EXPECT_EQ(crowding->GetCount(), 2u);
    crowding.reset();
    second.Move(Box(100, 0, 40, 10));
    SUCCEED() << "a label told of a change after its crowding went touches nothing";
}

// A crowd of labels at random places and sizes, a quarter of them turned,
// and the decision a crowding of copies of them makes from the start.
class RandomCrowd {
public:
    explicit RandomCrowd(unsigned seed)
        : m_random(seed)
    {
    }

    double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(m_random); }
    std::size_t Index(std::size_t count) { return m_random() % count; }

    QPolygonF SomeBox()
    {
        const QPolygonF box = Box(Uniform(0.0, 600.0), Uniform(0.0, 300.0), Uniform(10.0, 90.0), Uniform(4.0, 14.0));
        return m_random() % 4 == 0 ? Turned(box, Uniform(-90.0, 90.0)) : box;
    }

    // Labels of the crowding; with a far one, which spreads the outlines
    // too far for one array of cells.
    std::vector<std::unique_ptr<TestLabel>> Make(LabelCrowding& crowding, std::size_t count, bool farLabel)
    {
        std::vector<std::unique_ptr<TestLabel>> labels;
        for (std::size_t index = 0; index < count; ++index) {
            labels.push_back(std::make_unique<TestLabel>(crowding, SomeBox()));
        }
        if (farLabel) {
            labels.push_back(std::make_unique<TestLabel>(crowding, Box(1e6, 2e5, 40.0, 10.0)));
        }
        return labels;
    }

    // Whether each label is crowded out in a new crowding of copies.
    static std::vector<bool> FreshDecision(const std::vector<std::unique_ptr<TestLabel>>& labels, const QTransform& scale)
    {
        LabelCrowding fresh;
        std::vector<std::unique_ptr<TestLabel>> copies;
        for (const auto& label : labels) {
            copies.push_back(std::make_unique<TestLabel>(fresh, label->GetPolygon()));
            copies.back()->placedByUser = label->placedByUser;
        }
        fresh.Refresh(scale);
        std::vector<bool> crowded;
        for (const auto& copy : copies) {
            crowded.push_back(copy->IsCrowded());
        }
        return crowded;
    }

private:
    std::mt19937 m_random;
};

// The crowds the random tests take: one label far off spreads the outlines
// too far for one array of cells.
struct CrowdKind {
    const char* what;
    bool farLabel;
};
constexpr CrowdKind CrowdKinds[] = {{"the crowd alone", false}, {"a label far off", true}};

// A few labels moved at a time, in a crowd where each gives way to some and
// leaves room for others: deciding only the moved labels and those after
// them that they touch gives the decision of all labels from the start, and
// tells just the labels whose decision changed. So too where one label far
// off spreads the outlines too far for one array of cells.
TEST(LabelCrowding, LabelsDecidedAgainAfterAMoveAreDecidedAsAllFromTheStart)
{
    for (const CrowdKind& entry : CrowdKinds) {
        SCOPED_TRACE(entry.what);
        RandomCrowd random(11);
        LabelCrowding crowding;
        constexpr std::size_t crowd = 400;
        std::vector<std::unique_ptr<TestLabel>> labels = random.Make(crowding, crowd, entry.farLabel);
        labels[5]->placedByUser = true;
        labels[200]->placedByUser = true;
        const QTransform scale = QTransform::fromScale(1.5, 0.8);
        crowding.Refresh(scale);
        for (int step = 0; step < 200; ++step) {
            SCOPED_TRACE(testing::Message() << "step " << step);
            std::vector<bool> before;
            for (const auto& label : labels) {
                before.push_back(label->IsCrowded());
                label->changes = 0;
            }
            for (int moved = 0; moved < 1 + step % 3; ++moved) {
                TestLabel& label = *labels[random.Index(crowd)];
                label.Move(step % 5 == 0 ? Box(label.placedByUser ? 0.0 : random.Uniform(0.0, 600.0), 0.0, 0.0, 0.0)
                                         : random.SomeBox());
            }
            // A scroll moves the view, not the scale.
            crowding.Refresh(QTransform(scale).translate(random.Uniform(-50.0, 50.0), 0.0));
            const std::vector<bool> fresh = RandomCrowd::FreshDecision(labels, scale);
            for (std::size_t index = 0; index < labels.size(); ++index) {
                ASSERT_EQ(labels[index]->IsCrowded(), fresh[index]) << "label " << index;
                EXPECT_EQ(labels[index]->changes, before[index] != labels[index]->IsCrowded() ? 1 : 0)
                    << "label " << index;
            }
        }
    }
}

// Labels going and new ones coming between two decisions, now and then one
// the user placed, or one moved: the decision is that of all the labels
// left, in the order they were made, from the start; the labels there
// before are told only when their decision changed, and labels that went
// leave nothing behind. So too where one label far off spreads the
// outlines too far for one array of cells.
TEST(LabelCrowding, LabelsComingAndGoingAreDecidedAsAllFromTheStart)
{
    for (const CrowdKind& entry : CrowdKinds) {
        SCOPED_TRACE(entry.what);
        RandomCrowd random(23);
        LabelCrowding crowding;
        std::vector<std::unique_ptr<TestLabel>> labels = random.Make(crowding, 400, entry.farLabel);
        labels[7]->placedByUser = true;
        const QTransform scale = QTransform::fromScale(1.5, 0.8);
        crowding.Refresh(scale);
        for (int step = 0; step < 300; ++step) {
            SCOPED_TRACE(testing::Message() << "step " << step);
            for (int gone = 0; gone < step % 3; ++gone) {
                labels.erase(labels.begin() + static_cast<std::ptrdiff_t>(random.Index(labels.size())));
            }
            // Those that stay, with their decision before.
            std::vector<std::pair<TestLabel*, bool>> kept;
            for (const auto& label : labels) {
                label->changes = 0;
                kept.emplace_back(label.get(), label->IsCrowded());
            }
            for (int come = 0; come < (step + 1) % 3; ++come) {
                labels.push_back(std::make_unique<TestLabel>(crowding, random.SomeBox()));
                labels.back()->placedByUser = step % 17 == 0;
            }
            if (step % 4 == 0) {
                labels[random.Index(labels.size())]->Move(random.SomeBox());
            }
            crowding.Refresh(QTransform(scale).translate(random.Uniform(-50.0, 50.0), 0.0));
            EXPECT_EQ(crowding.GetCount(), labels.size());
            const std::vector<bool> fresh = RandomCrowd::FreshDecision(labels, scale);
            for (std::size_t index = 0; index < labels.size(); ++index) {
                ASSERT_EQ(labels[index]->IsCrowded(), fresh[index]) << "label " << index;
            }
            for (const auto& [label, crowded] : kept) {
                EXPECT_EQ(label->changes, crowded != label->IsCrowded() ? 1 : 0);
            }
        }
    }
}

// A text of a size in pixels placed at a point of the scene, as a label on
// a line is, that tells where it lies at every scale.
class PlacedLabel : public CrowdedLabel {
public:
    PlacedLabel(LabelCrowding& crowding, const QTransform& scale, const QPointF& place, const QSizeF& pixels, bool user)
        : m_scale(scale)
        , m_place(place)
        , m_pixels(pixels)
        , m_user(user)
    {
        JoinCrowding(crowding);
    }

    void PlaceByUser()
    {
        m_user = true;
        NoteCrowdingChange();
    }

    void MoveTo(const QPointF& place)
    {
        m_place = place;
        NoteCrowdingChange();
    }

    // Moved and laid out at once, as a label on a line is at an edit: the
    // crowding decides on the outline it had until told.
    void MoveAndLayOut(const QPointF& place)
    {
        m_place = place;
        HasCrowdingCorners();
        NoteCrowdingChange();
    }

    QPolygonF GetPolygon() const
    {
        const QPointF centre = m_scale.map(m_place);
        return m_scale.inverted().map(
            QPolygonF(QRectF(centre.x() - m_pixels.width() / 2.0, centre.y() - m_pixels.height(), m_pixels.width(),
                          m_pixels.height()))
                .mid(0, 4));
    }

    // Laid out when read, as a label at a new scale is.
    bool HasCrowdingCorners() const override
    {
        const QPolygonF polygon = GetPolygon();
        Corners corners;
        std::copy(polygon.begin(), polygon.end(), corners.begin());
        const_cast<PlacedLabel*>(this)->SetCorners(corners);
        return true;
    }

    int changes = 0;

protected:
    void OnCrowdingChanged() override { ++changes; }
    bool IsPlacedByUser() const override { return m_user; }
    bool GetCrowdingScaleFreeBounds(QRectF& sceneRect, double& reachPixels) const override
    {
        sceneRect = QRectF(m_place, m_place);
        reachPixels = std::hypot(m_pixels.width() / 2.0, m_pixels.height());
        return true;
    }

private:
    const QTransform& m_scale;
    QPointF m_place;
    QSizeF m_pixels;
    bool m_user;
};

// Zoomed in and out, labels read one by one, those in view or any others,
// give way exactly as when all are decided at the scale.
TEST(LabelCrowding, LabelsDecidedWhenReadAtANewScaleAreDecidedAsAll)
{
    std::mt19937 random(5);
    const auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    QTransform scale;
    LabelCrowding crowding;
    std::vector<std::unique_ptr<PlacedLabel>> labels;
    for (int index = 0; index < 600; ++index) {
        labels.push_back(std::make_unique<PlacedLabel>(crowding, scale, QPointF(uniform(0.0, 1000.0), uniform(0.0, 400.0)),
            QSizeF(uniform(20.0, 120.0), uniform(8.0, 16.0)), index % 50 == 7));
    }
    const QRectF widget(0.0, 0.0, 800.0, 500.0);
    const struct {
        const char* what;
        double sx;
        double sy;
        double dx;
        bool readAll;
    } steps[] = {
        {"zoomed in on the left", 4.0, 3.0, 0.0, false},
        {"further in, off the middle", 20.0, 15.0, -8000.0, false},
        {"every label read", 20.0, 15.0, -8000.0, true},
        {"out", 2.0, 1.5, -300.0, false},
        {"the whole of them, most in view", 0.8, 1.2, 0.0, false},
        {"in across, not down", 12.0, 1.2, -6000.0, true},
    };
    bool decidedAllAtOnce = false;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const QTransform transform = QTransform::fromTranslate(step.dx, 0.0).scale(step.sx, step.sy);
        scale = QTransform::fromScale(step.sx, step.sy);
        for (const auto& label : labels) {
            label->changes = 0;
        }
        crowding.BeginScale(transform, widget);
        decidedAllAtOnce = decidedAllAtOnce || crowding.DecidesAllAtOnce();
        // In view first, then the rest in an order of their own.
        std::vector<std::size_t> order(labels.size());
        for (std::size_t index = 0; index < order.size(); ++index) {
            order[index] = index;
        }
        std::shuffle(order.begin(), order.end(), random);
        std::vector<bool> crowded(labels.size());
        std::vector<bool> read(labels.size(), false);
        for (std::size_t index : order) {
            const QRectF shown = transform.map(labels[index]->GetPolygon()).boundingRect();
            if (step.readAll || shown.intersects(widget)) {
                crowded[index] = labels[index]->IsCrowded();
                read[index] = true;
            }
        }
        crowding.Refresh(transform);
        std::size_t shownCount = 0;
        LabelCrowding fresh;
        std::vector<std::unique_ptr<TestLabel>> fixed;
        for (std::size_t index = 0; index < labels.size(); ++index) {
            fixed.push_back(std::make_unique<TestLabel>(fresh, labels[index]->GetPolygon()));
            fixed.back()->placedByUser = index % 50 == 7;
        }
        fresh.Refresh(transform);
        for (std::size_t index = 0; index < labels.size(); ++index) {
            if (read[index]) {
                ASSERT_EQ(crowded[index], fixed[index]->IsCrowded()) << "label " << index;
                shownCount += crowded[index] ? 0 : 1;
            }
            ASSERT_EQ(labels[index]->IsCrowded(), fixed[index]->IsCrowded()) << "label " << index << " after the frame";
            // The frames at a new scale paint every label anew: telling
            // each one whose decision changed would only cost the scene.
            EXPECT_EQ(labels[index]->changes, 0) << "label " << index;
        }
        EXPECT_GT(shownCount, 0u);
    }
    EXPECT_TRUE(decidedAllAtOnce) << "a step with most labels in view decides them all at once";
}

// Zoomed, then a few labels moved and laid out at once, some read before
// the next frame, and now and then one gone: each frame decides as all
// labels from the start at the scale, and after the first frame at a scale
// tells just the labels whose decision changed.
TEST(LabelCrowding, LabelsMovedAfterAZoomAreDecidedAsAllFromTheStart)
{
    std::mt19937 random(17);
    const auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    QTransform scale;
    LabelCrowding crowding;
    std::vector<std::unique_ptr<PlacedLabel>> labels;
    std::vector<bool> user;
    for (int index = 0; index < 500; ++index) {
        labels.push_back(std::make_unique<PlacedLabel>(crowding, scale, QPointF(uniform(0.0, 1000.0), uniform(0.0, 400.0)),
            QSizeF(uniform(20.0, 120.0), uniform(8.0, 16.0)), index % 40 == 3));
        user.push_back(index % 40 == 3);
    }
    const QRectF widget(0.0, 0.0, 800.0, 500.0);
    const struct {
        double sx;
        double sy;
        double dx;
    } zooms[] = {{4.0, 3.0, 0.0}, {1.0, 1.0, 0.0}, {20.0, 15.0, -8000.0}, {0.8, 1.2, 0.0}, {12.0, 1.2, -6000.0}};
    for (const auto& zoom : zooms) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom.sx << " x " << zoom.sy);
        const QTransform transform = QTransform::fromTranslate(zoom.dx, 0.0).scale(zoom.sx, zoom.sy);
        scale = QTransform::fromScale(zoom.sx, zoom.sy);
        crowding.BeginScale(transform, widget);
        // Those in view read by the first frame, the rest by Refresh.
        for (const auto& label : labels) {
            if (transform.map(label->GetPolygon()).boundingRect().intersects(widget)) {
                label->IsCrowded();
            }
        }
        crowding.Refresh(transform);
        for (int edit = 0; edit < 12; ++edit) {
            SCOPED_TRACE(testing::Message() << "edit " << edit);
            std::vector<bool> before;
            for (const auto& label : labels) {
                before.push_back(label->IsCrowded());
                label->changes = 0;
            }
            for (int moved = 0; moved < 1 + edit % 3; ++moved) {
                const std::size_t index = random() % labels.size();
                labels[index]->MoveAndLayOut(QPointF(uniform(0.0, 1000.0), uniform(0.0, 400.0)));
                // Read before the frame: the outline decided on still counts.
                if (moved == 1) {
                    labels[random() % labels.size()]->IsCrowded();
                }
            }
            if (edit % 4 == 1) {
                const std::size_t gone = random() % labels.size();
                labels[gone]->MoveAndLayOut(QPointF(uniform(0.0, 1000.0), uniform(0.0, 400.0)));
                labels.erase(labels.begin() + static_cast<std::ptrdiff_t>(gone));
                user.erase(user.begin() + static_cast<std::ptrdiff_t>(gone));
                before.erase(before.begin() + static_cast<std::ptrdiff_t>(gone));
            }
            crowding.Refresh(QTransform(transform).translate(uniform(-50.0, 50.0), 0.0));
            LabelCrowding fresh;
            std::vector<std::unique_ptr<TestLabel>> fixed;
            for (std::size_t index = 0; index < labels.size(); ++index) {
                fixed.push_back(std::make_unique<TestLabel>(fresh, labels[index]->GetPolygon()));
                fixed.back()->placedByUser = user[index];
            }
            fresh.Refresh(transform);
            for (std::size_t index = 0; index < labels.size(); ++index) {
                ASSERT_EQ(labels[index]->IsCrowded(), fixed[index]->IsCrowded()) << "label " << index;
                EXPECT_EQ(labels[index]->changes, before[index] != labels[index]->IsCrowded() ? 1 : 0)
                    << "label " << index;
            }
        }
    }
}

// A row of labels, each overlapping the next, with others out of view so
// that they are decided as read: read from the last, each one is decided
// on the one just before it, which shows where the one before that gave
// way. The row's labels share the look-up's cells with others made later.
TEST(LabelCrowding, ARowOfLabelsReadFromItsEndAtANewScaleShowsEveryOtherLabel)
{
    QTransform scale;
    LabelCrowding crowding;
    const QSizeF text(40.0, 10.0);
    std::vector<std::unique_ptr<PlacedLabel>> row;
    for (int index = 0; index < 12; ++index) {
        row.push_back(std::make_unique<PlacedLabel>(crowding, scale, QPointF(100.0 + 30.0 * index, 100.0), text, false));
    }
    std::vector<std::unique_ptr<PlacedLabel>> others;
    for (int index = 0; index < 12; ++index) {
        others.push_back(
            std::make_unique<PlacedLabel>(crowding, scale, QPointF(100.0 + 30.0 * index, 130.0), text, false));
    }
    for (int index = 0; index < 200; ++index) {
        others.push_back(std::make_unique<PlacedLabel>(
            crowding, scale, QPointF(10000.0 + 100.0 * index, 3000.0), text, false));
    }
    const QRectF widget(0.0, 0.0, 800.0, 500.0);
    for (const double zoom : {1.0, 1.25, 0.8}) {
        SCOPED_TRACE(zoom);
        scale = QTransform::fromScale(zoom, zoom);
        crowding.BeginScale(scale, widget);
        for (std::size_t index = row.size(); index-- > 0;) {
            EXPECT_EQ(row[index]->IsCrowded(), index % 2 == 1) << "label " << index;
        }
    }
}

// Labels along a line, decided as read at a new scale in several orders: a
// label that overlaps an earlier one that gave way looks on to the next it
// overlaps, and one that only lies near another keeps its place.
TEST(LabelCrowding, ALabelReadAtANewScaleGivesWayToTheFirstShownLabelItOverlaps)
{
    // Made in this order, 40 by 10 pixels each: the second overlaps the
    // first, the third the second alone, the fourth the second and the
    // third, and the fifth lies just under the first.
    const QPointF places[] = {{100.0, 100.0}, {130.0, 100.0}, {160.0, 100.0}, {145.0, 100.0}, {100.0, 112.0}};
    const bool crowded[] = {false, true, false, true, false};
    const struct {
        const char* what;
        std::vector<std::size_t> reads;
    } orders[] = {
        {"the fourth first", {3, 0, 1, 2, 4}},
        {"the third first", {2, 3, 1, 0, 4}},
        {"from the last", {4, 3, 2, 1, 0}},
        {"from the first", {0, 1, 2, 3, 4}},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(order.what);
        QTransform scale;
        LabelCrowding crowding;
        std::vector<std::unique_ptr<PlacedLabel>> labels;
        for (const QPointF& place : places) {
            labels.push_back(std::make_unique<PlacedLabel>(crowding, scale, place, QSizeF(40.0, 10.0), false));
        }
        // Most labels out of view, so that the labels are decided as read.
        std::vector<std::unique_ptr<PlacedLabel>> others;
        for (int index = 0; index < 100; ++index) {
            others.push_back(std::make_unique<PlacedLabel>(
                crowding, scale, QPointF(10000.0 + 100.0 * index, 3000.0), QSizeF(40.0, 10.0), false));
        }
        crowding.BeginScale(scale, QRectF(0.0, 0.0, 800.0, 500.0));
        ASSERT_FALSE(crowding.DecidesAllAtOnce());
        for (const std::size_t index : order.reads) {
            EXPECT_EQ(labels[index]->IsCrowded(), crowded[index]) << "label " << index;
        }
    }
}

// Whose place at every scale is a unit square, not a point: labels spread
// over the cells of the scale-free look-up.
class SpreadLabel : public PlacedLabel {
public:
    using PlacedLabel::PlacedLabel;

protected:
    bool GetCrowdingScaleFreeBounds(QRectF& sceneRect, double& reachPixels) const override
    {
        PlacedLabel::GetCrowdingScaleFreeBounds(sceneRect, reachPixels);
        sceneRect.setSize(QSizeF(1.0, 1.0));
        return true;
    }
};

// A label far from the others placed by the user comes first in the order:
// at the next scale, a label read alone still gives way to the one before
// it that it overlaps.
TEST(LabelCrowding, LabelsReadAtANewScaleAfterTheUserPlacedOneFollowTheNewOrder)
{
    QTransform scale;
    LabelCrowding crowding;
    const QSizeF text(40.0, 10.0);
    SpreadLabel first(crowding, scale, QPointF(100.0, 100.0), text, false);
    SpreadLabel far(crowding, scale, QPointF(5000.0, 100.0), text, false);
    SpreadLabel overlapping(crowding, scale, QPointF(110.0, 100.0), text, false);
    // Most labels out of view, so that the labels are decided as read.
    std::vector<std::unique_ptr<SpreadLabel>> others;
    for (int index = 0; index < 20; ++index) {
        others.push_back(std::make_unique<SpreadLabel>(
            crowding, scale, QPointF(10000.0 + 100.0 * index, 3000.0), text, false));
    }
    const QRectF widget(0.0, 0.0, 800.0, 500.0);
    crowding.BeginScale(scale, widget);
    ASSERT_FALSE(first.IsCrowded());
    ASSERT_TRUE(overlapping.IsCrowded());
    crowding.Refresh(scale);
    far.PlaceByUser();
    crowding.Refresh(scale);
    ASSERT_TRUE(overlapping.IsCrowded());
    scale = QTransform::fromScale(1.25, 1.25);
    crowding.BeginScale(scale, widget);
    EXPECT_TRUE(overlapping.IsCrowded());
    EXPECT_FALSE(first.IsCrowded());
    EXPECT_FALSE(far.IsCrowded());
}

// A label that moved since the labels were filed by where they lie at
// every scale is looked up where it now lies: at the next scale a later
// label it now overlaps gives way to it, also where a label the user
// placed puts the order out of the order the labels came in.
TEST(LabelCrowding, ALabelMovedBeforeANewScaleCrowdsOutTheLabelItNowOverlaps)
{
    for (const bool userFirst : {false, true}) {
        SCOPED_TRACE(userFirst ? "a label placed by the user first" : "in the order made");
        QTransform scale;
        LabelCrowding crowding;
        const QSizeF text(40.0, 10.0);
        PlacedLabel moving(crowding, scale, QPointF(100.0, 100.0), text, false);
        PlacedLabel user(crowding, scale, QPointF(3000.0, 100.0), text, userFirst);
        PlacedLabel later(crowding, scale, QPointF(600.0, 100.0), text, false);
        // Most labels out of view, so that the labels are decided as read.
        std::vector<std::unique_ptr<PlacedLabel>> others;
        for (int index = 0; index < 40; ++index) {
            others.push_back(std::make_unique<PlacedLabel>(
                crowding, scale, QPointF(10000.0 + 100.0 * index, 3000.0), text, false));
        }
        const QRectF widget(0.0, 0.0, 800.0, 500.0);
        crowding.BeginScale(scale, widget);
        ASSERT_FALSE(crowding.DecidesAllAtOnce());
        ASSERT_FALSE(moving.IsCrowded());
        ASSERT_FALSE(later.IsCrowded());
        crowding.Refresh(scale);
        moving.MoveTo(QPointF(610.0, 100.0));
        crowding.Refresh(scale);
        ASSERT_TRUE(later.IsCrowded());
        scale = QTransform::fromScale(1.25, 1.25);
        crowding.BeginScale(scale, widget);
        ASSERT_FALSE(crowding.DecidesAllAtOnce());
        EXPECT_TRUE(later.IsCrowded());
        EXPECT_FALSE(moving.IsCrowded());
        EXPECT_FALSE(user.IsCrowded());
    }
}

} // namespace
