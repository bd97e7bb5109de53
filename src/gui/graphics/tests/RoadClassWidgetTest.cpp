/*
 * Checks the road class panels of a haul resource and of a route criterion, which share a list of
 * tickable classes and two opposite choices. The fixture gives the sample roads three classes and
 * presets both objects; Show then places a panel in a host window that owns it. Tests click and
 * tick, then compare the object and the undo history. The panel writes to its object at once but
 * does not follow changes made elsewhere until Update is called. Destroying the host ends the
 * panel, and with the dialog host also takes its edits back.
 */
#include "GraphicalViewTestSupport.h"
#include "PanelTestHost.h"
#include "ShellTestApplication.h"
#include "ViewTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/panels/HaulResourceRoadClassWidget.h"
#include "gui/panels/RouteCriterionRoadClassWidget.h"

#include "domain/HaulResource.h"
#include "presentation/RouteCriterion.h"
#include "serialization/ObjectFactory.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include <any>
#include <memory>
#include <set>
#include <string>

namespace {

namespace test = hl::gui::test;
using hl::domain::HaulResource;
using hl::presentation::RouteCriterion;
using Names = std::set<std::string>;

// Keeps the row order, so a test can check how the list is sorted.
QStringList ListedNames(const hl::gui::RoadClassWidget& panel)
{
    QStringList names;
    for (int row = 0; row < panel.GetList()->count(); ++row) {
        names << panel.GetList()->item(row)->text();
    }
    return names;
}

// Returns a set, so comparisons do not depend on the order of the rows.
Names TickedNames(const hl::gui::RoadClassWidget& panel)
{
    Names names;
    for (int row = 0; row < panel.GetList()->count(); ++row) {
        if (panel.GetList()->item(row)->checkState() == Qt::Checked) {
            names.insert(panel.GetList()->item(row)->text().toStdString());
        }
    }
    return names;
}

// Gives nullptr when the class is not listed. Callers that go on to use the item must name a class
// the project has.
QListWidgetItem* FindItem(const hl::gui::RoadClassWidget& panel, const QString& name)
{
    const QList<QListWidgetItem*> found = panel.GetList()->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.front();
}

class RoadClassWidgetTest : public ::testing::Test {
protected:
    RoadClassWidgetTest()
    {
        m_document.Edit(QStringLiteral("Road classes"), [this] {
            const auto& sample = m_document.GetSample();
            // The spelling matters for the order test: "Class 10" and "class 2" differ in case and
            // in the number of digits.
            sample.road->GetProperty("roadClass")->SetValue(std::any(std::string("paved")));
            sample.sectionA->GetProperty("roadClass")->SetValue(std::any(std::string("Class 10")));
            sample.sectionB->GetProperty("roadClass")->SetValue(std::any(std::string("class 2")));
            m_truck = hl::serialization::Create<HaulResource>(&m_document.GetProject());
            m_truck->GetProperty("exceptions")->SetValue(std::any(HaulResource::Exceptions {"paved"}));
            m_criterion = hl::serialization::Create<RouteCriterion>(
                static_cast<hl::domain::Object*>(&m_document.GetProject()));
            // No road has the class "ghost", so the criterion starts with a name that the list
            // cannot show.
            m_criterion->GetProperty("roadClasses")->SetValue(std::any(RouteCriterion::RoadClasses {"class 2", "ghost"}));
            m_criterion->GetProperty("roadClassAllow")->SetValue(std::any(false));
        });
    }

    // Hosts the next panel in the editing dialog in place of a plain window.
    void HostInDialog() { m_host = std::make_unique<test::PanelTestHost>(QStringLiteral("Edit haul resource")); }

