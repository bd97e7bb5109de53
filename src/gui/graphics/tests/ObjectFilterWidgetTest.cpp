/*
 * Checks the panel that picks objects of one class into or out of a filter. The fixture opens a
 * sample document with extra tasks and a filter, and shows the panel in a dialog host. Tests act
 * on the check boxes, rows and buttons as a user would, let events run so the panel catches up,
 * and then compare the rows with the object filter behind them. Picks are kept as the object
 * filter's cherries, at most one per object.
 */
#include "GraphicalViewTestSupport.h"
#include "PanelTestHost.h"
#include "ViewTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ValueTypes.h"
#include "gui/panels/ObjectFilterWidget.h"

#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/Criterion.h"
#include "presentation/Filter.h"
#include "presentation/ObjectFilter.h"
#include "presentation/Settings.h"
#include "serialization/ObjectFactory.h"
#include "serialization/ObjectManager.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using hl::gui::ObjectFilterWidget;
using hl::presentation::Criterion;
using hl::presentation::Filter;
using hl::presentation::ObjectFilter;
using namespace hl::gui::test;

class ObjectFilterWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_document.Edit(QStringLiteral("Filter"), [this] {
            auto& sample = m_document.GetSample();
            // Adds tasks at 0 to 50, 100 to 150, 200 to 250 and 300 to 350. With those of the
            // sample they give the multiple selection test the six tasks it needs.
            for (int task = 0; task < 4; ++task) {
                hl::domain::test::AddSampleTask(
                    m_document.GetProject(), *sample.fill, *sample.road, 100.0 * task, 100.0 * task + 50.0);
            }
            m_filter = hl::serialization::Create<Filter>(static_cast<hl::domain::Object*>(hl::gui::GetSettings()));
            m_filter->SetName("Earthworks");
        });
    }

    ObjectFilter* AddObjectFilter(const boost::uuids::uuid& classId, bool withCriterion)
    {
        ObjectFilter* objectFilter = nullptr;
        m_document.Edit(QStringLiteral("Object filter"), [&] {
            objectFilter = m_filter->GetOrCreateFilterForClass(classId);
            // The criterion is added only when there is none, so the button test can call this on
            // each pass without stacking up a second one.
            if (withCriterion && !objectFilter->criterion()) {
                hl::serialization::Create<Criterion>(
                    objectFilter, "name", Criterion::CONTAINS, hl::domain::Value(std::string("Rock")));
            }
        });
        return objectFilter;
    }

    // The returned panel belongs to the host, so the reference is good until m_host is reset or
    // replaced.
    ObjectFilterWidget& Show(const boost::uuids::uuid& classId)
    {
        m_host = std::make_unique<PanelTestHost>(QStringLiteral("Edit filter"));
        auto& panel = m_host->AddPanel<ObjectFilterWidget>(*m_filter, classId);
        m_host->resize(520, 360);
        m_host->show();
        return panel;
    }

    // The panel follows changes through the event loop, so tests call this between an action and
    // the checks on its result.
    static void Refresh() { QCoreApplication::processEvents(); }

    // Walks the rows at all levels and compares the object id stored in the first column; null
    // when the object has no row. Tests look a row up again after a refresh instead of keeping the
    // pointer, as a refresh may rebuild the rows.
    static QTreeWidgetItem* FindRow(const ObjectFilterWidget& panel, const hl::domain::Object& object)
    {
        const QList<QTreeWidgetItem*> items
            = panel.GetTree()->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive);
        for (QTreeWidgetItem* item : items) {
            if (item->data(0, Qt::UserRole).value<hl::gui::ObjectItem>().objectId == object.GetObjectId()) {
                return item;
            }
        }
        return nullptr;
    }

    SampleViewDocument m_document;
    Filter* m_filter = nullptr;
    // Declared last so that the host and its panel are destroyed before the document they show.
    std::unique_ptr<PanelTestHost> m_host;
};

