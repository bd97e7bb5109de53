/*
 * Lays out a row of icon, text and widget by hand, without a QLayout. Widths come from the parts'
 * size hints: sizeHint() answers for the current label state, while GetFullSizeHint() ignores it,
 * so the unshrunk row can be measured at any time. Both label setters and each resize end in
 * Arrange(), the one place that moves the children.
 */
#include "ribbon/LabeledWidget.h"

#include "ribbon/BuddyEnablerFilter.h"
#include "ribbon/ToolButton.h"

#include <QLabel>

#include <algorithm>

namespace hl::ribbon {

LabeledWidget::LabeledWidget(const QIcon& icon, const QString& text, QWidget* widget, QWidget* parent)
    : QWidget(parent)
    , m_widget(widget)
    , m_icon(icon)
{
    std::vector<QWidget*> labels;
    if (!icon.isNull()) {
        m_iconLabel = new QLabel(this);
        m_iconLabel->setPixmap(icon.pixmap(ToolButton::SmallIconSize()));
        m_iconLabel->setFocusProxy(widget);
        labels.push_back(m_iconLabel);
    }
    // A null text makes no label, while an empty but non-null one still does.
    if (!text.isNull()) {
        m_label = new QLabel(text, this);
        m_label->setFocusProxy(widget);
        m_labelWidth = m_label->sizeHint().width();
        labels.push_back(m_label);
    }
    m_alignedLabelWidth = m_labelWidth;
    widget->setParent(this);
    widget->installEventFilter(new BuddyEnablerFilter(std::move(labels), this));
}

QSize LabeledWidget::sizeHint() const
{
    QSize size = m_widget->sizeHint();
    if (m_showIcon && m_iconLabel) {
        const QSize icon = m_iconLabel->sizeHint();
        size.rwidth() += icon.width() + 2;
        size.setHeight(std::max(size.height(), icon.height()));
    }
    if (m_showLabel && m_label) {
        // With a widget 100 wide, an icon 16 wide and an aligned label width of 40, the row asks
        // for 100 + 18 + 40 + 4 = 162.
        return {size.width() + m_alignedLabelWidth + 4, std::max(size.height(), m_label->sizeHint().height()) + 2};
    }
    return {size.width() + 2, size.height() + 2};
}

QSize LabeledWidget::GetFullSizeHint() const
{
    const QSize widget = m_widget->sizeHint();
    const QSize icon = m_iconLabel ? m_iconLabel->sizeHint() : QSize(0, 0);
    const QSize label = m_label ? m_label->sizeHint() : QSize(0, 0);
    return {m_labelWidth + widget.width() + icon.width() + 6,
            std::max({widget.height(), icon.height(), label.height()}) + 2};
}

void LabeledWidget::SetShowLabel(bool show)
{
    if (m_showLabel != show) {
        m_showLabel = show;
        updateGeometry();
        // Hiding or showing the label may leave the row's size unchanged, in which case no resize
        // event follows, so the parts are placed here.
        Arrange();
    }
}

void LabeledWidget::SetAlignedLabelWidth(int width)
{
    if (m_alignedLabelWidth != width) {
        m_alignedLabelWidth = width;
        updateGeometry();
        Arrange();
    }
}

void LabeledWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Arrange();
}

void LabeledWidget::Arrange()
{
    const int height = this->height() - 1;
    int x = 1;
    if (m_iconLabel) {
        const int width = m_iconLabel->sizeHint().width();
        m_iconLabel->setGeometry(0, 1, width, height);
        x = width + 3;
    }
    if (m_label) {
        if (m_showLabel) {
            m_label->setGeometry(x, 1, m_alignedLabelWidth, height);
            m_label->show();
            x += m_alignedLabelWidth + 2;
        } else {
            m_label->hide();
        }
    }
    int width = m_widget->sizeHint().width();
    // An expanding widget fills what the labels leave. In a row 200 wide with an icon of 16 and a
    // label of 40, x is 19 and then 61, so the widget gets 138 and starts at 61.
    if ((static_cast<int>(m_widget->sizePolicy().horizontalPolicy()) & static_cast<int>(QSizePolicy::ExpandFlag)) != 0) {
        width = std::max(0, this->width() - x - 1);
    }
    // Sets the minimum and the maximum width together, so limits from an earlier pass can't clamp
    // the geometry that follows.
    m_widget->setFixedWidth(width);
    m_widget->setGeometry(this->width() - width - 1, 1, width, height);
}

} // namespace hl::ribbon
