/*
 * Feeds a property panel directly with a view and a set of objects, then reads its tree, title and
 * actions. Edits go in through the tree items' setData, through real key presses or through the
 * panel's own methods, and are checked on the domain objects and on the document's undo count.
 * Changes made behind the panel's back show after Update or SetObjects, or by themselves once self
 * refresh is on. The document, view and panel are shared through the fixture, and the last tests
 * also build panels inside main windows to check the stored column split.
 */
#include "DocumentTestSupport.h"
#include "MainWindowTestSupport.h"
#include "ShellTestApplication.h"
#include "ViewTestSupport.h"

#include "gui/framework/DocumentViewManager.h"
#include "gui/framework/Exception.h"
#include "gui/framework/InputRefusal.h"
#include "gui/framework/PlaceholderDocumentView.h"
#include "gui/framework/PropertyManager.h"
#include "gui/framework/ValueTypes.h"
#include "gui/properties/PropertyWidget.h"

#include "domain/Calendar.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/GanttViewSettings.h"
#include "serialization/ObjectFactory.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QSettings>
#include <QTreeWidgetItemIterator>
#include <QTest>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <gtest/gtest.h>

#include <functional>

namespace {

using hl::gui::ObjectSet;
using hl::gui::PropertyWidget;
namespace test = hl::gui::test;

class PropertyWidgetTest : public ::testing::Test {
protected:
    // A fixed size keeps the saved pictures and the clicked positions independent of the size
    // hints.
    PropertyWidgetTest() { m_widget.resize(420, 640); }

    // The tree's state of earlier tests (expanded categories) is not this
    // test's.
    static QString ForgetTreeState()
    {
        // Called in the initializer of m_widget, so the stored state is gone before the panel is
        // constructed with the same key and could read it.
        const QString key = QStringLiteral("PropertyWidgetTest");
        QSettings().remove(key);
        return key;
    }

    void TearDown() override
    {
        // A refused value leaves its message box open after setData has returned. Boxes are closed
        // here because a later test that searches the top-level widgets for a report would
        // otherwise find this one.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox*>(widget)) {
                widget->close();
                widget->deleteLater();
            }
        }
        QApplication::processEvents();
        test::RemoveTestContexts();
    }

    QTreeWidgetItem* FindCategory(const QString& text) const
    {
        // Compares the whole text of column 0 and gives null when no category matches. The item
        // belongs to the tree and must be looked up again after a rebuild.
        for (int i = 0; i < m_widget.GetTree()->topLevelItemCount(); ++i) {
            if (m_widget.GetTree()->topLevelItem(i)->text(0) == text) {
                return m_widget.GetTree()->topLevelItem(i);
            }
        }
        return nullptr;
    }

    QTreeWidgetItem* FindRow(const QString& name) const
    {
        // Searches by the property's name in NameRole, such as "custom/due", not by the text on
        // screen. It looks one level below the categories, and null means that the panel does not
        // list the property, for instance because the filter dropped it.
        QTreeWidget* tree = m_widget.GetTree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* category = tree->topLevelItem(i);
            for (int j = 0; j < category->childCount(); ++j) {
                if (category->child(j)->data(0, PropertyWidget::NameRole).toString() == name) {
                    return category->child(j);
                }
            }
        }
        return nullptr;
    }

    QString CategoryText(hl::gui::PropertyCategory category) const
    {
        return hl::gui::PropertyManager::GetInstance().GetCategoryString(category);
    }

    hl::domain::Task* Cut() const { return m_document.GetSample().cutTask; }
    hl::domain::Task* Fill() const { return m_document.GetSample().fillTask; }
    QString LastStep() { return m_document.GetDocument().GetLastChangeDescription(); }

    // The order of these members matters: they are destroyed from last to first, so the panel goes
    // before the view, the view before its manager, and the document with its tasks last.
    test::SampleViewDocument m_document;
    hl::gui::DocumentViewManager m_manager;
    hl::gui::PlaceholderDocumentView m_view {m_manager, hl::presentation::GanttViewSettings::ClassId()};
    PropertyWidget m_widget {ForgetTreeState(), nullptr};
};

