/*
 * Checks the dialog that cuts tasks in two at a station, opened from a set of tasks or from a
 * click in a plan view. The station decides which rows are shown and where each is cut; in a row,
 * station, left and right quantity follow from one another. Opened from a view, the dialog also
 * uses the view's axis, so one station on the chosen location stands for matching stations on the
 * others in the same band. Accepting cuts the ticked rows that are shown and leaves the rest
 * whole.
 */
#include "TaskDialogTestSupport.h"

#include "gui/dialogs/DialogInstallation.h"
#include "gui/dialogs/SplitByStationDialog.h"
#include "gui/framework/DocumentViewManager.h"
#include "gui/graphics/LocationAxis.h"
#include "gui/graphics/SplitInputHandler.h"
#include "gui/widgets/ObjectComboBox.h"

#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "presentation/MassHaulViewSettings.h"
#include "serialization/ObjectFactory.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QGraphicsScene>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>

namespace {

namespace test = hl::gui::test;
using hl::domain::Task;
using hl::gui::NumberItem;
using hl::gui::SplitByStationDialog;

class SplitByStationDialogTest : public test::TaskDialogTest {
protected:
    static bool OkEnabled(const SplitByStationDialog& dialog)
    {
        return dialog.GetButtonBox()->button(QDialogButtonBox::Ok)->isEnabled();
    }
    // Looks the action up by its text and gives null when the toolbar has none of that name.
    static QAction* ToolAction(const SplitByStationDialog& dialog, const QString& text)
    {
        for (QAction* action : dialog.GetToolBar()->actions()) {
            if (action->text() == text) {
                return action;
            }
        }
        return nullptr;
    }
    // (station, left, right) of the task's row.
    static std::tuple<double, double, double> Cut(const SplitByStationDialog& dialog, const Task& task)
    {
        const QTreeWidgetItem* row = dialog.FindTaskRow(task);
        EXPECT_NE(row, nullptr);
        // An empty cell reads as -1, a value that none of the expected cuts contains.
        return {NumberOf(row->data(SplitByStationDialog::StationColumn, Qt::EditRole)).value_or(-1.0),
            NumberOf(row->data(SplitByStationDialog::LeftColumn, Qt::EditRole)).value_or(-1.0),
            NumberOf(row->data(SplitByStationDialog::RightColumn, Qt::EditRole)).value_or(-1.0)};
    }
};

TEST_F(SplitByStationDialogTest, OneLocationDisablesTheChooserAndTheFirstTaskPresetsTheCut)
{
    // 400 m at 10 per metre make 4000 m3. The middle of the mass is at 200, which leaves 2000 on
    // either side.
    Task* cut = AddTask("Cut", *Sample().rock, *Sample().road, 0.0, 400.0, 10.0);
    SplitByStationDialog dialog(hl::domain::TaskSet {cut}, nullptr);
    // With all tasks on one location there is nothing to choose.
    EXPECT_FALSE(dialog.GetLocationBox()->isEnabled());
    EXPECT_EQ(dialog.GetLocationBox()->GetCurrentObject(), Sample().road);
    EXPECT_EQ(dialog.GetStationEdit()->GetQuantity(), hl::domain::Quantity(200.0, "m")) << "the center of mass";
    const QTreeWidgetItem* row = dialog.FindTaskRow(*cut);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->isHidden());
    EXPECT_EQ(NumberOf(row->data(SplitByStationDialog::QuantityColumn, Qt::EditRole)), 4000.0);
    EXPECT_EQ(Cut(dialog, *cut), std::make_tuple(200.0, 2000.0, 2000.0));
    EXPECT_EQ(row->data(SplitByStationDialog::LeftColumn, Qt::EditRole).value<NumberItem>().unit, "m3");
    EXPECT_TRUE(OkEnabled(dialog));
    test::SaveScreenshot(dialog, QStringLiteral("SplitByStationDialog"));
}

