/*
 * Tests the WMS client and the provider that renders through it, from the making of request URLs
 * to the reading of pictures, service exceptions and capabilities. Requests go to a loopback
 * server that records the paths asked for, so a test can check both what was sent and what came
 * back. Failures to get a map are expected as error pictures of the requested size, while
 * unreadable capabilities raise a GUI error. Client answers arrive through callbacks: refused
 * requests call back before GetMap returns, the others need the event loop to run. The provider
 * instead returns its image and is therefore run on a worker.
 */
#include "DocumentTestSupport.h"
#include "GraphicalViewTestSupport.h"
#include "LogCapture.h"
#include "LoopbackFeedServer.h"
#include "MapTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/framework/ErrorImage.h"
#include "gui/rendering/WmsClient.h"
#include "gui/rendering/WmsProvider.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPainter>

#include <boost/crc.hpp>

#include <gtest/gtest.h>

namespace hl::gui::test {
namespace {

using Answer = LoopbackFeedServer::Answer;

class WmsClientTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureShellTestApplication(); }

    // The one picture GetMap hands over, on the GUI thread.
    static QImage GetMapImage(const WmsClient& client, const QRectF& box, const QSize& size, const QString& crs)
    {
        // The callback writes to these locals by reference, so they have to live until it has run.
        // That is why the function waits here and does not return early.
        QObject receiver;
        QImage result;
        bool called = false;
        client.GetMap(box, size, crs, receiver, [&](QImage image) {
            result = std::move(image);
            called = true;
        });
        // If the wait fails, the check is reported and the image returned is still null.
        EXPECT_TRUE(RunEventsUntil([&] { return called; }));
        return result;
    }
};

TEST_F(WmsClientTest, UrlWithoutQueryTakesDefaultsAndHasNoLayers)
{
    const WmsClient client(QStringLiteral("http://127.0.0.1:9/wms"));
    EXPECT_EQ(client.GetBaseUrl(), QStringLiteral("http://127.0.0.1:9/wms"));
    EXPECT_EQ(client.GetVersion(), QStringLiteral("1.3.0"));
    EXPECT_EQ(client.GetFormat(), QStringLiteral("image/png"));
    EXPECT_TRUE(client.GetLayers().isEmpty());
    // No event loop runs in this test, so the picture can only arrive if the callback is called
    // inside GetMap.
    QObject receiver;
    QImage image;
    client.GetMap(QRectF(0, 0, 10, 10), QSize(40, 30), QStringLiteral("EPSG:4326"), receiver,
        [&](QImage answer) { image = std::move(answer); });
    // At once, without a request.
    EXPECT_EQ(image, MakeErrorImage(40, 30, QStringLiteral("No WMS layers selected")));
}

