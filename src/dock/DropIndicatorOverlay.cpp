/*
 * Shows the drop indicators over a drop area as a separate window laid exactly on top of it, with
 * a rubber band previewing the result. UpdateDropLocation finds the indicator under the cursor,
 * stores location, target frame and dragged size, and has UpdateGeometry lay everything out from
 * them; then it settles what is visible. The drop area later reads the stored location and target
 * to carry out the drop. Without translucency the window is cut down by a mask, which has to be
 * rebuilt after each change of position or visibility.
 */
#include "dock/DropIndicatorOverlay.h"

#include "dock/DropArea.h"
#include "dock/Frame.h"
#include "utils/Exception.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRubberBand>

#include <cmath>

#ifdef HL_DOCK_X11EXTRAS
#include <QX11Info>
#endif

namespace hl::dock {

namespace {

constexpr int overlayIndicatorSize = 40;
// Serves both as the largest share of the target the band covers and as the opacity of a
// translucent overlay, so changing it alters both.
constexpr double overlayBandRatio = 2.0 / 3.0;
// The width of the rubber band's outline that a masked overlay keeps.
constexpr int maskedBandBorder = 3;

std::optional<bool>& TranslucencyOverride()
{
    // Empty means that nothing is forced and the platform is asked.
    static std::optional<bool> available;
    return available;
}

bool IsLeftLocation(int location)
{
    return location == DropIndicatorOverlay::LOCATION_AREA_LEFT || location == DropIndicatorOverlay::LOCATION_FRAME_LEFT;
}

bool IsRightLocation(int location)
{
    return location == DropIndicatorOverlay::LOCATION_AREA_RIGHT || location == DropIndicatorOverlay::LOCATION_FRAME_RIGHT;
}

bool IsTopLocation(int location)
{
    return location == DropIndicatorOverlay::LOCATION_AREA_TOP || location == DropIndicatorOverlay::LOCATION_FRAME_TOP;
}

bool IsBottomLocation(int location)
{
    return location == DropIndicatorOverlay::LOCATION_AREA_BOTTOM ||
           location == DropIndicatorOverlay::LOCATION_FRAME_BOTTOM;
}

} // namespace

QPixmap CreatePixmap(const QWidget& widget, DropIndicatorOverlay::DropLocation location)
{
    if (location == DropIndicatorOverlay::LOCATION_NONE) {
        HL_ASSERT(false);
    }
    const QPalette& palette = widget.palette();
    QPixmap pixmap(overlayIndicatorSize, overlayIndicatorSize);
    pixmap.fill(palette.color(QPalette::Window));
    QPainter painter(&pixmap);

    painter.setPen(QPen(palette.color(QPalette::Mid), 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel beyond the rectangle's size, so it is shrunk by one to
    // stay inside the 40-pixel pixmap. The box below is shrunk for the same reason.
    painter.drawRect(QRect(0, 0, 40, 40).adjusted(0, 0, -1, -1));

    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.color(QPalette::Base));
    painter.drawRoundedRect(QRect(4, 4, 32, 32), 2, 2, Qt::AbsoluteSize);

    // The box stands for the space the content will take: the whole 24-pixel square for the
    // centre, or the half on the docking side.
    QRect target(8, 8, 24, 24);
    if (IsLeftLocation(location)) {
        target = QRect(8, 8, 12, 24);
    } else if (IsRightLocation(location)) {
        target = QRect(20, 8, 12, 24);
    } else if (IsTopLocation(location)) {
        target = QRect(8, 8, 24, 12);
    } else if (IsBottomLocation(location)) {
        target = QRect(8, 20, 24, 12);
    }
    const QColor highlight = palette.color(QPalette::Highlight);
    painter.setPen(QPen(highlight, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(target.adjusted(0, 0, -1, -1));
    painter.setPen(QPen(QBrush(highlight), 3, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
    // Drawn one pixel below the top edge so that the three-pixel pen stays within the box, like a
    // title bar.
    painter.drawLine(QPoint(target.left(), target.top() + 1), QPoint(target.left() + target.width(), target.top() + 1));

    if (location == DropIndicatorOverlay::LOCATION_CENTER) {
        return pixmap;
    }
    QPolygon arrow;
    if (IsLeftLocation(location)) {
        // Each arrow lies in the half the box leaves free, with its tip towards the box. For the
        // left side the box ends at x = 19 and the arrow runs from its base at 31 to its tip at
        // 26.
        arrow << QPoint(26, 20) << QPoint(31, 15) << QPoint(31, 25);
    } else if (IsRightLocation(location)) {
        arrow << QPoint(14, 20) << QPoint(9, 25) << QPoint(9, 15);
    } else if (IsTopLocation(location)) {
        arrow << QPoint(20, 26) << QPoint(25, 31) << QPoint(15, 31);
    } else {
        arrow << QPoint(20, 14) << QPoint(15, 9) << QPoint(25, 9);
    }
    // Turned on only now, so that the straight lines above stay sharp and just the slanted edges
    // are smoothed.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPolygon(arrow, Qt::OddEvenFill);
    return pixmap;
}

DropIndicatorOverlay::DropIndicatorOverlay(QWidget* dropArea)
    : QWidget(dropArea, Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // A translucent window without a compositor is drawn black over the
    // whole drop area: there the overlay keeps only its indicators instead.
    m_masked = !IsTranslucencyAvailable();
    // Decided once here; a compositor that starts or stops later does not change an existing
    // overlay.
    if (m_masked) {
        setAutoFillBackground(true);
    } else {
        setAttribute(Qt::WA_TranslucentBackground);
        setWindowOpacity(overlayBandRatio);
    }
    // Needs the locations to be consecutive, with the centre last. LOCATION_NONE has no indicator,
    // hence the shift by one in the array.
    for (int location = LOCATION_AREA_LEFT; location <= LOCATION_CENTER; ++location) {
        auto* label = new QLabel(this);
        label->setPixmap(CreatePixmap(*this, static_cast<DropLocation>(location)));
        label->setFixedSize(overlayIndicatorSize, overlayIndicatorSize);
        m_indicators[location - 1] = label;
    }
    m_rubberBand = new QRubberBand(QRubberBand::Rectangle, this);
    m_rubberBand->hide();
}

bool DropIndicatorOverlay::IsTranslucencyAvailable()
{
    // Tests whether an override is set, not its value: an override of false enters the branch and
    // returns false.
    if (const std::optional<bool>& available = TranslucencyOverride()) {
        return *available;
    }
#ifdef HL_DOCK_X11EXTRAS
    if (QX11Info::isPlatformX11()) {
        return QX11Info::isCompositingManagerRunning();
    }
#endif
    return true;
}

void DropIndicatorOverlay::SetTranslucencyAvailable(std::optional<bool> available)
{
    // Affects only overlays created afterwards. An empty value goes back to asking the platform.
    TranslucencyOverride() = available;
}

void DropIndicatorOverlay::UpdateMask()
{
    if (!m_masked) {
        return;
    }
    QRegion region;
    for (const QLabel* indicator : m_indicators) {
        // isHidden looks at the widget's own flag, whereas isVisible would be false for every
        // child while the overlay itself is not shown, leaving the mask empty.
        if (!indicator->isHidden()) {
            region += indicator->geometry();
        }
    }
    if (!m_rubberBand->isHidden()) {
        const QRect band = m_rubberBand->geometry();
        // Keeps just the outline, so the content under the band stays visible: a band of 100 by 60
        // gets a hole of 94 by 54. A band no more than six pixels wide or high has no hole and is
        // kept whole.
        region += QRegion(band).subtracted(
            QRegion(band.adjusted(maskedBandBorder, maskedBandBorder, -maskedBandBorder, -maskedBandBorder)));
    }
    // An empty mask would show the whole window.
    if (region.isEmpty()) {
        region = QRect(0, 0, 1, 1);
    }
    setMask(region);
}

void DropIndicatorOverlay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UpdateGeometry();
}

void DropIndicatorOverlay::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    UpdateGeometry();
}

void DropIndicatorOverlay::UpdateGeometry()
{
    if (QWidget* area = parentWidget()) {
        const QRect wanted(area->mapToGlobal(QPoint(0, 0)), area->size());
        // setGeometry leads back here through resizeEvent; the comparison ends that recursion once
        // the overlay matches the area.
        if (geometry() != wanted) {
            setGeometry(wanted);
        }
    }
    const int w = width();
    const int h = height();
    auto place = [this](DropLocation location, int x, int y) { GetIndicator(location)->move(x, y); };
    const QSize left = GetIndicator(LOCATION_AREA_LEFT)->size();
    const QSize right = GetIndicator(LOCATION_AREA_RIGHT)->size();
    const QSize top = GetIndicator(LOCATION_AREA_TOP)->size();
    const QSize bottom = GetIndicator(LOCATION_AREA_BOTTOM)->size();
    // The area's indicators sit 10 pixels inside the middle of each edge. In an area of 400 by 300
    // the left one is at (10, 130) and the right one at (350, 130).
    place(LOCATION_AREA_LEFT, 10, h / 2 - left.height() / 2);
    place(LOCATION_AREA_RIGHT, w - right.width() - 10, h / 2 - right.height() / 2);
    place(LOCATION_AREA_TOP, w / 2 - top.width() / 2, 10);
    place(LOCATION_AREA_BOTTOM, w / 2 - bottom.width() / 2, h - bottom.height() - 10);

    QRect base(0, 0, w, h);
    if (m_targetFrame) {
        // The overlay is a top-level window and the frame sits in another one, so positions are
        // converted by way of global coordinates.
        const QRect frameRect(mapFromGlobal(m_targetFrame->mapToGlobal(QPoint(0, 0))), m_targetFrame->size());
        const QPoint c = mapFromGlobal(m_targetFrame->mapToGlobal(m_targetFrame->rect().center()));
        const QSize centre = GetIndicator(LOCATION_CENTER)->size();
        const QSize frameLeft = GetIndicator(LOCATION_FRAME_LEFT)->size();
        const QSize frameRight = GetIndicator(LOCATION_FRAME_RIGHT)->size();
        const QSize frameTop = GetIndicator(LOCATION_FRAME_TOP)->size();
        const QSize frameBottom = GetIndicator(LOCATION_FRAME_BOTTOM)->size();
        // The frame's indicators form a cross around its centre with gaps of 10 pixels. For a
        // centre at (200, 150) the middle one is at (180, 130), the left one at x = 130 and the
        // right one at x = 230.
        place(LOCATION_CENTER, c.x() - centre.width() / 2, c.y() - centre.height() / 2);
        place(LOCATION_FRAME_LEFT, c.x() - centre.width() / 2 - frameLeft.width() - 10, c.y() - frameLeft.height() / 2);
        place(LOCATION_FRAME_RIGHT, c.x() + centre.width() / 2 + 10, c.y() - frameRight.height() / 2);
        place(LOCATION_FRAME_TOP, c.x() - frameTop.width() / 2, c.y() - centre.height() / 2 - frameTop.height() - 10);
        place(LOCATION_FRAME_BOTTOM, c.x() - frameBottom.width() / 2, c.y() + centre.height() / 2 + 10);
        // The frame locations and the centre come after the area locations in the enumeration, so
        // this one comparison picks those that preview within the frame.
        if (m_location >= LOCATION_FRAME_LEFT) {
            base = frameRect;
        }
    }
    // The preview is never based on more than the dragged window's own size: in a base 600 wide
    // the limit is 400, but a window 250 wide brings it down to 250.
    const int bandWidth = std::min(static_cast<int>(std::lround(base.width() * overlayBandRatio)), m_draggedSize.width());
    const int bandHeight =
        std::min(static_cast<int>(std::lround(base.height() * overlayBandRatio)), m_draggedSize.height());
    // The centre matches none of the sides below, so its band covers the whole frame.
    QRect band = base;
    if (IsLeftLocation(m_location)) {
        band.setRight(band.left() + bandWidth);
    } else if (IsRightLocation(m_location)) {
        band.setLeft(band.right() - bandWidth);
    } else if (IsTopLocation(m_location)) {
        band.setBottom(band.top() + bandHeight);
    } else if (IsBottomLocation(m_location)) {
        band.setTop(band.bottom() - bandHeight);
    }
    m_rubberBand->setGeometry(band);
    UpdateMask();
}

void DropIndicatorOverlay::UpdateDropLocation(QWidget* dragged, Frame* targetFrame, const QPoint& globalPosition)
{
    const QPoint position = mapFromGlobal(globalPosition);
    auto hit = [&](DropLocation location) { return GetIndicator(location)->geometry().contains(position); };
    DropLocation location = LOCATION_NONE;
    for (DropLocation candidate : {LOCATION_AREA_LEFT, LOCATION_AREA_TOP, LOCATION_AREA_RIGHT, LOCATION_AREA_BOTTOM}) {
        if (hit(candidate)) {
            location = candidate;
            break;
        }
    }
    // Checked after the area's indicators and overwriting their result, so that where both kinds
    // overlap the frame's location counts.
    if (targetFrame) {
        for (DropLocation candidate :
             {LOCATION_FRAME_LEFT, LOCATION_FRAME_TOP, LOCATION_FRAME_RIGHT, LOCATION_FRAME_BOTTOM, LOCATION_CENTER}) {
            if (hit(candidate)) {
                location = candidate;
                break;
            }
        }
    }
    m_location = location;
    m_targetFrame = targetFrame;
    // UpdateGeometry reads the location, target and size, so all three are stored before it is
    // called.
    m_draggedSize = dragged ? dragged->size() : QSize();
    UpdateGeometry();
    auto* area = qobject_cast<DropArea*>(parentWidget());
    // With a single frame, the frame's own sides split the same space as the area's, so the area's
    // indicators are hidden.
    const bool onlyFrame = targetFrame && area && area->GetFrames().size() == 1 && area->GetFrames().front() == targetFrame;
    for (DropLocation areaLocation : {LOCATION_AREA_LEFT, LOCATION_AREA_RIGHT, LOCATION_AREA_TOP, LOCATION_AREA_BOTTOM}) {
        GetIndicator(areaLocation)->setVisible(!onlyFrame);
    }
    for (int frameLocation = LOCATION_FRAME_LEFT; frameLocation <= LOCATION_CENTER; ++frameLocation) {
        GetIndicator(static_cast<DropLocation>(frameLocation))->setVisible(targetFrame != nullptr);
    }
    // In a frame narrower than the cross the frame's indicators reach the
    // area's: the frame's, which win the hit test, are the ones shown.
    if (targetFrame) {
        for (DropLocation areaLocation :
             {LOCATION_AREA_LEFT, LOCATION_AREA_RIGHT, LOCATION_AREA_TOP, LOCATION_AREA_BOTTOM}) {
            QLabel* indicator = GetIndicator(areaLocation);
            for (int frameLocation = LOCATION_FRAME_LEFT; frameLocation <= LOCATION_CENTER; ++frameLocation) {
                // Compares the positions UpdateGeometry has just set. The left arm of the cross
                // starts 70 pixels left of the frame's centre: with the centre at x = 100 it
                // covers 30 to 69 and meets the area's left indicator at 10 to 49, if they are
                // level.
                if (indicator->geometry().intersects(GetIndicator(static_cast<DropLocation>(frameLocation))->geometry())) {
                    indicator->hide();
                }
            }
        }
    }
    m_rubberBand->setVisible(m_location != LOCATION_NONE);
    // The mask made within UpdateGeometry predates the visibility changes above, so it is built
    // again.
    UpdateMask();
}

} // namespace hl::dock
