/*
 * Shows a haul panel over a small plan of one cut and two fill tasks, and reads back the tree it
 * builds. The fixture creates the tasks and hauls in the document, Show hands a selection to the
 * panel and lets the event loop run, and the tests then read items through their data roles. Group
 * items are on the first two levels and single hauls on the third. The checks cover grouping,
 * totals, the limit on selected tasks, and deletion with undo.
 */
#include "GraphicalViewTestSupport.h"
#include "PanelTestHost.h"
#include "ShellTestApplication.h"
#include "ViewTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/ValueTypes.h"
#include "gui/panels/HaulWidget.h"

#include "domain/Haul.h"
#include "domain/Task.h"
#include "serialization/ObjectFactory.h"

#include <QAction>
#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace test = hl::gui::test;
using hl::domain::Haul;
using hl::domain::Material;
using hl::domain::Task;
using hl::gui::HaulWidget;

// Group items carry their task under the edit role of column 0. Haul items carry their haul under
// Qt::UserRole + 100, so that role has to be passed for the third level.
hl::domain::Object* GetObject(const QTreeWidgetItem& item, int role = Qt::EditRole)
{
    return hl::gui::ToObject(item.data(0, role));
}

// Callers dereference the result, so they use it only where an amount is expected. Where a cell
// should hold none, the tests ask whether its data is valid instead.
std::optional<double> GetAmount(const QTreeWidgetItem& item, int column)
{
    return item.data(column, Qt::EditRole).value<hl::gui::NumberItem>().value;
}

// All hauls of the tree's third level.
std::vector<hl::domain::Object*> GetListedHauls(const QTreeWidget& tree)
{
    // Hauls listed twice are kept twice, which lets a test find duplicates by comparing this list
    // with a set made from it.
    std::vector<hl::domain::Object*> hauls;
    for (int first = 0; first < tree.topLevelItemCount(); ++first) {
        const QTreeWidgetItem* firstItem = tree.topLevelItem(first);
        for (int second = 0; second < firstItem->childCount(); ++second) {
            const QTreeWidgetItem* secondItem = firstItem->child(second);
            for (int haul = 0; haul < secondItem->childCount(); ++haul) {
                hauls.push_back(GetObject(*secondItem->child(haul), Qt::UserRole + 100));
            }
        }
    }
    return hauls;
}

// A cut task on Section A with hauls to two fill tasks further along:
// 100 and 50 to "Fill 1" over 200 and 250, 30 to "Fill 2" over 300.
class HaulWidgetTest : public ::testing::Test {
protected:
    HaulWidgetTest()
    {
        // The members are initialised before this body runs, so the application and the document
        // already exist here.
        hl::gui::RegisterCustomTypes();
        const auto& sample = m_document.GetSample();
        m_document.Edit(QStringLiteral("Hauls"), [&] {
            m_cut = AddTask("Cut 1", *sample.rock, 0, 100);
            m_fill1 = AddTask("Fill 1", *sample.fill, 200, 300);
            m_fill2 = AddTask("Fill 2", *sample.fill, 300, 400);
            // The three hauls start at 7 on consecutive days and last an hour each. A group's
            // earliest start and latest finish therefore come from different hauls.
            m_hauls.push_back(AddHaul(*m_cut, *m_fill1, 100, 200, *sample.rock, hl::date::Date(2024, 6, 3, 7)));
            m_hauls.push_back(AddHaul(*m_cut, *m_fill1, 50, 250, *sample.rock, hl::date::Date(2024, 6, 4, 7)));
            m_hauls.push_back(AddHaul(*m_cut, *m_fill2, 30, 300, *sample.rock, hl::date::Date(2024, 6, 5, 7)));
        });
    }

    Task* AddTask(const std::string& name, Material& material, double from, double to)
    {
        Task* task = hl::domain::test::AddSampleTask(
            m_document.GetProject(), material, *m_document.GetSample().sectionA, from, to, 10);
        task->SetName(name);
        return task;
    }