TEST_F(SplitByStationDialogTest, EditingACutMovesTheOtherCellsOfItsRow)
{
    // The range 100 to 500 at 10 per metre holds 4000 m3, so a cut at station s has (s - 100) * 10
    // on its left and the rest on its right.
    Task* cut = AddTask("Cut", *Sample().rock, *Sample().road, 100.0, 500.0, 10.0);
    SplitByStationDialog dialog(hl::domain::TaskSet {cut}, nullptr);
    QTreeWidgetItem* row = dialog.FindTaskRow(*cut);
    ASSERT_NE(row, nullptr);
    // Station 0.2 km is 200 m, so 1000 lie left and 3000 right. A left quantity of 9000 is held to
    // the whole 4000 and puts the cut at the end, 500; -5 is held to 0 and puts it at the start,
    // 100. A right quantity of 1000 takes up the last 100 m, so the cut is at 400.
    const struct {
        int column;
        QVariant entry;
        std::tuple<double, double, double> expected;
    } cases[] = {
        {SplitByStationDialog::StationColumn, MakeNumber(100.0, NumberItem::Quantity, "m"), {100.0, 0.0, 4000.0}},
        {SplitByStationDialog::StationColumn, MakeNumber(0.2, NumberItem::Quantity, "km"), {200.0, 1000.0, 3000.0}},
        {SplitByStationDialog::LeftColumn, MakeNumber(9000.0, NumberItem::Quantity, "m3"), {500.0, 4000.0, 0.0}},
        {SplitByStationDialog::LeftColumn, MakeNumber(-5.0, NumberItem::Quantity, "m3"), {100.0, 0.0, 4000.0}},
        {SplitByStationDialog::RightColumn, MakeNumber(1000.0, NumberItem::Quantity, "m3"), {400.0, 3000.0, 1000.0}},
        // Twice as heavy as it is large: 2000 t are 1000 m3.
        {SplitByStationDialog::RightColumn, MakeNumber(2000.0, NumberItem::Quantity, "t"), {400.0, 3000.0, 1000.0}},
    };
    // The entries go into the same row one after another, so each starts from the result of the
    // one before.
    for (const auto& entry : cases) {
        row->setData(entry.column, Qt::EditRole, entry.entry);
        const auto [station, left, right] = Cut(dialog, *cut);
        EXPECT_NEAR(station, std::get<0>(entry.expected), 1e-9) << entry.column;
        EXPECT_NEAR(left, std::get<1>(entry.expected), 1e-9) << entry.column;
        EXPECT_NEAR(right, std::get<2>(entry.expected), 1e-9) << entry.column;
    }
    // An entry of another kind leaves the row as it was.
    row->setData(SplitByStationDialog::StationColumn, Qt::EditRole, MakeNumber(5.0, NumberItem::Quantity, "m3"));
    EXPECT_NEAR(std::get<1>(Cut(dialog, *cut)), 3000.0, 1e-9);
    EXPECT_NEAR(std::get<2>(Cut(dialog, *cut)), 1000.0, 1e-9);
}

TEST_F(SplitByStationDialogTest, RowsShowOnlyTasksWhoseRangeHoldsTheStation)
{
    Task* low = AddTask("Low", *Sample().rock, *Sample().road, 0.0, 300.0);
    Task* high = AddTask("High", *Sample().fill, *Sample().road, 300.0, 600.0);
    Task* empty = nullptr;
    m_document.Edit(QStringLiteral("Empty"), [&] {
        // Made without stations, so it has no range that could hold any station.
        empty = hl::serialization::Create<Task>(*Project().rootTask(), Sample().rock, Sample().road);
    });
    SplitByStationDialog dialog(hl::domain::TaskSet {low, high, empty}, nullptr);
    dialog.GetLocationBox()->SetCurrentObject(Sample().road);
    // Both ends belong to a range: at 300 the first task ends and the second starts, so both are
    // shown, and 600 still shows the second. One metre further, or with no station entered,
    // nothing is left to cut.
    const struct {
        QString station;
        bool lowShown;
        bool highShown;
    } cases[] = {
        {"150", true, false},
        {"300", true, true},
        {"600", false, true},
        {"601", false, false},
        {"", false, false},
    };
    for (const auto& entry : cases) {
        Type(*dialog.GetStationEdit(), entry.station);
        EXPECT_EQ(!dialog.FindTaskRow(*low)->isHidden(), entry.lowShown) << entry.station.toStdString();
        EXPECT_EQ(!dialog.FindTaskRow(*high)->isHidden(), entry.highShown) << entry.station.toStdString();
        EXPECT_TRUE(dialog.FindTaskRow(*empty)->isHidden()) << "no end station, never shown";
        // OK follows the rows that are shown, so it goes off when the station leaves none of them.
        EXPECT_EQ(OkEnabled(dialog), entry.lowShown || entry.highShown) << entry.station.toStdString();
    }
}

