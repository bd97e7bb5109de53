/*
 * Tests the dialog that edits one route criterion, either by location (object, direction and
 * station) or by road class. Each test builds the dialog on the fixture's criterion, works its
 * controls and reads the criterion directly, since edits are stored while the dialog is still
 * open. Refresh runs queued events so that the controls catch up with the criterion. The last two
 * tests run the dialog modally and check that rejecting takes all edits back and accepting leaves
 * a single undo step.
 */
#include "DocumentTestSupport.h"
#include "GraphicalViewTestSupport.h"
#include "ModalTestSupport.h"
#include "ViewTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/panels/RouteCriterionDialog.h"
#include "gui/panels/RouteCriterionRoadClassWidget.h"
#include "gui/widgets/NumberEdit.h"
#include "gui/widgets/ObjectComboBox.h"

#include "domain/Haul.h"
#include "domain/Intersection.h"
#include "presentation/Filter.h"
#include "presentation/ObjectFilter.h"
#include "presentation/RouteCriterion.h"
#include "presentation/Settings.h"
#include "serialization/ObjectFactory.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using hl::gui::RouteCriterionDialog;
using hl::presentation::RouteCriterion;
using namespace hl::gui::test;

class RouteCriterionDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_document.Edit(QStringLiteral("Route criterion"), [this] {
            const auto& sample = m_document.GetSample();
            // Two different classes give the road class list two rows, which the cancel test
            // counts on.
            sample.road->GetProperty("roadClass")->SetValue(std::any(std::string("Asphalt")));
            sample.sectionA->GetProperty("roadClass")->SetValue(std::any(std::string("Gravel")));
            // The intersection joins the road and the first section; it serves as the object for
            // which no station can be entered.
            m_crossing = hl::serialization::Create<hl::domain::Intersection>(*sample.road, *sample.sectionA);
            // The criterion hangs below a filter for hauls, which itself belongs to a filter in
            // the settings, so that chain is built first.
            auto* filter = hl::serialization::Create<hl::presentation::Filter>(
                static_cast<hl::domain::Object*>(hl::gui::GetSettings()));
            auto* hauls = filter->GetOrCreateFilterForClass(hl::domain::Haul::ClassId());
            m_criterion = hl::serialization::Create<RouteCriterion>(hauls);
        });
    }

    static void Refresh() { QCoreApplication::processEvents(); }

    // Replaces the station the way a user would: select all, delete, type. An empty text types
    // nothing and so clears the field. No Enter key or loss of focus follows, so editingFinished
    // is emitted by hand to commit the value.
    static void TypeStation(RouteCriterionDialog& dialog, const QString& text)
    {
        hl::gui::NumberEdit* edit = dialog.GetStationEdit();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        Q_EMIT edit->editingFinished();
        Refresh();
    }

    SampleViewDocument m_document;
    hl::domain::Intersection* m_crossing = nullptr;
    RouteCriterion* m_criterion = nullptr;
};

TEST_F(RouteCriterionDialogTest, ANewCriterionOpensByLocationWithNothingChosen)
{
    RouteCriterionDialog dialog(*m_criterion);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Route Criterion");
    EXPECT_TRUE(dialog.GetLocationChoice()->isChecked());
    EXPECT_EQ(dialog.GetObjectBox()->GetCurrentObject(), nullptr);
    EXPECT_EQ(dialog.GetObjectBox()->currentText(), "(None)");
    EXPECT_EQ(dialog.GetDirectionBox()->currentText(), "Any");
    EXPECT_FALSE(dialog.GetStationEdit()->isEnabled());
    EXPECT_TRUE(dialog.GetStationEdit()->GetText().isEmpty());
    // The road class part is disabled but already filled, so its choice and its rows can be
    // checked here.
    EXPECT_FALSE(dialog.GetRoadClassWidget()->isEnabled());
    EXPECT_TRUE(dialog.GetRoadClassWidget()->GetFirstChoice()->isChecked());
    EXPECT_EQ(dialog.GetRoadClassWidget()->GetFirstChoice()->text(), "Accept routes using these road classes:");
    for (int row = 0; row < dialog.GetRoadClassWidget()->GetList()->count(); ++row) {
        EXPECT_EQ(dialog.GetRoadClassWidget()->GetList()->item(row)->checkState(), Qt::Unchecked);
    }
    SaveScreenshot(dialog, QStringLiteral("RouteCriterionDialog_New"));
}

TEST_F(RouteCriterionDialogTest, TheStationIsForLocationsOnly)
{
    RouteCriterionDialog dialog(*m_criterion);
    dialog.show();
    struct Case {
        hl::domain::Object* object;
        bool station;
    };
    // The cases alternate between objects without and with a station, so the field has to change
    // state from one to the next. The section comes last because the typing below needs an enabled
    // field.
    const Case cases[] = {{m_crossing, false}, {m_document.GetSample().road, true}, {nullptr, false},
        {m_document.GetSample().sectionA, true}};
    for (const Case& c : cases) {
        dialog.GetObjectBox()->SetCurrentObject(c.object);
        Refresh();
        EXPECT_EQ(m_criterion->object(), c.object);
        EXPECT_EQ(dialog.GetStationEdit()->isEnabled(), c.station);
    }

    TypeStation(dialog, QStringLiteral("120"));
    EXPECT_EQ(m_criterion->station(), std::optional<double>(120.0));
    TypeStation(dialog, QString());
    // An emptied field means no station at all, which differs from a station of 0.
    EXPECT_EQ(m_criterion->station(), std::nullopt);

    // The direction box lists any, forward and backward, so index 2 is BACKWARD and index 1 in the
    // other tests is FORWARD.
    dialog.GetDirectionBox()->setCurrentIndex(2);
    EXPECT_EQ(m_criterion->direction(), RouteCriterion::BACKWARD);
}