TEST_F(PropertyWidgetTest, SeveralObjectsShowWhatTheyShareAndAgreeOn)
{
    // The durations are made equal while the names stay different, so one selection covers both
    // outcomes: a common value is shown, a differing one leaves the cell empty.
    m_document.Edit("Same duration", [&] {
        Fill()->SetProperty("duration", std::any_cast<hl::date::TimeDuration>(Cut()->GetPropertyValue("duration")));
    });
    m_widget.SetObjects(&m_view, {Cut(), Fill()});
    EXPECT_TRUE(m_widget.isEnabled());
    EXPECT_EQ(m_widget.GetTitle(), "2 objects");

    QTreeWidgetItem* name = FindRow("name");
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->data(1, Qt::EditRole).toString().isEmpty()) << "the names differ";
    QTreeWidgetItem* duration = FindRow("duration");
    ASSERT_NE(duration, nullptr);
    const auto shown = duration->data(1, Qt::EditRole).value<hl::gui::WorkTimeDurationItem>();
    EXPECT_EQ(shown.duration, std::any_cast<hl::date::TimeDuration>(Cut()->GetPropertyValue("duration")));

    // A task and a location share few properties: whichever comes first,
    // the task's duration is not listed.
    m_widget.SetObjects(&m_view, {Cut(), m_document.GetSample().road});
    EXPECT_EQ(FindRow("duration"), nullptr);
    EXPECT_NE(FindRow("name"), nullptr);
}

TEST_F(PropertyWidgetTest, EveryObjectOfThePlanCanBeShown)
{
    m_document.Edit("Network", [&] { hl::domain::test::AddSampleNetwork(m_document.GetSample()); });
    int shown = 0;
    for (const auto& entry : m_document.GetDocument().GetStateManager().GetObjectManager().GetObjects()) {
        auto* object = dynamic_cast<hl::domain::Object*>(entry.second);
        // The object manager's map can hold objects that are no domain objects; the cast gives
        // null for those and they are skipped.
        if (!object) {
            continue;
        }
        EXPECT_NO_THROW(m_widget.SetObjects(&m_view, {object})) << object->GetClassName();
        // Counts the objects that gave at least one category. Without the check on this count
        // after the loop, the test would also pass if the cast failed for everything or the tree
        // stayed empty.
        shown += m_widget.GetTree()->topLevelItemCount() > 0 ? 1 : 0;
    }
    EXPECT_GT(shown, 10);
}

