// The mass-haul diagram keeps the picture of its items between frames: the
// kept picture must look as a straight paint and give way to every change
// on the very next frame, before the event loop has run.

#include "MassHaulTestSupport.h"
#include "PictureDifference.h"

#include "gui/framework/Conversions.h"
#include "gui/framework/Document.h"
#include "gui/graphics/GraphicsItemPointer.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/MassHaulHaul.h"
#include "gui/views/MassHaulTask.h"
#include "gui/views/MassHaulView.h"

#include "date/Date.h"
#include "date/TimeDuration.h"
#include "domain/Haul.h"
#include "domain/Material.h"
#include "domain/Task.h"
#include "serialization/Color.h"
#include "serialization/ObjectFactory.h"

#include <QColor>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

namespace test = hl::gui::test;
using hl::domain::Task;
using hl::gui::MassHaulHaul;

// The scene's picture holds the white background under the items and is
// the frame it was made from to the last bit; but the first frame after a
// change paints dimmed items and those keeping their own images anew, which
// may round a translucent pixel the other way than the frames after it.
constexpr int Rounding = 6;

class MassHaulLayerTest : public test::MassHaulViewFixture {
protected:
    void SetUp() override
    {
        Edit(QStringLiteral("Plan"), [&] {
            m_cut = AddTask(Rock(), 0.0, 300.0);
            Task* otherCut = AddTask(Rock(), 250.0, 450.0);
            m_fill = AddTask(FillMaterial(), 600.0, 800.0);
            Task* otherFill = AddTask(FillMaterial(), 700.0, 1000.0);
            m_haul = AddHaul(*m_cut, *m_fill, 500.0, 600.0);
            m_otherHauls = {AddHaul(*m_cut, *otherFill, 200.0, 1600.0), AddHaul(*otherCut, *otherFill, 900.0, 3600.0)};
        });
        ASSERT_EQ(Arrows().size(), 3U);
    }

    hl::gui::SceneWidget& Widget() const { return *m_view.GetSceneWidget(); }
    QImage Frame() const { return test::RenderOnWhite(Widget()); }

    // Painted without the kept picture, which is then made anew.
    QImage Straight() const { return test::RenderWithoutSceneLayer(Widget(), test::RenderOnWhite); }

    // Two frames of the same: the second keeps the picture.
    QImage Kept() const
    {
        Frame();
        const QImage frame = Frame();
        EXPECT_TRUE(Widget().HasSceneLayerPicture());
        return frame;
    }

    // A picture made anew, blitted.
    QImage Made() const
    {
        Widget().SetKeepsSceneLayer(false);
        Widget().SetKeepsSceneLayer(true);
        return Kept();
    }

    // What a view opened afresh on the plan paints.
    QImage Fresh() const
    {
        test::FreshMassHaulView fresh(m_view.size());
        return test::RenderOnWhite(*fresh.view.GetSceneWidget());
    }

    // The frame after an edit, after its undo and after its redo is that
    // of a view opened afresh then; the edit is left undone.
    void ExpectFreshThroughUndoAndRedo(const std::string& what)
    {
        hl::gui::Document& document = m_document.GetDocument();
        EXPECT_EQ(Difference(Frame(), Fresh()), 0) << what;
        Kept();
        document.Undo();
        Rebuild();
        EXPECT_EQ(Difference(Frame(), Fresh()), 0) << what << ", undone";
        Kept();
        document.Redo();
        Rebuild();
        EXPECT_EQ(Difference(Frame(), Fresh()), 0) << what << ", redone";
        document.Undo();
        Rebuild();
    }

    static int Difference(const QImage& a, const QImage& b)
    {
        EXPECT_EQ(a.size(), b.size());
        return a.size() == b.size() ? test::ComparePictures(a, b).worst : 255;
    }

    Task* m_cut = nullptr;
    Task* m_fill = nullptr;
    hl::domain::Haul* m_haul = nullptr;
    std::vector<hl::domain::Haul*> m_otherHauls;
};

