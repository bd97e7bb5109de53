/*
 * Drives the Cartivo import pages and their map against a fake connection, and checks the tables,
 * notices, settings and imported hauls. The fixture builds the settings, connection and importer
 * over one sample document, and its helpers put a page on them into a wizard. Tests fill the
 * connection's hauls before the page fetches them: the types page fetches when it is entered,
 * while OpenHaulsPage loads them before it creates its page. Fetches can outlast a page, so the
 * fixture waits for them before the connection is destroyed.
 */
#include "FakeVeyraConnection.h"
#include "GraphicalViewTestSupport.h"
#include "ShellTestApplication.h"
#include "ViewTestSupport.h"

#include "gui/framework/Exception.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/ProgressDialog.h"
#include "gui/framework/Transaction.h"
#include "gui/framework/ValueTypes.h"
#include "gui/graphics/LineGraphicsItem.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/importing/CartivoCoordinateSystemPage.h"
#include "gui/importing/CartivoHaulsPage.h"
#include "gui/importing/CartivoMapWidget.h"
#include "gui/importing/CartivoTypesPage.h"
#include "gui/importing/CartivoTypesWidget.h"

#include "domain/ActualHaul.h"
#include "geometry/CoordinateSystemManager.h"
#include "importexport/CartivoImportSettings.h"
#include "importexport/CartivoImporter.h"
#include "presentation/MapViewSettings.h"
#include "presentation/Settings.h"
#include "presentation/WmsMap.h"
#include "serialization/ObjectFactory.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QGraphicsScene>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWizard>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace hl::gui {
namespace {

using importexport::CartivoHaul;

// Dumping is one hour after loading, so hour 8 gives a haul from 8 to 9. Sequence and hour are set
// apart, which lets a test tell the order of arrival from the order of time. The default positions
// serve the tests that do not look at them.
CartivoHaul MakeHaul(std::uint64_t sequence, const std::string& type, const std::string& unit, double amount,
    int hour, std::pair<double, double> from = {100.0, 0.0}, std::pair<double, double> to = {600.0, 50.0})
{
    CartivoHaul haul;
    haul.sequence = sequence;
    haul.materialId = type;
    haul.materialName = type + " name";
    haul.unit = unit;
    haul.amount = amount;
    haul.loadPosition = from;
    haul.dumpPosition = to;
    haul.loadTime = date::Date(2024, 5, 7, hour);
    haul.dumpTime = date::Date(2024, 5, 7, hour + 1);
    haul.loadedDistance = 500.0;
    return haul;
}

// Closes the modal dialogs that open while it lives: message boxes are
// answered and their texts kept, the progress dialog is cancelled when asked.
class ModalHand {
public:
    // A modal dialog blocks the test's own code, but its event loop still runs timers, so the
    // answer has to come from one. Create the object before the call that may open a dialog.
    explicit ModalHand(bool cancelProgress = false)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this, cancelProgress] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                // Kept as "title: text", the form in which tests look the notices up.
                texts << box->windowTitle() + ": " + box->text();
                box->accept();
            } else if (auto* progress = qobject_cast<ProgressDialog*>(modal); progress && cancelProgress) {
                // Without cancelProgress a progress dialog is left to finish by itself.
                progress->GetButtonBox()->button(QDialogButtonBox::Cancel)->click();
            }
        });
        m_timer.start();
    }

    QStringList texts;

private:
    QTimer m_timer;
};

class CartivoPagesTest : public ::testing::Test {
protected:
    CartivoPagesTest()
    {
        RegisterCustomTypes();
        m_document.Edit(QStringLiteral("Settings"),
            [this] { settings = &importexport::CartivoImportSettings::Get(m_document.GetProject()); });
        connection = std::make_unique<test::FakeVeyraConnection>(m_document.GetProject());
        connection->mock = true;
        importer = std::make_unique<importexport::CartivoImporter>(m_document.GetProject(), *settings);
    }