    // Derives the stations on both sides from the start stations of the tasks, so both tasks need
    // one. From "Cut 1" to "Fill 1" that gives 0, 50 and 100 at the source and 200, 250 and 300 at
    // the destination. The distance is passed in and need not agree with the stations.
    static Haul* AddHaul(Task& source, Task& destination, double quantity, double distance, Material& material,
        const hl::date::Date& start = hl::date::Date())
    {
        const double from = *source.GetStartStation();
        const double to = *destination.GetStartStation();
        // Without a start date the finish stays invalid as well, which gives a haul without times.
        // With one, the finish is 3600 seconds later, so 7 o'clock becomes 8.
        const hl::date::Date finish = start.IsValid() ? start + hl::date::TimeDuration::FromSeconds(3600) : start;
        return hl::serialization::Create<Haul>(source, from, from + 50, from + 100, destination, to, to + 50,
            to + 100, quantity, material, nullptr, distance, Haul::Route(), start, finish, false);
    }

    void Show(HaulWidget& panel, const hl::gui::ObjectSet& selection)
    {
        // Can be called again on the same panel, in which case the new selection has to replace
        // the tree of the one before.
        panel.SetSelection(selection, nullptr);
        panel.resize(900, 300);
        panel.show();
        // A failure here returns from Show only, and the calling test carries on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        // Pending events are handled before the caller reads the tree.
        QCoreApplication::processEvents();
    }

    QString Header(const HaulWidget& panel, int column) const
    {
        return panel.GetTree()->headerItem()->text(column);
    }

    // Members are initialised in the order of their declaration, so this one has to stay above
    // m_document: its initialiser sets up the application first. The comma expression drops the
    // result of the call and stores true.
    bool m_applicationReady = (test::EnsureShellTestApplication(), true);
    test::SampleViewDocument m_document;
    Task* m_cut = nullptr;
    Task* m_fill1 = nullptr;
    Task* m_fill2 = nullptr;
    // Kept in the order of creation: 0 and 1 go to m_fill1, and 2 goes to m_fill2. The tests rely
    // on these indexes.
    std::vector<Haul*> m_hauls;
};

