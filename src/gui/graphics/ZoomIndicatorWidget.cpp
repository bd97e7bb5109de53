/*
 * Keeps a slider and a percentage label in step with the zoom of the active graphical view. A
 * change by the user runs from the slider through OnValueChanged to the view, while SetZoom shows
 * a given factor with the slider's signals blocked. ToPercent and ToPosition convert between the
 * two scales and must stay inverses up to rounding.
 */
#include "gui/graphics/ZoomIndicatorWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ActionManager.h"
#include "gui/framework/NumberText.h"
#include "gui/framework/Shell.h"
#include "gui/graphics/GraphicalView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QToolButton>

#include <cmath>
#include <limits>

namespace hl::gui {

namespace {

// Below the middle a slider step is 0.18 percentage points, above it 0.8.
constexpr double kZoomLowSlope = 0.18;
constexpr double kZoomHighSlope = 0.8;
// The inverses are 1 / 0.18 and 1 / 0.8; a changed slope needs its inverse changed too.
constexpr double kZoomLowInverse = 5.555555555555555;
constexpr double kZoomHighInverse = 1.25;

// Guards casts to int, which are undefined for values out of range; NaN also gives false.
bool FitsZoomInt(double value)
{
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

} // namespace

// Position 250 gives 250 * 0.18 + 10 = 55 percent and 625 gives 125 * 0.8 + 100 = 200. Both
// formulas yield 100 at the middle, so the scale has no jump there.
int ZoomIndicatorWidget::ToPercent(int position)
{
    const double percent = position > SliderMiddle ? (position - SliderMiddle) * kZoomHighSlope + 100.0
                                                   : position * kZoomLowSlope + 10.0;
    return static_cast<int>(std::round(percent));
}

double ZoomIndicatorWidget::ToPosition(double percent)
{
    return std::round(percent >= 100.0 ? (percent - 100.0) * kZoomHighInverse + SliderMiddle
                                       : (percent - 10.0) * kZoomLowInverse);
}

ZoomIndicatorWidget::ZoomIndicatorWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const auto addButton = [this, layout](const char* id) {
        auto* button = new QToolButton(this);
        button->setAutoRaise(true);
        if (QAction* action = ActionManager::GetInstance().GetAction(QString::fromLatin1(id))) {
            button->setDefaultAction(action);
        }
        layout->addWidget(button);
    };
    addButton("DefaultZoom");
    addButton("ZoomOut");
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setRange(0, 1000);
    m_slider->setValue(SliderMiddle);
    m_slider->setPageStep(10);
    m_slider->setTickInterval(500);
    m_slider->setTickPosition(QSlider::TicksBothSides);
    layout->addWidget(m_slider, 1);
    addButton("ZoomIn");
    m_percentLabel = new QLabel(this);
    layout->addWidget(m_percentLabel);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);

    // Connected after the initial setValue, so that building the widget does not zoom a view.
    connect(m_slider, &QSlider::valueChanged, this, &ZoomIndicatorWidget::OnValueChanged);
    connect(m_slider, &QSlider::sliderMoved, this, &ZoomIndicatorWidget::OnSliderMoved);
    SetZoom(1.0);
}

QString ZoomIndicatorWidget::GetPercentText() const
{
    return m_percentLabel->text();
}

void ZoomIndicatorWidget::SetZoom(double factor)
{
    // Without the blocker setValue would emit valueChanged, and OnValueChanged would zoom the view
    // to a whole percentage.
    const QSignalBlocker blocker(m_slider);
    const double percent = std::round(factor * 100.0);
    const double position = FitsZoomInt(percent) ? ToPosition(percent) : std::numeric_limits<double>::infinity();
    // The slider limits the position to its range: a factor of 0.05 gives -28 and rests at 0,
    // while the label still shows the factor itself. A percentage too large for an int arrives
    // here as infinity and goes to the maximum.
    m_slider->setValue(FitsZoomInt(position) ? static_cast<int>(position) : m_slider->maximum());
    m_percentLabel->setText(ToPercentage(factor));
}

void ZoomIndicatorWidget::OnValueChanged(int position)
{
    const int percent = ToPercent(position);
    Shell* window = GetShell();
    // With no window, or with another kind of view active, the slider moves without effect.
    if (auto* view = window ? dynamic_cast<GraphicalView*>(window->GetActiveDocumentView()) : nullptr) {
        view->SetZoom(percent * 0.01);
    }
}

void ZoomIndicatorWidget::OnSliderMoved(int position)
{
    const int percent = ToPercent(position);
    // Positions 448 to 561 round into this span and snap to 100 percent.
    const bool nearDefault = percent >= 91 && percent <= 149;
    // While the handle is dragged the slider only moves; the snapped value
    // is set here, and that zooms.
    m_slider->setSliderPosition(nearDefault ? SliderMiddle : static_cast<int>(ToPosition(percent)));
    // Other positions move to that of a whole percentage: 602 gives 182 percent and so 603, which
    // gives 182 again, so converting a second time changes nothing.
    m_slider->setValue(nearDefault ? SliderMiddle : static_cast<int>(ToPosition(percent)));
}

} // namespace hl::gui