TEST_F(MassHaulLayerTest, KeptPictureLooksAsAStraightPaint)
{
    ASSERT_TRUE(Widget().KeepsSceneLayer());
    const QImage straight = Straight();
    const QImage first = Frame();
    EXPECT_FALSE(Widget().HasSceneLayerPicture()) << "the first frame of new content is straight";
    const QImage made = Frame();
    EXPECT_TRUE(Widget().HasSceneLayerPicture());
    const QImage blitted = Frame();
    EXPECT_EQ(Difference(straight, first), 0);
    EXPECT_LE(Difference(straight, made), Rounding);
    EXPECT_EQ(Difference(made, blitted), 0);
    QImage blank(straight.size(), QImage::Format_ARGB32);
    blank.fill(Qt::white);
    EXPECT_GT(test::ComparePictures(straight, blank).painted, 1000) << "the arrows and amounts were painted";

    // Onto a painter the picture cannot take, such as a shifted one, the
    // scene paints straight.
    QImage shifted(Widget().size(), QImage::Format_ARGB32);
    shifted.fill(Qt::white);
    QPainter painter(&shifted);
    painter.translate(0.5, 0.0);
    Widget().Render(painter);
    painter.end();
    EXPECT_TRUE(Widget().HasSceneLayerPicture()) << "the picture stays for the next frame";
    EXPECT_GT(Difference(shifted, blitted), 0);
}

TEST_F(MassHaulLayerTest, EveryChangeShowsOnTheNextFrame)
{
    // A new material's colour is random, and drawn translucent a random
    // one may lie too near any other to tell the change: start from a dark
    // one that white leaves far behind.
    Edit(QStringLiteral("Colour"), [&] { Rock().SetProperty("color", hl::gui::ToColor(QColor(20, 20, 20))); });
    const struct {
        const char* what;
        std::function<void()> change;
        bool visible;
    } cases[] = {
        {"dimming", [&] { m_view.HighlightObjects({m_cut}); }, true},
        {"lighting again", [&] { m_view.DimObjects({}); }, true},
        {"an arrow's level", [&] { Arrows().front()->SetLevel(-0.3); }, true},
        {"a hidden arrow", [&] { Arrows().back()->setVisible(false); }, true},
        {"a selected arrow", [&] { Widget().SelectItem(Arrows().front(), true); }, true},
        {"zooming", [&] { Widget().ZoomAtCenter(true, 1.5); }, true},
        {"scrolling", [&] { Widget().Scroll(QPointF(40.0, 0.0)); }, true},
        {"an edit of the plan", [&] { Edit(QStringLiteral("Haul"), [&] { AddHaul(*m_cut, *m_fill, 50.0, 400.0); }); },
            true},
        {"a material's colour", [&] {
             Edit(QStringLiteral("Colour"), [&] { Rock().SetProperty("color", hl::gui::ToColor(QColor(Qt::white))); });
         }, true},
        {"the widget's size", [&] {
             m_view.resize(800, 650);
             QCoreApplication::processEvents();
         }, false},
    };
    for (const auto& entry : cases) {
        const QImage before = Kept();
        entry.change();
        const QImage after = Frame();
        EXPECT_LE(Difference(after, Straight()), Rounding) << entry.what;
        if (entry.visible) {
            // Far above the rounding; a translucent material from dark to
            // white changes its channels by about 100.
            EXPECT_GT(Difference(before, after), 50) << entry.what << " shows";
        }
        // And a picture made after the change is that of the change.
        EXPECT_LE(Difference(Kept(), after), Rounding) << entry.what;
    }
}