TEST_F(HaulWidgetTest, ACutTaskIsTheOnlyFirstLevelItemWithTheTotalsOfAllItsHauls)
{
    HaulWidget panel;
    Show(panel, {m_cut});
    const QTreeWidget& tree = *panel.GetTree();
    EXPECT_TRUE(panel.IsBySource());
    EXPECT_EQ(Header(panel, 0), QStringLiteral("Source/Destination"));
    EXPECT_EQ(Header(panel, 2), QStringLiteral("Source material"));
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    const QTreeWidgetItem& cut = *tree.topLevelItem(0);
    EXPECT_EQ(GetObject(cut), m_cut);
    // The first level opens by itself, while the pairs below it stay closed, as checked on fill1
    // further down.
    EXPECT_TRUE(cut.isExpanded());
    // The sum of 100, 50 and 30.
    EXPECT_DOUBLE_EQ(*GetAmount(cut, 1), 180);
    EXPECT_EQ(cut.data(1, Qt::EditRole).value<hl::gui::NumberItem>().unit, QStringLiteral("m3"));
    // The mean distance is weighted by quantity: (20000 + 12500 + 9000) / 180, about 230.6. A
    // plain mean of the three distances would give 250.
    EXPECT_DOUBLE_EQ(*GetAmount(cut, 6), (100 * 200 + 50 * 250 + 30 * 300) / 180.0);
    EXPECT_EQ(hl::gui::ToObject(cut.data(2, Qt::EditRole)), m_document.GetSample().rock);
    // Column 4 is filled for the source side and column 5 for the destination side, so a task's
    // item fills just one of them.
    EXPECT_FALSE(cut.text(4).isEmpty());
    EXPECT_TRUE(cut.text(5).isEmpty());
    EXPECT_EQ(hl::gui::ToDate(cut.data(7, Qt::EditRole).toDateTime()), hl::date::Date(2024, 6, 3, 7));
    // The latest finish is that of the third haul, which starts at 7 on 5 June and lasts an hour.
    EXPECT_EQ(hl::gui::ToDate(cut.data(8, Qt::EditRole).toDateTime()), hl::date::Date(2024, 6, 5, 8));

    ASSERT_EQ(cut.childCount(), 2);
    const QTreeWidgetItem& fill1 = *cut.child(0);
    EXPECT_EQ(GetObject(fill1), m_fill1);
    EXPECT_FALSE(fill1.isExpanded());
    // Only the hauls of this pair count, 100 and 50, and not the 30 that go to "Fill 2".
    EXPECT_DOUBLE_EQ(*GetAmount(fill1, 1), 150);
    EXPECT_TRUE(fill1.text(4).isEmpty());
    EXPECT_FALSE(fill1.text(5).isEmpty());
    ASSERT_EQ(fill1.childCount(), 2);
    const QTreeWidgetItem& haul = *fill1.child(0);
    EXPECT_EQ(GetObject(haul, Qt::UserRole + 100), m_hauls[0]);
    // A haul's own row has no text in column 0, so it is known by the object under the other role.
    EXPECT_TRUE(haul.text(0).isEmpty());
    EXPECT_DOUBLE_EQ(*GetAmount(haul, 1), 100);
    EXPECT_DOUBLE_EQ(*GetAmount(haul, 6), 200);
    EXPECT_TRUE(haul.data(9, Qt::EditRole).toBool());
    EXPECT_EQ(GetObject(*cut.child(1)), m_fill2);
    // Opens the closed pairs so that the screenshot shows the hauls too.
    panel.GetTree()->expandAll();
    test::SaveScreenshot(panel, QStringLiteral("haul-tree"));
}

TEST_F(HaulWidgetTest, TheSelectionDecidesTheGroupingAndEachHaulIsListedOnce)
{
    struct Case {
        const char* name;
        hl::gui::ObjectSet selection;
        bool bySource;
        // Null where no first level item is expected, which skips the check of the tree's top
        // below.
        hl::domain::Object* first;
        std::size_t hauls;
    };
    // With a cut and a fill task selected the source side wins, and the two hauls of "Fill 1" are
    // already among the three of the cut, so 3 are listed and not 5. A haul selected alone appears
    // by itself under its source. Selected with its fill task, it is still listed once.
    const std::vector<Case> cases {
        {"fill task", {m_fill1}, false, m_fill1, 2},
        {"cut and fill task", {m_cut, m_fill1}, true, m_cut, 3},
        {"haul alone", {m_hauls[2]}, true, m_cut, 1},
        {"task and its haul", {m_fill2, m_hauls[2]}, false, m_fill2, 1},
        {"no task or haul", {m_document.GetSample().rock}, true, nullptr, 0},
    };
    // One panel serves all the cases, so anything left over from the selection before would show
    // up in the counts.
    HaulWidget panel;
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        Show(panel, entry.selection);
        EXPECT_EQ(panel.IsBySource(), entry.bySource);
        EXPECT_EQ(Header(panel, 0), entry.bySource ? QStringLiteral("Source/Destination") : QStringLiteral("Destination/Source"));
        const std::vector<hl::domain::Object*> hauls = GetListedHauls(*panel.GetTree());
        EXPECT_EQ(hauls.size(), entry.hauls);
        // A set drops repeats, so equal sizes mean that no haul is listed twice.
        EXPECT_EQ(std::set<hl::domain::Object*>(hauls.begin(), hauls.end()).size(), hauls.size());
        EXPECT_EQ(panel.isEnabled(), entry.hauls > 0);
        if (entry.first != nullptr) {
            ASSERT_EQ(panel.GetTree()->topLevelItemCount(), 1);
            EXPECT_EQ(GetObject(*panel.GetTree()->topLevelItem(0)), entry.first);
        }
    }
}