TEST_F(ObjectFilterWidgetTest, EnablingCreatesAnObjectFilterAndDisablingTakesItAndItsReferenceAway)
{
    // Taken before the dialog opens, to prove at the end that closing it leaves no undo step
    // behind.
    const int steps = m_document.GetUndoCount();
    ObjectFilterWidget& panel = Show(hl::domain::Task::ClassId());
    EXPECT_FALSE(panel.GetEnableBox()->isChecked());
    EXPECT_FALSE(panel.GetTree()->isEnabled());
    EXPECT_FALSE(panel.GetIncludeAllButton()->isEnabled());
    // Without this an empty list would let the loop below pass without checking a row.
    ASSERT_FALSE(panel.GetShownObjects().empty());
    for (const hl::domain::Object* object : panel.GetShownObjects()) {
        const QTreeWidgetItem* row = FindRow(panel, *object);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->checkState(ObjectFilterWidget::IncludeColumn), Qt::Unchecked);
        EXPECT_EQ(row->checkState(ObjectFilterWidget::ExcludeColumn), Qt::Unchecked);
        EXPECT_TRUE(row->text(ObjectFilterWidget::PresentColumn).isEmpty());
    }
    SaveScreenshot(*m_host, QStringLiteral("ObjectFilterWidget_Disabled"));

    panel.GetEnableBox()->setChecked(true);
    Refresh();
    ObjectFilter* created = m_filter->GetFilterForClass(hl::domain::Task::ClassId());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(panel.GetObjectFilter(), created);
    // Enabling must start with an empty object filter: no picks and no criterion.
    EXPECT_TRUE(created->cherries().empty());
    EXPECT_EQ(created->criterion(), nullptr);
    EXPECT_TRUE(panel.GetTree()->isEnabled());

    // A pick shows at once as present.
    hl::domain::Task* cut = m_document.GetSample().cutTask;
    FindRow(panel, *cut)->setCheckState(ObjectFilterWidget::IncludeColumn, Qt::Checked);
    Refresh();
    EXPECT_EQ(FindRow(panel, *cut)->text(ObjectFilterWidget::PresentColumn), QString(QChar(0x2713)));

    // Copied now because disabling deletes the object filter, after which the pointer must not be
    // used. The id can still be looked up to show that the object is gone.
    const boost::uuids::uuid createdId = created->GetObjectId();
    panel.GetEnableBox()->setChecked(false);
    Refresh();
    EXPECT_EQ(m_filter->GetFilterForClass(hl::domain::Task::ClassId()), nullptr);
    EXPECT_EQ(m_filter->GetStateManager().GetObjectManager().GetObject(createdId), nullptr);
    EXPECT_EQ(panel.GetObjectFilter(), nullptr);
    EXPECT_TRUE(FindRow(panel, *cut)->text(ObjectFilterWidget::PresentColumn).isEmpty());
    // The filter still answers for every task without its object filter.
    m_filter->Update(true);
    EXPECT_NO_THROW(static_cast<void>(m_filter->IsPresent(*cut)));

    // The dialog's Cancel takes every change back.
    m_host.reset();
    EXPECT_EQ(m_filter->GetFilterForClass(hl::domain::Task::ClassId()), nullptr);
    EXPECT_EQ(m_document.GetUndoCount(), steps);
}

TEST_F(ObjectFilterWidgetTest, APickOnOneRowAppliesToEverySelectedRow)
{
    ObjectFilter* objectFilter = AddObjectFilter(hl::domain::Task::ClassId(), false);
    ObjectFilterWidget& panel = Show(hl::domain::Task::ClassId());
    std::vector<hl::domain::Task*> tasks;
    for (hl::domain::Object* object : panel.GetShownObjects()) {
        // Leaves out invisible tasks and the root, so the selection consists of ordinary tasks.
        if (!object->IsInvisible() && object != m_document.GetProject().rootTask()) {
            tasks.push_back(dynamic_cast<hl::domain::Task*>(object));
        }
    }
    ASSERT_GE(tasks.size(), 6U);
    // Exactly six, so the number of picks expected below is known.
    tasks.resize(6);
    for (hl::domain::Task* task : tasks) {
        FindRow(panel, *task)->setSelected(true);
    }
    // One box is changed while six rows are selected, so six inclusions must follow.
    FindRow(panel, *tasks[2])->setCheckState(ObjectFilterWidget::IncludeColumn, Qt::Checked);
    Refresh();
    EXPECT_EQ(objectFilter->cherries().size(), 6U);
    for (hl::domain::Task* task : tasks) {
        EXPECT_TRUE(objectFilter->IsIncluded(*task)) << task->GetName();
        EXPECT_EQ(FindRow(panel, *task)->checkState(ObjectFilterWidget::IncludeColumn), Qt::Checked);
    }

    // Excluding one of them drops its inclusion: one pick per object.
    for (hl::domain::Task* task : tasks) {
        // Narrows the selection to the first task; with all six still selected, the exclusion
        // would apply to them all.
        FindRow(panel, *task)->setSelected(task == tasks[0]);
    }
    FindRow(panel, *tasks[0])->setCheckState(ObjectFilterWidget::ExcludeColumn, Qt::Checked);
    Refresh();
    EXPECT_TRUE(objectFilter->IsExcluded(*tasks[0]));
    EXPECT_EQ(FindRow(panel, *tasks[0])->checkState(ObjectFilterWidget::IncludeColumn), Qt::Unchecked);
    SaveScreenshot(*m_host, QStringLiteral("ObjectFilterWidget_Picks"));

    for (hl::domain::Task* task : tasks) {
        FindRow(panel, *task)->setSelected(true);
    }
    // At this point one task is excluded and five are included. Unticking the inclusion of one
    // selected row must clear all six picks, the exclusion too.
    FindRow(panel, *tasks[3])->setCheckState(ObjectFilterWidget::IncludeColumn, Qt::Unchecked);
    Refresh();
    EXPECT_TRUE(objectFilter->cherries().empty());
}