    // Creates the panel as a child of the current host, so the reference is valid until m_host is
    // reset. HostInDialog has to come before this call, since replacing the host later would
    // destroy the panel.
    template <class Panel, class Object>
    Panel& Show(Object& object)
    {
        auto* panel = new Panel(object, m_host.get());
        // A host that already has a layout keeps it; a plain QWidget has none and gets one here.
        if (!m_host->layout()) {
            new QVBoxLayout(m_host.get());
        }
        m_host->layout()->addWidget(panel);
        m_host->resize(360, 260);
        m_host->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_host.get()));
        QCoreApplication::processEvents();
        return *panel;
    }

    QString LastChange() const { return hl::gui::GetDocument()->GetLastChangeDescription(); }

    // Members are initialised in order of declaration, so this sets up the application before the
    // document and before m_host, as a QWidget needs a QApplication. The comma expression just
    // gives the call a value to store.
    bool m_applicationReady = (test::EnsureShellTestApplication(), true);
    test::SampleViewDocument m_document;
    HaulResource* m_truck = nullptr;
    RouteCriterion* m_criterion = nullptr;
    // Declared last and so destroyed first: the panel is gone before the document and its objects.
    std::unique_ptr<QWidget> m_host = std::make_unique<QWidget>();
};

TEST_F(RoadClassWidgetTest, ListsTheProjectsRoadClassesInNaturalOrderTickedFromTheObject)
{
    const int steps = m_document.GetUndoCount();
    auto& panel = Show<hl::gui::HaulResourceRoadClassWidget>(*m_truck);
    // Numbers compare by value and case is ignored, so 2 comes before 10. A plain string
    // comparison would put "Class 10" first, because a capital C sorts before a small one.
    EXPECT_EQ(ListedNames(panel), (QStringList {"class 2", "Class 10", "paved"}));
    EXPECT_EQ(TickedNames(panel), Names {"paved"});
    EXPECT_TRUE(panel.GetFirstChoice()->isChecked());
    EXPECT_EQ(panel.GetFirstChoice()->text(), QStringLiteral("Can be used for all road classes except:"));
    EXPECT_EQ(panel.GetSecondChoice()->text(), QStringLiteral("Cannot be used for any road class except:"));
    // Filling stores nothing.
    m_host.reset();
    // Compared after the host is gone, so neither filling the panel nor closing it may add a step.
    EXPECT_EQ(m_document.GetUndoCount(), steps);
    EXPECT_EQ(m_truck->exceptions(), HaulResource::Exceptions {"paved"});
}

TEST_F(RoadClassWidgetTest, ChoicesAndTicksOfATruckAreStoredAndUndone)
{
    auto& panel = Show<hl::gui::HaulResourceRoadClassWidget>(*m_truck);
    panel.GetSecondChoice()->click();
    EXPECT_FALSE(m_truck->suitable());
    EXPECT_EQ(LastChange(), QStringLiteral("Edit road classes"));

    FindItem(panel, QStringLiteral("Class 10"))->setCheckState(Qt::Checked);
    EXPECT_EQ(m_truck->exceptions(), (HaulResource::Exceptions {"Class 10", "paved"}));
    EXPECT_EQ(LastChange(), QStringLiteral("Change haul resource exceptions"));
    test::SaveScreenshot(*m_host, QStringLiteral("road-class-truck-ticks"));

    FindItem(panel, QStringLiteral("paved"))->setCheckState(Qt::Unchecked);
    EXPECT_EQ(m_truck->exceptions(), HaulResource::Exceptions {"Class 10"});

    // Each change is a step of its own.
    hl::gui::GetDocument()->Undo();
    EXPECT_EQ(m_truck->exceptions(), (HaulResource::Exceptions {"Class 10", "paved"}));
    hl::gui::GetDocument()->Undo();
    EXPECT_EQ(m_truck->exceptions(), HaulResource::Exceptions {"paved"});
    // The third undo reaches the first edit, the choice, after the untick and the tick have been
    // taken back.
    hl::gui::GetDocument()->Undo();
    EXPECT_TRUE(m_truck->suitable());

    // The panel follows the truck when refreshed.
    panel.Update();
    EXPECT_TRUE(panel.GetFirstChoice()->isChecked());
    EXPECT_EQ(TickedNames(panel), Names {"paved"});
}