TEST_F(HaulWidgetTest, AFillTaskShowsDestinationAmountsAndItsStationRange)
{
    HaulWidget panel;
    Show(panel, {m_fill1});
    const QTreeWidgetItem& fill = *panel.GetTree()->topLevelItem(0);
    EXPECT_EQ(Header(panel, 2), QStringLiteral("Destination material"));
    // Grouped by destination, the amount is the sum of the destination quantities, which depend on
    // the material's factor at the fill and need not equal the 150 hauled.
    EXPECT_DOUBLE_EQ(*GetAmount(fill, 1), m_hauls[0]->destinationQuantity() + m_hauls[1]->destinationQuantity());
    EXPECT_EQ(hl::gui::ToObject(fill.data(2, Qt::EditRole)), m_document.GetSample().fill);
    EXPECT_TRUE(fill.text(4).isEmpty());
    EXPECT_FALSE(fill.text(5).isEmpty());
    ASSERT_EQ(fill.childCount(), 1);
    EXPECT_EQ(GetObject(*fill.child(0)), m_cut);
    // The child is the source task here, so its range is in the source column although the tree is
    // grouped by destination.
    EXPECT_FALSE(fill.child(0)->text(4).isEmpty());
}

TEST_F(HaulWidgetTest, GroupsOfMixedUnitsOrWithoutAmountLeaveTheirTotalsOut)
{
    // Declared outside the edit because clayHaul is needed after it, while the materials are
    // created inside it.
    Material* asphalt = nullptr;
    Material* clay = nullptr;
    Haul* clayHaul = nullptr;
    const auto& sample = m_document.GetSample();
    m_document.Edit(QStringLiteral("Materials"), [&] {
        asphalt = hl::serialization::Create<Material>(static_cast<hl::domain::Object*>(&m_document.GetProject()));
        asphalt->SetName("Asphalt");
        asphalt->GetProperty("unit")->SetValue(std::any(std::string("t")));
        clay = hl::serialization::Create<Material>(static_cast<hl::domain::Object*>(&m_document.GetProject()));
        clay->SetName("Clay");
        clay->GetProperty("unit")->SetValue(std::any(std::string("m3")));
        // Clay counts for nothing at the fill.
        sample.fill->AddOrUpdateSource(*clay, 0.0);
        // Puts a haul in t beside the hauls in m3 below the same cut, so the cut's amounts can't
        // be added up.
        AddHaul(*m_cut, *m_fill1, 10, 100, *asphalt);
        // Gives the pair of the cut and "Fill 2" a second material with the same unit as rock.
        AddHaul(*m_cut, *m_fill2, 10, 100, *sample.fill);
        Task* clayCut = AddTask("Clay cut", *clay, 400, 450);
        Task* sink = AddTask("Sink", *sample.fill, 450, 500);
        clayHaul = AddHaul(*clayCut, *sink, 10, 100, *clay);
    });
    // The zero-amount checks below mean something only if the factor of 0.0 really brings the 10
    // hauled down to 0 at the destination.
    ASSERT_DOUBLE_EQ(clayHaul->destinationQuantity(), 0.0);

    HaulWidget panel;
    Show(panel, {m_cut});
    const QTreeWidgetItem& cut = *panel.GetTree()->topLevelItem(0);
    // m3 and t: no amount, no distance, no material.
    EXPECT_FALSE(cut.data(1, Qt::EditRole).isValid());
    EXPECT_FALSE(cut.data(6, Qt::EditRole).isValid());
    EXPECT_FALSE(cut.data(2, Qt::EditRole).isValid());
    // Rock and Fill, both m3: the amount but no material.
    const QTreeWidgetItem& fill2 = *cut.child(1);
    // 30 of rock and 10 of fill, which can be added because the units agree.
    EXPECT_DOUBLE_EQ(*GetAmount(fill2, 1), 40);
    EXPECT_FALSE(fill2.data(2, Qt::EditRole).isValid());

    // A destination group of amount 0 has no mean distance to show.
    Show(panel, {clayHaul->destination()});
    const QTreeWidgetItem& sink = *panel.GetTree()->topLevelItem(0);
    EXPECT_DOUBLE_EQ(*GetAmount(sink, 1), 0.0);
    // A mean weighted by amount would divide by the total, which is 0 here, so the distance is
    // left out while the amount is still shown as 0.
    EXPECT_FALSE(sink.data(6, Qt::EditRole).isValid());
    EXPECT_FALSE(sink.child(0)->data(6, Qt::EditRole).isValid());
    // Hauls without times give no times.
    EXPECT_FALSE(sink.data(7, Qt::EditRole).isValid());
}

