#include "gui/views/MovableLabelItem.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ObjectDialogRunner.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/PaintHelpers.h"
#include "gui/framework/TextSize.h"
#include "gui/framework/Transaction.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/views/TaskItem.h"

#include "domain/Object.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"

#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace hl::gui {

namespace {

// Made once: a scene build makes thousands of labels.
const QCursor& GetMoveTextCursor()
{
    static const QCursor cursor(QPixmap(QStringLiteral(":/resources/cursors/movetext.png")), 10, 10);
    return cursor;
}

// The object's font, hinted as the label asks.
QFont MakeLabelFont(const domain::Object& object, bool defaultHinting)
{
    QFont font = MakeObjectFont(object);
    font.setHintingPreference(defaultHinting ? QFont::PreferDefaultHinting : QFont::PreferNoHinting);
    return font;
}

} // namespace

MovableLabelItem::MovableLabelItem(GraphicalView& view, GraphicsItem* baseItem, const QString& text,
    bool defaultHinting, domain::Object& object, const QString& key, const QStringList& toolTipProperties,
    double defaultPosition)
    : GraphicsItem(*view.GetSceneWidget())
    , m_view(&view)
    , m_baseItem(baseItem)
    , m_object(&object)
    , m_key(key)
    , m_propertyKey(key.toStdString())
    , m_text(text)
    , m_font(MakeLabelFont(object, defaultHinting))
    , m_color(GetObjectFontColor(object))
    , m_defaultHinting(defaultHinting)
    , m_cursor(GetMoveTextCursor())
{
    setAcceptHoverEvents(true);
    setFlag(ItemIsSelectable, true);
    SetPixelMargin(5);
    // The text never changes: measured once, not at every layout.
    m_textSize = GetTextBoundingSize(m_font, m_text);
    if (auto* taskItem = dynamic_cast<TaskItem*>(baseItem)) {
        connect(taskItem, &TaskItem::Moved, this, &MovableLabelItem::Update);
    }
    m_position = object.GetProperty<double>(m_propertyKey, defaultPosition);
    m_toolTipProperties = toolTipProperties;
}

bool MovableLabelItem::Reuse(const QString& text, domain::Object& object, const QString& key, double defaultPosition)
{
    if (m_pressed || (scene() && scene()->mouseGrabberItem() == this)) {
        return false;
    }
    const QFont font = MakeLabelFont(object, m_defaultHinting);
    // The layout of the last build serves while it was made from the same
    // text, font and transform: it is what a new label would make.
    if (text != m_text || font != m_font) {
        m_text = text;
        m_textSize = GetTextBoundingSize(font, m_text);
        m_laidOut = false;
        m_placed = false;
    }
    if (m_laidOut && GetViewTransform() != m_layoutTransform) {
        m_laidOut = false;
    }
    m_font = font;
    m_object = &object;
    if (key != m_key) {
        m_key = key;
        m_propertyKey = key.toStdString();
    }
    m_color = GetObjectFontColor(object);
    m_position = object.GetProperty<double>(m_propertyKey, defaultPosition);
    m_moved = false;
    m_toolTip.clear();
    if (!toolTip().isEmpty()) {
        setToolTip(QString());
    }
    if (hasCursor()) {
        unsetCursor();
    }
    return true;
}

QTransform MovableLabelItem::MakePlacement(const QPainterPath& path, const QTransform& viewTransform, double position)
{
    HL_ASSERT(path.elementCount() > 0);
    const QPainterPath pixels = viewTransform.map(path);
    const double percent = pixels.percentAtLength(std::clamp(position, 0.0, 1.0) * pixels.length());
    const QPointF point = pixels.pointAtPercent(percent);
    const double angle = utils::Wrap(-pixels.angleAtPercent(percent), -90.0, 90.0);
    QTransform place;
    place.translate(point.x(), point.y());
    place.rotate(angle);
    return place;
}

QRectF MovableLabelItem::GetTextRectangle() const
{
    return {-m_textSize.width() / 2.0, -m_textSize.height() - 2.0, m_textSize.width(), m_textSize.height()};
}

QPolygonF MovableLabelItem::LayOutText(QPainter* painter, const QPainterPath& path, const QFont& font,
    const QColor& color, const QTransform& viewTransform, const QString& text, double position, const QSizeF& size)
{
    if (painter) {
        painter->save();
        painter->resetTransform();
        painter->setFont(font);
        painter->setPen(color);
    }
    const QTransform place = MakePlacement(path, viewTransform, position);
    const QRectF rectangle(-size.width() / 2.0, -size.height() - 2.0, size.width(), size.height());
    if (painter) {
        painter->setTransform(place);
        painter->drawText(rectangle, Qt::AlignLeft, text);
        painter->restore();
    }
    return viewTransform.inverted().map(place.map(QPolygonF(rectangle)));
}

void MovableLabelItem::UpdateGeometry(const QTransform& viewTransform)
{
    // The text keeps its place in the scene when the view only scrolls.
    const QPainterPath path = m_baseItem->GetPath();
    if (m_laidOut && m_layoutPosition == m_position && HasSameScale(viewTransform, m_layoutTransform)
        && path == m_layoutPath) {
        return;
    }
    m_laidOut = true;
    m_placed = false;
    m_layoutPosition = m_position;
    m_layoutTransform = viewTransform;
    m_layoutPath = path;
    m_outline = QPainterPath();
    m_polygon =
        LayOutText(nullptr, path, m_font, m_color, viewTransform, m_text, m_position, m_textSize);
    m_outline.addPolygon(m_polygon);
    m_outline.closeSubpath();
    m_rect = m_polygon.boundingRect();
}

void MovableLabelItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/)
{
    const QTransform transform = painter->transform();
    // Repaints at one transform reuse the placement; UpdateGeometry drops it.
    const QPainterPath path = m_baseItem->GetPath();
    if (!m_placed || transform != m_paintTransform || path != m_paintPath) {
        m_paintPlacement = MakePlacement(path, transform, m_position);
        m_paintTransform = transform;
        m_paintPath = path;
        m_placed = true;
    }
    painter->save();
    painter->setFont(m_font);
    painter->setPen(m_color);
    painter->setTransform(m_paintPlacement);
    m_textLine.Draw(*painter, GetTextRectangle(), m_text);
    painter->restore();
}

void MovableLabelItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    if (m_toolTip.isEmpty()) {
        m_toolTip = MakeToolTip(*m_object, m_toolTipProperties, {});
    }
    setToolTip(m_toolTip);
    setCursor(m_cursor);
    // The label hides what the view marks under the mouse.
    m_view->HidePositionMarker();
    GraphicsItem::hoverMoveEvent(event);
}

void MovableLabelItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    m_pressed = true;
    event->accept();
}

void MovableLabelItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    m_view->HidePositionMarker();
    if (!m_pressed) {
        return;
    }
    m_position = ClosestPathPercentage(m_baseItem->GetPath(), event->scenePos());
    m_moved = true;
    Update();
    setCursor(m_cursor);
}

void MovableLabelItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* /*event*/)
{
    if (!m_moved) {
        m_pressed = false;
        return;
    }
    m_pressed = false;
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    m_object->SetProperty<double>(m_propertyKey, m_position);
    transaction->Commit(tr("Move label"));
}

void MovableLabelItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* /*event*/)
{
    RunObjectDialog(*m_object, m_view);
}

} // namespace hl::gui
