/*
 * Builds and paints a small labelled rectangle for an object, split into two coloured triangles
 * where the object is an intersection. The constructor works out colours, label and tool tip once,
 * and painting reads them. Before a frame's bands are painted, PrepareWorkerPaint fits the label
 * for the painter's transform; PaintOnWorker then draws that fit, while a plain paint fits the
 * label itself under the shared paint mutex. A double click goes to the opposite location or opens
 * the object's dialog.
 */
#include "gui/views/MassHaulRect.h"

#include "gui/framework/ObjectDialogRunner.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/PaintHelpers.h"
#include "gui/graphics/BandedSceneRender.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/MassHaulTask.h"
#include "gui/views/MassHaulView.h"

#include "domain/Intersection.h"
#include "domain/Task.h"

#include <QPainter>

#include <mutex>
#include <optional>

namespace hl::gui {

// The fit is in device pixels, so it holds for this one transform; while fitted is empty, a band
// at that transform draws no label.
struct MassHaulRect::PreparedLabel {
    QTransform transform;
    std::optional<FittedText> fitted;
};

namespace {

const QStringList INTERSECTION_TOOL_TIP = {"locationFrom", "stationFrom", "locationTo", "stationTo"};

} // namespace

MassHaulRect::MassHaulRect(MassHaulView& view, const domain::Object& object, const domain::Location* location,
    const QRectF& rect, bool lower)
    : MassHaulItem(*view.GetSceneWidget())
    , m_object(&object)
    , m_rect(rect)
    , m_view(&view)
    , m_location(location)
    , m_lower(lower)
{
    setFlag(ItemIsSelectable);
    setAcceptHoverEvents(true);
    m_path.addRect(m_rect);
    m_brush = MakeObjectBrush(object, 0.5);
    // Width 0 makes the pen cosmetic: the outline stays a pixel wide at any zoom, so the bounds
    // need no margin that grows with the scale.
    m_pen = QPen(QBrush(Qt::black), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    m_label = MakeObjectLabel(object, view);
    m_font = MakeObjectFont(object);
    m_fontColor = GetObjectFontColor(object);
    if (const auto* intersection = dynamic_cast<const domain::Intersection*>(&object)) {
        m_isIntersection = true;
        if (const domain::Location* from = intersection->locationFrom()) {
            m_fromColor = GetObjectColor(*from, 0.390625, false);
        }
        if (const domain::Location* to = intersection->locationTo()) {
            m_toColor = GetObjectColor(*to, 0.390625, false);
        }
        // The triangles keep their places in both bands and the colours change over instead: in
        // the lower band m_fromColor holds the colour of locationTo.
        if (lower) {
            std::swap(m_fromColor, m_toColor);
        }
        // The two halves meet on the diagonal from top right to bottom left; the first is the top
        // left one.
        m_fromTriangle << m_rect.topLeft() << m_rect.topRight() << m_rect.bottomLeft();
        m_toTriangle << m_rect.bottomLeft() << m_rect.bottomRight() << m_rect.topRight();
        m_toolTip = MakeToolTip(object, INTERSECTION_TOOL_TIP, QString());
    } else if (dynamic_cast<const domain::Task*>(&object)) {
        m_toolTip = MakeToolTip(object, GetMassHaulTaskToolTipProperties(), QString());
    }
}

// Defined here, where PreparedLabel is complete, as the unique_ptr needs that to delete it.
MassHaulRect::~MassHaulRect() = default;

QPointF MassHaulRect::GetHaulPoint(double /*x*/, bool upper) const
{
    // Arrows attach at the middle whatever x they ask for: a rectangle over x 10 to 14 and y -8 to
    // -4 gives (12, -8) for the upper side. The rectangle stays as constructed, so the points
    // count need not move.
    return {m_rect.center().x(), upper ? m_rect.top() : m_rect.bottom()};
}

bool MassHaulRect::GetScaleFreeBounds(QRectF& rect, double& reachPixels) const
{
    rect = m_path.boundingRect();
    // A pixel for the rounding of the bounds mapped to pixels and back.
    reachPixels = 1.0;
    return true;
}

void MassHaulRect::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/)
{
    PaintRect(*painter, false);
}

void MassHaulRect::PrepareWorkerPaint(QPainter& painter)
{
    if (m_label.isEmpty()) {
        return;
    }
    // The label as the paint fits it, for the bands to paint.
    if (!m_prepared) {
        m_prepared = std::make_unique<PreparedLabel>();
    }
    // Taken before the reset below: the bands compare their own transform with it, and the fit
    // needs it to map the rectangle to pixels.
    m_prepared->transform = painter.transform();
    painter.save();
    painter.resetTransform();
    painter.setFont(m_font);
    // The font is read back from the painter, which resolves it for its device. At a zoom of 4 a
    // rectangle of 10 by 5 is fitted as 40 by 20 pixels.
    m_prepared->fitted = FitText(painter.font(), m_prepared->transform.mapRect(m_rect), m_label);
    painter.restore();
}

void MassHaulRect::PaintOnWorker(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/)
{
    PaintRect(*painter, true);
}

void MassHaulRect::PaintRect(QPainter& painter, bool onWorker) const
{
    painter.save();
    painter.setPen(m_pen);
    // The outline is drawn without a brush and the triangles without a pen, so that no line runs
    // along the diagonal.
    if (m_isIntersection) {
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(m_rect);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_fromColor);
        painter.drawPolygon(m_fromTriangle);
        painter.setBrush(m_toColor);
        painter.drawPolygon(m_toTriangle);
    } else {
        painter.setBrush(m_brush);
        painter.drawRect(m_rect);
    }
    if (!m_label.isEmpty()) {
        const QTransform transform = painter.transform();
        painter.resetTransform();
        painter.setFont(m_font);
        painter.setPen(m_fontColor);
        // The fit serves a band only at exactly the transform it was made for; at another, the
        // label is fitted again under the lock.
        if (onWorker && m_prepared && m_prepared->transform == transform) {
            // Fitted before the bands; the text laid out in the fonts of the
            // painter's thread.
            if (m_prepared->fitted) {
                DrawFittedText(painter, *m_prepared->fitted, m_label, Qt::transparent, Qt::white);
            }
        } else {
            // Texts on one thread at a time.
            const std::lock_guard<SharedPaintMutex> lock(BandedSceneRender::GetSharedPaintMutex());
            DrawFittedText(painter, transform.mapRect(m_rect), m_label, Qt::transparent, Qt::white);
        }
    }
    painter.restore();
}

void MassHaulRect::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    setToolTip(m_toolTip);
    MassHaulItem::hoverMoveEvent(event);
}

void MassHaulRect::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* /*event*/)
{
    // m_location tells the view which of the intersection's locations this rectangle stands on.
    if (m_isIntersection) {
        m_view->GoToOppositeLocation(*m_object, m_location);
        return;
    }
    // The item holds its object as const, but the dialog takes it as one it may change.
    RunObjectDialog(const_cast<domain::Object&>(*m_object), m_view);
}

} // namespace hl::gui