// A change of a few items keeps the picture and paints it again where they
// lie, with the items there only; the picture then is that made anew, to
// the pixel. Arrows paint the same selected or not, the selection being
// drawn above the items: a selection alone keeps the picture as it is, but
// not when something else of the arrow changes with it.
TEST_F(MassHaulLayerTest, PictureRepairedWhereFewItemsChangedIsAsMadeAnew)
{
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"a selected arrow", [&] { Widget().SelectItem(Arrows().front(), true); }},
        {"an arrow deselected", [&] { Widget().SelectItem(Arrows().front(), false); }},
        {"two arrows selected", [&] {
             Widget().SelectItem(Arrows().front(), true);
             Widget().SelectItem(Arrows().back(), true);
         }},
        {"an arrow's level", [&] { Arrows().front()->SetLevel(-0.35); }},
        // Within the band of levels the legs up to the level keep their
        // lines: only where they end is painted again.
        {"an arrow's level a little further out", [&] {
             MassHaulHaul* arrow = Arrows().front();
             arrow->SetLevel(arrow->GetLevel() * 1.05);
         }},
        {"an arrow's level across the band", [&] {
             MassHaulHaul* arrow = Arrows().back();
             arrow->SetLevel(arrow->GetLevel() < 0.0 ? -0.88 : 0.88);
         }},
        {"a selected arrow moved", [&] {
             Widget().SelectItem(Arrows().back(), true);
             Arrows().back()->SetLevel(-0.45);
         }},
        {"an arrow's level beyond the diagram", [&] { Arrows().front()->SetLevel(-1.4); }},
        {"an arrow back from beyond the diagram", [&] {
             Arrows().front()->SetLevel(-1.4);
             Frame();
             Arrows().front()->SetLevel(-0.6);
         }},
        {"a hidden arrow", [&] { Arrows().back()->setVisible(false); }},
        {"a dimmed arrow", [&] { Arrows().front()->SetOpacity(0.3); }},
        {"an arrow selected and lit again", [&] {
             Widget().SelectItem(Arrows().front(), true);
             Arrows().front()->SetOpacity(1.0);
         }},
        {"an arrow selected and raised", [&] {
             Widget().SelectItem(Arrows().back(), false);
             Widget().SelectItem(Arrows().back(), true);
             Arrows().back()->setZValue(Arrows().front()->zValue() + 1.0);
         }},
        {"an arrow deselected and hidden", [&] {
             Widget().SelectItem(Arrows().front(), false);
             Arrows().front()->setVisible(false);
         }},
    };
    for (const auto& entry : cases) {
        const QImage before = Kept();
        entry.change();
        const QImage after = Frame();
        EXPECT_TRUE(Widget().HasSceneLayerPicture()) << entry.what << ": the picture was kept";
        EXPECT_EQ(Difference(after, Made()), 0) << entry.what;
        EXPECT_LE(Difference(after, Straight()), Rounding) << entry.what;
    }
}

// What the shown view paints after an edit of the plan, with the picture
// it kept from before, is what a view opened afresh on the edited plan
// paints: nothing of the old diagram stays behind. One arrow only: the
// order of crossing arrows is that of their items' addresses.
TEST_F(MassHaulLayerTest, FrameAfterAnEditIsThatOfAFreshView)
{
    Edit(QStringLiteral("One haul"), [&] {
        for (hl::domain::Haul* haul : m_otherHauls) {
            haul->Destroy();
        }
    });
    ASSERT_EQ(Arrows().size(), 1U);
    const struct {
        const char* what;
        std::function<void()> edit;
    } cases[] = {
        {"a task's quantity", [&] {
             const double before = m_cut->GetQuantity().value_or(0.0);
             m_cut->SetQuantityValue(before * 1.5);
             EXPECT_GT(m_cut->GetQuantity().value_or(0.0), before);
         }},
        {"a label's kept place", [&] {
             m_haul->SetProperty("MassHaulView/x", 0.2);
             m_haul->SetProperty("MassHaulView/y", -0.75);
         }},
        {"a new task", [&] { AddTask(Rock(), 100.0, 200.0, 30.0); }},
        {"a task's stations", [&] { m_fill->SetProperty("intervals", m_cut->intervals()); }},
        {"a material's scale", [&] { Rock().SetProperty("MassHaulView/scale", 2.0); }},
        {"the haul deleted", [&] { m_haul->Destroy(); }},
        {"a task deleted", [&] { m_cut->Destroy(); }},
    };
    for (const auto& entry : cases) {
        Kept();
        Edit(QString::fromLatin1(entry.what), entry.edit);
        const QImage after = Frame();
        EXPECT_EQ(Difference(after, Fresh()), 0) << entry.what;
    }
}