TEST_F(PropertyWidgetTest, APropertyReadOnlyOnOneObjectIsGreyedForAll)
{
    // The subtask turns Cut into a parent task, whose milestone flag is then read-only. Fill has
    // no subtask, and the check on Fill alone shows that the row is editable there, so the grey
    // row further down comes from Cut.
    m_document.Edit("Subtask", [&] { hl::serialization::Create<hl::domain::Task>(*Cut()); });
    m_widget.SetObjects(&m_view, {Fill()});
    ASSERT_NE(FindRow("milestone"), nullptr);
    EXPECT_TRUE(FindRow("milestone")->flags() & Qt::ItemIsEditable);

    m_widget.SetObjects(&m_view, {Cut(), Fill()});
    QTreeWidgetItem* milestone = FindRow("milestone");
    ASSERT_NE(milestone, nullptr);
    EXPECT_FALSE(milestone->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(milestone->flags() & Qt::ItemIsEnabled);
    ASSERT_NE(FindRow("predecessors"), nullptr);
    EXPECT_FALSE(FindRow("predecessors")->flags() & Qt::ItemIsEnabled) << "its texts cannot be read back";

    m_widget.show();
    m_widget.GetTree()->expandAll();
    QApplication::processEvents();
    EXPECT_TRUE(m_widget.GetTree()->header()->isVisible());
    EXPECT_EQ(m_widget.GetTree()->headerItem()->text(0), "Property");
    EXPECT_EQ(m_widget.GetTree()->headerItem()->text(1), "Value");
    m_widget.grab().save(test::GetTestArtifactsFolder() + "/property-widget-two-tasks.png");
}

TEST_F(PropertyWidgetTest, AnEmptySelectionShowsTheViewsSettings)
{
    // An empty set together with a view stands for "nothing selected in this view", and the panel
    // replaces it by the view's settings object.
    m_widget.SetObjects(&m_view, {});
    ASSERT_EQ(m_widget.GetObjects().size(), 1u);
    EXPECT_EQ(m_widget.GetObjects().front()->GetClassId(), hl::presentation::GanttViewSettings::ClassId());
    EXPECT_TRUE(m_widget.isEnabled());
    EXPECT_GT(m_widget.GetTree()->topLevelItemCount(), 0);
    // These categories must be absent from the tree, not just collapsed or empty.
    for (const auto hidden : {hl::gui::PropertyCategory::GENERAL, hl::gui::PropertyCategory::CUSTOM,
             hl::gui::PropertyCategory::ADVANCED}) {
        EXPECT_EQ(FindCategory(CategoryText(hidden)), nullptr) << CategoryText(hidden).toStdString();
    }
    // The panel itself is enabled here, yet custom properties cannot be created on view settings.
    EXPECT_FALSE(m_widget.GetCreateAction()->isEnabled());
    m_widget.show();
    QApplication::processEvents();
    m_widget.grab().save(test::GetTestArtifactsFolder() + "/property-widget-view-settings.png");

    // Without a view there are no settings to fall back on, so the same empty set now gives a
    // disabled panel with no rows.
    m_widget.SetObjects(nullptr, {});
    EXPECT_FALSE(m_widget.isEnabled());
    EXPECT_EQ(m_widget.GetTree()->topLevelItemCount(), 0);
    EXPECT_EQ(m_widget.GetTitle(), "0 objects");
}

TEST_F(PropertyWidgetTest, LaterCategoriesStartCollapsedAndAUsersCollapseStays)
{
    m_widget.SetObjects(&m_view, {Cut()});
    EXPECT_TRUE(m_widget.GetCreateAction()->isEnabled());
    EXPECT_TRUE(m_widget.GetModifyAction()->isEnabled());
    // A single object is titled by its name in bold, while several are titled by their count, as
    // in "2 objects".
    EXPECT_TRUE(m_widget.GetTitle().contains("<b>Cut</b>")) << m_widget.GetTitle().toStdString();
    QTreeWidgetItem* general = FindCategory(CategoryText(hl::gui::PropertyCategory::GENERAL));
    QTreeWidgetItem* presentation = FindCategory(CategoryText(hl::gui::PropertyCategory::PRESENTATION));
    ASSERT_NE(general, nullptr);
    ASSERT_NE(presentation, nullptr);
    EXPECT_TRUE(general->isExpanded());
    EXPECT_FALSE(presentation->isExpanded());

    // Stands for the user's click on the category. The rename below changes the document without
    // telling the panel, so Update is called by hand.
    general->setExpanded(false);
    m_document.Edit("Rename", [&] { Cut()->SetName("Dig"); });
    m_widget.Update();
    // Update rebuilds the tree, so the item pointer taken before it must not be used any more.
    general = FindCategory(CategoryText(hl::gui::PropertyCategory::GENERAL));
    ASSERT_NE(general, nullptr);
    EXPECT_FALSE(general->isExpanded()) << "the user's collapse survives the rebuild";
    EXPECT_TRUE(m_widget.GetTitle().contains("<b>Dig</b>"));

    // Opens the categories that started collapsed as well.
    m_widget.SetExpanded(true);
    EXPECT_TRUE(FindCategory(CategoryText(hl::gui::PropertyCategory::PRESENTATION))->isExpanded());
}

TEST_F(PropertyWidgetTest, TheFilterMatchesNamesAndValueTextsIgnoringCase)
{
    const QString calendar = QString::fromStdString(m_document.GetSample().workCalendar->GetName());
    // An empty filter keeps all rows, as the end of this test shows, so a calendar without a name
    // would make the first case meaningless.
    ASSERT_FALSE(calendar.isEmpty());
    m_widget.SetObjects(&m_view, {Cut()});
    const struct {
        QString filter;
        const char* kept;
        const char* dropped;
    } cases[] = {
        {calendar.toUpper(), "calendar", "duration"},
        {"DURAT", "duration", "calendar"},
    };
    // The first case finds the row by its value, the calendar's name in capitals. The second finds
    // it by a part of its name: "DURAT" is in "duration" once case is ignored. The other row must
    // vanish each time, which shows that the filter narrows the list.
    for (const auto& c : cases) {
        m_widget.GetFilterEdit()->setText(c.filter);
        EXPECT_NE(FindRow(c.kept), nullptr) << c.filter.toStdString();
        EXPECT_EQ(FindRow(c.dropped), nullptr) << c.filter.toStdString();
        EXPECT_NE(FindCategory(CategoryText(hl::gui::PropertyCategory::FONT)), nullptr)
            << "a category without matching rows keeps its row";
    }
    m_widget.GetFilterEdit()->clear();
    EXPECT_NE(FindRow("duration"), nullptr);
}

TEST_F(PropertyWidgetTest, DoubleClickingANameEditsItsValue)
{
    m_widget.SetObjects(&m_view, {Cut()});
    m_widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_widget));
    QTreeWidgetItem* name = FindRow("name");
    ASSERT_NE(name, nullptr);
    QTreeWidget* tree = m_widget.GetTree();
    // One indentation plus 4 pixels right of the row's left edge and 4 pixels below its top, which
    // lands in the name column.
    const QPoint at = tree->visualItemRect(name).topLeft() + QPoint(tree->indentation() + 4, 4);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    // The mouse hit column 0, but the editor must open in column 1 of the same row, since names
    // themselves cannot be edited here.
    EXPECT_NE(tree->indexWidget(tree->currentIndex()), nullptr) << "an editor is open";
    EXPECT_EQ(tree->currentIndex().column(), 1);
    EXPECT_EQ(tree->currentItem(), name);

    m_widget.SelectProperty("duration");
    EXPECT_EQ(tree->currentItem(), FindRow("duration"));
    EXPECT_EQ(tree->currentColumn(), 1);
}

