/*
 * Builds the title row, reports button clicks as signals and paints the active state. SetActive
 * and SetPinned share the rule that the button icons are inverted exactly while m_active is true.
 * The drag manager watches the bar's events through an event filter, and the bar tells it when a
 * drag starts, what floats and where the window was gripped.
 */
#include "dock/TitleBar.h"

#include "dock/DragManager.h"

#include "dock/Frame.h"
#include "dock/FloatingWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

namespace hl::dock {

QIcon InvertIcon(const QIcon& icon)
{
    const QList<QSize> sizes = icon.availableSizes();
    // An icon without listed sizes has no pixmap to invert and comes back unchanged.
    if (sizes.isEmpty()) {
        return icon;
    }
    // Only the first size survives in the result. Black (0, 0, 0) becomes white (255, 255, 255),
    // and inverting a second time brings the colours back, which SetActive relies on.
    QImage image = icon.pixmap(sizes.first()).toImage();
    image.invertPixels(QImage::InvertRgb);
    return QIcon(QPixmap::fromImage(image));
}

static QToolButton* CreateTitleButton(QWidget* parent, const QString& iconPath)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFixedSize(16, 16);
    button->setIcon(QIcon(iconPath));
    return button;
}

TitleBar::TitleBar(QWidget* parent)
    : QWidget(parent)
{
    installEventFilter(&DragManager::GetInstance());
    const int margin = style()->pixelMetric(QStyle::PM_DockWidgetTitleMargin, nullptr, this);
    m_iconLabel = new QLabel(this);
    m_iconLabel->setContentsMargins(0, 0, margin, 0);
    m_iconLabel->hide();
    m_titleLabel = new QLabel(this);
    m_menuButton = CreateTitleButton(this, QStringLiteral(":/resources/menu.png"));
    m_menuButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    // A plain click opens the menu at once, so the arrow removed above is not needed.
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_pinButton = CreateTitleButton(this, QStringLiteral(":/resources/pin.png"));
    m_closeButton = CreateTitleButton(this, QStringLiteral(":/resources/close.png"));
    connect(m_pinButton, &QToolButton::clicked, this, &TitleBar::AutoHideClicked);
    connect(m_closeButton, &QToolButton::clicked, this, &TitleBar::CloseClicked);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(0);
    layout->addWidget(m_iconLabel);
    layout->addWidget(m_titleLabel);
    layout->addStretch();
    layout->addWidget(m_menuButton);
    layout->addWidget(m_pinButton);
    layout->addWidget(m_closeButton);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TitleBar::SetIcon(const QIcon& icon)
{
    m_iconLabel->setPixmap(icon.pixmap(16, 16));
    // Hiding the label for a null icon also takes away its right margin, so the title moves to the
    // edge.
    m_iconLabel->setVisible(!icon.isNull());
}

void TitleBar::SetTitle(const QString& title)
{
    m_titleLabel->setText(title);
}

void TitleBar::SetMenu(QMenu* menu)
{
    m_menuButton->setMenu(menu);
}

void TitleBar::SetPinButtonVisible(bool visible)
{
    m_pinButton->setVisible(visible);
}

void TitleBar::SetPinned(bool pinned)
{
    const QIcon icon(pinned ? QStringLiteral(":/resources/unpin.png") : QStringLiteral(":/resources/pin.png"));
    // The other buttons are drawn inverted while active, and every change of
    // the active state inverts all three again: the new icon joins in.
    m_pinButton->setIcon(m_active ? InvertIcon(icon) : icon);
}

void TitleBar::SetActive(bool active)
{
    // A repeated call must not reach the loop below: a second inversion would put the icons out of
    // step with m_active.
    if (m_active == active) {
        return;
    }
    m_active = active;
    QPalette palette = m_titleLabel->palette();
    const QColor color = palette.color(active ? QPalette::HighlightedText : QPalette::Text);
    // Only the label's foreground role is overwritten. The HighlightedText and Text roles read
    // above keep their colours, so the next change of state can still pick from them.
    palette.setBrush(QPalette::All, m_titleLabel->foregroundRole(), color);
    m_titleLabel->setPalette(palette);
    for (QToolButton* button : {m_menuButton, m_pinButton, m_closeButton}) {
        button->setIcon(InvertIcon(button->icon()));
    }
    // The background fill in paintEvent depends on m_active, so the bar has to be painted again.
    update();
}

void TitleBar::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(m_active ? QPalette::Highlight : QPalette::Window));
}

bool TitleBar::CanStartDrag(const QPoint& pressPosition, const QPoint& cursorPosition) const
{
    // Horizontal and vertical movement add up: with a drag distance of 10, a move by (6, 4) is
    // enough.
    return (pressPosition - cursorPosition).manhattanLength() >= QApplication::startDragDistance();
}

QWidget* TitleBar::MakeFloatingWindow()
{
    Frame* frame = FindFrame(parentWidget());
    return frame ? frame->MakeFloating() : nullptr;
}

QPoint TitleBar::GetDragOffset(const QPoint& globalPressPosition) const
{
    return mapFromGlobal(globalPressPosition);
}

} // namespace hl::dock
