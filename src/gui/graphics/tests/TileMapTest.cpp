/*
 * These tests check how map tiles are addressed, fetched and composed into a picture. The first
 * group works on tile URLs, slippy-map arithmetic and single tile requests. The second group
 * renders through TileMapProvider against a local HTTP server that records the requested paths, so
 * a test can judge both the pixels and the requests. Rendering and fetching run on a worker thread
 * while the test thread owns the provider, the server and the document fixture. Within a provider
 * test the fixture comes first, and the server's answers are set before the render that should
 * meet them.
 */
#include "DocumentTestSupport.h"
#include "GraphicalViewTestSupport.h"
#include "LogCapture.h"
#include "LoopbackFeedServer.h"
#include "MapTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/ErrorImage.h"
#include "gui/rendering/SlippyMap.h"
#include "gui/rendering/TileMapProvider.h"
#include "gui/rendering/TiledWmsClient.h"
#include "gui/rendering/XyzClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace hl::gui::test {
namespace {

using Answer = LoopbackFeedServer::Answer;

class TileMapTest : public ::testing::Test {
protected:
    // Runs before each test, so the call is repeated within one process. The Qt event loops and
    // images used below need the application object.
    void SetUp() override { EnsureShellTestApplication(); }
};

TEST_F(TileMapTest, TemplatesAreFilledPerTile)
{
    // Subdomains follow (x + y) modulo their number: 1 + 1 gives index 2, "c", and 2 + 2 gives 4
    // mod 3 = 1, "b". With no subdomains {s} stays as it is. The {q} digits run from the coarsest
    // zoom bit, each being the x bit plus twice the y bit: x = 011 and y = 101 give 2, 1, 3. Zoom
    // 0 has no bits and so an empty key. A second {q}, the unknown {r} and the upper-case {X} are
    // left in place.
    const struct {
        const char* pattern;
        QStringList subdomains;
        int x, y, z;
        const char* expected;
    } cases[] = {
        {"http://h/{z}/{x}/{y}.png", {}, 3, 5, 4, "http://h/4/3/5.png"},
        {"http://{s}.h/{z}/{x}/{y}.png", {}, 3, 5, 4, "http://{s}.h/4/3/5.png"},
        {"http://{s}.h/{z}/{x}/{y}.png", {"a", "b", "c"}, 1, 1, 2, "http://c.h/2/1/1.png"},
        {"http://{s}.h/{z}/{x}/{y}.png", {"a", "b", "c"}, 2, 2, 2, "http://b.h/2/2/2.png"},
        {"http://{s}.h/{z}/{x}/{y}.png", {"a", "b", "c"}, 0, 0, 2, "http://a.h/2/0/0.png"},
        {"http://h/{q}.png?second={q}", {}, 3, 5, 3, "http://h/213.png?second={q}"},
        {"http://h/t{q}.png", {}, 0, 0, 0, "http://h/t.png"},
        {"http://h/{z}/{x}/{y}{r}.png?{X}", {}, 1, 0, 1, "http://h/1/1/0{r}.png?{X}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        const XyzClient client(QString::fromLatin1(c.pattern), 256, 256, 0, 18, c.subdomains);
        EXPECT_EQ(client.MakeTileUrl(c.x, c.y, c.z), QString::fromLatin1(c.expected));
    }
}

TEST_F(TileMapTest, ZoomLimitsAreOrderedAndTiledWmsHasFixedOnes)
{
    // The limits are passed in reverse, 18 before 2, and the getters must still give the smaller
    // one as the minimum. Unequal tile sides show that width and height are not mixed up.
    const XyzClient client(QString(), 512, 256, 18, 2, {});
    EXPECT_EQ(client.GetMinZoom(), 2);
    EXPECT_EQ(client.GetMaxZoom(), 18);
    EXPECT_EQ(client.GetTileWidth(), 512);
    EXPECT_EQ(client.GetTileHeight(), 256);
    const TiledWmsClient wms(QStringLiteral("http://h/wms?layers=a"));
    EXPECT_EQ(wms.GetMinZoom(), 0);
    EXPECT_EQ(wms.GetMaxZoom(), 20);
    EXPECT_EQ(wms.GetTileWidth(), 256);
}

TEST_F(TileMapTest, SlippyMapArithmetic)
{
    for (const int z : {0, 1, 4, 18, 30}) {
        SCOPED_TRACE(z);
        // There are n columns and n rows at a zoom, numbered 0 to n - 1. The far edges, 180
        // degrees and the southern limit, therefore map to n, one past the last tile; a caller
        // that loops over tiles has to allow for that. Zoom 30 is the highest accepted, and 1 <<
        // 30 still fits an int.
        const int n = 1 << z;
        EXPECT_EQ(LongitudeToTileX(-180, z), 0);
        EXPECT_EQ(LongitudeToTileX(180, z), n);
        EXPECT_EQ(LatitudeToTileY(MaxLatitude(), z), 0);
        EXPECT_EQ(LatitudeToTileY(-MaxLatitude(), z), n);
        EXPECT_DOUBLE_EQ(TileYToLatitude(0, z), MaxLatitude());
        EXPECT_DOUBLE_EQ(TileYToLatitude(n, z), -MaxLatitude());
        EXPECT_DOUBLE_EQ(TileXToLongitude(0, z), -180.0);
        EXPECT_DOUBLE_EQ(TileXToLongitude(n, z), 180.0);
    }
    EXPECT_NEAR(MaxLatitude(), 85.0511287798066, 1e-12);
    EXPECT_EQ(MaxLongitude(), 180.0);
    // Latitude 85.06 lies about 0.0003 of a tile above row 0, and the result is 0, not -1. Farther
    // out the row does turn negative: 89.9 degrees at zoom 4 is near row -9.9. The result is thus
    // not clamped to the tile range.
    EXPECT_EQ(LatitudeToTileY(85.06, 0), 0);
    EXPECT_LT(LatitudeToTileY(89.9, 4), 0);
    EXPECT_THROW(LongitudeToTileX(0, 31), std::out_of_range);
    EXPECT_THROW(TileXToLongitude(0, -1), std::out_of_range);
}

TEST_F(TileMapTest, ZoomLevelFitsTheView)
{
    const int smallest = std::numeric_limits<int>::min();
    // Each direction asks for the first zoom at which the area covers the view, and the smaller of
    // the two wins. The world in 256 x 2048 needs zoom 0 for the width and 3 for the height, so 0.
    // In the third case west is greater than east, so the area crosses the 180 degree meridian and
    // spans 20 degrees: 228 pixels at zoom 4 fall short of 256, while 455 at zoom 5 cover it. An
    // area without width has no fitting zoom and gives the smallest int.
    const struct {
        double east, north, west, south;
        int width, height;
        int expected;
    } cases[] = {
        {180, MaxLatitude(), -180, -MaxLatitude(), 512, 512, 1},
        {180, MaxLatitude(), -180, -MaxLatitude(), 256, 2048, 0},
        {-170, 10, 170, -10, 256, 10000, 5},
        {10, 10, 10, -10, 256, 256, smallest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(SelectZoomLevel(c.east, c.north, c.west, c.south, c.width, c.height, 256, 256), c.expected);
    }
}

// Requests one tile on a worker thread and gives what the callback got.
QImage FetchTile(TileMapClientBase& client, int x, int y, int z)
{
    QImage result;
    RunOnWorker([&] {
        QEventLoop loop;
        bool called = false;
        client.RequestTile(x, y, z, loop, [&](QImage tile) {
            result = std::move(tile);
            called = true;
            loop.quit();
        });
        // The callback may already have run inside RequestTile. A quit() before exec() has no
        // effect, so entering the loop then would wait for a callback that has already been and
        // gone.
        if (!called) {
            loop.exec();
        }
    });
    return result;
}

TEST_F(TileMapTest, TileAnswersThatAreNoPictureGiveErrorTiles)
{
    // The path prefix selects the answer, so one server plays a good source, a source that sends a
    // page with status 200, and one that refuses.
    LoopbackFeedServer server([](const QString& path) {
        if (path.contains("html")) {
            return Answer {200, "text/html", "<html>no tile</html>", false};
        }
        if (path.contains("gone")) {
            return Answer {403, "text/html", "<html>forbidden</html>", false};
        }
        return Answer {200, "image/png", MakePngBytes(256, 256, Qt::yellow), false};
    });
    XyzClient good(server.GetBaseAddress() + "{z}/{x}/{y}.png", 256, 256, 0, 18, {});
    EXPECT_EQ(FetchTile(good, 3, 5, 4).pixelColor(3, 3), QColor(Qt::yellow));
    EXPECT_EQ(LastOf(server.GetRequestedPaths()), QStringLiteral("/4/3/5.png"));

    XyzClient html(server.GetBaseAddress() + "html/{z}/{x}/{y}.png", 128, 64, 0, 18, {});
    // Status 200 is not enough: a body that does not decode as a picture gives the error image, in
    // the tile size of the client, here 128 x 64.
    EXPECT_EQ(FetchTile(html, 0, 0, 0), MakeErrorImage(128, 64, QStringLiteral("Unable to fetch image")));

    // The capture starts before the request so that it sees whatever the failure logs. The key in
    // the query of the URL must not turn up there.
    serialization::test::LogCapture log;
    XyzClient gone(server.GetBaseAddress() + "gone/{z}/{x}/{y}.png?apikey=secret-key", 64, 64, 0, 18, {});
    const QImage refused = FetchTile(gone, 0, 0, 0);
    EXPECT_TRUE(IsErrorImage(refused));
    EXPECT_EQ(log.GetText().find("secret-key"), std::string::npos) << log.GetText();

    XyzClient none(QString(), 64, 32, 0, 18, {});
    EXPECT_EQ(FetchTile(none, 0, 0, 0), MakeErrorImage(64, 32, QStringLiteral("No tile map URL defined")));

    // Schemes other than HTTP end in an error tile, even though the templates are otherwise well
    // formed.
    for (const char* pattern : {"file:///tmp/{z}/{x}/{y}.png", "ftp://127.0.0.1/{z}/{x}/{y}.png"}) {
        SCOPED_TRACE(pattern);
        XyzClient forbidden(QString::fromLatin1(pattern), 64, 64, 0, 18, {});
        EXPECT_TRUE(IsErrorImage(FetchTile(forbidden, 0, 0, 0)));
    }
    // The client accepts 40 as its maximum zoom, but the tile arithmetic ends at 30. A request at
    // 31 has to come back as an error tile, not as an exception out of RequestTile.
    XyzClient deep(server.GetBaseAddress() + "{z}/{x}/{y}.png", 64, 64, 0, 40, {});
    EXPECT_TRUE(IsErrorImage(FetchTile(deep, 0, 0, 31)));
}

// Serves numbered tiles and counts the requests of each.
class TileServer {
public:
    TileServer()
        : m_server([this](const QString& path) { return Answer(path); })
    {
    }
    QString GetTemplate() const { return m_server.GetBaseAddress() + "{z}/{x}/{y}.png"; }
    QStringList GetPaths() const { return m_server.GetRequestedPaths(); }
    // The tile answers with the status and no picture.
    void SetMissing(const QString& path, int status = 500) { m_missing[path] = status; }
    void SetStalled(const QString& path) { m_stalled = path; }

private:
    // A path set as missing takes precedence over the stalled one. Any other path gets a generated
    // picture, so a test names only its exceptions.
    LoopbackFeedServer::Answer Answer(const QString& path)
    {
        if (const auto found = m_missing.find(path); found != m_missing.end()) {
            // A 204 answer carries no body by definition of HTTP, so the text is left out for it.
            return {found->second, "text/plain", found->second == 204 ? QByteArray() : QByteArray("missing"), false};
        }
        if (path == m_stalled) {
            return {200, "image/png", {}, true};
        }
        // The hue comes from the path, so a tile keeps its colour throughout a run. Saturation 60
        // at full value keeps every channel at 195 or more, so no tile can be taken for the pure
        // red of an error picture or for a transparent pixel.
        const QColor color = QColor::fromHsv(static_cast<int>(qHash(path) % 360), 60, 255);
        // The label is the path without its leading slash and ".png": "/1/0/0.png" becomes
        // "1/0/0".
        return {200, "image/png", MakePngBytes(256, 256, color, path.mid(1).chopped(4)), false};
    }

    std::map<QString, int> m_missing;
    QString m_stalled;
    // Declared last so that the maps its handler reads exist before the server starts and outlive
    // it when the object is destroyed.
    LoopbackFeedServer m_server;
};

class TileMapProviderTest : public TileMapTest {
protected:
    // The square of the Web-Mercator world in metres.
    static QRectF World()
    {
        // Half the equator's length on the Web-Mercator sphere: pi times the radius of 6378137 m.
        const double edge = 20037508.342789244;
        return QRectF(QPointF(-edge, -edge), QPointF(edge, edge));
    }
    // From project coordinates, y upwards, onto a picture of that width.
    static QTransform ViewOf(const QRectF& area, int width)
    {
        const double scale = width / area.width();
        // With y upwards, bottom() of the rectangle is its northern edge. The translation, applied
        // first, moves the north-west corner to the origin, and the negative scale then turns y
        // downwards. For the world at width 512 the south-east corner lands on (512, 512).
        return QTransform::fromTranslate(-area.left(), -area.bottom()) * QTransform::fromScale(scale, -scale);
    }
    static QImage RenderOnWorker(const AsyncRenderer& renderer, const QRectF& area, const QTransform& transform)
    {
        QImage image;
        RunOnWorker([&] { image = renderer.Render(area, transform); });
        return image;
    }
};

TEST_F(TileMapProviderTest, WholeWorldIsComposedOfEachTileOnceAndThenFromTheCache)
{
    MapDocumentFixture fixture("EPSG:3857");
    TileServer server;
    TileMapProvider provider(std::make_unique<XyzClient>(server.GetTemplate(), 256, 256, 0, 18, QStringList()));
    int partials = 0;
    // The provider belongs to the test thread, so signals emitted on the worker are queued for it.
    // The counter stays behind until processEvents() runs below.
    QObject::connect(&provider, &AsyncRenderer::RenderFinished, &provider, [&] { ++partials; });
    // Wider than the world: the columns are not wrapped.
    const QRectF area = World().adjusted(-World().width() / 2, 0, World().width() / 2, 0);
    // The area is two worlds wide, so at 1024 pixels the world takes 512 of them, columns 256 to
    // 767. That fits zoom 1 with its 2 x 2 tiles. Column 50 lies outside the world and stays
    // transparent.
    const QImage image = RenderOnWorker(provider, area, ViewOf(area, 1024));
    ASSERT_EQ(image.size(), QSize(1024, 512));
    const QStringList paths = server.GetPaths();
    EXPECT_EQ(paths.size(), 4);
    EXPECT_EQ(std::set<QString>(paths.begin(), paths.end()).size(), 4U);
    EXPECT_TRUE(paths.contains(QStringLiteral("/1/1/1.png")));
    EXPECT_NE(image.pixelColor(512, 256).alpha(), 0);
    EXPECT_EQ(image.pixelColor(50, 256).alpha(), 0);
    SaveImageScreenshot(image, QStringLiteral("TileMapWorld"));
    QCoreApplication::processEvents();
    EXPECT_EQ(partials, 4);

    const QImage again = RenderOnWorker(provider, area, ViewOf(area, 1024));
    // The request count is unchanged, so the second picture came entirely from cached tiles.
    EXPECT_EQ(server.GetPaths().size(), 4);
    EXPECT_EQ(again, image);
}

TEST_F(TileMapProviderTest, TilesAreWarpedIntoTheProjectSystem)
{
    MapDocumentFixture fixture("EPSG:3067");
    TileServer server;
    TileMapProvider provider(std::make_unique<XyzClient>(server.GetTemplate(), 256, 256, 0, 18, QStringList()));
    // The area is 700 km by 1200 km, so 350 pixels of width mean 2000 m per pixel and a height of
    // 600. The project system is a transverse Mercator one, so the tiles cannot simply be scaled
    // into place.
    const QRectF finland(QPointF(50000, 6600000), QPointF(750000, 7800000));
    const QImage image = RenderOnWorker(provider, finland, ViewOf(finland, 350));
    ASSERT_EQ(image.size(), QSize(350, 600));
    EXPECT_GT(server.GetPaths().size(), 1);
    EXPECT_NE(image.pixelColor(175, 300).alpha(), 0);
    SaveImageScreenshot(image, QStringLiteral("TileMapWarpedEPSG3067"));
}

TEST_F(TileMapProviderTest, RefusedTileIsDrawnAsErrorWhileTheOthersShow)
{
    MapDocumentFixture fixture("EPSG:3857");
    TileServer server;
    server.SetMissing(QStringLiteral("/1/0/0.png"));
    // Equal zoom limits pin the render to zoom 1. At 512 pixels each of the four tiles fills one
    // quadrant, with row 0 in the north: pixel (5, 5) belongs to 1/0/0 and (500, 500) to 1/1/1.
    TileMapProvider provider(std::make_unique<XyzClient>(server.GetTemplate(), 256, 256, 1, 1, QStringList()));
    // A limit far above what the render may take: the refused tile must not
    // make it wait for the limit, however loaded the machine is.
    GetApplicationSettings().mapRequestLimitMs = 60000;
    QElapsedTimer timer;
    timer.start();
    const QImage image = RenderOnWorker(provider, World(), ViewOf(World(), 512));
    // Half the request limit: slow machines have room, yet a render that waits out the limit fails
    // here.
    EXPECT_LT(timer.elapsed(), 30000);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_NE(image.pixelColor(500, 500), QColor(Qt::red));
    EXPECT_NE(image.pixelColor(500, 500).alpha(), 0);
    SaveImageScreenshot(image, QStringLiteral("TileMapRefusedTile"));
}

// A tile set made for a region has no tiles outside it: those tiles are
// empty, with no error picture and no error line each.
TEST_F(TileMapProviderTest, TilesTheSetDoesNotHaveAreEmpty)
{
    MapDocumentFixture fixture("EPSG:3857");
    TileServer server;
    server.SetMissing(QStringLiteral("/1/0/0.png"), 404);
    server.SetMissing(QStringLiteral("/1/1/0.png"), 204);
    TileMapProvider provider(std::make_unique<XyzClient>(server.GetTemplate(), 256, 256, 1, 1, QStringList()));
    serialization::test::LogCapture log;
    const QImage image = RenderOnWorker(provider, World(), ViewOf(World(), 512));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(5, 5).alpha(), 0) << "the 404 tile";
    EXPECT_EQ(image.pixelColor(500, 5).alpha(), 0) << "the 204 tile";
    EXPECT_NE(image.pixelColor(5, 500).alpha(), 0);
    EXPECT_NE(image.pixelColor(500, 500).alpha(), 0);
    // The log must stay quiet as well, since a view beyond the edge of a regional set could
    // otherwise log a line per tile.
    EXPECT_EQ(log.GetText().find("Request failed"), std::string::npos) << log.GetText();
    EXPECT_EQ(log.GetText().find("HTTP 404"), std::string::npos) << log.GetText();
    SaveImageScreenshot(image, QStringLiteral("TileMapMissingTiles"));
}

TEST_F(TileMapProviderTest, StalledTileEndsAtTheLimitWithTheOthersCached)
{
    MapDocumentFixture fixture("EPSG:3857");
    TileServer server;
    server.SetStalled(QStringLiteral("/1/1/1.png"));
    TileMapProvider provider(std::make_unique<XyzClient>(server.GetTemplate(), 256, 256, 1, 1, QStringList()));
    const QImage image = RenderOnWorker(provider, World(), ViewOf(World(), 512));
    ASSERT_FALSE(image.isNull()) << "the tiles that came show, with a notice";
    EXPECT_EQ(image.pixelColor(500, 500).alpha(), 0) << "the tile that never came";
    EXPECT_NE(image.pixelColor(5, 500).alpha(), 0);
    // The notice colour has a blue of 225 with red and green at 255. The served tiles always have
    // one channel at about 195, so this pixel cannot come from a tile.
    EXPECT_EQ(image.pixelColor(12, 12), QColor(255, 255, 225)) << "the notice at the upper left corner";
    EXPECT_EQ(server.GetPaths().size(), 4);
    // Only the tile that never came is asked for again.
    server.SetStalled({});
    const QImage second = RenderOnWorker(provider, World(), ViewOf(World(), 512));
    EXPECT_FALSE(second.isNull());
    // Four requests from the first render plus one: the three tiles that arrived were cached
    // although that render ended at its limit.
    EXPECT_EQ(server.GetPaths().size(), 5);
    EXPECT_EQ(LastOf(server.GetPaths()), QStringLiteral("/1/1/1.png"));
}

TEST_F(TileMapProviderTest, ZoomStaysWithinTheSourceAndTheTileBound)
{
    MapDocumentFixture fixture("EPSG:3857");
    TileServer server;
    {
        // A 256 pixel view of the world would do with zoom 0, but the source starts at 3, which
        // means 8 x 8 = 64 tiles.
        TileMapProvider provider(std::make_unique<XyzClient>(server.GetTemplate(), 256, 256, 3, 18, QStringList()));
        RenderOnWorker(provider, World(), ViewOf(World(), 256));
        EXPECT_EQ(server.GetPaths().size(), 64);
        EXPECT_TRUE(FirstOf(server.GetPaths()).startsWith(QStringLiteral("/3/")));
    }
    TileMapProvider fine(std::make_unique<XyzClient>(server.GetTemplate(), 256, 256, 12, 18, QStringList()));
    // The choice of zoom respects only the source's limits. At 12 the world has 4096 x 4096 tiles,
    // nearly 17 million, so the bound on tiles has to be applied by the render itself.
    EXPECT_EQ(fine.ChooseZoom(180, MaxLatitude(), -180, -MaxLatitude(), 256, 256), 12);
    // The server keeps the paths of the earlier provider too, so only the difference counts for
    // this render.
    const int before = server.GetPaths().size();
    RenderOnWorker(fine, World(), ViewOf(World(), 256));
    const int requested = server.GetPaths().size() - before;
    EXPECT_LE(requested, TileMapProvider::MaxTilesPerRender);
    EXPECT_GT(requested, 0);

    // The limits are ordered to 35 and 40, both beyond the 30 the tile arithmetic accepts. The
    // render must report this with an error picture and a log entry, not let the exception escape
    // on the worker.
    TileMapProvider deep(std::make_unique<XyzClient>(server.GetTemplate(), 256, 256, 40, 35, QStringList()));
    serialization::test::LogCapture log;
    EXPECT_TRUE(IsErrorImage(RenderOnWorker(deep, World(), ViewOf(World(), 256))));
    EXPECT_FALSE(log.GetText().empty());
}

TEST_F(TileMapProviderTest, MissingCoordinateSystemAndEmptyAreasDrawNoTiles)
{
    MapDocumentFixture fixture("");
    TileServer server;
    TileMapProvider provider(std::make_unique<XyzClient>(server.GetTemplate(), 256, 256, 0, 18, QStringList()));
    EXPECT_EQ(RenderOnWorker(provider, QRectF(0, 0, 100, 50), QTransform()),
        MakeErrorImage(100, 50, QStringLiteral("No project coordinate system defined")));
    // An area without width gives a null image rather than the error picture, although the
    // coordinate system is still missing: the size is judged first.
    EXPECT_TRUE(RenderOnWorker(provider, QRectF(0, 0, 0, 50), QTransform()).isNull());
    // The scale leaves 0.1 by 0.05 pixels, which comes to an empty picture too.
    EXPECT_TRUE(RenderOnWorker(provider, QRectF(0, 0, 100, 50), QTransform::fromScale(0.001, 0.001)).isNull());
    EXPECT_TRUE(server.GetPaths().isEmpty());
}

} // namespace
} // namespace hl::gui::test