TEST_F(PropertyWidgetTest, AnEditIsOneStepForEveryObject)
{
    m_widget.SetObjects(&m_view, {Cut(), Fill()});
    // Edits made while preparing a test are undo steps too, so the tests compare with a count
    // taken just before the action instead of with a fixed number.
    const int steps = m_document.GetUndoCount();
    // An item view's editor hands its result to the model under the same column and role, so this
    // takes the path of a user's edit without opening an editor.
    FindRow("name")->setData(1, Qt::EditRole, QStringLiteral("Earthwork"));
    EXPECT_EQ(Cut()->GetName(), "Earthwork");
    EXPECT_EQ(Fill()->GetName(), "Earthwork");
    // The step is named by the property's display name "Name", not by its key "name".
    EXPECT_EQ(LastStep(), "Changed: Name");
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
}

TEST_F(PropertyWidgetTest, AnEmptyValueOfDifferingObjectsIsNeverWrittenBack)
{
    m_document.Edit("Differ", [&] {
        Cut()->SetProperty("custom/rate", 1.5);
        Fill()->SetProperty("custom/rate", 2.5);
    });
    m_widget.SetObjects(&m_view, {Cut(), Fill()});
    const int steps = m_document.GetUndoCount();
    QTreeWidgetItem* rate = FindRow("custom/rate");
    QTreeWidgetItem* name = FindRow("name");
    ASSERT_NE(rate, nullptr);
    ASSERT_NE(name, nullptr);
    // 1.5 and 2.5 have no common value, so the item carries none. The rest of the test relies on
    // this start.
    ASSERT_FALSE(rate->data(1, Qt::EditRole).value<hl::gui::NumberItem>().value.has_value());

    // What editors give back when nothing was entered.
    hl::gui::NumberItem empty = rate->data(1, Qt::EditRole).value<hl::gui::NumberItem>();
    // The item may now differ from the one shown although it still has no number, so it has to be
    // the missing number that stops the write, not a comparison with the old item.
    empty.decimals = 2;
    rate->setData(1, Qt::EditRole, QVariant::fromValue(empty));
    name->setData(1, Qt::EditRole, QString());
    EXPECT_EQ(m_document.GetUndoCount(), steps);
    // The default of 0.0 differs from 1.5 and 2.5, so a lost property would be noticed too.
    EXPECT_EQ(Cut()->GetProperty<double>("custom/rate", 0.0), 1.5);
    EXPECT_EQ(Fill()->GetProperty<double>("custom/rate", 0.0), 2.5);
    EXPECT_EQ(Cut()->GetName(), "Cut");

    // A number the user typed is written.
    hl::gui::NumberItem typed = empty;
    // Zero is a number like any other and must not be taken for "nothing entered". The reads below
    // use -1.0 as default, so a stored 0.0 can be told from a property that is missing.
    typed.value = 0.0;
    rate->setData(1, Qt::EditRole, QVariant::fromValue(typed));
    EXPECT_EQ(Cut()->GetProperty<double>("custom/rate", -1.0), 0.0);
    EXPECT_EQ(Fill()->GetProperty<double>("custom/rate", -1.0), 0.0);
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
}