    ~CartivoPagesTest() override
    {
        // The pages refer to the importer, settings and connection, so the wizard goes before
        // them.
        m_wizard.reset();
        // A fetch left behind must end before the connection goes.
        while (connection && connection->fetchesRunning.load() > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // A null material stands for "(Don't import)", which is not the same as a type that was never
    // mapped.
    void Map(const std::string& type, const domain::Material* material, double factor)
    {
        m_document.Edit(QStringLiteral("Map"), [&] { settings->SetMaterial(type, material, factor); });
    }

    // The wizard is not shown here, so nothing is fetched yet. The test starts the fetch by
    // showing the wizard or by calling initializePage, and can set up spies, a transaction or a
    // ModalHand first.
    CartivoTypesPage& OpenTypesPage()
    {
        m_wizard = std::make_unique<QWizard>();
        m_typesPage = new CartivoTypesPage(m_wizard.get(), *importer, *settings, m_wizard.get());
        m_typesPage->SetConnection(connection.get());
        m_wizard->addPage(m_typesPage);
        m_wizard->resize(760, 480);
        return *m_typesPage;
    }

    // Loads the hauls through the importer first, because the page is built on what the importer
    // holds. Materials are mapped before this call, as the list shows only mapped hauls. The
    // checks are EXPECT since ASSERT cannot be used in a function that returns a value.
    CartivoHaulsPage& OpenHaulsPage()
    {
        EXPECT_TRUE(importer->LoadHauls(*connection));
        m_wizard = std::make_unique<QWizard>();
        m_haulsPage = new CartivoHaulsPage(*importer, m_wizard.get());
        m_wizard->addPage(m_haulsPage);
        m_wizard->resize(760, 600);
        m_wizard->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_wizard.get()));
        return *m_haulsPage;
    }

    std::vector<domain::ActualHaul*> ActualHauls()
    {
        std::vector<domain::ActualHaul*> hauls;
        for (domain::Object* child : m_document.GetProject().GetChildrenOfClass(domain::ActualHaul::ClassId())) {
            hauls.push_back(static_cast<domain::ActualHaul*>(child));
        }
        return hauls;
    }

    // Declared first so that the application exists before the document and the widgets are built;
    // members are initialized in this order.
    bool m_applicationReady = (test::EnsureShellTestApplication(), true);
    test::SampleViewDocument m_document;
    importexport::CartivoImportSettings* settings = nullptr;
    std::unique_ptr<test::FakeVeyraConnection> connection;
    std::unique_ptr<importexport::CartivoImporter> importer;
    std::unique_ptr<QWizard> m_wizard;
    // The wizard owns both pages, so these pointers are valid only as long as m_wizard keeps the
    // wizard they were added to.
    CartivoTypesPage* m_typesPage = nullptr;
    CartivoHaulsPage* m_haulsPage = nullptr;
};

TEST_F(CartivoPagesTest, TheCoordinateSystemPageWaitsForASystem)
{
    // The coordinate system database has to be set before a system is looked up by its code; the
    // test relies on the file at this path.
    geometry::CoordinateSystemManager::SetDataFilePath("/usr/share/proj/proj.db");
    CartivoCoordinateSystemPage page;
    QSignalSpy completeChanged(&page, &QWizardPage::completeChanged);
    EXPECT_FALSE(page.isComplete());
    test::SaveScreenshot(page, QStringLiteral("CartivoCoordinateSystemPage"));
    m_document.Edit(QStringLiteral("System"),
        [&] { m_document.GetProject().SetProperty("coordinateSystem", std::string("EPSG:3067")); });
    EXPECT_TRUE(page.isComplete());
    // At least one signal is asked for, not an exact number.
    EXPECT_GE(completeChanged.count(), 1);
    // Clearing the system again shows that completeness follows the current value and is not kept
    // once reached.
    m_document.Edit(QStringLiteral("System"),
        [&] { m_document.GetProject().SetProperty("coordinateSystem", std::string()); });
    EXPECT_FALSE(page.isComplete());
}

