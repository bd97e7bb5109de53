/*
 * Keeps a top-level drop area in step with the frames it holds. Adding a frame, removing one or
 * taking the whole tree refreshes the caption, and an emptied window is scheduled for deletion.
 * That deletion has two phases: the window is hidden and reported as gone at once, but deleted
 * only from the event loop, so a frame that arrives in between can bring it back. The flag
 * m_deletionPending ties the two phases together.
 */
#include "dock/FloatingWindow.h"

#include "dock/ScreenFit.h"

#include "dock/DragManager.h"
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "dock/DockManager.h"
#include "dock/Frame.h"
#include "dock/Placeholder.h"

#include <QCloseEvent>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

namespace hl::dock {

FloatingWindow::FloatingWindow()
    : DropArea(Qt::Horizontal, DockManager::GetMainWindow())
{
    // The window has the main window as its parent, so without this flag it would be embedded
    // there as a child.
    setWindowFlags(Qt::Window);
    installEventFilter(&DragManager::GetInstance());
    DockManager::GetInstance().TrackWindow(*this);
}

FloatingWindow::~FloatingWindow()
{
    // The links are cut before the tree goes, so that a title change during teardown isn't passed
    // on through them.
    for (const auto& connection : m_titleConnections) {
        disconnect(connection);
    }
    DestroyTree();
}

// Mirrors title and icon of the only frame and follows their changes; with no frame or several,
// both are cleared. The links are rebuilt on each call, as otherwise a former frame could go on
// renaming the window.
void FloatingWindow::UpdateTitle()
{
    for (const auto& connection : m_titleConnections) {
        disconnect(connection);
    }
    m_titleConnections.clear();
    if (GetFrames().size() == 1) {
        Frame* frame = GetFrames().front();
        setWindowTitle(frame->windowTitle());
        setWindowIcon(frame->windowIcon());
        m_titleConnections << connect(frame, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
        m_titleConnections << connect(frame, &QWidget::windowIconChanged, this, &QWidget::setWindowIcon);
    } else {
        setWindowTitle(QString());
        setWindowIcon(QIcon());
    }
}

void FloatingWindow::FrameAdded(Frame* frame)
{
    DropArea::FrameAdded(frame);
    CancelDeletion();
    UpdateTitle();
}

void FloatingWindow::FrameRemoved(Frame* frame)
{
    DropArea::FrameRemoved(frame);
    UpdateTitle();
    if (GetFrames().empty()) {
        ScheduleDeletion();
    }
}

Splitter* FloatingWindow::TakeRootWidget()
{
    Splitter* root = DropArea::TakeRootWidget();
    UpdateTitle();
    ScheduleDeletion();
    return root;
}

void FloatingWindow::ScheduleDeletion()
{
    // A second call while deletion is pending does nothing, so DropAreaDestroyed() is reported
    // once until CancelDeletion() undoes it.
    if (m_deletionPending) {
        return;
    }
    m_deletionPending = true;
    DockManager::GetInstance().DropAreaDestroyed(*this);
    for (Placeholder* placeholder : findChildren<Placeholder*>()) {
        placeholder->Withdraw();
    }
    hide();
    // The flag is checked again when the timer fires, because CancelDeletion() may have run by
    // then. With the window as context object, the call is dropped if the window is destroyed
    // first.
    QTimer::singleShot(0, this, [this] {
        if (m_deletionPending) {
            deleteLater();
        }
    });
}

void FloatingWindow::CancelDeletion()
{
    // Without a root splitter there is nothing to show, so the window stays pending.
    if (!m_deletionPending || !GetRootSplitter()) {
        return;
    }
    m_deletionPending = false;
    DockManager::GetInstance().DropAreaCreated(*this);
    for (Placeholder* placeholder : findChildren<Placeholder*>()) {
        placeholder->Restore();
    }
    show();
}

void FloatingWindow::closeEvent(QCloseEvent* event)
{
    // Closing a frame can change GetFrames() and delete frames, so the loop runs over a copy of
    // guarded pointers. If the second of three frames refuses, the first stays closed, the third
    // isn't asked and the window stays open.
    std::vector<QPointer<Frame>> frames(GetFrames().begin(), GetFrames().end());
    for (const QPointer<Frame>& frame : frames) {
        if (frame && !frame->close()) {
            event->ignore();
            return;
        }
    }
    DropArea::closeEvent(event);
}

bool FloatingWindow::HidesSingleTitleBar() const
{
#ifdef Q_OS_WIN
    // The native caption drags the window and its frame.
    return true;
#else
    // Window systems keep caption drags to themselves, so the title bar of
    // the only frame stays as the handle that drags the window into docks.
    return false;
#endif
}

bool FloatingWindow::CanStartDrag(const QPoint&, const QPoint&) const
{
    return false;
}

QWidget* FloatingWindow::MakeFloatingWindow()
{
    return this;
}

QPoint FloatingWindow::GetDragOffset(const QPoint& globalPressPosition) const
{
    return mapFromGlobal(globalPressPosition);
}

void FloatingWindow::SaveState(QXmlStreamWriter& xml) const
{
    xml.writeStartElement(QStringLiteral("FloatingWindow"));
    const QRect rect = geometry();
    xml.writeAttribute(QStringLiteral("x"), QString::number(rect.x()));
    xml.writeAttribute(QStringLiteral("y"), QString::number(rect.y()));
    xml.writeAttribute(QStringLiteral("width"), QString::number(rect.width()));
    xml.writeAttribute(QStringLiteral("height"), QString::number(rect.height()));
    DropArea::SaveState(xml);
    xml.writeEndElement();
}

void FloatingWindow::RestoreState(QXmlStreamReader& xml)
{
    // The attributes are copied first, since the reader moves on to the child elements below. A
    // missing one reads as 0.
    const auto attributes = xml.attributes();
    // Saved on another or a larger screen, the window comes back on one of these.
    setGeometry(FitToScreens(QRect(attributes.value(QLatin1String("x")).toInt(),
        attributes.value(QLatin1String("y")).toInt(), attributes.value(QLatin1String("width")).toInt(),
        attributes.value(QLatin1String("height")).toInt())));
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("DropArea")) {
            DropArea::RestoreState(xml);
        } else {
            xml.skipCurrentElement();
        }
    }
    if (!GetFrames().empty()) {
        show();
        // Shown, the window may have grown to what its frames need.
        FitWindowToScreens(*this);
    }
}

} // namespace hl::dock