TEST_F(HaulWidgetTest, MoreThanTwentyTasksAreTooManyToShow)
{
    std::vector<Task*> tasks;
    m_document.Edit(QStringLiteral("Tasks"), [&] {
        for (int index = 0; index < 20; ++index) {
            tasks.push_back(AddTask("Extra", *m_document.GetSample().fill, 500, 510));
        }
    });
    // Takes 19 of the 20 new tasks and leaves out the last one. With the cut task added the
    // selection holds exactly twenty, the largest number still shown.
    hl::gui::ObjectSet twenty(tasks.begin(), tasks.end() - 1);
    twenty.insert(m_cut);
    HaulWidget panel;
    Show(panel, twenty);
    // The extra tasks have no hauls, so the three found are those of the cut task.
    EXPECT_EQ(GetListedHauls(*panel.GetTree()).size(), 3U);
    EXPECT_TRUE(panel.isEnabled());

    hl::gui::ObjectSet many = twenty;
    // The task left out above makes twenty-one, the first number over the limit.
    many.insert(tasks.back());
    Show(panel, many);
    ASSERT_EQ(panel.GetTree()->topLevelItemCount(), 1);
    const QTreeWidgetItem& note = *panel.GetTree()->topLevelItem(0);
    EXPECT_EQ(note.text(0), QStringLiteral("Too many hauls to show"));
    EXPECT_FALSE(note.icon(0).isNull());
    // The note stretches across all columns, as a single row takes the place of the tree.
    EXPECT_TRUE(note.isFirstColumnSpanned());
    EXPECT_EQ(note.childCount(), 0);
    EXPECT_FALSE(panel.isEnabled());
}

TEST_F(HaulWidgetTest, DeletingAHaulWithItsPairItemDeletesEachHaulOnceInOneStep)
{
    // Read after the fixture's own edit, so the difference at the end counts only the deletion.
    const int steps = m_document.GetUndoCount();
    // Takes its task through the constructor and not through SetSelection, so Show is not used
    // here.
    HaulWidget panel(m_cut, true, nullptr);
    panel.resize(900, 300);
    panel.show();
    QCoreApplication::processEvents();
    QTreeWidgetItem* fill1 = panel.GetTree()->topLevelItem(0)->child(0);
    ASSERT_EQ(GetObject(*fill1), m_fill1);
    EXPECT_FALSE(panel.GetDeleteAction()->isEnabled());
    // The pair item stands for hauls 0 and 1, and its first child is haul 0 again, so that haul is
    // reached in two ways and must still be deleted once.
    fill1->setSelected(true);
    fill1->child(0)->setSelected(true);
    EXPECT_TRUE(panel.GetDeleteAction()->isEnabled());
    panel.GetDeleteAction()->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_cut->GetOutgoingHauls(), std::vector<Haul*> {m_hauls[2]});
    // Two hauls go, but the undo count rises by one, so a single undo has to bring both back.
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
    EXPECT_EQ(GetListedHauls(*panel.GetTree()).size(), 1U);

    m_document.GetDocument().Undo();
    EXPECT_EQ(m_cut->GetOutgoingHauls().size(), 3U);
}

} // namespace