TEST_F(PropertyWidgetTest, AValueTheObjectsRefuseIsReportedInsideThePanelAndRolledBack)
{
    m_widget.SetObjects(&m_view, {Cut()});
    const int steps = m_document.GetUndoCount();
    QTreeWidgetItem* predecessors = FindRow("predecessors");
    ASSERT_NE(predecessors, nullptr);
    // Qt calls setData from its event handling, which cannot pass exceptions on, so the panel has
    // to catch the refusal itself and turn it into a report.
    EXPECT_NO_THROW(predecessors->setData(1, Qt::EditRole, QStringList {"Fill"}));
    // A change that was rolled back must not leave an empty undo step behind.
    EXPECT_EQ(m_document.GetUndoCount(), steps);
    bool reported = false;
    // The message box does not block: setData has already returned and the box is still open among
    // the top-level widgets. TearDown closes it.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget)) {
            reported = reported || box->text() == "unable to set value";
        }
    }
    EXPECT_TRUE(reported);
}

TEST_F(PropertyWidgetTest, CustomPropertiesAreCreatedAndDeletedInOneStepEach)
{
    hl::domain::Task* third = nullptr;
    m_document.Edit("Third", [&] { third = hl::serialization::Create<hl::domain::Task>(*m_document.GetProject().rootTask()); });
    // From here on the panel follows document changes by itself, so the rows can be looked up
    // after a creation without calling Update.
    m_widget.SetSelfRefresh(true);
    m_widget.SetObjects(&m_view, {Cut(), Fill(), third});
    const int steps = m_document.GetUndoCount();

    // The name is given without a prefix and the property is stored as "custom/due" on all three
    // tasks, within a single step.
    m_widget.CreateCustomProperty("due", PropertyWidget::CustomPropertyType::Date);
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
    EXPECT_EQ(LastStep(), "Create custom property: due");
    for (hl::domain::Task* task : {Cut(), Fill(), third}) {
        // The new property gets a value of the chosen type at once; the type is what later tells a
        // date from a text.
        EXPECT_EQ(task->GetPropertyValue("custom/due").type(), typeid(boost::posix_time::ptime));
    }
    m_widget.CreateCustomProperty("cost", PropertyWidget::CustomPropertyType::Number);
    ASSERT_NE(FindRow("custom/due"), nullptr) << "self refresh rebuilt the tree";
    ASSERT_NE(FindRow("custom/cost"), nullptr);

    // Bad names change nothing.
    const int before = m_document.GetUndoCount();
    // "due" is refused because it exists already; the others are refused for their form. The names
    // are tried with type Text, so if "due" were accepted, its date would be replaced, which the
    // type check after the loop would notice.
    for (const char* bad : {"due", "my.name", "cost_u", "a[b", "x]", ""}) {
        EXPECT_FALSE(test::GuiErrorOf([&] {
            m_widget.CreateCustomProperty(bad, PropertyWidget::CustomPropertyType::Text);
        }).isEmpty()) << bad;
    }
    EXPECT_EQ(m_document.GetUndoCount(), before);
    EXPECT_EQ(Cut()->GetPropertyValue("custom/due").type(), typeid(boost::posix_time::ptime)) << "not reset";

    // Nothing selected: no step.
    m_widget.GetTree()->clearSelection();
    // The action stays enabled with nothing selected, so the deletion must cope with an empty
    // selection and record no step.
    EXPECT_TRUE(m_widget.GetDeleteAction()->isEnabled());
    m_widget.DeleteSelectedCustomProperties();
    EXPECT_EQ(m_document.GetUndoCount(), before);

    FindRow("name")->setSelected(true);
    EXPECT_FALSE(m_widget.GetDeleteAction()->isEnabled()) << "a registered property is selected";
    m_widget.GetTree()->clearSelection();
    // Both selected rows are custom properties now, so the action is enabled again, and the two
    // deletions on three tasks must form one step.
    FindRow("custom/due")->setSelected(true);
    FindRow("custom/cost")->setSelected(true);
    EXPECT_TRUE(m_widget.GetDeleteAction()->isEnabled());
    m_widget.DeleteSelectedCustomProperties();
    EXPECT_EQ(m_document.GetUndoCount(), before + 1);
    // The order of the selected rows is left open, so both orders of the names are accepted.
    EXPECT_TRUE(LastStep() == "Delete custom property: due, cost" || LastStep() == "Delete custom property: cost, due")
        << LastStep().toStdString();
    for (hl::domain::Task* task : {Cut(), Fill(), third}) {
        // Null means that the property itself is gone, not merely that its value was reset.
        EXPECT_EQ(task->GetProperty("custom/due"), nullptr);
        EXPECT_EQ(task->GetProperty("custom/cost"), nullptr);
    }
}