TEST_F(WmsClientTest, RefusedRequestsGiveTheirErrorPictureAtOnce)
{
    // The coordinate system passed below is empty in every case, yet only the last one reports it.
    // The first two thus also fix the order of the checks: the bounding box, here of zero width,
    // and the missing URL are reported before the coordinate system.
    const struct {
        const char* url;
        QRectF box;
        QSize size;
        const char* text;
    } cases[] = {
        {"http://h/wms?layers=a", QRectF(0, 0, 0, 1), QSize(20, 20), "Invalid bounding box"},
        {"?layers=a", QRectF(0, 0, 1, 1), QSize(20, 20), "No WMS URL defined"},
        {"http://h/wms?layers=a", QRectF(0, 0, 1, 1), QSize(20, 20), "No project coordinate system defined"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const WmsClient client(QString::fromLatin1(c.url));
        QObject receiver;
        QImage image;
        client.GetMap(c.box, c.size, QString(), receiver, [&](QImage answer) { image = std::move(answer); });
        EXPECT_EQ(image, MakeErrorImage(c.size, QString::fromLatin1(c.text)));
    }
    // Starts as a valid picture of one pixel, so that a null image at the end proves the callback
    // ran. A size of -1 by 5 cannot hold even an error picture, and the answer is a null image.
    QImage none(1, 1, QImage::Format_ARGB32);
    const WmsClient client(QStringLiteral("http://h/wms?layers=a"));
    QObject receiver;
    client.GetMap(QRectF(0, 0, 1, 1), QSize(-1, 5), QStringLiteral("EPSG:4326"), receiver,
        [&](QImage answer) { none = std::move(answer); });
    EXPECT_TRUE(none.isNull());
}

TEST_F(WmsClientTest, BoxOrderAndSystemParameterFollowVersionAndSystem)
{
    // The box is given as x then y, here 10 to 20 by 50 to 60. Version 1.3.0 takes EPSG:4326 with
    // latitude first, so it is sent as 50,10,60,20; version 1.1.1 sends 10,50,20,60. EPSG:3067
    // keeps x first even in 1.3.0. The name of the last parameter depends on the version alone:
    // crs in 1.3.0 and srs in 1.1.1.
    const struct {
        const char* version;
        const char* crs;
        QRectF box;
        const char* expected;
    } cases[] = {
        {"1.3.0", "EPSG:4326", QRectF(QPointF(10, 50), QPointF(20, 60)),
            "bbox=50.00000000000000000,10.00000000000000000,60.00000000000000000,20.00000000000000000"
            "&width=64&height=32&format=image/png&transparent=true&crs=EPSG:4326"},
        {"1.1.1", "EPSG:4326", QRectF(QPointF(10, 50), QPointF(20, 60)),
            "bbox=10.00000000000000000,50.00000000000000000,20.00000000000000000,60.00000000000000000"
            "&width=64&height=32&format=image/png&transparent=true&srs=EPSG:4326"},
        {"1.3.0", "EPSG:3067", QRectF(QPointF(300000, 6700000), QPointF(400000, 6800000)),
            "bbox=300000.00000000000000000,6700000.00000000000000000,400000.00000000000000000,"
            "6800000.00000000000000000&width=64&height=32&format=image/png&transparent=true&crs=EPSG:3067"},
    };
    LoopbackFeedServer server(MakePngBytes(64, 32, Qt::green));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const WmsClient client(
            server.GetBaseAddress() + QStringLiteral("wms?version=%1&layers=roads,rivers").arg(c.version));
        const QImage image = GetMapImage(client, c.box, QSize(64, 32), QString::fromLatin1(c.crs));
        EXPECT_EQ(image.size(), QSize(64, 32));
        EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::green));
        const QString path = LastOf(server.GetRequestedPaths());
        // The start and the end checked here meet at the bbox parameter, so together they cover
        // the whole path. An empty styles parameter is sent along, and the comma between the
        // layers stays as it is.
        EXPECT_TRUE(path.startsWith(QStringLiteral("/wms?service=WMS&version=%1&request=GetMap&layers=roads,rivers"
                                                   "&styles=&")
                                        .arg(c.version)))
            << path.toStdString();
        EXPECT_TRUE(path.endsWith(QString::fromLatin1(c.expected))) << path.toStdString();
    }
}

TEST_F(WmsClientTest, ValuesAreEncodedSoTheyCannotAddParameters)
{
    // The %26 in the base URL stands for an ampersand inside a value. If it were decoded and not
    // encoded again, the layers value would end at "a" and a second request parameter would
    // follow.
    const WmsClient client(QStringLiteral("http://h/wms?layers=a%26request%3DGetFeatureInfo&format=image/png%26x"));
    const QString url = client.MakeGetMapUrl(QRectF(0, 0, 1, 1), QSize(2, 2), QStringLiteral("EPSG:4326 &y=1"));
    EXPECT_TRUE(url.contains(QStringLiteral("layers=a%26request%3DGetFeatureInfo&"))) << url.toStdString();
    EXPECT_TRUE(url.contains(QStringLiteral("format=image/png%26x&"))) << url.toStdString();
    // The blank, the ampersand and the equals sign are encoded, while the colon, like the slash in
    // the format above, is left alone.
    EXPECT_TRUE(url.endsWith(QStringLiteral("crs=EPSG:4326%20%26y%3D1"))) << url.toStdString();
}

TEST_F(WmsClientTest, ServiceExceptionsBecomeOneErrorPicture)
{
    // The texts of both exceptions go into one picture, separated by an empty line. The code
    // attribute does not appear in it.
    const QByteArray report = "<?xml version='1.0'?><ServiceExceptionReport version='1.1.1'>"
                              "<ServiceException code='LayerNotDefined'>No such layer</ServiceException>"
                              "<ServiceException>Second problem</ServiceException></ServiceExceptionReport>";
    EXPECT_EQ(WmsClient::ReadMapReply(report, QSize(200, 100)),
        MakeErrorImage(200, 100, QStringLiteral("WMS server response:\nNo such layer\n\nSecond problem")));
    // A reply that is neither a picture nor an exception report gets a general text, and nothing
    // of its content is shown.
    EXPECT_EQ(WmsClient::ReadMapReply("<html>error</html>", QSize(20, 10)),
        MakeErrorImage(20, 10, QStringLiteral("Unable to fetch image")));
    SaveImageScreenshot(WmsClient::ReadMapReply(report, QSize(300, 150)), QStringLiteral("WmsErrorPicture"));
}

