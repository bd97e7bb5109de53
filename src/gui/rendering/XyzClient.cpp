/*
 * Fetches map tiles by filling a URL template and hands each outcome to the caller's callback as
 * an image, failures included. RequestTile checks the template and tile numbers first, then has
 * MakeTileUrl build the address and NetworkManager fetch it. Refused requests call back before
 * RequestTile returns, so a caller must be ready for the callback at once.
 */
#include "gui/rendering/XyzClient.h"

#include "gui/framework/ErrorImage.h"
#include "gui/framework/Exception.h"
#include "gui/framework/NetworkManager.h"
#include "gui/rendering/MapImageReader.h"
#include "gui/rendering/SlippyMap.h"
#include "utils/Logging.h"

#include <QCoreApplication>

#include <algorithm>

namespace hl::gui {

XyzClient::XyzClient(const QString& urlTemplate, int tileWidth, int tileHeight, int zoomLimit1, int zoomLimit2,
    const QStringList& subdomains, QObject* parent)
    : QObject(parent)
    , m_urlTemplate(urlTemplate)
    , m_tileWidth(tileWidth)
    , m_tileHeight(tileHeight)
    , m_minZoom(std::min(zoomLimit1, zoomLimit2))
    , m_maxZoom(std::max(zoomLimit1, zoomLimit2))
    , m_subdomains(subdomains)
{
}

// Writes one base-4 digit per zoom level, highest bit first: the x bit counts 1 and the y bit 2.
// For x=2, y=1, z=2, mask 2 gives 1 and mask 1 gives 2, so the key is "12". Zoom 0 gives an empty
// key.
QString XyzClient::MakeQuadKey(int x, int y, int z)
{
    QString key;
    for (int level = z; level >= 1; --level) {
        const int mask = 1 << (level - 1);
        key.append(QChar('0' + ((x & mask) != 0 ? 1 : 0) + ((y & mask) != 0 ? 2 : 0)));
    }
    return key;
}

QString XyzClient::MakeTileUrl(int x, int y, int z) const
{
    QString url = m_urlTemplate;
    if (!m_subdomains.isEmpty()) {
        // The same tile gets the same subdomain each time: with three entries, x=4 and y=3 give 7
        // % 3 = 1, the second entry. The sum must not be negative; RequestTile refuses negative x
        // and y beforehand.
        url.replace(QStringLiteral("{s}"), m_subdomains[(x + y) % m_subdomains.size()]);
    }
    url.replace(QStringLiteral("{x}"), QString::number(x));
    url.replace(QStringLiteral("{y}"), QString::number(y));
    url.replace(QStringLiteral("{z}"), QString::number(z));
    const int quadKey = url.indexOf(QStringLiteral("{q}"));
    if (quadKey >= 0) {
        url.replace(quadKey, 3, MakeQuadKey(x, y, z));
    }
    return url;
}

void XyzClient::RequestTile(int x, int y, int z, const QObject& receiver, TileCallback callback)
{
    // Copied to locals so that the reply handlers below capture plain values and no pointer to
    // this client.
    const int width = m_tileWidth;
    const int height = m_tileHeight;
    if (m_urlTemplate.isEmpty()) {
        callback(MakeErrorImage(width, height, tr("No tile map URL defined")));
        return;
    }
    // Tests the supported zoom range, not the m_minZoom and m_maxZoom given to the constructor.
    if (z < MinSupportedZoom || z > MaxSupportedZoom || x < 0 || y < 0) {
        HL_LOG(error) << "Tile " << x << ", " << y << " at zoom " << z << " refused";
        callback(MakeErrorImage(width, height, tr("Unsupported zoom level %1").arg(z)));
        return;
    }
    try {
        NetworkManager::GetInstance().GetTile(
            MakeTileUrl(x, y, z), &receiver,
            [callback, width, height](const QByteArray& body) {
                // A tile the set does not have (204, 404) is empty: the
                // layers below show through.
                if (body.isEmpty()) {
                    QImage empty(width, height, QImage::Format_ARGB32_Premultiplied);
                    empty.fill(Qt::transparent);
                    callback(empty);
                    return;
                }
                QImage image = ReadMapImage(body);
                if (image.isNull()) {
                    image = MakeErrorImage(width, height, tr("Unable to fetch image"));
                }
                callback(image);
            },
            [callback, width, height](const QString& error) {
                callback(MakeErrorImage(width, height, tr("Server response:\n%1").arg(error)));
            });
    } catch (const Exception& exception) {
        callback(MakeErrorImage(width, height, tr("Server response:\n%1").arg(exception.GetMessage())));
    }
}

} // namespace hl::gui