TEST_F(PropertyWidgetTest, TheColumnSplitOfTheMainWindowsPanelIsKeptWithinLimits)
{
    const QString key = QStringLiteral("PropertyWidget/columnCoefficient");
    // The stored number is the name column's share of the tree's width, kept between 0.1 and 0.9:
    // 0.95 is read as 0.9 and 0.05 as 0.1. A text that is no number converts to 0 and so ends at
    // 0.1 as well. A tree 480 pixels wide with 0.3 would give the names 144 pixels.
    const struct {
        QVariant stored;
        double expected;
    } cases[] = {
        {0.95, 0.9},
        {0.05, 0.1},
        {QStringLiteral("not a number"), 0.1},
        {0.3, 0.3},
    };
    // The main window's panel, shown in a window of that width.
    const auto showPanel = [](QMainWindow& window, int width) {
        // Built with nothing but a window, the panel uses the shared settings key, unlike m_widget
        // with its own key. The window owns the panel, so the returned pointer is valid only while
        // the caller's window lives.
        auto* panel = new PropertyWidget(&window);
        window.setCentralWidget(panel);
        window.resize(width, 400);
        window.show();
        QApplication::processEvents();
        return panel;
    };
    for (const auto& c : cases) {
        // Stored before the panel is made, because the panel picks up its split from the settings.
        QSettings().setValue(key, c.stored);
        QMainWindow window;
        hl::gui::PropertyTree* tree = showPanel(window, 500)->GetTree();
        EXPECT_EQ(tree->GetSettingsKey(), key);
        // Sections are whole pixels, so the product is met only up to rounding.
        EXPECT_NEAR(tree->header()->sectionSize(0), tree->width() * c.expected, 1.5) << c.stored.toString().toStdString();
    }

    // The user's split is stored and read by the next panel.
    {
        QMainWindow window;
        PropertyWidget* panel = showPanel(window, 500);
        // Stands for the user's drag of the column border. The next window is wider on purpose: a
        // stored share of 0.75 grows with it, from 375 of 500 pixels to 525 of 700, whereas a
        // stored pixel width would fail the check.
        panel->GetTree()->header()->resizeSection(0, panel->GetTree()->width() * 3 / 4);
    }
    {
        QMainWindow window;
        PropertyWidget* panel = showPanel(window, 700);
        EXPECT_NEAR(panel->GetTree()->header()->sectionSize(0), panel->GetTree()->width() * 0.75, 2.0);
    }
    // Removed so that the split does not reach panels made by later tests.
    QSettings().remove(key);
    EXPECT_TRUE(m_widget.GetTree()->GetSettingsKey().isEmpty()) << "a panel elsewhere sizes to its contents";
}