TEST_F(RoadClassWidgetTest, ClickingTheSelectedChoiceStoresItInOneStep)
{
    auto& panel = Show<hl::gui::HaulResourceRoadClassWidget>(*m_truck);
    // Changed elsewhere, the panel still shows the first choice selected.
    m_document.Edit(QStringLiteral("Unsuitable"), [this] { m_truck->GetProperty("suitable")->SetValue(std::any(false)); });
    // The document now says false while the panel still shows the choice for true; the test needs
    // this mismatch.
    ASSERT_TRUE(panel.GetFirstChoice()->isChecked());
    const int steps = m_document.GetUndoCount();
    // Clicking a radio button that is already checked emits clicked but not toggled. A panel that
    // listened to toggled alone would leave the truck unsuitable here.
    panel.GetFirstChoice()->click();
    EXPECT_TRUE(m_truck->suitable());
    EXPECT_EQ(LastChange(), QStringLiteral("Edit road classes"));
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
    hl::gui::GetDocument()->Undo();
    EXPECT_FALSE(m_truck->suitable());
}

TEST_F(RoadClassWidgetTest, ARouteCriterionDropsUnusedClassesAtTheNextChangeAndKeepsItsOwnView)
{
    auto& panel = Show<hl::gui::RouteCriterionRoadClassWidget>(*m_criterion);
    EXPECT_TRUE(panel.GetSecondChoice()->isChecked());
    EXPECT_EQ(panel.GetFirstChoice()->text(), QStringLiteral("Accept routes using these road classes:"));
    EXPECT_EQ(panel.GetSecondChoice()->text(), QStringLiteral("Don't accept routes using these road classes:"));
    EXPECT_EQ(FindItem(panel, QStringLiteral("ghost")), nullptr);
    EXPECT_EQ(TickedNames(panel), Names {"class 2"});

    FindItem(panel, QStringLiteral("paved"))->setCheckState(Qt::Checked);
    // The new list is made of the ticked rows, so "ghost", which has no row, disappears with this
    // first change.
    EXPECT_EQ(m_criterion->roadClasses(), (RouteCriterion::RoadClasses {"class 2", "paved"}));
    EXPECT_EQ(LastChange(), QStringLiteral("Change route criterion road classes"));

    panel.GetFirstChoice()->click();
    EXPECT_TRUE(m_criterion->roadClassAllow());
    EXPECT_EQ(LastChange(), QStringLiteral("Edit road classes"));

    // Undone in the model, the panel still shows what the user set.
    hl::gui::GetDocument()->Undo();
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_criterion->roadClassAllow());
    EXPECT_TRUE(panel.GetFirstChoice()->isChecked());
    test::SaveScreenshot(*m_host, QStringLiteral("road-class-route-criterion"));
}

TEST_F(RoadClassWidgetTest, CancellingTheHostUndoesEveryChangeOfThePanel)
{
    // Counted before the dialog host exists, so whatever the host and the panel add must be gone
    // again at the end.
    const int steps = m_document.GetUndoCount();
    HostInDialog();
    auto& panel = Show<hl::gui::HaulResourceRoadClassWidget>(*m_truck);
    panel.GetSecondChoice()->click();
    FindItem(panel, QStringLiteral("class 2"))->setCheckState(Qt::Checked);
    ASSERT_FALSE(m_truck->suitable());
    // The dialog is destroyed without having been accepted, which counts as cancelling. The panel
    // reference is invalid from here on, so just the truck and the document are checked.
    m_host.reset();
    EXPECT_TRUE(m_truck->suitable());
    EXPECT_EQ(m_truck->exceptions(), HaulResource::Exceptions {"paved"});
    EXPECT_EQ(m_document.GetUndoCount(), steps);
}

// Does without the fixture, whose constructor would give the sample roads their classes. The
// application therefore has to be set up here, before the document and the panel.
TEST(RoadClassWidgetEmptyTest, AProjectWithoutRoadClassesShowsAnEmptyListAndTheChoiceStillChanges)
{
    test::EnsureShellTestApplication();
    test::SampleViewDocument document;
    HaulResource* truck = nullptr;
    document.Edit(QStringLiteral("Truck"), [&] { truck = hl::serialization::Create<HaulResource>(&document.GetProject()); });
    hl::gui::HaulResourceRoadClassWidget panel(*truck, nullptr);
    EXPECT_EQ(panel.GetList()->count(), 0);
    panel.show();
    panel.GetSecondChoice()->click();
    EXPECT_FALSE(truck->suitable());
}

} // namespace
