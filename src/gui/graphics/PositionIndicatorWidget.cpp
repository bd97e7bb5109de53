/*
 * Lays out an icon and a label in a row and passes text through to the label.
 */
#include "gui/graphics/PositionIndicatorWidget.h"

#include "gui/framework/IconHelpers.h"

#include <QHBoxLayout>
#include <QLabel>

namespace hl::gui {

PositionIndicatorWidget::PositionIndicatorWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* icon = new QLabel(this);
    icon->setPixmap(MakeIcon(QStringLiteral("ruler-triangle.png")).pixmap(16, 16));
    layout->addWidget(icon);
    m_label = new QLabel(this);
    layout->addWidget(m_label, 1);
    // The width stays at the hint's 300 whatever the text, so a changing position does not shift
    // its neighbours; the hint's height is ignored.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
}

QSize PositionIndicatorWidget::sizeHint() const
{
    return {300, 16};
}

void PositionIndicatorWidget::setText(const QString& text)
{
    m_label->setText(text);
}

QString PositionIndicatorWidget::text() const
{
    return m_label->text();
}

} // namespace hl::gui