// The records of the tasks stay through the rebuild, also those of a task
// that changed only where the diagram does not show it, and those whose
// amounts changed show the new ones; after the edit, its undo and its redo
// the frame is that of a view opened afresh on the plan of that moment.
TEST_F(MassHaulLayerTest, FramesThroughAnEditItsUndoAndRedoAreThoseOfAFreshView)
{
    // An undo puts back objects of their own: they are found by their ids.
    const auto find = [this](const hl::domain::Object& object) {
        const boost::uuids::uuid id = object.GetObjectId();
        return [this, id]() -> Task* {
            for (Task* task : Project().GetTasks(true)) {
                if (task->GetObjectId() == id) {
                    return task;
                }
            }
            return nullptr;
        };
    };
    const auto cut = find(*m_cut);
    const auto fill = find(*m_fill);
    const struct {
        const char* what;
        std::function<void()> edit;
        // Whether the cut's record stays, and with the same amounts.
        bool keepsCut;
        bool keepsAmounts;
    } cases[] = {
        {"a task's duration", [&] { cut()->SetProperty("duration", hl::date::TimeDuration::FromHours(30.0)); }, true,
            true},
        {"a new task", [&] { AddTask(Rock(), 100.0, 200.0, 30.0); }, false, false},
        {"a task's stations", [&] { cut()->SetProperty("intervals", fill()->intervals()); }, true, false},
        {"a task deleted", [&] { fill()->Destroy(); }, true, false},
    };
    for (const auto& entry : cases) {
        Kept();
        ASSERT_NE(cut(), nullptr) << entry.what;
        hl::gui::MassHaulTask* const before = TaskItemOf(*cut());
        ASSERT_NE(before, nullptr) << entry.what;
        const std::size_t amounts = before->GetInputKey();
        Edit(QString::fromLatin1(entry.what), entry.edit);
        EXPECT_EQ(IsRecordKept(*cut()), entry.keepsCut) << entry.what;
        EXPECT_EQ(TaskItemOf(*cut())->GetInputKey() == amounts, entry.keepsAmounts) << entry.what;
        ExpectFreshThroughUndoAndRedo(std::string(entry.what) + ": the edit");
    }
}

// A task deleted takes its haul along: the other arrows of the cluster
// move to new levels, the amounts stacked on the task sink and the arrows
// ending at those follow them. Their items stay and move; an arrow whose
// label the user put in place cannot follow and is made anew. After the
// deletion, its undo and its redo the frame is that of a fresh view.
// The items the view finds by their objects, which arrows are made
// between, are after an edit, its undo and its redo those of a fresh view:
// none is left of a task gone or shown otherwise.
TEST_F(MassHaulLayerTest, ItemsFoundByTheirObjectsAreThoseOfAFreshView)
{
    using Listed = std::map<hl::gui::MassHaulView::ItemKey, std::string>;
    const auto listed = [](const hl::gui::MassHaulView& view) {
        Listed items;
        for (const auto& [key, item] : view.GetItems()) {
            EXPECT_EQ(item->scene(), &view.GetScene());
            items[key] = typeid(*item).name();
        }
        return items;
    };
    const auto expectFresh = [&](const std::string& what) {
        test::FreshMassHaulView fresh(m_view.size());
        EXPECT_EQ(listed(m_view), listed(fresh.view)) << what;
    };
    // An undo puts back objects of their own: they are found by their ids.
    const auto taskOf = [this](const boost::uuids::uuid& id) -> Task* {
        for (Task* task : Project().GetTasks(true)) {
            if (task->GetObjectId() == id) {
                return task;
            }
        }
        return nullptr;
    };
    const boost::uuids::uuid cut = m_cut->GetObjectId();
    const boost::uuids::uuid fill = m_fill->GetObjectId();
    const boost::uuids::uuid haul = m_haul->GetObjectId();
    struct Step {
        const char* name;
        std::function<void()> edit;
    };
    const std::vector<Step> steps {
        {"the fill deleted", [&] { taskOf(fill)->Destroy(); }},
        {"the cut's haul deleted",
            [&] {
                for (hl::domain::Haul* outgoing : taskOf(cut)->GetOutgoingHauls()) {
                    if (outgoing->GetObjectId() == haul) {
                        outgoing->Destroy();
                    }
                }
            }},
        {"a cut stacked over the first", [&] { AddTask(Rock(), 100.0, 200.0); }},
        {"the cut made a fill", [&] { taskOf(cut)->SetMaterial(&FillMaterial()); }},
    };
    hl::gui::Document& document = m_document.GetDocument();
    for (const Step& step : steps) {
        Edit(QString::fromUtf8(step.name), step.edit);
        expectFresh(step.name);
        document.Undo();
        Rebuild();
        expectFresh(std::string(step.name) + ", undone");
        document.Redo();
        Rebuild();
        expectFresh(std::string(step.name) + ", redone");
        document.Undo();
        Rebuild();
    }
}