TEST_F(SplitByStationDialogTest, OkCutsTheTickedTasksInOneStepAndLeavesTheEndsWhole)
{
    // At station 200 the first task is cut into 0 to 200 and 200 to 400. The second starts there,
    // so a cut would give it an empty left piece. The third holds the station too and is kept out
    // by its tick alone.
    Task* first = AddTask("First", *Sample().rock, *Sample().road, 0.0, 400.0);
    Task* second = AddTask("Second", *Sample().rock, *Sample().road, 200.0, 500.0);
    Task* third = AddTask("Third", *Sample().rock, *Sample().road, 100.0, 300.0);
    SplitByStationDialog dialog(hl::domain::TaskSet {first, second, third}, nullptr);
    dialog.GetLocationBox()->SetCurrentObject(Sample().road);
    Type(*dialog.GetStationEdit(), QStringLiteral("200"));
    ToolAction(dialog, QStringLiteral("Clear selection"))->trigger();
    EXPECT_FALSE(OkEnabled(dialog)) << "nothing ticked";
    ToolAction(dialog, QStringLiteral("Select all"))->trigger();
    EXPECT_TRUE(OkEnabled(dialog));
    // This has to come after "Select all", which would tick the row again.
    dialog.FindTaskRow(*third)->setCheckState(SplitByStationDialog::NameColumn, Qt::Unchecked);
    const std::size_t before = Project().GetTasks(true).size();
    dialog.accept();
    EXPECT_EQ(LastStep(), "Split tasks by station");
    EXPECT_EQ(Project().GetTasks(true).size(), before + 1) << "the second starts at the station";
    // The original task keeps the left part; the new task takes what lies beyond the station.
    EXPECT_EQ(first->GetEndStation(), 200.0);
    EXPECT_EQ(second->GetStartStation(), 200.0);
    EXPECT_EQ(second->GetEndStation(), 500.0);
    EXPECT_EQ(third->GetEndStation(), 300.0) << "unticked";
}

TEST_F(SplitByStationDialogTest, AnUntickedLocationKeepsItsTasksWhole)
{
    Task* onRoad = AddTask("On road", *Sample().rock, *Sample().road, 0.0, 400.0);
    SplitByStationDialog dialog(hl::domain::TaskSet {onRoad}, nullptr);
    // Tasks hang below the row of their location. Clearing that row's tick disables the tasks
    // under it, and as this is the only location, OK goes off with it.
    QTreeWidgetItem* locationRow = dialog.FindTaskRow(*onRoad)->parent();
    locationRow->setCheckState(SplitByStationDialog::NameColumn, Qt::Unchecked);
    EXPECT_TRUE(dialog.FindTaskRow(*onRoad)->isDisabled());
    EXPECT_FALSE(OkEnabled(dialog));
    locationRow->setCheckState(SplitByStationDialog::NameColumn, Qt::Checked);
    EXPECT_FALSE(dialog.FindTaskRow(*onRoad)->isDisabled());
    EXPECT_TRUE(OkEnabled(dialog));
}

// A plan view that shows two tasks over a location axis on which Road and
// Section A share one band, Section A at half the scale.
class SplitFromViewTest : public SplitByStationDialogTest {
protected:
    // The drawing function reads m_shown when the view draws, so the list has to be filled before
    // Update. It adds the same rectangle for both tasks: the item ties a task to the view, while
    // stations come from the axis alone.
    SplitFromViewTest()
        : m_view(m_manager, hl::presentation::MassHaulViewSettings::ClassId(), hl::gui::GraphicalView::SceneFeature,
              [this](test::SampleGraphicalView& view, QGraphicsScene& scene) {
                  for (Task* task : m_shown) {
                      view.AddItem(scene.addRect(QRectF(0.1, 0.1, 0.1, 0.1)), task);
                  }
              })
    {
        // The split mode's dialog, as the main window installs it.
        hl::gui::InstallDialogs();
        m_axis = new hl::gui::LocationAxis(&m_view);
        m_view.SetHorizontalAxis(m_axis);
        m_onRoad = AddTask("On road", *Sample().rock, *Sample().road, 0.0, 400.0);
        m_onSection = AddTask("On section", *Sample().fill, *Sample().sectionA, 0.0, 400.0);
        m_shown = {m_onRoad, m_onSection};
        m_view.Update();
        hl::presentation::LocationSpans spans(1);
        // Both locations fill the whole width of one band: Road with 1000 m, Section A with 500 m.
        // A station on Road therefore lies above half that number on Section A.
        spans[0] = {{{Sample().road, 0.0, 1000.0}, {Sample().sectionA, 0.0, 500.0}}, 1.0};
        m_axis->SetSpans(spans);
    }

