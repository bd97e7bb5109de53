/*
 * Drives the WMS and tile server panels against a real document and a small local HTTP server, and
 * checks what reaches the layer, the project and the undo history. MapPanelTest builds the
 * document, adds layers and counts history steps. The WMS tests open a transaction before they
 * build the panel, while the tile tests leave that to the widget and check the steps it makes.
 * Layers are created first in each test, since a panel reads its layer when it is constructed.
 */
#include "FileDialogTestSupport.h"
#include "GraphicalViewTestSupport.h"
#include "LoopbackFeedServer.h"
#include "MapTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/Exception.h"
#include "gui/framework/Transaction.h"
#include "gui/map/TileMapWidget.h"
#include "gui/map/WmsWidget.h"
#include "gui/widgets/ListBuilderWidget.h"
#include "domain/Project.h"
#include "presentation/TileMap.h"
#include "presentation/WmsMap.h"
#include "serialization/HistoryManager.h"
#include "serialization/ObjectFactory.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>

namespace {

using hl::gui::test::LoopbackFeedServer;
using hl::gui::test::MapDocumentFixture;
using hl::presentation::TileMap;
using hl::presentation::WmsMap;

// A version 1.1.1 answer with the cases the panel must tell apart: a text/html format among the
// image ones, a root with a title but no name, a system written in lower case for "south", and
// "other", which has no box and lists only EPSG:4326.
const QByteArray Capabilities111 = R"(<?xml version="1.0"?>
<WMT_MS_Capabilities version="1.1.1">
 <Capability>
  <Request><GetMap><Format>image/jpeg</Format><Format>image/png</Format><Format>text/html</Format></GetMap></Request>
  <Layer><Title>Root</Title><SRS>EPSG:4326</SRS>
   <Layer><Name>north</Name><Title>North</Title><SRS>EPSG:3067</SRS>
    <LatLonBoundingBox minx="10" miny="50" maxx="20" maxy="60"/></Layer>
   <Layer><Name>south</Name><Title>South</Title><SRS>epsg:3067</SRS>
    <LatLonBoundingBox minx="15" miny="40" maxx="25" maxy="55"/></Layer>
   <Layer><Name>other</Name><Title>Other</Title><SRS>EPSG:4326</SRS></Layer>
  </Layer>
 </Capability>
</WMT_MS_Capabilities>)";

// The boxes of "north" and "south" are those of the 1.1.1 sample, written as four elements in
// place of attributes, so both versions must lead to the same bounds.
const QByteArray Capabilities130 = R"(<?xml version="1.0"?>
<WMS_Capabilities version="1.3.0" xmlns="http://www.opengis.net/wms">
 <Capability>
  <Request><GetMap><Format>image/png</Format></GetMap></Request>
  <Layer><Title>Root</Title>
   <Layer><Name>north</Name><Title>North</Title><CRS>EPSG:3067</CRS>
    <EX_GeographicBoundingBox><westBoundLongitude>10</westBoundLongitude><eastBoundLongitude>20</eastBoundLongitude>
     <southBoundLatitude>50</southBoundLatitude><northBoundLatitude>60</northBoundLatitude></EX_GeographicBoundingBox></Layer>
   <Layer><Name>south</Name><Title>South</Title><CRS>EPSG:3067</CRS>
    <EX_GeographicBoundingBox><westBoundLongitude>15</westBoundLongitude><eastBoundLongitude>25</eastBoundLongitude>
     <southBoundLatitude>40</southBoundLatitude><northBoundLatitude>55</northBoundLatitude></EX_GeographicBoundingBox></Layer>
  </Layer>
 </Capability>
</WMS_Capabilities>)";

// The object dialog's one open transaction around the panel's edits.
class MapPanelTest : public ::testing::Test {
protected:
    // The comma expression starts the application and then yields true, which lets the start
    // happen in the initializer list, ahead of the fixture. EPSG:3067 is the project's system that
    // the layers are compared with.
    MapPanelTest()
        : m_ready((hl::gui::test::EnsureShellTestApplication(), true))
        , m_fixture(std::make_unique<MapDocumentFixture>("EPSG:3067"))
    {
    }
    // Ends the transaction while the document it was opened on still exists.
    void TearDown() override { m_transaction.reset(); }

