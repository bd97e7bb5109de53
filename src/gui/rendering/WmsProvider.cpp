/*
 * Fetches one map picture for the whole view and waits for it in a local event loop, so that the
 * asynchronous client can serve a render that returns its image. The reply callback writes to
 * locals of Render.
 */
#include "gui/rendering/WmsProvider.h"

#include "gui/framework/ApplicationSettings.h"
#include "gui/rendering/WmsClient.h"

#include <QEventLoop>

#include <boost/numeric/conversion/cast.hpp>

namespace hl::gui {

WmsProvider::WmsProvider(const QString& url)
    : AsyncRenderer(boost::numeric_cast<unsigned>(GetApplicationSettings().rendererCacheSize))
    , m_client(std::make_unique<WmsClient>(url))
{
}

WmsProvider::~WmsProvider() = default;

QImage WmsProvider::Render(const QRectF& rect, const QTransform& transform) const
{
    const QRect pixels = transform.mapRect(rect).toRect();
    if (!rect.isValid() || !pixels.isValid()) {
        return {};
    }
    QEventLoop loop;
    QImage result;
    bool answered = false;
    // GetMap may call back before it returns, when there is no running loop to quit; the flag
    // keeps that answer on record.
    m_client->GetMap(rect, pixels.size(), QString(), loop, [&](QImage image) {
        result = std::move(image);
        answered = true;
        loop.quit();
    });
    // A cancelled render skips the notice and returns the still empty result.
    if (!WaitForReplies(loop, [&] { return answered; }) && !IsCancelled()) {
        // A short notice on the layer; the view is asked again later.
        MarkUnanswered();
        result = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
        result.fill(Qt::transparent);
        DrawUnansweredNotice(result);
    }
    return result;
}

} // namespace hl::gui