TEST_F(MassHaulLayerTest, ItemsMovedByADeletionShowAsAFreshView)
{
    // Two more arrows into the other fill, which sinks, from other classes
    // of stations: four stay. No new task: its colour would be drawn at
    // random and change the colours of the tests after this one.
    Edit(QStringLiteral("More hauls"), [&] {
        Task& otherCut = *m_otherHauls[1]->source();
        Task& otherFill = *m_otherHauls[1]->destination();
        AddHaul(otherCut, 250.0, 290.0, otherFill, 300.0, 700.0);
        hl::serialization::Create<hl::domain::Haul>(*m_cut, 0.0, 150.0, 300.0, otherFill, 900.0, 950.0, 1000.0,
            400.0, Rock(), nullptr, 900.0, hl::domain::Haul::Route(), hl::date::Date(), hl::date::Date(), false);
    });
    ASSERT_EQ(Arrows().size(), 5U);
    // An undo puts back objects of their own: they are found by their ids.
    const auto taskOf = [this](const boost::uuids::uuid& id) -> Task* {
        for (Task* task : Project().GetTasks(true)) {
            if (task->GetObjectId() == id) {
                return task;
            }
        }
        return nullptr;
    };
    const auto arrowOf = [this](const boost::uuids::uuid& haul) -> MassHaulHaul* {
        for (MassHaulHaul* arrow : Arrows()) {
            if (arrow->GetHauls().front()->GetObjectId() == haul) {
                return arrow;
            }
        }
        return nullptr;
    };
    const boost::uuids::uuid fill = m_fill->GetObjectId();
    const boost::uuids::uuid stacked = m_otherHauls[1]->destination()->GetObjectId();
    const boost::uuids::uuid placed = m_otherHauls[0]->GetObjectId();
    const boost::uuids::uuid other = m_otherHauls[1]->GetObjectId();
    for (const bool labelPlaced : {false, true}) {
        const char* what = labelPlaced ? "a label put in place" : "levels alone";
        if (labelPlaced) {
            Edit(QStringLiteral("Label"), [&] {
                auto* haul = const_cast<hl::domain::Haul*>(arrowOf(placed)->GetHauls().front());
                haul->SetProperty("MassHaulView/x", 0.3);
                haul->SetProperty("MassHaulView/y", -0.7);
            });
        }
        Kept();
        const std::size_t amounts = TaskItemOf(*taskOf(stacked))->GetInputKey();
        const MassHaulHaul* const placedArrow = arrowOf(placed);
        const MassHaulHaul* const otherArrow = arrowOf(other);
        const double otherLevel = otherArrow->GetLevel();
        Edit(QStringLiteral("Delete"), [&] { taskOf(fill)->Destroy(); });
        ASSERT_EQ(Arrows().size(), 4U) << what;
        EXPECT_TRUE(IsRecordKept(*taskOf(stacked))) << what;
        EXPECT_NE(TaskItemOf(*taskOf(stacked))->GetInputKey(), amounts) << what << ": the amounts sank";
        ASSERT_EQ(arrowOf(other), otherArrow) << what;
        EXPECT_NE(otherArrow->GetLevel(), otherLevel) << what << ": the arrow moved";
        EXPECT_EQ(arrowOf(placed) == placedArrow, !labelPlaced) << what;
        ExpectFreshThroughUndoAndRedo(std::string(what) + ": the deletion");
    }
}

