/*
 * These tests check how the render managers of a document create, keep and drop the renderers of
 * its objects. A renderer is made on request by object id, reused while its object stays the same,
 * and dropped when an edit, an undo or a deletion touches that object. Rendering runs as jobs in
 * the background, so the tests that paint start a job with Paint() and then run events until its
 * signal or its request arrives. The fixture builds a map document with two images made from one
 * PDF.
 */
#include "DocumentTestSupport.h"
#include "LoopbackFeedServer.h"
#include "MapTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/framework/ApplicationSettings.h"
#include "gui/rendering/PdfDocument.h"
#include "gui/rendering/RenderManagers.h"
#include "gui/rendering/TileMapProvider.h"
#include "gui/rendering/WmsProvider.h"
#include "domain/Project.h"
#include "serialization/ObjectFactory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace hl::gui::test {
namespace {

// The image pointers belong to the document and are good only until the fixture is reset or the
// object destroyed.
class RenderManagersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureShellTestApplication();
        m_fixture = std::make_unique<MapDocumentFixture>("EPSG:3857");
        const QByteArray pdf = MakePdfBytes(200, 100, QStringLiteral("Image"));
        // Two images from the same bytes, so that a renderer kept per content instead of per
        // object would show up when only one of them changes.
        m_fixture->Edit([&] {
            m_image = serialization::Create<presentation::Image>(
                reinterpret_cast<const std::uint8_t*>(pdf.constData()), static_cast<std::size_t>(pdf.size()),
                m_fixture->GetView());
            m_other = serialization::Create<presentation::Image>(
                reinterpret_cast<const std::uint8_t*>(pdf.constData()), static_cast<std::size_t>(pdf.size()),
                m_fixture->GetView());
        });
    }
    void TearDown() override
    {
        // The document goes first, which calls off the jobs of its renderers; waiting before that
        // would mean sitting through jobs that nobody needs any more.
        m_fixture.reset();
        // Called-off jobs end on their own; none outlives its test.
        QThreadPool::globalInstance()->waitForDone();
    }

    PdfRenderManager& GetPdfManager() { return GetPdfRenderManager(m_fixture->GetDocument()); }

    std::unique_ptr<MapDocumentFixture> m_fixture;
    presentation::Image* m_image = nullptr;
    presentation::Image* m_other = nullptr;
};

TEST_F(RenderManagersTest, OneRendererPerObjectKeptUntilTheObjectChanges)
{
    PdfRenderManager& manager = GetPdfManager();
    const auto id = m_image->GetObjectId();
    AsyncRenderer* renderer = manager.GetRenderer(id);
    ASSERT_NE(dynamic_cast<PdfDocument*>(renderer), nullptr);
    // The same pointer again, so the second request built nothing new.
    EXPECT_EQ(manager.GetRenderer(id), renderer);

    // An edit elsewhere in the document, even to an image with the same content, has to leave this
    // renderer alone.
    m_fixture->Edit([&] { m_other->SetProperty("pageNumber", 2); });
    EXPECT_TRUE(manager.HasRenderer(id));

    // The renderer pointer from above must not be used from here on, since this edit drops the
    // renderer. HasRenderer() only looks, while GetRenderer() builds a new one, so the order of
    // the checks matters.
    m_fixture->Edit([&] { m_image->SetProperty("pageNumber", 2); });
    EXPECT_FALSE(manager.HasRenderer(id));
    auto* second = dynamic_cast<PdfDocument*>(manager.GetRenderer(id));
    ASSERT_NE(second, nullptr);
    // The new renderer reads the changed page number and reports an error, which shows that it was
    // built from the object's present state. After the undo below, the code is 0 again.
    EXPECT_EQ(second->GetErrorCode(), 6);

    m_fixture->GetDocument().Undo();
    EXPECT_FALSE(manager.HasRenderer(id));
    EXPECT_EQ(dynamic_cast<PdfDocument*>(manager.GetRenderer(id))->GetErrorCode(), 0);

    // The id was copied at the start, so it can still be asked for after the image is gone. No
    // renderer is built for it then.
    m_fixture->Edit([&] { m_image->Destroy(); });
    EXPECT_FALSE(manager.HasRenderer(id));
    EXPECT_EQ(manager.GetRenderer(id), nullptr);
}

// Three ways to miss: an id that belongs to no object, the id of the project, and an image asked
// for at the manager for tile maps.
TEST_F(RenderManagersTest, NoRendererForUnknownObjectsOrOtherClasses)
{
    EXPECT_EQ(GetPdfManager().GetRenderer(boost::uuids::uuid {}), nullptr);
    EXPECT_EQ(GetPdfManager().GetRenderer(m_fixture->GetDocument().GetProject()->GetObjectId()), nullptr);
    EXPECT_EQ(GetTileMapRenderManager(m_fixture->GetDocument()).GetRenderer(m_image->GetObjectId()), nullptr);
}

