#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

namespace hl::gui {

// Speaks the Web Map Service protocol to one server. The layer URL holds the
// server's address and the query items "version", "layers" and "format".
// Map requests always answer with a picture: the map or an error picture.
class WmsClient : public QObject {
    Q_OBJECT

public:
    struct Layer {
        QString name;
        QString title;
        QList<Layer> layers;
        // In degrees; the upper edge is the document's first latitude.
        QRectF geographicBoundingBox;
        QString abstract;
        QStringList keywords;
        QStringList coordinateSystems;
    };
    struct Capabilities {
        QList<Layer> layers;
        QStringList formats;
        QString version;
    };
    using CapabilitiesCallback = std::function<void(Capabilities)>;
    using ImageCallback = std::function<void(QImage)>;

    // Layers deeper than this make a capabilities document unreadable.
    static constexpr int MaxLayerDepth = 100;

    explicit WmsClient(const QString& url, QObject* parent = nullptr);

    const QString& GetBaseUrl() const { return m_baseUrl; }
    const QString& GetVersion() const { return m_version; }
    const QString& GetLayers() const { return m_layers; }
    const QString& GetFormat() const { return m_format; }

    // The callback gets the parsed answer in the receiver's thread; a broken
    // answer throws Exception "Unable to parse XML:..." from there.
    void GetCapabilities(const QObject& receiver, CapabilitiesCallback callback) const;
    // The address of the capabilities request.
    QString MakeCapabilitiesUrl() const;
    // An empty system is the open project's. The callback gets exactly one
    // picture unless the request fails in the network layer.
    void GetMap(const QRectF& box, const QSize& size, const QString& crs, const QObject& receiver,
        ImageCallback callback) const;

    // The address of a map request; an empty system is the open project's.
    QString MakeGetMapUrl(const QRectF& box, const QSize& size, const QString& crs) const;
    // Reads a capabilities answer: the callback gets what was read when the
    // root was right; any error then throws Exception.
    static void ParseCapabilities(const QByteArray& body, const CapabilitiesCallback& callback);
    // The picture of a map answer, or the error picture of its exceptions.
    static QImage ReadMapReply(const QByteArray& body, const QSize& size);

private:
    QString m_baseUrl;
    QString m_version;
    QString m_layers;
    QString m_format;
};

} // namespace hl::gui
