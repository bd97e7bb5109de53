/*
 * Keeps a button for every pinned frame and pops the frame up beside the bar when it is clicked.
 * m_frames maps a frame to the action that carries its button, and the bar is visible only while
 * frames are pinned. The frames become children of the bar's parent, so popup geometry and bar
 * geometry share one coordinate system. Saving follows the actions, and restoring clears the bar,
 * then builds the frames anew and adds them through AddFrame.
 */
#include "dock/ToolBar.h"
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "dock/Frame.h"
#include "dock/ToolButton.h"
#include "dock/DockManager.h"
#include "utils/Exception.h"

#include <algorithm>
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
    // When this runs, the frame is down to its QObject part, so the pointer serves only as a key
    // and is not followed.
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
    // The returned action owns the button, so deleting the action deletes the button and its
    // connections too.
    QAction* action = addWidget(button);
    // SaveState finds the frame again by this name, so the object name must not change while the
    // frame is pinned.
    action->setData(frame.objectName());
    connect(button, &QToolButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::triggered, this, [this, pinned] { TogglePopup(*pinned); });
    m_frames.insert(pinned, action);
    // Giving a widget a new parent hides it, so a newly pinned frame waits for its button to be
    // clicked.
    frame.setParent(parentWidget());
    show();
}

void ToolBar::RemoveFrame(Frame& frame)
{
    QAction* action = m_frames.take(&frame);
    if (!action) {
        return;
    }
    // The frame lives on after unpinning. Without this, pinning it again would leave two destroyed
    // handlers.
    disconnect(&frame, nullptr, this, nullptr);
    removeAction(action);
    delete action;
    if (m_frames.isEmpty()) {
        hide();
    }
}

void ToolBar::Clear()
{
    // Unlike RemoveFrame, this deletes the frames. It works from a copy with the handlers cut and
    // m_frames already empty, so nothing touches the map while frames are being destroyed.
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
    // The bar may have moved or grown while the frame was hidden, since PlaceVisiblePopups passes
    // over hidden frames.
    frame.setGeometry(GetPopupGeometry(frame));
    frame.show();
    frame.raise();
    frame.setFocus(Qt::OtherFocusReason);
}

QRect ToolBar::GetPopupGeometry(const Frame& frame) const
{
    // A frame keeps the size it had when pinned or last resized; one that was
    // never laid out (a restored one) takes the size it asks for. Either way
    // it is never smaller than its contents allow, nor larger than the area.
    QSize own = frame.testAttribute(Qt::WA_Resized) ? frame.size() : frame.sizeHint();
    // The limit to the area is applied later, in the switch, and wins over this minimum.
    own = own.expandedTo(frame.minimumSizeHint());
    const QRect bar = geometry();
    // Without a parent the area is as large as a widget can be, which in practice sets no limit.
    const QRect area = parentWidget() ? parentWidget()->rect() : QRect(QPoint(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    switch (m_area) {
    case Qt::LeftDockWidgetArea: {
        // The popup shares one pixel column with the bar. With bar.right() at 23 and area.right()
        // at 779, up to 757 pixels fit, from 23 to 779.
        const int width = std::min(own.width(), area.right() - bar.right() + 1);
        return QRect(bar.topRight(), QSize(width, bar.height()));
    }
    case Qt::RightDockWidgetArea: {
        const int width = std::min(own.width(), bar.left() + 1);
        // Here the popup's right edge lies on the bar's left edge: with bar.left() at 756 and a
        // width of 300 it spans 457 to 756.
        return QRect(QPoint(bar.left() - width + 1, bar.top()), QSize(width, bar.height()));
    }
    case Qt::TopDockWidgetArea: {
        const int height = std::min(own.height(), area.bottom() - bar.bottom() + 1);
        return QRect(bar.bottomLeft(), QSize(bar.width(), height));
    }
    default: {
        const int height = std::min(own.height(), bar.top() + 1);
        return QRect(QPoint(bar.left(), bar.top() - height + 1), QSize(bar.width(), height));
    }
    }
}

void ToolBar::PlaceVisiblePopups()
{
    for (auto it = m_frames.begin(); it != m_frames.end(); ++it) {
        Frame* frame = it.key();
        if (frame->isVisible()) {
            frame->setGeometry(GetPopupGeometry(*frame));
        }
    }
}

void ToolBar::resizeEvent(QResizeEvent* event)
{
    QToolBar::resizeEvent(event);
    PlaceVisiblePopups();
}

void ToolBar::moveEvent(QMoveEvent* event)
{
    QToolBar::moveEvent(event);
    PlaceVisiblePopups();
}

void ToolBar::SaveState(QXmlStreamWriter& xml) const
{
    xml.writeStartElement(QStringLiteral("ToolBar"));
    xml.writeAttribute(QStringLiteral("area"), QString::number(int(m_area)));
    // The actions keep the order of the buttons, which the hash does not.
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
    // The attribute is read from the current element, so the reader must stand on the bar's start
    // element.
    HL_ASSERT(xml.attributes().value(QLatin1String("area")).toInt() == int(m_area));
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("Frame")) {
            xml.skipCurrentElement();
            continue;
        }
        const auto attributes = xml.attributes();
        // The frame stays in the unique_ptr until it proves to hold dock widgets, so an exception
        // or an empty frame deletes it.
        auto frame = std::make_unique<Frame>(attributes.value(QLatin1String("id")).toString(),
                                             attributes.value(QLatin1String("documentMode")).toInt() != 0);
        frame->RestoreState(xml);
        if (frame->GetDockWidgetCount() == 0) {
            continue;
        }
        Frame* pinned = frame.release();
        AddFrame(*pinned);
        // A restored frame starts closed up, with just its button showing.
        pinned->hide();
        pinned->UpdateActions();
    }
}

} // namespace hl::dock