// A PNG whose header claims the size; its data is missing.
QByteArray MakePngHeader(quint32 width, quint32 height)
{
    // The chunk starts with its type because the PNG checksum covers the type and the data, but
    // not the length.
    QByteArray chunk("IHDR");
    for (const quint32 value : {width, height}) {
        // PNG stores numbers with the highest byte first: 20000 is 0x4E20 and becomes 00 00 4E 20.
        for (int shift = 24; shift >= 0; shift -= 8) {
            chunk.append(static_cast<char>((value >> shift) & 0xff));
        }
    }
    // The length is given because the literal contains zero bytes, at which a plain C string would
    // end. The same goes for the literals below.
    chunk.append("\x08\x06\x00\x00\x00", 5);
    boost::crc_32_type crc;
    crc.process_bytes(chunk.constData(), static_cast<std::size_t>(chunk.size()));
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // The length counts the data without the type: 4 bytes of width, 4 of height and the 5
    // appended above make 13.
    png.append("\x00\x00\x00\x0d", 4);
    png.append(chunk);
    // The checksum has to be right, or a PNG reader may reject the header before it looks at the
    // size.
    const quint32 sum = crc.checksum();
    for (int shift = 24; shift >= 0; shift -= 8) {
        png.append(static_cast<char>((sum >> shift) & 0xff));
    }
    // An empty data chunk and the end, each with its checksum.
    png.append(QByteArray("\x00\x00\x00\x00IDAT\x35\xaf\x06\x1e", 12));
    png.append(QByteArray("\x00\x00\x00\x00IEND\xae\x42\x60\x82", 12));
    return png;
}

TEST_F(WmsClientTest, PictureTooLargeToDecodeGivesAnErrorPicture)
{
    serialization::test::LogCapture log;
    // At four bytes a pixel this picture would take 1.6 billion bytes, though the reply itself is
    // tiny. The size asked for is 20 by 10, so the 20000 found in the log can only come from the
    // header of the reply.
    EXPECT_EQ(WmsClient::ReadMapReply(MakePngHeader(20000, 20000), QSize(20, 10)),
        MakeErrorImage(20, 10, QStringLiteral("Unable to fetch image")));
    EXPECT_NE(log.GetText().find("20000"), std::string::npos);
}

TEST_F(WmsClientTest, FailingOrForbiddenRequestsGiveErrorPictures)
{
    LoopbackFeedServer server([](const QString&) { return Answer {500, "text/plain", "broken", false}; });
    // The first address reaches the server and gets status 500. The other two use schemes other
    // than HTTP and have to end the same way, with an error picture of the size asked for.
    for (const QString& base : {server.GetBaseAddress() + "wms", QStringLiteral("file:///tmp/wms"),
             QStringLiteral("ftp://127.0.0.1/wms")}) {
        SCOPED_TRACE(base.toStdString());
        // Made anew for each address, so that the log of one case cannot satisfy the checks of the
        // next.
        serialization::test::LogCapture log;
        const WmsClient client(base + QStringLiteral("?layers=a&key=secret-value"));
        const QImage image = GetMapImage(client, QRectF(0, 0, 1, 1), QSize(30, 20), QStringLiteral("EPSG:4326"));
        EXPECT_TRUE(IsErrorImage(image));
        EXPECT_EQ(image.size(), QSize(30, 20));
        EXPECT_FALSE(log.GetText().empty());
        // The failure must be logged, but without the value of the key parameter, as URLs of map
        // services may carry access keys.
        EXPECT_EQ(log.GetText().find("secret-value"), std::string::npos);
    }
}

