/*
 * Builds the request addresses of a WMS server, sends them through the network manager and turns
 * the answers into layer lists or pictures. The constructor splits the layer URL into a base
 * address and the version, layers and format that later requests repeat. GetMap checks its input,
 * asks for the address from MakeGetMapUrl and leaves the answer to ReadMapReply; GetCapabilities
 * leaves its answer to ParseCapabilities, which reads layers recursively. Both readers are static,
 * so an answer is read without touching the client's fields.
 */
#include "gui/rendering/WmsClient.h"

#include "domain/Project.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/ErrorImage.h"
#include "gui/framework/Exception.h"
#include "gui/framework/NetworkManager.h"
#include "gui/rendering/MapImageReader.h"

#include <QUrl>
#include <QUrlQuery>
#include <QXmlStreamReader>

#include <algorithm>

namespace hl::gui {

WmsClient::WmsClient(const QString& url, QObject* parent)
    : QObject(parent)
{
    const QUrl parsed(url, QUrl::TolerantMode);
    // The query is cut off because the request builders append a "?" and a query of their own.
    m_baseUrl = parsed.toString(QUrl::RemoveQuery);
    const QUrlQuery query(parsed);
    m_version = query.queryItemValue(QStringLiteral("version"), QUrl::FullyDecoded);
    // Covers both a missing and an empty item. The version also decides the axis order and the
    // name of the system parameter in MakeGetMapUrl.
    if (m_version.isEmpty()) {
        m_version = QStringLiteral("1.3.0");
    }
    // Has no default: GetMap answers with an error picture while this is empty.
    m_layers = query.queryItemValue(QStringLiteral("layers"), QUrl::FullyDecoded);
    m_format = query.queryItemValue(QStringLiteral("format"), QUrl::FullyDecoded);
    if (m_format.isEmpty()) {
        m_format = QStringLiteral("image/png");
    }
}

// Values travel percent-encoded; the separators of lists and systems stay.
static QString Encode(const QString& value)
{
    // "roads,lakes & rivers" becomes "roads,lakes%20%26%20rivers": the comma still separates
    // layers, while the "&" cannot start a new query item.
    return QString::fromLatin1(QUrl::toPercentEncoding(value, ",:/"));
}

// A given system wins over the project's. The result is empty when there is neither, which GetMap
// has to check.
static QString ResolveSystem(const QString& crs)
{
    if (!crs.isEmpty()) {
        return crs;
    }
    const domain::Project* project = GetProject();
    return project != nullptr ? QString::fromStdString(project->coordinateSystem()) : QString();
}

QString WmsClient::MakeCapabilitiesUrl() const
{
    return m_baseUrl + QStringLiteral("?service=WMS&version=") + Encode(m_version) + QStringLiteral("&request=GetCapabilities");
}

void WmsClient::GetCapabilities(const QObject& receiver, CapabilitiesCallback callback) const
{
    NetworkManager::GetInstance().Get(
        MakeCapabilitiesUrl(), &receiver, [callback](const QByteArray& body) { ParseCapabilities(body, callback); }, true);
}

namespace {

QString ReadText(QXmlStreamReader& reader)
{
    // Text inside child elements is left out instead of raising an error. The reader ends on the
    // element's closing tag, as the loops over siblings need.
    return reader.readElementText(QXmlStreamReader::SkipChildElements);
}

// Missing or malformed numbers count as 0, so a bad edge does not make the whole document fail.
double ReadNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

// Expects the reader on the opening tag of a layer and leaves it on the matching closing tag.
// Every branch must consume its element completely; otherwise the loop would take nested elements
// for members of this layer or stop at the wrong closing tag.
WmsClient::Layer ReadLayer(QXmlStreamReader& reader, int depth)
{
    WmsClient::Layer layer;
    // Bounds the recursion. The outermost layer has depth 1, so 100 levels are read and the 101st
    // raises an error. After that readNextStartElement returns false everywhere, and all enclosing
    // loops end.
    if (depth > WmsClient::MaxLayerDepth) {
        reader.raiseError(QStringLiteral("Layers nested deeper than %1").arg(WmsClient::MaxLayerDepth));
        return layer;
    }
    while (reader.readNextStartElement()) {
        const QStringRef name = reader.name();
        if (name == QLatin1String("Name")) {
            layer.name = ReadText(reader);
        } else if (name == QLatin1String("Title")) {
            layer.title = ReadText(reader);
        } else if (name == QLatin1String("Layer")) {
            layer.layers.append(ReadLayer(reader, depth + 1));
        } else if (name == QLatin1String("EX_GeographicBoundingBox")) {
            double west = 0, east = 0, south = 0, north = 0;
            while (reader.readNextStartElement()) {
                const QStringRef edge = reader.name();
                const double value = ReadNumber(ReadText(reader));
                if (edge == QLatin1String("westBoundLongitude")) {
                    west = value;
                } else if (edge == QLatin1String("eastBoundLongitude")) {
                    east = value;
                } else if (edge == QLatin1String("southBoundLatitude")) {
                    south = value;
                } else if (edge == QLatin1String("northBoundLatitude")) {
                    north = value;
                }
            }
            // The height is south minus north, so it is negative for an ordinary box: north 60 and
            // south 50 give top 60 and height -10.
            layer.geographicBoundingBox = QRectF(QPointF(west, north), QPointF(east, south));
        } else if (name == QLatin1String("LatLonBoundingBox")) {
            // The older form keeps its edges in attributes. They are fetched before the element is
            // skipped, since the reader then moves on. Here the top is miny, so an ordinary box
            // has a positive height.
            const QXmlStreamAttributes attributes = reader.attributes();
            layer.geographicBoundingBox = QRectF(
                QPointF(ReadNumber(attributes.value(QLatin1String("minx")).toString()),
                    ReadNumber(attributes.value(QLatin1String("miny")).toString())),
                QPointF(ReadNumber(attributes.value(QLatin1String("maxx")).toString()),
                    ReadNumber(attributes.value(QLatin1String("maxy")).toString())));
            reader.skipCurrentElement();
        } else if (name == QLatin1String("Abstract")) {
            layer.abstract = ReadText(reader);
        } else if (name == QLatin1String("KeywordList")) {
            // A second list replaces the first instead of adding to it.
            layer.keywords.clear();
            while (reader.readNextStartElement()) {
                if (reader.name() == QLatin1String("Keyword")) {
                    layer.keywords.append(ReadText(reader));
                } else {
                    reader.skipCurrentElement();
                }
            }
        } else if (name == QLatin1String("SRS") || name == QLatin1String("CRS")) {
            // Each element adds one entry. Systems named by an enclosing layer are not copied in,
            // so a caller that wants them has to walk the tree.
            layer.coordinateSystems.append(ReadText(reader));
        } else {
            reader.skipCurrentElement();
        }
    }
    return layer;
}

} // namespace

void WmsClient::ParseCapabilities(const QByteArray& body, const CapabilitiesCallback& callback)
{
    QXmlStreamReader reader(body);
    // Version 1.3.0 uses the first root name, the 1.1 versions the second.
    if (reader.readNextStartElement()
        && (reader.name() == QLatin1String("WMS_Capabilities")
            || reader.name() == QLatin1String("WMT_MS_Capabilities"))) {
        Capabilities capabilities;
        capabilities.version = reader.attributes().value(QLatin1String("version")).toString();
        while (reader.readNextStartElement()) {
            if (reader.name() != QLatin1String("Capability")) {
                // Without the skip the loop would descend into the children of other sections,
                // such as Service.
                reader.skipCurrentElement();
                continue;
            }
            while (reader.readNextStartElement()) {
                if (reader.name() == QLatin1String("Layer")) {
                    capabilities.layers.append(ReadLayer(reader, 1));
                } else if (reader.name() == QLatin1String("Request")) {
                    while (reader.readNextStartElement()) {
                        if (reader.name() != QLatin1String("GetMap")) {
                            reader.skipCurrentElement();
                            continue;
                        }
                        // Formats of other requests are never collected, and a repeated GetMap
                        // element replaces what an earlier one listed.
                        capabilities.formats.clear();
                        while (reader.readNextStartElement()) {
                            if (reader.name() == QLatin1String("Format")) {
                                capabilities.formats.append(ReadText(reader));
                            } else {
                                reader.skipCurrentElement();
                            }
                        }
                    }
                } else {
                    reader.skipCurrentElement();
                }
            }
        }
        callback(capabilities);
    } else if (!reader.hasError()) {
        reader.raiseError(QStringLiteral("WMS_Capabilities element is missing"));
    }
    // Also reached after the callback. A syntax error or too deep a layer makes the reading loops
    // end early, so it shows up only here.
    if (reader.hasError()) {
        throw Exception(tr("Unable to parse XML:\n\n%1").arg(reader.errorString()));
    }
}

QString WmsClient::MakeGetMapUrl(const QRectF& box, const QSize& size, const QString& crs) const
{
    const QString system = ResolveSystem(crs);
    // Sorted because the top of a box may be its smaller or its larger y, depending on the caller.
    const double minX = std::min(box.left(), box.right());
    const double maxX = std::max(box.left(), box.right());
    const double minY = std::min(box.top(), box.bottom());
    const double maxY = std::max(box.top(), box.bottom());
    const bool version13 = m_version == QLatin1String("1.3.0");
    // WMS 1.3.0 puts latitude first for EPSG:4326. A box from longitude 10 to 20 and latitude 50
    // to 60 is sent as 50,10,60,20, but as 10,50,20,60 with an older version or with another
    // system.
    const bool latitudeFirst = version13 && system == QLatin1String("EPSG:4326");
    const double values[4] = {latitudeFirst ? minY : minX, latitudeFirst ? minX : minY, latitudeFirst ? maxY : maxX,
        latitudeFirst ? maxX : maxY};
    // Joined, not filled in with arg: encoded values hold '%' signs.
    const auto number = [](double value) { return QString::number(value, 'f', 17); };
    // The numbers are in fixed notation with 17 decimals, so a small value never appears with an
    // exponent.
    return m_baseUrl + QStringLiteral("?service=WMS&version=") + Encode(m_version) + QStringLiteral("&request=GetMap&layers=")
        + Encode(m_layers) + QStringLiteral("&styles=&bbox=") + number(values[0]) + QLatin1Char(',') + number(values[1])
        + QLatin1Char(',') + number(values[2]) + QLatin1Char(',') + number(values[3]) + QStringLiteral("&width=")
        + QString::number(size.width()) + QStringLiteral("&height=") + QString::number(size.height())
        + QStringLiteral("&format=") + Encode(m_format) + QStringLiteral("&transparent=true&")
        + (version13 ? QStringLiteral("crs=") : QStringLiteral("srs=")) + Encode(system);
}

QImage WmsClient::ReadMapReply(const QByteArray& body, const QSize& size)
{
    // The body is tried as a picture first. Only when that fails is it read as an XML report,
    // whose messages are put into the error picture with a blank line between them.
    const QImage image = ReadMapImage(body);
    if (!image.isNull()) {
        return image;
    }
    QStringList texts;
    QXmlStreamReader reader(body);
    if (reader.readNextStartElement() && reader.name() == QLatin1String("ServiceExceptionReport")) {
        while (reader.readNextStartElement()) {
            if (reader.name() == QLatin1String("ServiceException")) {
                texts.append(ReadText(reader).trimmed());
            } else {
                reader.skipCurrentElement();
            }
        }
    }
    // Reached for a body that is neither a picture nor a report, and for a report without
    // messages.
    if (texts.isEmpty()) {
        return MakeErrorImage(size, tr("Unable to fetch image"));
    }
    return MakeErrorImage(size, tr("WMS server response:\n%1").arg(texts.join(QStringLiteral("\n\n"))));
}

// Input that cannot give a map is answered before this call returns, so a caller must be ready for
// the callback at that point. The checks run from the picture size onwards because the error
// pictures need a valid size.
void WmsClient::GetMap(const QRectF& box, const QSize& size, const QString& crs, const QObject& receiver,
    ImageCallback callback) const
{
    if (!size.isValid()) {
        callback(QImage());
        return;
    }
    // Written as a negated comparison so that NaN is refused as well as zero and negative extents.
    if (!(box.width() > 0) || !(box.height() > 0)) {
        callback(MakeErrorImage(size, tr("Invalid bounding box")));
        return;
    }
    if (m_baseUrl.isEmpty()) {
        callback(MakeErrorImage(size, tr("No WMS URL defined")));
        return;
    }
    if (m_layers.isEmpty()) {
        callback(MakeErrorImage(size, tr("No WMS layers selected")));
        return;
    }
    const QString system = ResolveSystem(crs);
    if (system.isEmpty()) {
        callback(MakeErrorImage(size, tr("No project coordinate system defined")));
        return;
    }
    // The system is already resolved, so MakeGetMapUrl uses it as it is.
    const QString url = MakeGetMapUrl(box, size, system);
    try {
        // The handlers hold copies of the callback and the size, because they may run after this
        // call has returned.
        NetworkManager::GetInstance().Get(
            url, &receiver, [callback, size](const QByteArray& body) { callback(ReadMapReply(body, size)); },
            [callback, size](const QString& error) {
                callback(MakeErrorImage(size, tr("Server response:\n%1").arg(error)));
            });
    } catch (const Exception& exception) {
        // A request that fails to start gets the same kind of picture as one that the network
        // reports as failed.
        callback(MakeErrorImage(size, tr("Server response:\n%1").arg(exception.GetMessage())));
    }
}

} // namespace hl::gui