    template <class T>
    T* Add(const std::string& url)
    {
        T* layer = nullptr;
        // Creation and URL go into one edit, so the layer is complete in the document before a
        // test opens a transaction or a panel.
        m_fixture->Edit([&] {
            layer = hl::serialization::Create<T>(m_fixture->GetView());
            layer->SetProperty("url", url);
        });
        return layer;
    }
    // WmsWidget sets the layer's properties without starting a transaction itself, so its tests
    // open one here, as the dialog would.
    void OpenDialogTransaction() { m_transaction = hl::gui::StartTransaction(); }
    QString LastChange() { return m_fixture->GetDocument().GetLastChangeDescription(); }
    // Counts the links from the current head back to the first snapshot, which has no parent: a
    // history still at its start gives 0, and two edits later it gives 2. Tests compare the count
    // before and after an action.
    int Steps() const
    {
        int count = 0;
        for (const hl::serialization::Snapshot* node = &m_fixture->GetDocument().GetStateManager().GetHistoryManager().GetHead();
             node->GetParent() != nullptr; node = node->GetParent()) {
            ++count;
        }
        return count;
    }

    // Must stay declared before the fixture: members are initialized in order of declaration, and
    // the application has to run before the document is built.
    bool m_ready;
    std::unique_ptr<MapDocumentFixture> m_fixture;
    std::unique_ptr<hl::gui::Transaction> m_transaction;
};

class WmsWidgetTest : public MapPanelTest {
protected:
    // Returns the names in the order of the chooser, so a comparison checks the order too.
    QStringList SelectedNames(hl::gui::WmsWidget& widget)
    {
        QStringList names;
        for (const hl::gui::ListBuilderItem& item : widget.GetLayerChooser()->GetSelectedItems()) {
            names << item.data.toString();
        }
        return names;
    }
    // Adds the available layer of that name, as the Add button does.
    void AddLayer(hl::gui::WmsWidget& widget, const QString& name)
    {
        QTreeWidget* tree = widget.GetLayerChooser()->GetAvailableTree();
        // The recursive wildcard match returns the items at all depths; without the recursive flag
        // only top-level items would be found, and the named layers lie below the root.
        const QList<QTreeWidgetItem*> found = tree->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive);
        for (QTreeWidgetItem* item : found) {
            // Sets the selection of every item, not just the match, so a layer picked by an
            // earlier call is deselected and not added again. An item matches by the name in its
            // data or by its title in lower case.
            item->setSelected(item->data(0, Qt::UserRole).toString() == name || item->text(0).toLower() == name);
        }
        widget.GetLayerChooser()->AddSelectedItems();
    }
};

TEST_F(WmsWidgetTest, OpensWithTheQueryOfTheLayerUrl)
{
    WmsMap* layer = Add<WmsMap>("http://maps.example/wms?version=1.1.1&format=image/jpeg&layers=a,b");
    OpenDialogTransaction();
    hl::gui::WmsWidget widget(layer);
    EXPECT_EQ(widget.GetUrlEdit()->text(), "http://maps.example/wms");
    EXPECT_EQ(widget.GetVersionCombo()->currentText(), "1.1.1");
    EXPECT_EQ(widget.GetFormatCombo()->currentText(), "image/jpeg");
    EXPECT_EQ(SelectedNames(widget), (QStringList {"a", "b"}));

    // A typed query gives way to the panel's own.
    widget.GetUrlEdit()->setText(QStringLiteral(" http://other.example/ows?service=WMS&layers=z "));
    // Setting the text from code does not send editingFinished, so the test sends it to make the
    // panel apply the address. The blanks around the typed text must be gone from the result.
    Q_EMIT widget.GetUrlEdit()->editingFinished();
    const QUrl url(QString::fromStdString(layer->url()));
    EXPECT_EQ(url.toString(QUrl::RemoveQuery), "http://other.example/ows");
    EXPECT_EQ(url.query(QUrl::FullyDecoded), "version=1.1.1&format=image/jpeg&layers=a,b");
    EXPECT_EQ(widget.GetUrlEdit()->text(), "http://other.example/ows");
}

