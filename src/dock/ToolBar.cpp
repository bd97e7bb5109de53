#include "dock/ToolBar.h"
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "dock/Frame.h"
#include "dock/ToolButton.h"
#include "dock/DockManager.h"
#include "utils/Exception.h"

#include <memory>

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

void ToolBar::SaveState(QXmlStreamWriter& xml) const
{
    xml.writeStartElement(QStringLiteral("ToolBar"));
    xml.writeAttribute(QStringLiteral("area"), QString::number(int(m_area)));
    for (QAction* action : actions()) {
        Frame* frame = DockManager::GetInstance().GetFrame(action->data().toString());
        HL_ASSERT(frame);
        frame->SaveState(xml);
    }
    xml.writeEndElement();
}

void ToolBar::RestoreState(QXmlStreamReader& xml)
{
    Clear();
    HL_ASSERT(xml.attributes().value(QLatin1String("area")).toInt() == int(m_area));
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("Frame")) {
            xml.skipCurrentElement();
            continue;
        }
        const auto attributes = xml.attributes();
        auto frame = std::make_unique<Frame>(attributes.value(QLatin1String("id")).toString(),
                                             attributes.value(QLatin1String("documentMode")).toInt() != 0);
        frame->RestoreState(xml);
        if (frame->GetDockWidgetCount() == 0) {
            continue;
        }
        Frame* pinned = frame.release();
        AddFrame(*pinned);
        pinned->hide();
        pinned->UpdateActions();
    }
}

} // namespace hl::dock