TEST_F(PropertyWidgetTest, TypedValuesThatDoNotReadLeaveThePropertyAndSayWhy)
{
    m_widget.SetObjects(&m_view, {Cut()});
    m_widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_widget));
    QTreeWidget* tree = m_widget.GetTree();
    const hl::date::TimeDuration duration = Cut()->duration();
    const int steps = m_document.GetUndoCount();
    QTreeWidgetItem* row = FindRow("duration");
    ASSERT_NE(row, nullptr);
    tree->setCurrentItem(row, 1);
    tree->edit(tree->currentIndex());
    // The editor can be the line edit itself or a widget that contains one, and both are accepted.
    auto* line = qobject_cast<QLineEdit*>(tree->indexWidget(tree->currentIndex()));
    if (line == nullptr && tree->indexWidget(tree->currentIndex())) {
        line = tree->indexWidget(tree->currentIndex())->findChild<QLineEdit*>();
    }
    ASSERT_NE(line, nullptr);
    // "abc" has no number and "Task 1" starts with a word, while "1e308h" has a number and a unit
    // but is far beyond any duration. All of them must be refused before the task is touched.
    for (const char* text : {"abc", "1e308h", "Task 1"}) {
        SCOPED_TRACE(text);
        line->setText(QString::fromUtf8(text));
        QTest::keyClick(line, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_NE(tree->indexWidget(tree->currentIndex()), nullptr) << "the editor stays open";
        // The reason quotes the text as typed, for instance "'abc' is not a duration". As the text
        // changes with each round, a reason left from the round before would not match.
        EXPECT_EQ(hl::gui::InputRefusals::GetInstance().GetLastReason(),
            QStringLiteral("'%1' is not a duration").arg(text));
        EXPECT_EQ(Cut()->duration(), duration);
        EXPECT_EQ(m_document.GetUndoCount(), steps);
    }
    // The refusals left the editor open, so the same line edit can be used again. A plain number
    // without a unit is accepted and makes exactly one step, so the refused attempts added none.
    line->setText(QStringLiteral("3"));
    QTest::keyClick(line, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_NE(Cut()->duration(), duration);
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
}

// Before the user sets a split, the main window's panel shows the names
// whole as long as they take at most 0.6 of its width.
TEST_F(PropertyWidgetTest, TheMainWindowsPanelFirstFitsItsNames)
{
    // A stored split would take the place of the fitted width, so none may exist when the panels
    // are made.
    QSettings().remove(QStringLiteral("PropertyWidget/columnCoefficient"));
    // Two widths, to give the names ample room in one window and little in the other; which branch
    // below applies is decided by measuring, since fonts differ between machines.
    for (const int width : {700, 260}) {
        QMainWindow window;
        auto* panel = new PropertyWidget(&window);
        window.setCentralWidget(panel);
        window.resize(width, 500);
        window.show();
        panel->SetObjects(&m_view, {Cut()});
        panel->Update();
        QApplication::processEvents();
        hl::gui::PropertyTree* tree = panel->GetTree();
        int longest = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            if ((*it)->parent()) {
                // The width a name needs is its indentation plus its text: a row starting at 20
                // with a text of 90 pixels needs a column of 110. Category rows have no parent and
                // are left out.
                longest = std::max(longest, tree->visualItemRect(*it).left() + tree->fontMetrics().horizontalAdvance((*it)->text(0)));
            }
        }
        ASSERT_GT(longest, 0);
        const int section = tree->header()->sectionSize(0);
        if (longest < tree->width() * 0.6) {
            EXPECT_GE(section, longest) << width;
        } else {
            // The cap: a tree 250 pixels wide gives the names 150 at most, even if they are cut
            // off.
            EXPECT_EQ(section, static_cast<int>(tree->width() * 0.6)) << width;
        }
        // Fitting also resizes the column, like a drag does, but it must not be stored, or later
        // panels would take it for a chosen split and stop fitting.
        EXPECT_FALSE(QSettings().contains(QStringLiteral("PropertyWidget/columnCoefficient")))
            << "fitting the names is no choice of the user's";
    }
}

} // namespace