    hl::gui::DocumentViewManager m_manager;
    test::SampleGraphicalView m_view;
    hl::gui::LocationAxis* m_axis = nullptr;
    Task* m_onRoad = nullptr;
    Task* m_onSection = nullptr;
    std::vector<Task*> m_shown;
};

TEST_F(SplitFromViewTest, TheClickPresetsTheStationAndTheAxisCutsEveryLocationItShowsThere)
{
    // 0.1234 of Road's 1000 m is 123.4, which is rounded to 123.
    SplitByStationDialog dialog(m_view, QPointF(0.1234, 0.9));
    EXPECT_EQ(dialog.GetLocationBox()->GetCurrentObject(), Sample().road);
    EXPECT_EQ(dialog.GetStationEdit()->GetQuantity(), hl::domain::Quantity(123.0, "m")) << "rounded to whole metres";
    EXPECT_TRUE(dialog.GetLocationBox()->isEnabled());
    EXPECT_DOUBLE_EQ(std::get<0>(Cut(dialog, *m_onRoad)), 123.0);
    // Taken from the rounded station, not from the click: 123 * 500 / 1000 = 61.5, where the click
    // itself would give 61.7.
    EXPECT_NEAR(std::get<0>(Cut(dialog, *m_onSection)), 61.5, 1e-9);
    // 800 is beyond the Road task's end at 400, but on Section A it is 400, the end of that task,
    // and an end still counts as inside.
    Type(*dialog.GetStationEdit(), QStringLiteral("800"));
    EXPECT_TRUE(dialog.FindTaskRow(*m_onRoad)->isHidden());
    EXPECT_FALSE(dialog.FindTaskRow(*m_onSection)->isHidden()) << "Section A at its end, 400";
    Type(*dialog.GetStationEdit(), QStringLiteral("300"));
    EXPECT_FALSE(dialog.FindTaskRow(*m_onRoad)->isHidden());
    EXPECT_NEAR(std::get<0>(Cut(dialog, *m_onSection)), 150.0, 1e-9);
    test::SaveScreenshot(dialog, QStringLiteral("SplitByStationDialogFromView"));
    dialog.accept();
    // One accept cuts both tasks, each at its own location's station: 300 on Road and 150 on
    // Section A.
    EXPECT_EQ(m_onRoad->GetEndStation(), 300.0);
    EXPECT_NEAR(m_onSection->GetEndStation().value_or(0.0), 150.0, 1e-9);
    EXPECT_EQ(TasksOn(*Sample().sectionA).size(), 3U) << "the sample's cut and both pieces";
}

TEST_F(SplitFromViewTest, TheViewsSelectionTicksItsTasksAndTheirLocationsOnly)
{
    {
        // Lives in a block of its own, so this dialog is gone before the selection changes and the
        // next one reads the view afresh.
        SplitByStationDialog dialog(m_view, QPointF(0.2, 0.5));
        EXPECT_EQ(dialog.FindTaskRow(*m_onRoad)->checkState(0), Qt::Checked) << "no selection: all ticked";
        EXPECT_EQ(dialog.FindTaskRow(*m_onSection)->checkState(0), Qt::Checked);
    }
    m_view.Select({m_onSection});
    SplitByStationDialog dialog(m_view, QPointF(0.2, 0.5));
    EXPECT_EQ(dialog.FindTaskRow(*m_onRoad)->checkState(0), Qt::Unchecked);
    // A location's tick follows its tasks: with none of them selected, its row starts out unticked
    // as well.
    EXPECT_EQ(dialog.FindTaskRow(*m_onRoad)->parent()->checkState(0), Qt::Unchecked);
    EXPECT_EQ(dialog.FindTaskRow(*m_onSection)->checkState(0), Qt::Checked);
    EXPECT_EQ(dialog.FindTaskRow(*m_onSection)->parent()->checkState(0), Qt::Checked);
}

TEST_F(SplitFromViewTest, TheSplitModesClickOpensTheDialog)
{
    // The runner the split mode starts with, taken out and put back.
    const auto runner = hl::gui::SplitInputHandler::SetDialogRunner({});
    hl::gui::SplitInputHandler::SetDialogRunner(runner);
    ASSERT_TRUE(runner);
    QString shown;
    // Armed before the runner is called, since that call shows a modal dialog and returns once it
    // has been closed.
    test::AnswerNextModal<QDialog>([&shown](QDialog* dialog) {
        shown = QString::fromLatin1(dialog->metaObject()->className());
        dialog->reject();
    });
    runner(m_view, QPointF(0.2, 0.5));
    EXPECT_EQ(shown, "hl::gui::SplitByStationDialog");
}

} // namespace
