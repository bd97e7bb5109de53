#pragma once

#include "gui/rendering/AsyncRenderer.h"

#include <memory>

namespace hl::gui {

class WmsClient;

// The background of an untiled WMS layer: one map request for exactly the
// area asked for, in the project's coordinate system at the view's size.
class WmsProvider : public AsyncRenderer {
    Q_OBJECT

public:
    explicit WmsProvider(const QString& url);
    ~WmsProvider() override;

    QImage Render(const QRectF& rect, const QTransform& transform) const override;

private:
    std::unique_ptr<WmsClient> m_client;
};

} // namespace hl::gui
