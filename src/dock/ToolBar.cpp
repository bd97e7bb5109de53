#include "dock/ToolBar.h"

#include "dock/Frame.h"
#include "dock/ToolButton.h"

#include <QAction>

namespace hl::dock {

ToolBar::ToolBar(Qt::DockWidgetArea area, QWidget* parent)
    : QToolBar(parent)
    , m_area(area)
{
    const bool vertical = area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
    setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
    setMovable(false);
    setFloatable(false);
    hide();
}

bool ToolBar::Contains(const Frame& frame) const
{
    return m_frames.contains(const_cast<Frame*>(&frame));
}

QAction* ToolBar::GetAction(const Frame& frame) const
{
    return m_frames.value(const_cast<Frame*>(&frame), nullptr);
}

void ToolBar::AddFrame(Frame& frame)
{
    if (Contains(frame)) {
        return;
    }
    Frame* pinned = &frame;
    connect(pinned, &QObject::destroyed, this, [this, pinned] {
        if (QAction* action = m_frames.take(pinned)) {
            removeAction(action);
            delete action;
        }
        setVisible(!m_frames.isEmpty());
    });
    auto* button = new ToolButton(orientation(), this);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setText(frame.windowTitle());
    button->setIcon(frame.windowIcon());
    connect(pinned, &QWidget::windowTitleChanged, button, &QToolButton::setText);
    connect(pinned, &QWidget::windowIconChanged, button, &QToolButton::setIcon);
    QAction* action = addWidget(button);
    action->setData(frame.objectName());
    connect(button, &QToolButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::triggered, this, [this, pinned] { TogglePopup(*pinned); });
    m_frames.insert(pinned, action);
    frame.setParent(parentWidget());
    show();
}

void ToolBar::RemoveFrame(Frame& frame)
{
    QAction* action = m_frames.take(&frame);
    if (!action) {
        return;
    }
    disconnect(&frame, nullptr, this, nullptr);
    removeAction(action);
    delete action;
    if (m_frames.isEmpty()) {
        hide();
    }
}

void ToolBar::Clear()
{
    const auto frames = m_frames;
    for (auto it = frames.begin(); it != frames.end(); ++it) {
        disconnect(it.key(), nullptr, this, nullptr);
    }
    m_frames.clear();
    clear();
    for (auto it = frames.begin(); it != frames.end(); ++it) {
        delete it.key();
    }
    hide();
}

void ToolBar::TogglePopup(Frame& frame)
{
    if (frame.isVisible()) {
        frame.hide();
        return;
    }
    const QRect bar = geometry();
    QRect rect = frame.geometry();
    switch (m_area) {
    case Qt::LeftDockWidgetArea:
        rect = QRect(bar.topRight(), QSize(rect.width(), bar.height()));
        break;
    case Qt::RightDockWidgetArea:
        rect = QRect(QPoint(bar.left() - rect.width() + 1, bar.top()), QSize(rect.width(), bar.height()));
        break;
    case Qt::TopDockWidgetArea:
        rect = QRect(bar.bottomLeft(), QSize(bar.width(), rect.height()));
        break;
    default:
        rect = QRect(QPoint(bar.left(), bar.top() - rect.height() + 1), QSize(bar.width(), rect.height()));
        break;
    }
    frame.setGeometry(rect);
    frame.show();
    frame.raise();
    frame.setFocus(Qt::OtherFocusReason);
}

void ToolBar::resizeEvent(QResizeEvent* event)
{
    QToolBar::resizeEvent(event);
    const bool vertical = orientation() == Qt::Vertical;
    for (auto it = m_frames.begin(); it != m_frames.end(); ++it) {
        Frame* frame = it.key();
        if (!frame->isVisible()) {
            continue;
        }
        if (vertical) {
            frame->resize(frame->width(), height());
        } else {
            frame->resize(width(), frame->height());
        }
    }
}

} // namespace hl::dock