TEST_F(WmsWidgetTest, ConnectingOffersTheServersLayersAndImageFormats)
{
    LoopbackFeedServer server(Capabilities111);
    // The layers key is there but empty, so the panel opens with no chosen layer.
    WmsMap* layer = Add<WmsMap>((server.GetBaseAddress() + "wms?layers=").toStdString());
    OpenDialogTransaction();
    hl::gui::WmsWidget widget(layer);
    widget.ConnectToServer();
    EXPECT_EQ(widget.GetVersionCombo()->currentText(), "1.1.1");
    // The answer offers three formats; text/html is dropped because it does not begin with image/.
    ASSERT_EQ(widget.GetFormatCombo()->count(), 2);
    // The server lists jpeg first, so this shows that png is preferred over the order of the
    // answer.
    EXPECT_EQ(widget.GetFormatCombo()->currentText(), "image/png");
    EXPECT_EQ(QUrlQuery(QUrl(QString::fromStdString(layer->url()))).queryItemValue("format"), "image/png");
    QTreeWidget* tree = widget.GetLayerChooser()->GetAvailableTree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 3);
    // Listed in the project's system, whatever the case: no warning.
    EXPECT_TRUE(root->child(0)->icon(0).isNull());
    EXPECT_TRUE(root->child(1)->icon(0).isNull());
    // "other" lists only EPSG:4326, while the project uses EPSG:3067.
    EXPECT_FALSE(root->child(2)->icon(0).isNull());
    EXPECT_TRUE(root->child(2)->toolTip(0).contains("Layer is incompatible with project coordinate system."));

    AddLayer(widget, "north");
    AddLayer(widget, "south");
    EXPECT_EQ(SelectedNames(widget), (QStringList {"north", "south"}));
    // "north" alone would give an eastern bound of 20 and a southern one of 50. The values 25 and
    // 40 show that adding "south" computed the union anew.
    EXPECT_DOUBLE_EQ(layer->westBoundLongitude(), 10.0);
    EXPECT_DOUBLE_EQ(layer->eastBoundLongitude(), 25.0);
    EXPECT_DOUBLE_EQ(layer->southBoundLatitude(), 40.0);
    EXPECT_DOUBLE_EQ(layer->northBoundLatitude(), 60.0);
    hl::gui::test::SaveScreenshot(widget, QStringLiteral("WmsWidget_connected"));
}

TEST_F(WmsWidgetTest, BoundsOfVersion130AndOfNoLayer)
{
    LoopbackFeedServer server(Capabilities130);
    WmsMap* layer = Add<WmsMap>((server.GetBaseAddress() + "wms").toStdString());
    OpenDialogTransaction();
    hl::gui::WmsWidget widget(layer);
    widget.ConnectToServer();
    EXPECT_EQ(widget.GetVersionCombo()->currentText(), "1.3.0");
    AddLayer(widget, "north");
    AddLayer(widget, "south");
    EXPECT_DOUBLE_EQ(layer->westBoundLongitude(), 10.0);
    EXPECT_DOUBLE_EQ(layer->eastBoundLongitude(), 25.0);
    EXPECT_DOUBLE_EQ(layer->southBoundLatitude(), 40.0);
    EXPECT_DOUBLE_EQ(layer->northBoundLatitude(), 60.0);
    // The test sends ItemRemoved itself after emptying the chooser, so the panel's handler runs
    // with nothing selected. The bounds must then fall back to 0 and not keep the last union.
    widget.GetLayerChooser()->Clear();
    Q_EMIT widget.GetLayerChooser()->ItemRemoved();
    EXPECT_TRUE(SelectedNames(widget).isEmpty());
    EXPECT_DOUBLE_EQ(layer->westBoundLongitude(), 0.0);
    EXPECT_DOUBLE_EQ(layer->northBoundLatitude(), 0.0);
}