TEST_F(WmsClientTest, CapabilitiesOfBothVersionsGiveLayersFormatsAndBoxes)
{
    // The older form of the document has its own root element, names coordinate systems in SRS and
    // gives the box as attributes. The outer layer has neither a name nor a box.
    const QByteArray old = R"(<?xml version="1.0"?>
<WMT_MS_Capabilities version="1.1.1">
 <Service><Name>OGC:WMS</Name></Service>
 <Capability>
  <Request><GetMap><Format>image/png</Format><Format>image/jpeg</Format></GetMap></Request>
  <Layer><Title>Root</Title><SRS>EPSG:4326</SRS>
   <Layer><Name>roads</Name><Title>Roads</Title><SRS>EPSG:3067</SRS>
    <LatLonBoundingBox minx="10" miny="50" maxx="20" maxy="60"/>
    <KeywordList><Keyword>a</Keyword><Keyword>b</Keyword></KeywordList><Abstract>All roads</Abstract>
   </Layer>
  </Layer>
 </Capability>
</WMT_MS_Capabilities>)";
    WmsClient::Capabilities capabilities;
    WmsClient::ParseCapabilities(old, [&](WmsClient::Capabilities read) { capabilities = std::move(read); });
    EXPECT_EQ(capabilities.version, QStringLiteral("1.1.1"));
    EXPECT_EQ(capabilities.formats, (QStringList {"image/png", "image/jpeg"}));
    ASSERT_EQ(capabilities.layers.size(), 1);
    const WmsClient::Layer& root = capabilities.layers[0];
    // A layer without a name is kept, as it holds the layers below it. Nothing is passed down or
    // up: the root has no box, and roads lists only its own EPSG:3067 and not the root's
    // EPSG:4326.
    EXPECT_TRUE(root.name.isEmpty());
    EXPECT_TRUE(root.geographicBoundingBox.isNull());
    EXPECT_EQ(root.coordinateSystems, QStringList {"EPSG:4326"});
    ASSERT_EQ(root.layers.size(), 1);
    const WmsClient::Layer& roads = root.layers[0];
    EXPECT_EQ(roads.name, QStringLiteral("roads"));
    EXPECT_EQ(roads.title, QStringLiteral("Roads"));
    EXPECT_EQ(roads.abstract, QStringLiteral("All roads"));
    EXPECT_EQ(roads.keywords, (QStringList {"a", "b"}));
    EXPECT_EQ(roads.coordinateSystems, QStringList {"EPSG:3067"});
    EXPECT_EQ(roads.geographicBoundingBox.left(), 10.0);
    EXPECT_EQ(roads.geographicBoundingBox.right(), 20.0);
    // The top of the rectangle takes miny, so top is the smaller latitude here.
    EXPECT_EQ(roads.geographicBoundingBox.top(), 50.0);
    EXPECT_EQ(roads.geographicBoundingBox.bottom(), 60.0);

    // The newer form uses a default namespace, CRS in place of SRS, and one element for each edge
    // of the box. The southern edge is deliberately no number.
    const QByteArray current = R"(<?xml version="1.0"?>
<WMS_Capabilities version="1.3.0" xmlns="http://www.opengis.net/wms">
 <Capability>
  <Layer><Name>rivers</Name><CRS>EPSG:4326</CRS>
   <EX_GeographicBoundingBox><northBoundLatitude>60</northBoundLatitude><westBoundLongitude>10</westBoundLongitude>
    <eastBoundLongitude>20</eastBoundLongitude><southBoundLatitude>x</southBoundLatitude></EX_GeographicBoundingBox>
  </Layer>
 </Capability>
</WMS_Capabilities>)";
    WmsClient::ParseCapabilities(current, [&](WmsClient::Capabilities read) { capabilities = std::move(read); });
    EXPECT_EQ(capabilities.version, QStringLiteral("1.3.0"));
    ASSERT_EQ(capabilities.layers.size(), 1);
    EXPECT_EQ(capabilities.layers[0].geographicBoundingBox.top(), 60.0);
    // The unreadable edge becomes 0, and the other edges keep their values. The layer itself is
    // not dropped.
    EXPECT_EQ(capabilities.layers[0].geographicBoundingBox.bottom(), 0.0);
    EXPECT_EQ(capabilities.layers[0].geographicBoundingBox.left(), 10.0);
}

