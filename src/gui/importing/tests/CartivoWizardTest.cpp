// The truck-haul import wizard asks for a coordinate system only when the
// project has none, makes the import settings inside its own step, and its
// Finish keeps the imported hauls as the step "Cartivo Import".

#include "FakeVeyraConnection.h"
#include "GraphicalViewTestSupport.h"
#include "ModalTestSupport.h"
#include "ViewTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ValueTypes.h"
#include "gui/importing/CartivoCoordinateSystemPage.h"
#include "gui/importing/CartivoHaulsPage.h"
#include "gui/importing/CartivoTypesPage.h"
#include "gui/importing/CartivoWizard.h"

#include "domain/ActualHaul.h"
#include "geometry/CoordinateSystemManager.h"
#include "importexport/CartivoImportSettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWizardPage>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

using hl::gui::CartivoWizard;
using hl::importexport::CartivoImportSettings;
using namespace hl::gui::test;

// A fixture for driving the wizard against a fake connection. Each wizard gets a null parent and
// is handed no project, so it works on the project of the document held here.
class CartivoWizardTest : public ::testing::Test {
protected:
    CartivoWizardTest()
    {
        hl::gui::RegisterCustomTypes();
        // The path is set through a static function, so it holds for the whole process. It points
        // at PROJ's database of coordinate systems, which defines codes such as EPSG:3067.
        hl::geometry::CoordinateSystemManager::SetDataFilePath("/usr/share/proj/proj.db");
        m_connection.mock = true;
    }
    ~CartivoWizardTest() override
    {
        // The members are destroyed after this body, so a fetch still running would go on using a
        // connection that is gone. The counter is polled until it reads zero.
        while (m_connection.fetchesRunning.load() > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    hl::domain::Project& GetProject() { return m_document.GetProject(); }

    // This is an edit of its own in the document. A test that compares undo counts has to read its
    // starting count after this call.
    void SetCoordinateSystem(const std::string& system)
    {
        m_document.Edit(QStringLiteral("System"), [&] { GetProject().SetProperty("coordinateSystem", system); });
    }

    // The wizard's pages fetch from the test's connection.
    void UseTestConnection(CartivoWizard& wizard)
    {
        // The page is picked by its type and not by its id, because the number of pages depends on
        // whether the project has a coordinate system.
        for (const int id : wizard.pageIds()) {
            if (auto* types = qobject_cast<hl::gui::CartivoTypesPage*>(wizard.page(id))) {
                types->SetConnection(&m_connection);
            }
        }
    }

    int CountActualHauls()
    {
        int count = 0;
        for (const auto& entry : m_document.GetDocument().GetStateManager().GetObjectManager().GetObjects()) {
            // The cast gives null for objects of other classes, which then add 0 to the count.
            count += dynamic_cast<hl::domain::ActualHaul*>(entry.second) != nullptr ? 1 : 0;
        }
        return count;
    }

    SampleViewDocument m_document;
    // Built from the project of m_document, so it must stay declared after that member. It is then
    // also destroyed before the project it refers to.
    FakeVeyraConnection m_connection {GetProject()};
};

TEST_F(CartivoWizardTest, CoordinateSystemPageOnlyForAProjectWithoutOne)
{
    ASSERT_TRUE(GetProject().coordinateSystem().empty());
    {
        CartivoWizard wizard(nullptr);
        ASSERT_EQ(wizard.pageIds().size(), 3);
        auto* first = qobject_cast<hl::gui::CartivoCoordinateSystemPage*>(wizard.page(wizard.startId()));
        ASSERT_NE(first, nullptr);
        EXPECT_NE(qobject_cast<hl::gui::CartivoTypesPage*>(wizard.page(wizard.pageIds()[1])), nullptr);
        EXPECT_NE(qobject_cast<hl::gui::CartivoHaulsPage*>(wizard.page(wizard.pageIds()[2])), nullptr);
        wizard.show();
        QApplication::processEvents();
        // With no coordinate system set, the first page is incomplete and holds Next back.
        EXPECT_FALSE(wizard.button(QWizard::NextButton)->isEnabled());
        SaveScreenshot(wizard, QStringLiteral("CartivoWizard-coordinate-system"));
        // Set inside the wizard's step, as its page does.
        GetProject().SetProperty("coordinateSystem", std::string("EPSG:3067"));
        // No events are processed since the property was set, so the button has to follow the
        // change directly.
        EXPECT_TRUE(wizard.button(QWizard::NextButton)->isEnabled());
        wizard.reject();
    }
    // Checked after the wizard is gone: rejecting it also took back the system set while it was
    // open.
    EXPECT_TRUE(GetProject().coordinateSystem().empty());

    SetCoordinateSystem("EPSG:3067");
    CartivoWizard wizard(nullptr);
    ASSERT_EQ(wizard.pageIds().size(), 2);
    EXPECT_NE(qobject_cast<hl::gui::CartivoTypesPage*>(wizard.page(wizard.startId())), nullptr);
}

TEST_F(CartivoWizardTest, CancelLeavesNoSettingsAndNoStep)
{
    ASSERT_EQ(CartivoImportSettings::Find(GetProject()), nullptr);
    const int steps = m_document.GetUndoCount();
    {
        // Constructing the wizard is enough to make the settings; no page has been shown yet.
        CartivoWizard wizard(nullptr);
        EXPECT_NE(CartivoImportSettings::Find(GetProject()), nullptr) << "made inside the wizard's step";
        EXPECT_FALSE(RunModal(wizard, [&wizard] { wizard.reject(); }));
    }
    EXPECT_EQ(CartivoImportSettings::Find(GetProject()), nullptr);
    EXPECT_EQ(m_document.GetUndoCount(), steps);
}

TEST_F(CartivoWizardTest, FinishKeepsTheImportedHaulsAsOneStep)
{
    SetCoordinateSystem("EPSG:3067");
    m_document.Edit(QStringLiteral("Map"), [this] {
        // Maps the id "gravel" to the sample rock. The haul below carries the same id, so it has a
        // material to go to.
        CartivoImportSettings::Get(GetProject()).SetMaterial("gravel", m_document.GetSample().rock, 1.0);
    });
    hl::importexport::CartivoHaul haul;
    haul.sequence = 1;
    haul.materialId = "gravel";
    haul.materialName = "Gravel";
    haul.unit = "m³";
    haul.amount = 12.0;
    haul.loadPosition = {100.0, 0.0};
    haul.dumpPosition = {600.0, 50.0};
    haul.loadTime = hl::date::Date(2024, 5, 7, 8);
    haul.dumpTime = hl::date::Date(2024, 5, 7, 9);
    m_connection.hauls = {haul};
    // Both counts are read after the two preparing edits, so the differences checked at the end
    // come from the wizard alone.
    const int steps = m_document.GetUndoCount();
    const int hauls = CountActualHauls();

    CartivoWizard wizard(nullptr);
    UseTestConnection(wizard);
    EXPECT_EQ(wizard.windowTitle(), "Cartivo Import");
    // The hand waits for the fetch's progress dialog to go.
    std::function<void()> hand = [&] {
        if (QApplication::activeModalWidget() != &wizard) {
            // The function queues itself again through its own reference, so it must live until
            // exec() returns. With the wizard as context, a timer still pending is dropped when
            // the wizard goes.
            QTimer::singleShot(20, &wizard, hand);
            return;
        }
        wizard.resize(760, 560);
        SaveScreenshot(wizard, QStringLiteral("CartivoWizard-types"));
        // The project has a coordinate system, so there are two pages and a single step reaches
        // the last one.
        wizard.next();
        SaveScreenshot(wizard, QStringLiteral("CartivoWizard-hauls"));
        wizard.button(QWizard::FinishButton)->click();
    };
    // Queued before exec(), which blocks; the timer fires inside the event loop of the dialog.
    QTimer::singleShot(20, &wizard, hand);
    EXPECT_EQ(wizard.exec(), QDialog::Accepted);
    EXPECT_EQ(CountActualHauls(), hauls + 1);
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
    EXPECT_EQ(m_document.GetDocument().GetLastChangeDescription(), "Cartivo Import");
    // A single undo is enough to take the haul away again, which shows that the import is one
    // step.
    m_document.GetDocument().Undo();
    EXPECT_EQ(CountActualHauls(), hauls);
}

} // namespace
