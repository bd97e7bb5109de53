#pragma once

#include "gui/rendering/TileMapClientBase.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace hl::gui {

// Tiles of a server addressed by a URL template with "{s}" (subdomain),
// "{x}", "{y}", "{z}" and "{q}" (quadkey).
class XyzClient : public QObject, public TileMapClientBase {
    Q_OBJECT

public:
    // The smaller zoom limit is the minimum, whichever comes first.
    XyzClient(const QString& urlTemplate, int tileWidth, int tileHeight, int zoomLimit1, int zoomLimit2,
        const QStringList& subdomains, QObject* parent = nullptr);

    void RequestTile(int x, int y, int z, const QObject& receiver, TileCallback callback) override;
    int GetTileWidth() const override { return m_tileWidth; }
    int GetTileHeight() const override { return m_tileHeight; }
    int GetMinZoom() const override { return m_minZoom; }
    int GetMaxZoom() const override { return m_maxZoom; }

    // The address of the tile.
    QString MakeTileUrl(int x, int y, int z) const;
    static QString MakeQuadKey(int x, int y, int z);

private:
    QString m_urlTemplate;
    int m_tileWidth;
    int m_tileHeight;
    int m_minZoom;
    int m_maxZoom;
    QStringList m_subdomains;
};

} // namespace hl::gui