TEST_F(CartivoPagesTest, TypesAreGroupedByTypeAndUnitAndMappedWithCoefficients)
{
    // Gravel comes in two units, so the four hauls make three rows: clay 7 m³, gravel 10 + 5 = 15
    // m³ and gravel 4 t. Clay is last here but first in the table.
    connection->hauls = {MakeHaul(1, "gravel", "m³", 10, 8), MakeHaul(2, "gravel", "t", 4, 9),
        MakeHaul(3, "gravel", "m³", 5, 10), MakeHaul(4, "clay", "m³", 7, 11)};
    CartivoTypesPage& page = OpenTypesPage();
    // Stays open to the end of the test, while the table writes the mapping into the settings.
    const auto transaction = StartTransaction();
    // Entering the page fetches.
    m_wizard->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_wizard.get()));
    EXPECT_EQ(connection->lastAfter.load(), 0u);
    CartivoTypesWidget& table = *page.GetTypesWidget();
    ASSERT_EQ(table.GetRowCount(), 3);
    EXPECT_EQ(table.GetString(0, 0), "clay name");
    EXPECT_EQ(table.GetString(1, 1), "15 m³");
    EXPECT_EQ(table.GetString(2, 1), "4 t");
    EXPECT_FALSE(page.isComplete());
    EXPECT_EQ(page.GetStatusTexts(), QStringList {"No types are selected for import"});
    // Deselecting with nothing mapped must leave the same single status text.
    page.SetTypesSelected(false);
    EXPECT_EQ(page.GetStatusTexts(), QStringList {"No types are selected for import"});
    test::SaveScreenshot(*m_wizard, QStringLiteral("CartivoTypesPage_nothing_mapped"));

    // Mapping one row maps the type: both of its rows share it.
    table.SetData(1, 2, static_cast<const domain::Object*>(m_document.GetSample().rock));
    table.Refresh();
    EXPECT_TRUE(page.isComplete());
    EXPECT_TRUE(page.GetStatusTexts().isEmpty());
    EXPECT_EQ(settings->GetMaterial("gravel"), (std::pair<const domain::Material*, double>(m_document.GetSample().rock, 1.0)));
    // Row 2 was not touched: it gets coefficient 1 because it has the same type as row 1.
    EXPECT_EQ(table.GetDouble(2, 4), 1.0);
    EXPECT_EQ(table.GetString(1, 3), "15 m3");
    EXPECT_EQ(table.GetString(2, 5), "t → m3");
    // A coefficient can be typed only where a project type is chosen; clay in row 0 has none.
    EXPECT_TRUE(table.IsEditable(1, 4));
    EXPECT_FALSE(table.IsEditable(0, 4));
    test::SaveScreenshot(*m_wizard, QStringLiteral("CartivoTypesPage_mapped"));

    struct Case {
        double typed;
        double stored;
    };
    // Only positive coefficients are kept; zero and negative input is stored as 1.
    for (const Case& c : {Case {2.5, 2.5}, Case {0.0, 1.0}, Case {-3.0, 1.0}}) {
        SCOPED_TRACE(c.typed);
        table.SetData(1, 4, c.typed);
        table.Refresh();
        EXPECT_EQ(settings->GetMaterial("gravel").second, c.stored);
    }
    // 15 m³ times 2.5 is 37.5, which is shown as 38.
    table.SetData(1, 4, 2.5);
    table.Refresh();
    // With the project's decimal places (none).
    EXPECT_EQ(table.GetString(1, 3), "38 m3");
    // A new project type starts from coefficient 1.
    table.SetData(1, 2, static_cast<const domain::Object*>(m_document.GetSample().fill));
    table.Refresh();
    EXPECT_EQ(settings->GetMaterial("gravel"), (std::pair<const domain::Material*, double>(m_document.GetSample().fill, 1.0)));

    // Back to "(Don't import)".
    ObjectItem none;
    // An item with a class but no object is the "(Don't import)" choice.
    none.classId = domain::Material::ClassId();
    table.SetData(1, 2, QVariant::fromValue(none));
    table.Refresh();
    EXPECT_EQ(settings->GetMaterial("gravel").first, nullptr);
    EXPECT_EQ(table.GetString(1, 3), "");
    EXPECT_FALSE(table.IsEditable(1, 4));
    EXPECT_EQ(page.GetStatusTexts(), QStringList {"No types are selected for import"});
}

TEST_F(CartivoPagesTest, TheTypesPageTellsHowManyHaulsWereLeftOutForTheirPositions)
{
    geometry::CoordinateSystemManager::SetDataFilePath("/usr/share/proj/proj.db");
    m_document.Edit(QStringLiteral("System"),
        [&] { m_document.GetProject().SetProperty("coordinateSystem", std::string("EPSG:3067")); });
    // Here the positions are longitudes and latitudes to be converted into the project's system.
    // The second haul's dump position of 1000, 1000 is no such pair, so that haul is left out and
    // one haul with 10 m³ remains.
    connection->mock = false;
    connection->hauls = {MakeHaul(1, "gravel", "m³", 10, 8, {24.94, 60.17}, {24.95, 60.18}),
        MakeHaul(2, "gravel", "m³", 10, 9, {24.94, 60.17}, {1000.0, 1000.0})};
    CartivoTypesPage& page = OpenTypesPage();
    EXPECT_TRUE(page.GetSkippedText().isEmpty());
    const auto transaction = StartTransaction();
    // Called directly, which fetches without showing the wizard.
    page.initializePage();
    ASSERT_EQ(importer->GetHauls().size(), 1u);
    EXPECT_EQ(page.GetSkippedText(), "1 haul(s) left out: their positions are outside the project's coordinate system");
    EXPECT_EQ(page.GetTypesWidget()->GetString(0, 1), "10 m³");
}