TEST_F(WmsWidgetTest, ServerFailuresKeepThePanel)
{
    // A short limit keeps the wait for the server that never completes its answer brief.
    hl::gui::GetApplicationSettings().mapRequestLimitMs = 300;
    LoopbackFeedServer stalled([](const QString&) { return LoopbackFeedServer::Answer {200, "application/xml", {}, true}; });
    WmsMap* layer = Add<WmsMap>((stalled.GetBaseAddress() + "wms?version=1.3.0&format=image/png&layers=a").toStdString());
    const std::string url = layer->url();
    OpenDialogTransaction();
    hl::gui::WmsWidget widget(layer);
    try {
        widget.ConnectToServer();
        // Reached only if ConnectToServer returns without throwing, which would otherwise let the
        // test pass unnoticed.
        ADD_FAILURE() << "no time limit";
    } catch (const hl::gui::Exception& error) {
        EXPECT_EQ(error.GetMessage(), "Timed out");
    }
    // The time limit ran out before any capabilities arrived, so neither the URL nor the chosen
    // layers may have changed.
    EXPECT_EQ(layer->url(), url);
    EXPECT_EQ(SelectedNames(widget), QStringList {"a"});

    // This server answers at once: a generous limit keeps a loaded machine
    // from timing out before the answer is read.
    hl::gui::GetApplicationSettings().mapRequestLimitMs = 10000;
    LoopbackFeedServer broken(QByteArray("this is no xml"));
    // No editingFinished follows, so the layer keeps its old URL while ConnectToServer already
    // asks the new address from the field.
    widget.GetUrlEdit()->setText(broken.GetBaseAddress() + "wms");
    try {
        widget.ConnectToServer();
        ADD_FAILURE() << "unreadable capabilities taken";
    } catch (const hl::gui::Exception& error) {
        EXPECT_TRUE(error.GetMessage().startsWith("Unable to parse XML:")) << error.GetMessage().toStdString();
    }
    EXPECT_EQ(SelectedNames(widget), QStringList {"a"});
    // Parsing failed before OnCapabilities could fill the tree, so nothing is on offer.
    EXPECT_EQ(widget.GetLayerChooser()->GetAvailableTree()->topLevelItemCount(), 0);
}

// Points the global settings at the local metadata server for one test and puts them back
// afterwards. The server is a member, so it is already running when the constructor body asks for
// its address.
class TileMapWidgetTest : public MapPanelTest {
protected:
    TileMapWidgetTest()
    {
        hl::gui::ApplicationSettings& settings = hl::gui::GetApplicationSettings();
        // Copied before the first change, so the destructor can restore the settings as a whole.
        m_saved = settings;
        // The base address ends with a slash, as the WMS tests append "wms" straight to it.
        // Cutting it off leaves one slash, not two, at the start of the requested path.
        settings.tileMetadataAddress = m_server.GetBaseAddress().chopped(1);
        settings.tileMetadataKey = QStringLiteral("K3yK3yK3yK3yK3yK3yK3yK3yK3yK3yK3yK3yK3yK3yK3yK3yK3yK3yK3yK3yK3y1");
        settings.tileServiceDomain = QStringLiteral("tiles.example");
    }
    ~TileMapWidgetTest() override { hl::gui::GetApplicationSettings() = m_saved; }

    // The subdomain placeholder occurs twice, in the host and in the query, so the test below can
    // see that both are rewritten.
    static QByteArray Metadata()
    {
        return R"({"resourceSets":[{"resources":[{"imageUrl":"http://{subdomain}.tiles.example/{quadkey}.jpeg?a={subdomain}",
            "imageUrlSubdomains":["t0","t1"],"zoomMin":1,"zoomMax":19,"imageWidth":256,"imageHeight":256}]}]})";
    }

    LoopbackFeedServer m_server {Metadata()};
    hl::gui::ApplicationSettings m_saved;
};

TEST_F(TileMapWidgetTest, OpeningShowsThePresetAndChangesNothing)
{
    TileMap* custom = Add<TileMap>("https://tile.example.org/{z}/{x}/{y}.png");
    TileMap* imagery = Add<TileMap>("http://{s}.tiles.example/{q}.jpeg");
    // Neither value is the default that the preset test below ends up requesting, so seeing them
    // in the panel proves they were read from the layer.
    m_fixture->Edit([&] {
        imagery->SetProperty("bingMapsImagerySet", std::string("CanvasGray"));
        imagery->SetProperty("bingMapsMapLayer", std::string("Foreground"));
    });
    const QString step = LastChange();
    hl::gui::TileMapWidget customWidget(custom);
    EXPECT_EQ(customWidget.GetPresetCombo()->currentText(), "Custom");
    hl::gui::TileMapWidget imageryWidget(imagery);
    EXPECT_EQ(imageryWidget.GetPresetCombo()->currentData().toInt(), hl::gui::TileMapWidget::Imagery);
    EXPECT_EQ(imageryWidget.GetImagerySetCombo()->currentText(), "CanvasGray");
    EXPECT_EQ(imageryWidget.GetMapLayerCombo()->currentText(), "Foreground");
    // Showing the imagery preset must not ask the metadata service; only choosing it does. The
    // history must not gain a step either.
    EXPECT_TRUE(m_server.GetRequestedPaths().isEmpty());
    EXPECT_EQ(LastChange(), step);
    EXPECT_EQ(imagery->url(), "http://{s}.tiles.example/{q}.jpeg");
    hl::gui::test::SaveScreenshot(imageryWidget, QStringLiteral("TileMapWidget_imagery"));
}