TEST_F(RenderManagersTest, FinishedRenderNamesTheObjectOnTheGuiThread)
{
    PdfRenderManager& manager = GetPdfManager();
    const auto id = m_image->GetObjectId();
    std::vector<boost::uuids::uuid> finished;
    bool onGuiThread = true;
    // With the manager as the context object, Qt runs the lambda in the manager's thread, and the
    // flag checks that this is the GUI thread.
    QObject::connect(&manager, &PdfRenderManager::RenderFinished, &manager, [&](const ObjectIdType& objectId) {
        finished.push_back(objectId);
        onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread();
    });
    QImage canvas(100, 100, QImage::Format_ARGB32);
    {
        QPainter painter(&canvas);
        // The clip of 100 x 50 has the same shape as the 200 x 100 page.
        painter.setClipRect(0, 0, 100, 50);
        manager.GetRenderer(id)->Paint(painter, false, 1.0, false);
    }
    // Paint() only starts the job, so the signal arrives once events run. The painter is closed by
    // then, as it must not outlive its use of the canvas.
    ASSERT_TRUE(RunEventsUntil([&] { return !finished.empty(); }));
    EXPECT_EQ(finished.front(), id);
    EXPECT_TRUE(onGuiThread);
}

TEST_F(RenderManagersTest, TiledAndUntiledWmsOfOneUrlGetDifferentRenderers)
{
    presentation::WmsMap* tiled = nullptr;
    presentation::WmsMap* single = nullptr;
    presentation::TileMap* tiles = nullptr;
    m_fixture->Edit([&] {
        tiled = serialization::Create<presentation::WmsMap>(m_fixture->GetView());
        single = serialization::Create<presentation::WmsMap>(m_fixture->GetView());
        tiles = serialization::Create<presentation::TileMap>(m_fixture->GetView());
        // Both maps get the same address, so the tiled setting is the only thing that can lead to
        // different renderers. It is on by default, as only one map turns it off.
        for (auto* map : {tiled, single}) {
            map->SetProperty("url", std::string("http://127.0.0.1:9/wms?layers=a"));
        }
        single->SetProperty("tiled", false);
    });
    WmsRenderManager& wms = GetWmsRenderManager(m_fixture->GetDocument());
    EXPECT_NE(dynamic_cast<TileMapProvider*>(wms.GetRenderer(tiled->GetObjectId())), nullptr);
    EXPECT_NE(dynamic_cast<WmsProvider*>(wms.GetRenderer(single->GetObjectId())), nullptr);
    EXPECT_NE(dynamic_cast<TileMapProvider*>(
                  GetTileMapRenderManager(m_fixture->GetDocument()).GetRenderer(tiles->GetObjectId())),
        nullptr);
}

TEST_F(RenderManagersTest, DiscardingARendererCallsOffItsStalledJob)
{
    LoopbackFeedServer server([](const QString&) { return LoopbackFeedServer::Answer {200, "image/png", {}, true}; });
    presentation::WmsMap* map = nullptr;
    m_fixture->Edit([&] {
        map = serialization::Create<presentation::WmsMap>(m_fixture->GetView());
        map->SetProperty("url", (server.GetBaseAddress() + "wms?layers=a").toStdString());
        map->SetProperty("tiled", false);
    });
    // The limit of 60 seconds is far above the one second allowed below, so a request that runs
    // out of time can't make the test pass.
    GetApplicationSettings().mapRequestLimitMs = 60000;
    WmsRenderManager& manager = GetWmsRenderManager(m_fixture->GetDocument());
    AsyncRenderer* renderer = manager.GetRenderer(map->GetObjectId());
    QImage canvas(100, 100, QImage::Format_ARGB32);
    {
        QPainter painter(&canvas);
        // The scale maps a million map units to 100 pixels and turns y upside down: y from -1e6 to
        // 0 lands on 100 to 0, so the clip fills the whole canvas.
        painter.setTransform(QTransform::fromScale(1e-4, -1e-4));
        painter.setClipRect(QRectF(0, -1e6, 1e6, 1e6));
        renderer->Paint(painter, false, 1.0, false);
    }
    // The request has to reach the server first; otherwise the edit might drop a renderer whose
    // job had not begun.
    ASSERT_TRUE(RunEventsUntil([&] { return !server.GetRequestedPaths().isEmpty(); }));
    QElapsedTimer timer;
    timer.start();
    // Any change to the map drops its renderer, opacity included. The edit has to return quickly,
    // which it could not if it waited for the stalled answer.
    m_fixture->Edit([&] { map->SetProperty("opacity", 0.5); });
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_FALSE(manager.HasRenderer(map->GetObjectId()));
}

} // namespace
} // namespace hl::gui::test