TEST_F(CartivoPagesTest, NoHaulsClosesTheWizardWithANotice)
{
    // The connection is given no hauls, so the fetch succeeds with an empty answer.
    CartivoTypesPage& page = OpenTypesPage();
    QSignalSpy rejected(m_wizard.get(), &QDialog::rejected);
    ModalHand hand;
    page.initializePage();
    // Waits with a running event loop, since the rejection need not have happened when
    // initializePage returns.
    QTRY_COMPARE(rejected.count(), 1);
    EXPECT_TRUE(hand.texts.contains("Cartivo: Server did not return any hauls"));
}

TEST_F(CartivoPagesTest, CancelEndsAStalledFetchAtOnceAndTheLimitEndsItWithAnError)
{
    // Shared and captured by value, because the stalled callback can still be reading the flag on
    // the fetch's thread while the test goes on.
    auto release = std::make_shared<std::atomic<bool>>(false);
    connection->hauls = {MakeHaul(1, "gravel", "m³", 10, 8)};
    connection->beforeHauls = [release] {
        while (!release->load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    CartivoTypesPage& page = OpenTypesPage();
    QSignalSpy rejected(m_wizard.get(), &QDialog::rejected);
    {
        ModalHand hand(true);
        const auto started = std::chrono::steady_clock::now();
        page.initializePage();
        // The server is still stalled at this point, so an early return proves that cancelling
        // does not wait for the fetch.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        QTRY_COMPARE(rejected.count(), 1);
        EXPECT_TRUE(importer->GetHauls().empty());
    }
    {
        // A limit of 200 ms appears in the message as 1 s, not as 0 s.
        page.SetFetchLimit(std::chrono::milliseconds(200));
        // Caught by hand instead of with EXPECT_THROW so that the message can be checked too.
        try {
            page.initializePage();
            ADD_FAILURE() << "no error";
        } catch (const hl::gui::Exception& error) {
            EXPECT_EQ(error.GetMessage(), "The server did not send the hauls within 1 s");
        }
    }
    // Needed for the fixture's destructor, which waits until no fetch is running and would
    // otherwise never end.
    release->store(true);
}

TEST_F(CartivoPagesTest, TheHaulListShowsMappedHaulsAndTicksFollowTheSelection)
{
    // Of the five hauls only the three of gravel are listed: clay is not mapped and sand is mapped
    // to nothing. By their hours 9, 10 and 12 they appear as hauls 3, 4 and 1.
    connection->hauls = {MakeHaul(1, "gravel", "m³", 10, 12), MakeHaul(2, "clay", "m³", 7, 8),
        MakeHaul(3, "gravel", "m³", 5, 9), MakeHaul(4, "gravel", "m³", 2, 10), MakeHaul(5, "sand", "m³", 1, 7)};
    Map("gravel", m_document.GetSample().rock, 1.5);
    // Mapped to "(Don't import)".
    Map("sand", nullptr, 1.0);
    CartivoHaulsPage& page = OpenHaulsPage();
    QTreeWidget& list = *page.GetList();
    ASSERT_EQ(list.topLevelItemCount(), 3);
    // By start time.
    EXPECT_EQ(page.FindHaul(list.topLevelItem(0))->sequence, 3u);
    EXPECT_EQ(page.FindHaul(list.topLevelItem(2))->sequence, 1u);
    // The amount is converted with the coefficient: 10 times 1.5.
    EXPECT_EQ(list.topLevelItem(2)->text(CartivoHaulsPage::AmountColumn), "15 m3");
    EXPECT_EQ(list.topLevelItem(2)->text(CartivoHaulsPage::TypeColumn), "Rock");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.topLevelItem(i)->checkState(0), Qt::Checked);
    }

    // Three selected items untick together and grey.
    for (int i = 0; i < 3; ++i) {
        list.topLevelItem(i)->setSelected(true);
    }
    test::SaveScreenshot(*m_wizard, QStringLiteral("CartivoHaulsPage"));
    // Changing the tick of one selected item changes the whole selection, in the list and in the
    // importer's hauls.
    list.topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.topLevelItem(i)->checkState(0), Qt::Unchecked);
        EXPECT_FALSE(page.FindHaul(list.topLevelItem(i))->selected);
        EXPECT_EQ(list.topLevelItem(i)->foreground(1).color(), QColor(Qt::gray));
    }
    // An item outside the selection changes alone.
    list.topLevelItem(0)->setSelected(false);
    list.topLevelItem(0)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(page.FindHaul(list.topLevelItem(0))->selected);
    EXPECT_FALSE(page.FindHaul(list.topLevelItem(1))->selected);

    // Finish: one step, the ticked haul only, the cursor past all but the
    // first haul of a type that was not shown.
    ASSERT_TRUE(page.validatePage());
    EXPECT_EQ(GetDocument()->GetLastChangeDescription(), "Cartivo import");
    const auto hauls = ActualHauls();
    ASSERT_EQ(hauls.size(), 1u);
    // Haul 3 is the one ticked again: 5 times 1.5 is 7.5.
    EXPECT_DOUBLE_EQ(hauls[0]->quantity(), 7.5);
    // Haul 2, the clay one, is the earliest that was not shown, so the cursor stays at 2 although
    // later hauls were dealt with.
    EXPECT_EQ(settings->nextAfter(), 2u);
}

