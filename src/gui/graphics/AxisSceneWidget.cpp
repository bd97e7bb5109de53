/*
 * Arranges the scene widget, axes, corner and scroll bars in a grid and carries view changes both
 * ways. A changed transformation sets the bars through UpdateScrollBars; a moved bar sets the view
 * through its scroll handler, and m_updating keeps the first from triggering the second. For
 * printing, RenderPage resizes the live widgets to the page, records them part by part, plays them
 * into the painter and then puts geometry, bars and view back.
 */
#include "gui/graphics/AxisSceneWidget.h"

#include "gui/framework/PaintHelpers.h"
#include "gui/graphics/Axis.h"
#include "gui/graphics/SceneWidget.h"

#include <QGridLayout>
#include <QPainter>
#include <QPicture>
#include <QScrollBar>

#include <cmath>
#include <limits>

namespace hl::gui {

// The square where the two axes meet.
class CornerWidget : public QWidget, public Renderable {
public:
    explicit CornerWidget(AxisSceneWidget* frame)
        : QWidget(frame)
        , m_frame(frame)
    {
    }

    void Render(QPainter& painter) override
    {
        const QRect area = rect();
        if (!m_frame->GetSceneWidget()->IsPrinting()) {
            painter.fillRect(area, palette().button());
        }
        painter.setPen(palette().color(QPalette::Shadow));
        // These two lines continue those the axes draw along their scene side.
        painter.drawLine(area.topRight(), area.bottomRight());
        painter.drawLine(area.bottomLeft(), area.bottomRight());
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override { RenderTo(this); }

private:
    AxisSceneWidget* m_frame;
};

namespace {

// Length of the whole reference extent in bar units. As half of 2147483647 it lets the page of a
// view up to twice the extent still fit an int.
constexpr double kScrollRange = 1073741823.5;

// The bar's numbers for a view inside the reference extent; false when one
// does not fit an int.
bool SetScrollBarFromView(QScrollBar& bar, double viewStart, double viewSize, double defaultStart,
    double defaultSize, bool reversed)
{
    // For a reference of 0 to 100 and a view of 20 to 70, ratio is 0.5 and offset 0.2. Maximum and
    // page are then half of kScrollRange, and the value is 0.2 of it, or 0.3 when reversed,
    // measured from the other end.
    const double ratio = viewSize / defaultSize;
    const double offset = (viewStart - defaultStart) / defaultSize;
    const double numbers[] = {(1.0 - ratio) * kScrollRange, ratio * kScrollRange,
        (reversed ? 1.0 - offset - ratio : offset) * kScrollRange};
    // The numbers are checked before the bar is touched, so a refused view leaves it as it was.
    // The finite test comes first because llround has no defined result for infinity or NaN.
    for (double number : numbers) {
        if (!std::isfinite(number) || std::llround(number) > std::numeric_limits<int>::max()
            || std::llround(number) < std::numeric_limits<int>::min()) {
            return false;
        }
    }
    const int maximum = static_cast<int>(std::llround(numbers[0]));
    const int page = static_cast<int>(std::llround(numbers[1]));
    // The range goes first, since setValue clamps to it. A view larger than the reference gives a
    // negative maximum, which Qt turns into a range of just 0.
    bar.setRange(0, maximum);
    bar.setPageStep(page);
    bar.setSingleStep(page / 10);
    bar.setValue(static_cast<int>(std::llround(numbers[2])));
    return true;
}

// The fractions of the reference extent that the bar's page covers.
std::pair<double, double> GetScrollBarPage(const QScrollBar& bar, bool reversed)
{
    // Undoes the mirroring of SetScrollBarFromView. With maximum 50, page 50 and value 20 the
    // result is 0.2 and 0.7; a reversed bar gives the same at value 30.
    const double value = reversed ? bar.maximum() - bar.value() : bar.value();
    const double total = static_cast<double>(bar.pageStep()) + bar.maximum() - bar.minimum();
    return {(value - bar.minimum()) / total, (value + bar.pageStep() - bar.minimum()) / total};
}

} // namespace

AxisSceneWidget::AxisSceneWidget(QGraphicsScene& scene, QWidget* parent)
    : AxisSceneWidget(new SceneWidget(scene, nullptr), parent)
{
}

AxisSceneWidget::AxisSceneWidget(SceneWidget* sceneWidget, QWidget* parent)
    : QFrame(parent)
    , m_sceneWidget(sceneWidget)
{
    // The frame owns the scene widget from here on, whichever constructor was used.
    m_sceneWidget->setParent(this);
    connect(m_sceneWidget, &SceneWidget::TransformationChanged, this, &AxisSceneWidget::UpdateScrollBars);
    connect(m_sceneWidget, &SceneWidget::BackgroundRequested, this, &AxisSceneWidget::DrawAxesBackground);
    setFocusProxy(m_sceneWidget);
    setFocusPolicy(Qt::ClickFocus);
    m_cornerWidget = new CornerWidget(this);
    m_horizontalScrollBar = new QScrollBar(Qt::Horizontal, this);
    connect(m_horizontalScrollBar, &QScrollBar::valueChanged, this, &AxisSceneWidget::OnHorizontalScroll);
    m_verticalScrollBar = new QScrollBar(Qt::Vertical, this);
    connect(m_verticalScrollBar, &QScrollBar::valueChanged, this, &AxisSceneWidget::OnVerticalScroll);
    // Both bars exist and are connected by now, but m_updating keeps these first values from
    // coming back as a scroll. RebuildLayout needs the corner widget, which it uses unchecked.
    UpdateScrollBars();
    RebuildLayout();
}

AxisSceneWidget::~AxisSceneWidget()
{
    // The axes follow the scene widget; they go first.
    delete m_horizontalAxis;
    // A deleted child leaves its Qt parent, so the base destructor does not delete it again; the
    // null keeps later calls off it.
    m_horizontalAxis = nullptr;
    delete m_verticalAxis;
    m_verticalAxis = nullptr;
}

QWidget* AxisSceneWidget::GetCornerWidget() const
{
    return m_cornerWidget;
}

void AxisSceneWidget::SetHorizontalAxis(Axis* axis)
{
    // Without this return, setting the present axis again would delete it and then keep the
    // dangling pointer.
    if (axis == m_horizontalAxis) {
        return;
    }
    delete m_horizontalAxis;
    m_horizontalAxis = axis;
    if (axis) {
        // Before the layout is rebuilt, because the orientation decides the size policy the grid
        // works with.
        axis->SetOrientation(Qt::Horizontal);
    }
    RebuildLayout();
}

void AxisSceneWidget::SetVerticalAxis(Axis* axis)
{
    if (axis == m_verticalAxis) {
        return;
    }
    delete m_verticalAxis;
    m_verticalAxis = axis;
    if (axis) {
        axis->SetOrientation(Qt::Vertical);
    }
    RebuildLayout();
}

void AxisSceneWidget::SetVerticalScrollBar(QScrollBar* scrollBar, bool synchronise)
{
    if (scrollBar == m_verticalScrollBar) {
        return;
    }
    delete m_verticalScrollBar;
    m_verticalScrollBar = scrollBar;
    m_synchroniseVertical = synchronise;
    // A bar that is not synchronised is only placed in the grid: its moves do not reach the view,
    // and UpdateScrollBars leaves it alone.
    if (scrollBar && synchronise) {
        connect(scrollBar, &QScrollBar::valueChanged, this, &AxisSceneWidget::OnVerticalScroll);
    }
    RebuildLayout();
}

void AxisSceneWidget::UpdateAxes()
{
    if (m_horizontalAxis) {
        m_horizontalAxis->Update();
    }
    if (m_verticalAxis) {
        m_verticalAxis->Update();
    }
}

void AxisSceneWidget::RebuildLayout()
{
    // Qt refuses a second layout on a widget, so the old one goes first. Deleting it leaves the
    // widgets it arranged alive.
    delete layout();
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    m_cornerWidget->setVisible(m_horizontalAxis && m_verticalAxis);
    if (m_horizontalAxis && m_verticalAxis) {
        grid->addWidget(m_cornerWidget, 0, 0);
        grid->addWidget(m_horizontalAxis, 0, 1);
        grid->addWidget(m_verticalAxis, 1, 0);
        grid->addWidget(m_sceneWidget, 1, 1);
    } else if (m_horizontalAxis) {
        grid->addWidget(m_horizontalAxis, 0, 0);
        grid->addWidget(m_sceneWidget, 1, 0);
    } else if (m_verticalAxis) {
        grid->addWidget(m_verticalAxis, 0, 0);
        grid->addWidget(m_sceneWidget, 0, 1);
    } else {
        grid->addWidget(m_sceneWidget, 0, 0);
    }
    // Read before the bars are added, as those enlarge the grid. With both axes it is 2 by 2, so
    // the horizontal bar takes row 2 across columns 0 and 1, and the vertical bar column 2 across
    // rows 0 and 1.
    const int rows = grid->rowCount();
    const int columns = grid->columnCount();
    if (m_horizontalScrollBar) {
        grid->addWidget(m_horizontalScrollBar, rows, 0, 1, columns);
    }
    if (m_verticalScrollBar) {
        grid->addWidget(m_verticalScrollBar, 0, columns, rows, 1);
    }
    // Also makes the frame the parent of the widgets in the grid, including an axis, which is
    // constructed without one.
    setLayout(grid);
    m_sceneWidget->raise();
    update();
}

void AxisSceneWidget::UpdateScrollBars()
{
    // Saved rather than assumed false, so that a nested call does not clear the flag while an
    // outer one is still setting bars.
    const bool previous = m_updating;
    m_updating = true;
    try {
        const QRectF& view = m_sceneWidget->GetViewRect();
        const QRectF& reference = m_sceneWidget->GetDefaultViewRect();
        if (m_horizontalScrollBar && m_synchroniseHorizontal) {
            // An empty reference would mean a division by zero. The bar is then disabled and keeps
            // its last numbers.
            const bool set = !(reference.width() <= 0.0 || reference.height() <= 0.0)
                && SetScrollBarFromView(*m_horizontalScrollBar, view.left(), view.width(), reference.left(),
                    reference.width(), m_sceneWidget->IsHorizontallyReversed());
            m_horizontalScrollBar->setEnabled(set);
        }
        if (m_verticalScrollBar && m_synchroniseVertical) {
            const bool set = !(reference.width() <= 0.0 || reference.height() <= 0.0)
                && SetScrollBarFromView(*m_verticalScrollBar, view.top(), view.height(), reference.top(),
                    reference.height(), m_sceneWidget->IsVerticallyReversed());
            m_verticalScrollBar->setEnabled(set);
        }
    } catch (...) {
        m_updating = previous;
        throw;
    }
    m_updating = previous;
}

void AxisSceneWidget::OnHorizontalScroll()
{
    // The bar is being set from the view; going on would write the rounded bar position back into
    // it.
    if (m_updating) {
        return;
    }
    const QRectF& reference = m_sceneWidget->GetDefaultViewRect();
    QRectF view = m_sceneWidget->GetViewRect();
    const auto [a, b] = GetScrollBarPage(*m_horizontalScrollBar, m_sceneWidget->IsHorizontallyReversed());
    // Only the horizontal edges move; top and bottom keep their values. With a reference from 100
    // to 300, fractions 0.2 and 0.7 give a view from 140 to 240.
    view.setLeft(reference.left() + a * reference.width());
    view.setRight(reference.left() + b * reference.width());
    m_sceneWidget->SetViewRect(view);
}

void AxisSceneWidget::OnVerticalScroll()
{
    // Unlike the horizontal bar, this one can be replaced by null through SetVerticalScrollBar.
    if (m_updating || !m_verticalScrollBar) {
        return;
    }
    const QRectF& reference = m_sceneWidget->GetDefaultViewRect();
    QRectF view = m_sceneWidget->GetViewRect();
    const auto [a, b] = GetScrollBarPage(*m_verticalScrollBar, m_sceneWidget->IsVerticallyReversed());
    view.setTop(reference.top() + a * reference.height());
    view.setBottom(reference.top() + b * reference.height());
    m_sceneWidget->SetViewRect(view);
}

void AxisSceneWidget::DrawAxesBackground(QPainter& painter, const QRect& rect)
{
    if (m_horizontalAxis) {
        m_horizontalAxis->DrawSceneBackground(painter, rect);
    }
    if (m_verticalAxis) {
        m_verticalAxis->DrawSceneBackground(painter, rect);
    }
}

void AxisSceneWidget::Render(QPainter& painter)
{
    // The whole device is one page, showing the current view at scale 1.
    const QPaintDevice* device = painter.device();
    RenderPage(painter, QRectF(0.0, 0.0, device->width(), device->height()), m_sceneWidget->GetViewRect(), 1.0);
}

void AxisSceneWidget::RenderPage(QPainter& painter, const QRectF& target, const QRectF& viewRect, double scale)
{
    if (target.isEmpty()) {
        return;
    }
    const QRect frameGeometry = geometry();
    // A copy, since the view is changed below and this value has to survive until restore.
    const QRectF previousView = m_sceneWidget->GetViewRect();
    QScrollBar* bars[] = {m_horizontalScrollBar, m_verticalScrollBar};
    bool barsVisible[] = {false, false};
    for (int index = 0; index < 2; ++index) {
        if (bars[index]) {
            // isHidden tells whether the bar itself was hidden. isVisible would also be false
            // while the frame is not on screen, and the bar would then not be shown again.
            barsVisible[index] = !bars[index]->isHidden();
            bars[index]->hide();
        }
    }
    const auto [sx, sy] = GetDeviceScale(*this, painter);
    // Runs after success and failure alike. The view comes last, so that nothing the resizing does
    // to it remains.
    const auto restore = [&] {
        m_sceneWidget->SetPrinting(false, 1.0);
        for (int index = 0; index < 2; ++index) {
            if (bars[index] && barsVisible[index]) {
                bars[index]->show();
            }
        }
        setGeometry(frameGeometry);
        if (layout()) {
            layout()->setGeometry(QRect(QPoint(), frameGeometry.size()));
        }
        m_sceneWidget->SetViewRect(previousView);
    };
    try {
        // The target is in device units, the widgets work in their own pixels: at a scale of 4, a
        // target 2000 wide makes the frame 500 wide, and a part at x 50 is drawn at 200.
        const QRect pageGeometry = QRectF(target.x(), target.y(), target.width() / sx, target.height() / sy).toRect();
        setGeometry(pageGeometry);
        if (layout()) {
            // Places the parts at once; a frame that is not shown would otherwise get its resize
            // event, and so its layout, only later.
            layout()->setGeometry(QRect(QPoint(), pageGeometry.size()));
        }
        m_sceneWidget->SetViewRect(viewRect);
        painter.save();
        painter.translate(target.topLeft());
        m_sceneWidget->SetPrinting(true, scale);
        QWidget* parts[] = {m_cornerWidget, m_horizontalAxis, m_verticalAxis, m_sceneWidget};
        for (QWidget* part : parts) {
            if (!part || part->isHidden()) {
                continue;
            }
            QPicture picture;
            // Recorded from the part's own origin, then played back at its place in the frame. The
            // cast throws for a part that is not Renderable, so a widget added to the list must be
            // one.
            dynamic_cast<Renderable&>(*part).RenderTo(&picture);
            painter.save();
            painter.translate(part->x() * sx, part->y() * sy);
            // Keeps a part from painting over its neighbours, within the clip the caller has set.
            painter.setClipRect(QRectF(0.0, 0.0, part->width() * sx, part->height() * sy), Qt::IntersectClip);
            painter.drawPicture(0, 0, picture);
            painter.restore();
        }
        painter.restore();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

} // namespace hl::gui
