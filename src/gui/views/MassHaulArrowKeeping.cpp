#include "gui/views/MassHaulArrowKeeping.h"

#include "gui/framework/PaintHelpers.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/MassHaulHaul.h"

#include <QElapsedTimer>
#include <QImage>

#include <cmath>
#include <vector>

namespace hl::gui {

namespace {

// Milliseconds kept at a time, between which the event loop runs: input
// waits no longer than that.
constexpr double SLICE_MILLISECONDS = 4.0;

} // namespace

MassHaulArrowKeeping::MassHaulArrowKeeping(SceneWidget& widget)
    : m_widget(widget)
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        // A view out of sight does no work until it is shown again, and
        // its next frame notes what it painted.
        if (!m_widget.isVisible()) {
            return;
        }
        if (!Keep(SLICE_MILLISECONDS)) {
            m_timer.start(0);
        }
    });
}

MassHaulArrowKeeping::~MassHaulArrowKeeping()
{
    Forget();
}

void MassHaulArrowKeeping::Note(MassHaulHaul& arrow, const QPainter& painter)
{
    const QTransform& viewTransform = m_widget.GetTransform();
    if (viewTransform != m_viewTransform) {
        // Those noted at another zoom paint straight there again.
        Forget();
        m_viewTransform = viewTransform;
    }
    m_hints = painter.renderHints();
    m_dpi = GetLogicalDpi(painter);
    if (m_arrows.insert(&arrow).second) {
        arrow.SetNotedForKeeping(true);
    }
}

void MassHaulArrowKeeping::EndFrame()
{
    // Until they are kept, the arrows hold what a paint at this zoom needs
    // but for their outlines, which thousands of arrows would hold for
    // nothing once the frame is painted.
    for (MassHaulHaul* arrow : m_arrows) {
        arrow->ReleaseOutlines();
    }
    if (!m_arrows.empty()) {
        m_timer.start(SceneWidget::IdleMilliseconds);
    }
}

void MassHaulArrowKeeping::KeepAll()
{
    m_timer.stop();
    Keep(INFINITY);
}

bool MassHaulArrowKeeping::Keep(double milliseconds)
{
    if (m_widget.GetTransform() != m_viewTransform || m_dpi.isEmpty()) {
        Forget();
        return true;
    }
    // A painter as the frame's was, on an image of that resolution: the
    // arrows make their parts on a scratch image of their own.
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    device.setDotsPerMeterX(static_cast<int>(std::lround(m_dpi.width() / 0.0254)));
    device.setDotsPerMeterY(static_cast<int>(std::lround(m_dpi.height() / 0.0254)));
    QPainter painter(&device);
    painter.setRenderHints(~m_hints, false);
    painter.setRenderHints(m_hints, true);
    QElapsedTimer clock;
    clock.start();
    while (!m_arrows.empty()) {
        MassHaulHaul* arrow = *m_arrows.begin();
        m_arrows.erase(m_arrows.begin());
        arrow->SetNotedForKeeping(false);
        painter.save();
        arrow->KeepWhileIdle(painter);
        painter.restore();
        if (static_cast<double>(clock.nsecsElapsed()) / 1e6 >= milliseconds) {
            break;
        }
    }
    if (!m_arrows.empty()) {
        return false;
    }
    MassHaulHaul::ReleaseKeepingScratch();
    return true;
}

void MassHaulArrowKeeping::Forget()
{
    for (MassHaulHaul* arrow : m_arrows) {
        arrow->SetNotedForKeeping(false);
    }
    m_arrows.clear();
}

} // namespace hl::gui