TEST_F(WmsClientTest, BrokenCapabilitiesRaiseUnableToParse)
{
    // None of the layers is closed, so this is both cut off and 10000 levels deep. It has to end
    // in the ordinary parse error like the others.
    QByteArray deep = "<WMS_Capabilities version='1.3.0'><Capability>";
    for (int i = 0; i < 10000; ++i) {
        deep += "<Layer>";
    }
    // The last field tells whether the callback runs although the error is raised as well. It does
    // once the right root element was found, so a receiver may be handed incomplete capabilities
    // before the caller sees the error.
    const struct {
        const char* name;
        QByteArray body;
        bool called;
    } cases[] = {
        {"empty", QByteArray(), false},
        {"wrong root", "<html><body/></html>", false},
        {"cut off", "<WMS_Capabilities version='1.3.0'><Capability><Layer><Name>a</Name>", true},
        {"nested deep", deep, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool called = false;
        const QString message = GuiErrorOf(
            [&] { WmsClient::ParseCapabilities(c.body, [&](const WmsClient::Capabilities&) { called = true; }); });
        EXPECT_TRUE(message.startsWith(QStringLiteral("Unable to parse XML:\n\n"))) << message.toStdString();
        // The fixed start of the message has 22 characters, so a longer text means that a reason
        // follows it.
        EXPECT_GT(message.size(), 22);
        EXPECT_EQ(called, c.called);
    }
    // This document is well formed, so the reason given is the missing root element and not a
    // syntax error.
    EXPECT_TRUE(GuiErrorOf([] { WmsClient::ParseCapabilities("<x/>", [](const WmsClient::Capabilities&) {}); })
                    .endsWith(QStringLiteral("WMS_Capabilities element is missing")));
}

TEST_F(WmsClientTest, CapabilitiesAreFetchedFromTheServer)
{
    LoopbackFeedServer server("<WMS_Capabilities version='1.3.0'><Capability><Layer><Name>a</Name></Layer>"
                              "</Capability></WMS_Capabilities>");
    // The request keeps the version of the base URL but not its layers. The server answers with a
    // 1.3.0 document to a 1.1.1 request, and it is read all the same.
    const WmsClient client(server.GetBaseAddress() + QStringLiteral("wms?version=1.1.1&layers=x"));
    QObject receiver;
    WmsClient::Capabilities capabilities;
    bool called = false;
    client.GetCapabilities(receiver, [&](WmsClient::Capabilities read) {
        capabilities = std::move(read);
        called = true;
    });
    ASSERT_TRUE(RunEventsUntil([&] { return called; }));
    EXPECT_EQ(LastOf(server.GetRequestedPaths()), QStringLiteral("/wms?service=WMS&version=1.1.1&request=GetCapabilities"));
    ASSERT_EQ(capabilities.layers.size(), 1);
    EXPECT_EQ(capabilities.layers[0].name, QStringLiteral("a"));
}

// Adds nothing to the client fixture; it takes over the application set-up and groups the provider
// tests under their own name.
class WmsProviderTest : public WmsClientTest {
};

TEST_F(WmsProviderTest, RendersOneMapPerAreaAndEndsAtTheLimitWithoutAnswer)
{
    // The provider is given only a URL, so the EPSG:3067 seen in its request below must come from
    // this document.
    MapDocumentFixture fixture("EPSG:3067");
    LoopbackFeedServer server([](const QString& path) {
        // The true in the last field makes the server hold back its answer, which the last part of
        // the test relies on.
        if (path.contains("stall")) {
            return Answer {200, "image/png", {}, true};
        }
        return Answer {200, "image/png", MakePngBytes(100, 50, Qt::darkGreen), false};
    });
    const QRectF area(300000, 6700000, 2000, 1000);
    // Qt applies the left factor first, so points are scaled and then moved. For x, 300000 * 0.05
    // - 15000 is 0 and 302000 gives 100. For y, 6700000 * -0.05 + 335050 is 50 and 6701000 gives
    // 0. The area thus fills a picture of 100 by 50 with north at the top.
    const QTransform transform = QTransform::fromScale(0.05, -0.05) * QTransform::fromTranslate(-15000, 335050);
    WmsProvider provider(server.GetBaseAddress() + "wms?layers=a");
    QImage image;
    RunOnWorker([&] { image = provider.Render(area, transform); });
    EXPECT_EQ(image.size(), QSize(100, 50));
    EXPECT_TRUE(LastOf(server.GetRequestedPaths()).endsWith("&width=100&height=50&format=image/png&transparent=true"
                                                           "&crs=EPSG:3067"));

    WmsProvider none(server.GetBaseAddress() + "wms");
    QElapsedTimer timer;
    timer.start();
    RunOnWorker([&] { image = none.Render(area, transform); });
    EXPECT_EQ(image, MakeErrorImage(100, 50, QStringLiteral("No WMS layers selected")));
    // Without layers there is nothing to wait for, so the error picture must come well before any
    // time limit for a slow server.
    EXPECT_LT(timer.elapsed(), 1000);

    // A server slower than the limit: a short notice on an otherwise empty layer.
    WmsProvider stalled(server.GetBaseAddress() + "stall?layers=a");
    RunOnWorker([&] { image = stalled.Render(area, transform); });
    ASSERT_EQ(image.size(), QSize(100, 50));
    EXPECT_EQ(image.pixelColor(12, 12), QColor(255, 255, 225)) << "the notice";
    // The far corner is fully transparent, so the notice covers only part of the picture and what
    // lies beneath the layer stays visible.
    EXPECT_EQ(image.pixelColor(99, 49).alpha(), 0);
}

} // namespace
} // namespace hl::gui::test
