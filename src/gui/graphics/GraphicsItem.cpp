#include "gui/graphics/GraphicsItem.h"

#include "gui/graphics/SceneWidget.h"

#include <QGraphicsOpacityEffect>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>

namespace hl::gui {

GraphicsItem::GraphicsItem(SceneWidget& sceneWidget, QGraphicsItem* parent)
    : QGraphicsItem(parent)
    , m_sceneWidget(&sceneWidget)
    , m_scaleEpoch(sceneWidget.m_scaleEpoch)
{
    // Moves are told, so that the scene widget's index follows them.
    setFlag(ItemSendsGeometryChanges);
    sceneWidget.RegisterItem(*this);
}

GraphicsItem::~GraphicsItem()
{
    if (m_watch) {
        m_watch->item = nullptr;
    }
    if (m_registryIndex >= 0) {
        m_sceneWidget->UnregisterItem(*this);
    }
}

GraphicsItem::ItemWatch* GraphicsItem::Watch()
{
    if (!m_watch) {
        m_watch = new ItemWatch {this, 0};
    }
    ++m_watch->pointers;
    return m_watch;
}

void GraphicsItem::Unwatch(ItemWatch* watch)
{
    if (!watch || --watch->pointers != 0) {
        return;
    }
    if (watch->item) {
        watch->item->m_watch = nullptr;
    }
    delete watch;
}

namespace {

// Equal but for rounding: a view rectangle moved by a difference of dates
// keeps its size only to the last bits.
bool IsNearly(double a, double b)
{
    return std::abs(a - b) <= 1e-12 * std::max(std::abs(a), std::abs(b));
}

// Dims an item without children by painting it straight at the lower
// opacity. The stock effect renders the item into an offscreen pixmap on
// every frame, which made a view with thousands of dimmed items crawl; an
// item with children still goes through it, so that overlapping children
// blend as one layer.
class DimmingEffect : public QGraphicsOpacityEffect {
public:
    explicit DimmingEffect(QGraphicsItem& item)
        : m_item(item)
    {
    }

protected:
    void draw(QPainter* painter) override
    {
        if (!m_item.childItems().isEmpty() || opacityMask().style() != Qt::NoBrush) {
            QGraphicsOpacityEffect::draw(painter);
            return;
        }
        painter->save();
        painter->setOpacity(painter->opacity() * opacity());
        QStyleOptionGraphicsItem option;
        option.rect = m_item.boundingRect().toAlignedRect();
        option.exposedRect = m_item.boundingRect();
        if (m_item.isSelected()) {
            option.state |= QStyle::State_Selected;
        }
        if (m_item.isEnabled()) {
            option.state |= QStyle::State_Enabled;
        }
        m_item.paint(painter, &option, nullptr);
        painter->restore();
    }

private:
    QGraphicsItem& m_item;
};

} // namespace

std::optional<double> GraphicsItem::GetStraightDimming() const
{
    if (DimsByItsOpacity()) {
        return opacity() < 1.0 ? std::optional<double>(opacity()) : std::nullopt;
    }
    // As DimmingEffect paints.
    const auto* effect = dynamic_cast<const DimmingEffect*>(graphicsEffect());
    if (!effect || !childItems().isEmpty() || effect->opacityMask().style() != Qt::NoBrush) {
        return std::nullopt;
    }
    return effect->opacity();
}

bool HasSameScale(const QTransform& a, const QTransform& b)
{
    return a.isAffine() && b.isAffine() && IsNearly(a.m11(), b.m11()) && IsNearly(a.m12(), b.m12())
        && IsNearly(a.m21(), b.m21()) && IsNearly(a.m22(), b.m22());
}

QSizeF GraphicsItem::MakeMargin() const
{
    if (m_pixelMargin == 0) {
        m_marginMade = false;
        // Not a default size: that is -1 by -1 and would shrink the bounds.
        return {0.0, 0.0};
    }
    const QTransform& view = m_sceneWidget->GetTransform();
    const QTransform item = sceneTransform();
    const std::array<double, 4> viewScale {view.m11(), view.m12(), view.m21(), view.m22()};
    // A move alone keeps the size: for an item only moved, as nearly all
    // are, where it stands is no part of what the margin was made for.
    const bool onlyMoved = item.type() <= QTransform::TxTranslate;
    const std::array<double, 6> itemAffine {item.m11(), item.m12(), item.m21(), item.m22(), item.dx(), item.dy()};
    const auto sameScale = [this, &viewScale] {
        const std::array<double, 4>& made = m_sceneWidget->GetMarginScale(m_marginScale);
        for (std::size_t i = 0; i < viewScale.size(); ++i) {
            if (!IsNearly(viewScale[i], made[i])) {
                return false;
            }
        }
        return true;
    };
    const auto sameItem = [this, onlyMoved, &itemAffine] {
        return onlyMoved ? !m_marginItemTransform : m_marginItemTransform && *m_marginItemTransform == itemAffine;
    };
    // A scroll leaves the margin as it was. Only affine transforms are
    // kept: the scale of any other says nothing.
    if (m_marginMade && m_marginPixels == m_pixelMargin && view.isAffine() && item.isAffine() && sameItem()
        && sameScale()) {
        return m_margin;
    }
    m_marginMade = view.isAffine() && item.isAffine();
    m_marginPixels = m_pixelMargin;
    m_marginScale = m_sceneWidget->KeepMarginScale(viewScale);
    if (onlyMoved) {
        m_marginItemTransform.reset();
    } else if (m_marginItemTransform) {
        *m_marginItemTransform = itemAffine;
    } else {
        m_marginItemTransform = std::make_unique<std::array<double, 6>>(itemAffine);
    }
    const QRectF scene = m_sceneWidget->GetInverseTransform().mapRect(QRectF(0.0, 0.0, m_pixelMargin, m_pixelMargin));
    if (onlyMoved) {
        return scene.size();
    }
    return item.inverted().mapRect(scene).size();
}

void GraphicsItem::UpdateMargin()
{
    m_margin = MakeMargin();
}

void GraphicsItem::Update()
{
    Recompute(!HasFixedGeometry(), true);
}

void GraphicsItem::CatchUpScale() const
{
    if (m_registryIndex >= 0 && m_scaleEpoch != m_sceneWidget->m_scaleEpoch) {
        const_cast<GraphicsItem*>(this)->FollowScale();
    }
}

void GraphicsItem::FollowScale()
{
    // Passed over at the new scale as an item whose geometry may wait; read
    // now, perhaps by the scene itself, it tells the scene nothing.
    m_scaleEpoch = m_sceneWidget->m_scaleEpoch;
    if (HasFixedGeometry() || !DeferGeometry()) {
        Recompute(false, false);
    }
}

void GraphicsItem::OnTransformationChanged(bool quiet, bool mayDefer)
{
    m_scaleEpoch = m_sceneWidget->m_scaleEpoch;
    // The scene widget repaints all of itself after a new transform. Told
    // to be quiet, it keeps the index of the items and the scene keeps
    // none: the scene's notice of the change, a pass over the item for
    // each, would tell no one anything. An item in a tree of items still
    // tells its parent, whose bounds hold its children's.
    const bool alone = quiet && !parentItem() && childItems().isEmpty();
    if (alone && mayDefer && !HasFixedGeometry() && DeferGeometry()) {
        return;
    }
    const bool announce = !HasFixedGeometry() && !alone;
    Recompute(announce, false);
}

bool GraphicsItem::DeferGeometry()
{
    QRectF rect;
    double reach = 0.0;
    if (!GetScaleFreeBounds(rect, reach) || !std::isfinite(rect.left()) || !std::isfinite(rect.top())
        || !std::isfinite(rect.right()) || !std::isfinite(rect.bottom()) || !std::isfinite(reach)) {
        return false;
    }
    // A top-level item: only moved, or turned or scaled as well.
    if (!IsOnlyMoved()) {
        return false;
    }
    InvalidatePaint();
    m_margin = MakeMargin();
    const QPointF offset = pos();
    const QRectF pixels = m_sceneWidget->GetTransform().mapRect(rect.translated(offset));
    m_itemRect = m_sceneWidget->GetInverseTransform()
                     .mapRect(pixels.adjusted(-reach, -reach, reach, reach))
                     .translated(-offset);
    m_geometryDeferred = true;
    m_scaleEpoch = m_sceneWidget->m_scaleEpoch;
    NoteBoundsChange();
    return true;
}

bool GraphicsItem::IsOnlyMoved() const
{
    return !parentItem() && rotation() == 0.0 && scale() == 1.0 && transform().isIdentity();
}

void GraphicsItem::MakeDeferredGeometry()
{
    m_makingDeferred = true;
    try {
        // The scene finds the item by bounds that hold the exact ones: it
        // is told nothing.
        Recompute(false, false);
    } catch (...) {
        m_makingDeferred = false;
        throw;
    }
    m_makingDeferred = false;
}

void GraphicsItem::Recompute(bool announce, bool repaint)
{
    m_geometryDeferred = false;
    if (m_registryIndex >= 0) {
        m_scaleEpoch = m_sceneWidget->m_scaleEpoch;
    }
    InvalidatePaint();
    const QSizeF margin = MakeMargin();
    const bool marginChanged = !IsNearly(margin.width(), m_margin.width()) || !IsNearly(margin.height(), m_margin.height());
    if (marginChanged) {
        if (announce) {
            prepareGeometryChange();
        }
        m_margin = margin;
        // The rectangle is stored below; a second notice is not needed.
        announce = false;
    }
    UpdateGeometry(GetViewTransform());
    const QRectF rect = GetRect();
    if (marginChanged || rect != m_itemRect) {
        NoteBoundsChange();
    }
    if (rect != m_itemRect) {
        // Told while the bounding rectangle is still the old one, which is
        // where the scene's index keeps the item. An unchanged rectangle,
        // as after a scroll, needs no notice: with thousands of items the
        // notices alone made scrolling stall.
        if (announce) {
            prepareGeometryChange();
        }
        m_itemRect = rect;
    }
    if (repaint) {
        update();
    }
}

void GraphicsItem::SetPixelMargin(int pixels)
{
    if (pixels != m_pixelMargin) {
        m_pixelMargin = pixels;
        UpdateMargin();
        NoteBoundsChange();
    }
}

double GraphicsItem::GetDimming() const
{
    if (DimsByItsOpacity()) {
        return this->opacity();
    }
    const auto* effect = dynamic_cast<const QGraphicsOpacityEffect*>(graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

void GraphicsItem::SetOpacity(double opacity)
{
    if (DimsByItsOpacity()) {
        // Told again as a rebuild keeps the item, most often the same;
        // a change tells the scene widget as any change of the opacity.
        const double dimming = std::clamp(opacity, 0.0, 1.0);
        if (dimming != this->opacity()) {
            setOpacity(dimming);
        }
        return;
    }
    // An item kept through a rebuild is told its opacity again: a new
    // effect of the same opacity would only paint it once more.
    const auto* current = dynamic_cast<const DimmingEffect*>(graphicsEffect());
    if (opacity >= 1.0 ? graphicsEffect() == nullptr : current && current->opacity() == opacity) {
        return;
    }
    if (m_registryIndex >= 0) {
        m_sceneWidget->DropSelectionChange(*this);
    }
    if (opacity >= 1.0) {
        setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = new DimmingEffect(*this);
    effect->setOpacity(opacity);
    setGraphicsEffect(effect);
}

void GraphicsItem::NoteBoundsChange()
{
    if (m_indexEntry >= 0 && m_registryIndex >= 0) {
        m_sceneWidget->NoteItemBoundsChange(*this);
    }
}

QTransform GraphicsItem::GetViewTransform() const
{
    return m_sceneWidget->GetTransform();
}

QRectF GraphicsItem::boundingRect() const
{
    CatchUpScale();
    return m_itemRect.adjusted(-m_margin.width(), -m_margin.height(), m_margin.width(), m_margin.height());
}

namespace {

bool SelectsOnClick(const QGraphicsItem& item, const QGraphicsSceneMouseEvent& event)
{
    return event.button() == Qt::LeftButton && (item.flags() & QGraphicsItem::ItemIsSelectable);
}

} // namespace

void GraphicsItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (SelectsOnClick(*this, *event)) {
        event->accept();
        return;
    }
    QGraphicsItem::mousePressEvent(event);
}

void GraphicsItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (SelectsOnClick(*this, *event)) {
        return;
    }
    QGraphicsItem::mouseReleaseEvent(event);
}

QVariant GraphicsItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (m_registryIndex >= 0) {
        switch (change) {
        case ItemSelectedHasChanged:
            if (!PaintsSelection()) {
                m_sceneWidget->NoteSelectionChange(*this);
            }
            break;
        case ItemPositionHasChanged:
        case ItemTransformHasChanged:
        case ItemRotationHasChanged:
        case ItemScaleHasChanged:
        case ItemTransformOriginPointHasChanged:
            m_sceneWidget->DropSelectionChange(*this);
            NoteBoundsChange();
            break;
        case ItemVisibleHasChanged:
            m_sceneWidget->DropSelectionChange(*this);
            m_sceneWidget->NoteItemVisibilityChange(*this);
            break;
        case ItemZValueHasChanged:
        case ItemOpacityHasChanged:
        case ItemParentHasChanged:
            m_sceneWidget->DropSelectionChange(*this);
            m_sceneWidget->NoteItemOrderChange(*this);
            break;
        case ItemEnabledHasChanged:
            // What the scene tells next is more than the selection.
            m_sceneWidget->DropSelectionChange(*this);
            break;
        case ItemChildAddedChange:
            m_sceneWidget->NoteItemChildAdded(*this);
            break;
        case ItemFlagsHaveChanged:
            m_sceneWidget->NoteItemOrderChange(*this);
            break;
        case ItemSceneHasChanged:
            m_sceneWidget->NoteItemSceneChange(*this);
            break;
        default:
            break;
        }
    }
    if (change == ItemSceneHasChanged) {
        // An item that just entered its scene has no place in the scene's
        // index yet; announcing a change there would only make the scene
        // search its list of new items, once per item added.
        Recompute(false, true);
    }
    return QGraphicsItem::itemChange(change, value);
}

void GetItemOutlines(const QGraphicsItem& item, std::vector<QPainterPath>& outlines)
{
    outlines.clear();
    if (const auto* own = dynamic_cast<const GraphicsItem*>(&item)) {
        own->AddOutlines(outlines);
    } else {
        outlines.push_back(item.shape());
    }
}

} // namespace hl::gui