TEST_F(ObjectFilterWidgetTest, ButtonsPickEveryShownObjectOnceAndDropTheCriteria)
{
    struct Case {
        const char* button;
        // True means included, false excluded, and no value means that no pick is left.
        std::optional<bool> pick;
    };
    const Case cases[] = {{"Include all", true}, {"Exclude all", false}, {"Clear", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ObjectFilter* objectFilter = AddObjectFilter(hl::domain::Task::ClassId(), true);
        ASSERT_NE(objectFilter->criterion(), nullptr);
        ObjectFilterWidget& panel = Show(hl::domain::Task::ClassId());
        // Refreshes must not pile up rows or picks.
        for (int refresh = 0; refresh < 3; ++refresh) {
            panel.Update();
        }
        // With nothing selected, the buttons must still act on all shown objects, unlike a click
        // on a single row.
        panel.findChild<QTreeWidget*>()->clearSelection();
        // Buttons are found by their text. If none matched, nothing would be clicked and the
        // criterion check below would fail.
        for (QPushButton* button : panel.findChildren<QPushButton*>()) {
            if (button->text() == QLatin1String(c.button)) {
                button->click();
            }
        }
        Refresh();
        EXPECT_EQ(objectFilter->criterion(), nullptr);
        const std::size_t shown = panel.GetShownObjects().size();
        // One row per shown object, which three updates in a row must not change.
        EXPECT_EQ(panel.GetTree()->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive).size(),
            static_cast<int>(shown));
        EXPECT_EQ(objectFilter->cherries().size(), c.pick ? shown : 0U);
        for (const hl::domain::Object* object : panel.GetShownObjects()) {
            if (c.pick) {
                EXPECT_EQ(objectFilter->IsIncluded(*object), *c.pick);
                EXPECT_EQ(objectFilter->IsExcluded(*object), !*c.pick);
            }
            // Comparing the optional with true also covers the empty case: excluded and cleared
            // objects both show a blank, included ones a mark.
            EXPECT_EQ(FindRow(panel, *object)->text(ObjectFilterWidget::PresentColumn).isEmpty(), c.pick != true);
        }
        if (c.pick == true) {
            SaveScreenshot(*m_host, QStringLiteral("ObjectFilterWidget_IncludeAll"));
        }
        // Closes this dialog before the next pass edits the same filter and opens its own.
        m_host.reset();
    }
}

TEST_F(ObjectFilterWidgetTest, TheNullMaterialIsListedAsNoneAndNamesAreNotEdited)
{
    AddObjectFilter(hl::domain::Material::ClassId(), false);
    ObjectFilterWidget& panel = Show(hl::domain::Material::ClassId());
    // The null material is an object of its own and must have a row, shown as "(None)" and not
    // under a name.
    const QTreeWidgetItem* none = FindRow(panel, *m_document.GetProject().nullMaterial());
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->text(0), "(None)");
    const QTreeWidgetItem* rock = FindRow(panel, *m_document.GetSample().rock);
    ASSERT_NE(rock, nullptr);
    // The row does carry the editable flag, so the flag alone does not protect the name; the
    // change made below has to be undone by the panel.
    EXPECT_TRUE(rock->flags() & Qt::ItemIsEditable);
    // Only the objects of the class are listed, the null one included.
    for (const hl::domain::Object* object : panel.GetShownObjects()) {
        EXPECT_EQ(object->GetClassId(), hl::domain::Material::ClassId());
    }
    // A copy, so the comparison still has the old name if the edit did reach the material.
    const std::string name = m_document.GetSample().rock->GetName();

    // Acts like a user typing a new name into the row. After the refresh, the material must have
    // kept its name and the row must show that name again.
    FindRow(panel, *m_document.GetSample().rock)->setText(0, QStringLiteral("Granite"));
    Refresh();
    EXPECT_EQ(m_document.GetSample().rock->GetName(), name);
    EXPECT_EQ(FindRow(panel, *m_document.GetSample().rock)->text(0), QString::fromStdString(name));
}

} // namespace