TEST_F(CartivoPagesTest, TheMapShowsTheSelectedHaulsOrItsDefaultView)
{
    // The first haul spans x 100 to 300 and y 0 to 100, so its centre is 200, 50. The second runs
    // straight along x = 200 and has no width.
    connection->hauls = {MakeHaul(1, "gravel", "m³", 10, 12, {100.0, 0.0}, {300.0, 100.0}),
        MakeHaul(2, "gravel", "m³", 10, 13, {200.0, 0.0}, {200.0, 300.0})};
    Map("gravel", m_document.GetSample().rock, 1.0);
    m_document.Edit(QStringLiteral("Outline"), [&] {
        domain::Location& section = *m_document.GetSample().sectionA;
        section.SetCustomPolygon(true);
        // Gives the locations an extent in y as well, from -50 to 50, which the default view must
        // cover.
        section.SetPolygonPoints({{0.0, -50.0}, {500.0, -50.0}, {500.0, 50.0}, {0.0, 50.0}});
    });
    CartivoHaulsPage& page = OpenHaulsPage();
    SceneWidget& scene = *page.GetMapWidget()->GetSceneWidget();
    // The locations: the outlined section and the centerlines along y = 0.
    const QRectF defaultView = scene.GetDefaultViewRect();
    EXPECT_LE(defaultView.left(), 0.0);
    EXPECT_GE(defaultView.right(), 500.0);
    EXPECT_LE(defaultView.top(), -50.0);
    EXPECT_GE(defaultView.bottom(), 50.0);
    const QRectF shown = scene.GetViewRect();
    // The view takes the proportions of the widget, so the scale is the same in both directions.
    EXPECT_NEAR(shown.width() / shown.height(), double(scene.width()) / scene.height(), 1e-6);

    QTreeWidget& list = *page.GetList();
    list.topLevelItem(0)->setSelected(true);
    int arrows = 0;
    for (const QGraphicsItem* item : page.GetMapWidget()->GetScene()->items()) {
        // Line items are counted as arrows: one selected haul must draw exactly one.
        arrows += dynamic_cast<const LineGraphicsItem*>(item) != nullptr;
    }
    EXPECT_EQ(arrows, 1);
    const QRectF view = scene.GetViewRect();
    EXPECT_NEAR(view.center().x(), 200.0, 1e-6);
    EXPECT_NEAR(view.center().y(), 50.0, 1e-6);
    EXPECT_NEAR(view.width() / view.height(), double(scene.width()) / scene.height(), 1e-6);
    test::SaveScreenshot(*m_wizard, QStringLiteral("CartivoHaulsPage_map"));

    // No selection shows the default view; a vertical haul alone does not
    // move the view.
    list.clearSelection();
    // The default view is widened to the widget's proportions before it is shown, so the
    // comparison is with the fitted rectangle.
    const QRectF fitted = FitAspectRatio(defaultView, scene.width(), scene.height());
    EXPECT_NEAR(scene.GetViewRect().center().x(), fitted.center().x(), 1e-6);
    const QRectF before = scene.GetViewRect();
    list.topLevelItem(1)->setSelected(true);
    // Compared exactly, as the view must not be touched at all.
    EXPECT_EQ(scene.GetViewRect(), before);
}

TEST_F(CartivoPagesTest, AMapWithOnlyAWebLayerHasTheFixedDefaultView)
{
    m_document.Edit(QStringLiteral("Web map only"), [&] {
        // Without centerlines the locations no longer give the map an extent, which leaves the web
        // layer alone.
        for (domain::Location* location : m_document.GetProject().GetLocations(true)) {
            location->SetCenterlinePoints({});
        }
        serialization::Create<presentation::WmsMap>(*GetSettings()->mapViewSettings());
    });
    // Created after the edit, so that it starts with only the web layer.
    CartivoMapWidget map;
    EXPECT_EQ(map.GetSceneWidget()->GetDefaultViewRect(), QRectF(0, 0, 100, 100));
}

} // namespace
} // namespace hl::gui