// An arrow whose hauls, tasks, ends and full width an edit leaves as they
// were stays as it is; the width of every arrow follows the largest group
// of its unit, so the largest one grown makes those of other tasks thinner.
// After the edit, its undo and its redo the frame is that of a fresh view.
TEST_F(MassHaulLayerTest, ArrowsAnEditLeavesStayAndTheOthersShowAsAFreshView)
{
    const auto arrowOf = [this](const boost::uuids::uuid& haul) -> MassHaulHaul* {
        for (MassHaulHaul* arrow : Arrows()) {
            if (arrow->GetHauls().front()->GetObjectId() == haul) {
                return arrow;
            }
        }
        return nullptr;
    };
    // An undo puts back objects of their own: they are found by their ids.
    const auto haulOf = [this](const boost::uuids::uuid& id) -> hl::domain::Haul* {
        for (Task* task : Project().GetTasks(true)) {
            for (hl::domain::Haul* haul : task->GetOutgoingHauls()) {
                if (haul->GetObjectId() == id) {
                    return haul;
                }
            }
        }
        return nullptr;
    };
    // Arrows by the stations of ten metres that their hauls start from,
    // five more from the cut into the fill: most stay when a few change.
    std::vector<boost::uuids::uuid> others = {m_haul->GetObjectId()};
    Edit(QStringLiteral("More arrows"), [&] {
        Project().SetProperty("haulStationCombinationInterval", 10.0);
        for (const auto& [from, to] : {std::pair(0.0, 20.0), {20.0, 40.0}, {40.0, 60.0}, {60.0, 80.0}, {200.0, 300.0}}) {
            others.push_back(AddHaul(*m_cut, from, to, *m_fill, 50.0, 600.0)->GetObjectId());
        }
    });
    ASSERT_EQ(Arrows().size(), 8U);
    // The largest haul, from another cut into another fill.
    const boost::uuids::uuid largest = m_otherHauls[1]->GetObjectId();
    const struct {
        const char* what;
        std::function<void()> edit;
        // Whether the arrows of the other hauls stay, and as wide.
        bool keepsOthers;
    } cases[] = {
        {"the duration of the largest haul's cut", [&] {
             haulOf(largest)->source()->SetProperty("duration", hl::date::TimeDuration::FromHours(30.0));
         }, true},
        {"the largest group grown", [&] {
             hl::domain::Haul& haul = *haulOf(largest);
             AddHaul(*haul.source(), *haul.destination(), 3000.0, 3600.0);
         }, false},
    };
    for (const auto& entry : cases) {
        Kept();
        std::vector<hl::gui::GraphicsItemPointer<MassHaulHaul>> before;
        std::vector<double> widths;
        for (const boost::uuids::uuid& other : others) {
            ASSERT_NE(arrowOf(other), nullptr) << entry.what;
            before.emplace_back(arrowOf(other));
            widths.push_back(arrowOf(other)->GetPen().widthF());
        }
        Edit(QString::fromLatin1(entry.what), entry.edit);
        for (std::size_t index = 0; index < before.size(); ++index) {
            MassHaulHaul* const after = arrowOf(others[index]);
            ASSERT_NE(after, nullptr) << entry.what;
            EXPECT_EQ(!before[index].isNull() && after == before[index].get(), entry.keepsOthers) << entry.what;
            EXPECT_EQ(after->GetPen().widthF() == widths[index], entry.keepsOthers) << entry.what;
        }
        ExpectFreshThroughUndoAndRedo(std::string(entry.what) + ": the edit");
    }
}