TEST_F(TileMapWidgetTest, ChoosingTheImageryPresetIsOneRequestAndOneStep)
{
    TileMap* layer = Add<TileMap>("https://tile.example.org/{z}/{x}/{y}.png");
    hl::gui::TileMapWidget widget(layer);
    const int undo = Steps();
    // Looks the entry up by its data because the preset's value, 3, need not be its position in
    // the list. The checks follow directly, so the request has to be finished when setCurrentIndex
    // returns.
    widget.GetPresetCombo()->setCurrentIndex(widget.GetPresetCombo()->findData(hl::gui::TileMapWidget::Imagery));
    ASSERT_EQ(m_server.GetRequestedPaths().size(), 1);
    const QString path = m_server.GetRequestedPaths().front();
    // Only the beginning is compared, up to where the key's value starts. The new layer has no
    // imagery set or map layer of its own, so the request carries Aerial and Basemap.
    EXPECT_TRUE(path.startsWith("/REST/V1/Imagery/Metadata/Aerial?output=json&include=ImageryProviders&ml=Basemap&key="))
        << path.toStdString();
    EXPECT_EQ(LastChange(), "Change tile server preset");
    // Name, address, subdomains, zoom range and tile size all change, yet one undo takes them back
    // together.
    EXPECT_EQ(Steps(), undo + 1);
    EXPECT_EQ(layer->name(), "Bing Maps");
    // The service's subdomain and quadkey placeholders become the layer's own {s} and {q}, in the
    // query as well as in the host and path.
    EXPECT_EQ(layer->url(), "http://{s}.tiles.example/{q}.jpeg?a={s}");
    EXPECT_EQ(layer->subdomains(), (std::vector<std::string> {"t0", "t1"}));
    EXPECT_EQ(layer->minZoom(), 1);
    EXPECT_EQ(layer->maxZoom(), 19);
    EXPECT_EQ(layer->tileWidth(), 256);
    EXPECT_EQ(layer->GetProperty<std::string>("bingMapsImagerySet", {}), "Aerial");

    // Back to custom: a step that changes nothing.
    widget.GetPresetCombo()->setCurrentIndex(widget.GetPresetCombo()->findData(hl::gui::TileMapWidget::Custom));
    EXPECT_EQ(layer->url(), "http://{s}.tiles.example/{q}.jpeg?a={s}");
    // Still the one request from before: the custom preset does not contact the service.
    EXPECT_EQ(m_server.GetRequestedPaths().size(), 1);
}

TEST_F(TileMapWidgetTest, TheCoordinateSystemIsCommittedOnceWhenEditingEnds)
{
    TileMap* layer = Add<TileMap>("https://tile.example.org/{z}/{x}/{y}.png");
    hl::gui::TileMapWidget widget(layer);
    QComboBox* combo = widget.GetCoordinateSystemCombo();
    EXPECT_EQ(combo->currentText(), "EPSG:3067");
    EXPECT_GT(combo->count(), 100);
    const int undo = Steps();
    combo->lineEdit()->clear();
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("EPSG:3857"));
    // Typing goes through many unfinished texts, and none of them may reach the project before
    // editing ends.
    EXPECT_EQ(m_fixture->GetDocument().GetProject()->coordinateSystem(), "EPSG:3067");
    Q_EMIT combo->lineEdit()->editingFinished();
    EXPECT_EQ(m_fixture->GetDocument().GetProject()->coordinateSystem(), "EPSG:3857");
    EXPECT_EQ(LastChange(), "Coordinate system changed");
    EXPECT_EQ(Steps(), undo + 1);
    // A line edit can report the end of editing twice, on Enter and again when it loses focus. The
    // text now equals the project's system, so the second report must add no step.
    Q_EMIT combo->lineEdit()->editingFinished();
    EXPECT_EQ(Steps(), undo + 1);
}

} // namespace