TEST_F(RouteCriterionDialogTest, RoadClassModeKeepsTheRouteButDisablesIt)
{
    RouteCriterionDialog dialog(*m_criterion);
    dialog.show();
    // A road comes first, because the station field is disabled while no object is chosen.
    dialog.GetObjectBox()->SetCurrentObject(m_document.GetSample().road);
    Refresh();
    TypeStation(dialog, QStringLiteral("75"));
    dialog.GetDirectionBox()->setCurrentIndex(1);
    Refresh();

    dialog.GetRoadClassChoice()->click();
    Refresh();
    EXPECT_TRUE(m_criterion->useRoadClasses());
    // Switching the mode changes just the flag. Object, station 75 and direction stay stored
    // although their controls are now disabled, so switching back finds them again.
    EXPECT_EQ(m_criterion->object(), m_document.GetSample().road);
    EXPECT_EQ(m_criterion->station(), std::optional<double>(75.0));
    EXPECT_EQ(m_criterion->direction(), RouteCriterion::FORWARD);
    EXPECT_FALSE(dialog.GetObjectBox()->isEnabled());
    EXPECT_FALSE(dialog.GetDirectionBox()->isEnabled());
    EXPECT_FALSE(dialog.GetStationEdit()->isEnabled());
    EXPECT_TRUE(dialog.GetRoadClassWidget()->isEnabled());
    SaveScreenshot(dialog, QStringLiteral("RouteCriterionDialog_RoadClasses"));

    dialog.GetLocationChoice()->click();
    Refresh();
    EXPECT_FALSE(m_criterion->useRoadClasses());
    EXPECT_TRUE(dialog.GetStationEdit()->isEnabled());
    EXPECT_EQ(dialog.GetObjectBox()->GetCurrentObject(), m_document.GetSample().road);
    EXPECT_FALSE(dialog.GetRoadClassWidget()->isEnabled());
}

TEST_F(RouteCriterionDialogTest, CancelRestoresTheCriterionRoadClassesIncluded)
{
    // The whole document is compared as text, so a change left behind outside the criterion would
    // show up as well.
    const std::string before = GetArchiveText(m_document.GetDocument());
    {
    RouteCriterionDialog dialog(*m_criterion);
    EXPECT_FALSE(RunModal(dialog, [&dialog, this] {
        dialog.GetObjectBox()->SetCurrentObject(m_crossing);
        dialog.GetRoadClassChoice()->click();
        Refresh();
        QListWidget* list = dialog.GetRoadClassWidget()->GetList();
        EXPECT_EQ(list->count(), 2);
        // A failed EXPECT does not stop the function, and item(0) of an empty list is null. The
        // dialog is rejected before returning so that it does not stay open.
        if (list->count() == 0) {
            dialog.reject();
            return;
        }
        // Row 0 is "Asphalt", as the check of the stored classes below confirms.
        list->item(0)->setCheckState(Qt::Checked);
        dialog.GetRoadClassWidget()->GetSecondChoice()->click();
        EXPECT_EQ(m_criterion->roadClasses(), RouteCriterion::RoadClasses {"Asphalt"});
        EXPECT_FALSE(m_criterion->roadClassAllow());
        dialog.reject();
    }));
    }
    // Runs after the inner block has destroyed the dialog, so its clean-up is covered too.
    // Comparing inside EXPECT_TRUE keeps a failure from printing both texts in full.
    EXPECT_TRUE(GetArchiveText(m_document.GetDocument()) == before);
    EXPECT_TRUE(m_criterion->roadClasses().empty());
    EXPECT_FALSE(m_criterion->useRoadClasses());
}

TEST_F(RouteCriterionDialogTest, OkKeepsTheEditsAsOneStep)
{
    const int steps = m_document.GetUndoCount();
    RouteCriterionDialog dialog(*m_criterion);
    EXPECT_TRUE(RunModal(dialog, [&dialog, this] {
        dialog.GetObjectBox()->SetCurrentObject(m_crossing);
        dialog.GetDirectionBox()->setCurrentIndex(1);
        dialog.accept();
    }));
    // Object and direction were changed separately, yet accepting leaves one step, named like the
    // window title.
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
    EXPECT_EQ(m_document.GetDocument().GetLastChangeDescription(), "Route Criterion");
    EXPECT_EQ(m_criterion->object(), m_crossing);
    EXPECT_EQ(m_criterion->direction(), RouteCriterion::FORWARD);
}

} // namespace