// The stacks an edit leaves where they were keep their items untouched,
// and those over what the edit changed are made again: the amounts, hauled
// amounts and bases of every item are those of a view opened afresh, to
// the bit, after the edit, its undo and its redo. The edits reach the edges
// of the extents they change: tasks touching them, overlapping them in
// part, and stations left empty.
TEST_F(MassHaulLayerTest, StacksAfterAnEditAreThoseOfAFreshView)
{
    const auto idOf = [](const hl::domain::Object& object) { return object.GetObjectId(); };
    const auto taskOf = [this](const boost::uuids::uuid& id) -> Task* {
        for (Task* task : Project().GetTasks(true)) {
            if (task->GetObjectId() == id) {
                return task;
            }
        }
        return nullptr;
    };
    boost::uuids::uuid over;
    boost::uuids::uuid edge;
    boost::uuids::uuid touching;
    boost::uuids::uuid alone;
    boost::uuids::uuid fills;
    boost::uuids::uuid haul;
    Edit(QStringLiteral("More tasks"), [&] {
        over = idOf(*AddTask(Rock(), 100.0, 200.0, 20.0));
        Task& edgeTask = *AddTask(Rock(), 440.0, 520.0, 15.0);
        edge = idOf(edgeTask);
        touching = idOf(*AddTask(Rock(), 520.0, 580.0, 5.0));
        alone = idOf(*AddTask(Rock(), 900.0, 950.0, 8.0));
        Task& fillTask = *AddTask(FillMaterial(), 650.0, 720.0, 12.0);
        fills = idOf(fillTask);
        // Hauled in part: both ends show the hauled share solid.
        haul = idOf(*AddHaul(edgeTask, fillTask, 300.0, 200.0));
    });
    const boost::uuids::uuid cut = idOf(*m_cut);
    // The key of every task's item, by the task and its side.
    using Keys = std::map<std::pair<boost::uuids::uuid, bool>, std::size_t>;
    const auto keysOf = [](const hl::gui::MassHaulView& view) {
        Keys keys;
        for (const auto& [key, item] : view.GetItems()) {
            if (const auto* task = dynamic_cast<const hl::gui::MassHaulTask*>(item)) {
                keys[{task->GetTask().GetObjectId(), task->IsUpper()}] = task->GetInputKey();
            }
        }
        return keys;
    };
    const auto expectFresh = [&](const std::string& what) {
        const test::FreshMassHaulView fresh(m_view.size());
        EXPECT_EQ(m_view.GetAmountScale(), fresh.view.GetAmountScale()) << what;
        EXPECT_EQ(keysOf(m_view), keysOf(fresh.view)) << what;
    };
    const struct {
        const char* what;
        std::function<void()> edit;
        // Whether the lone task's record stays as it was.
        bool keepsAlone;
    } cases[] = {
        {"a task deleted under others", [&] { taskOf(cut)->Destroy(); }, true},
        {"a task touching another deleted", [&] { taskOf(touching)->Destroy(); }, true},
        {"a task's stations moved over others in part", [&] {
             taskOf(edge)->SetProperty("intervals", taskOf(fills)->intervals());
         }, true},
        {"a lone task deleted, its stations left empty", [&] { taskOf(alone)->Destroy(); }, false},
        {"a lone task moved over others", [&] {
             taskOf(alone)->SetProperty("intervals", taskOf(edge)->intervals());
         }, false},
        {"a task's duration", [&] {
             taskOf(over)->SetProperty("duration", hl::date::TimeDuration::FromHours(30.0));
         }, true},
        // Stacked last: no task changed, but those it lay under sink.
        {"a task moved to the end of the plan", [&] {
             Project().GetRootObject(Task::ClassId())->MoveChild(*taskOf(cut), nullptr);
         }, true},
        // The fill below the line shows less hauled, its cut above too.
        {"a haul deleted", [&] {
             for (hl::domain::Haul* each : taskOf(edge)->GetOutgoingHauls()) {
                 if (each->GetObjectId() == haul) {
                     each->Destroy();
                 }
             }
         }, true},
    };
    hl::gui::Document& document = m_document.GetDocument();
    for (const auto& entry : cases) {
        Kept();
        ASSERT_NE(TaskItemOf(*taskOf(alone)), nullptr) << entry.what;
        Edit(QString::fromLatin1(entry.what), entry.edit);
        const std::string what = entry.what;
        if (entry.keepsAlone) {
            EXPECT_TRUE(IsRecordKept(*taskOf(alone))) << what;
        }
        expectFresh(what + ": the edit");
        Kept();
        document.Undo();
        Rebuild();
        expectFresh(what + ": its undo");
        Kept();
        document.Redo();
        Rebuild();
        expectFresh(what + ": its redo");
        document.Undo();
        Rebuild();
        expectFresh(what + ": undone again");
    }
}

// An arrow that goes paints again where it painted, not all its bounds,
// which reach over the band of levels and the amounts under it. The frame
// is that of a fresh view.
TEST_F(MassHaulLayerTest, ArrowGonePaintsAgainWhereItPainted)
{
    Kept();
    const MassHaulHaul* arrow = nullptr;
    for (const MassHaulHaul* candidate : Arrows()) {
        if (candidate->GetHauls().front() == m_haul) {
            arrow = candidate;
        }
    }
    ASSERT_NE(arrow, nullptr);
    const QRectF bounds = arrow->sceneBoundingRect();
    std::vector<QRectF> told;
    const QMetaObject::Connection connection = QObject::connect(&Widget().GetScene(), &QGraphicsScene::changed,
        [&told](const QList<QRectF>& rects) { told.insert(told.end(), rects.begin(), rects.end()); });
    Edit(QStringLiteral("Delete haul"), [&] { m_haul->Destroy(); });
    QObject::disconnect(connection);
    ASSERT_EQ(Arrows().size(), 2U);
    EXPECT_FALSE(told.empty());
    for (const QRectF& rect : told) {
        EXPECT_FALSE(rect.contains(bounds.adjusted(1e-9, 1e-9, -1e-9, -1e-9)));
    }
    EXPECT_EQ(Difference(Frame(), Fresh()), 0);
}

} // namespace
