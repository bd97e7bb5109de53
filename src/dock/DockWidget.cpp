/*
 * Moves a dock widget between closed, docked, floating and pinned. The state is not stored but
 * read from the nearest Frame among the parents; having none means closed. RememberPosition notes
 * the frame name, tab index and window rectangle before the widget leaves, and Dock and Float use
 * that note to return to the same frame, to its placeholder or to a new place. Showing a closed
 * widget reopens it through one of these two, and closing asks the content first and then takes
 * the widget out of its frame.
 */
#include "dock/DockWidget.h"

#include "dock/ScreenFit.h"
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "dock/CentralDropArea.h"
#include "dock/DockManager.h"
#include "dock/DropArea.h"
#include "dock/FloatingWindow.h"
#include "dock/Frame.h"
#include "dock/Placeholder.h"
#include "utils/Exception.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <QScreen>
#include <QVBoxLayout>

namespace hl::dock {

QRect GetScreenRect(const QWidget& widget)
{
    return {widget.mapToGlobal(QPoint(0, 0)), widget.size()};
}

DockWidget::DockWidget(const QString& name, QWidget* parent)
    : QWidget(parent)
{
    // Must precede DockWidgetCreated at the end of the constructor, as the registry asserts that
    // the name is set and unique.
    setObjectName(name);
    setFocusPolicy(Qt::ClickFocus);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_toggleAction = new QAction(this);
    m_toggleAction->setCheckable(true);
    m_toggleAction->setChecked(true);
    connect(this, &QWidget::windowTitleChanged, m_toggleAction, &QAction::setText);
    connect(this, &QWidget::windowIconChanged, m_toggleAction, &QAction::setIcon);
    // triggered comes from an activation and not from setChecked(), so the calls elsewhere that
    // sync the check mark do not open or close the widget.
    connect(m_toggleAction, &QAction::triggered, this, [this](bool checked) {
        if (checked) {
            show();
        } else {
            close();
        }
    });
    DockManager::GetInstance().DockWidgetCreated(*this);
}

DockWidget::~DockWidget()
{
    if (Frame* frame = GetFrame()) {
        frame->RemoveDockWidget(*this);
    }
    DockManager::GetInstance().DockWidgetDestroyed(*this);
    // A content widget that is still a child is deleted by ~QWidget, when the members of this
    // class are already gone; the destroyed lambda would then run on dead members.
    DisconnectWidget();
}

void DockWidget::DisconnectWidget()
{
    for (const auto& connection : m_widgetConnections) {
        disconnect(connection);
    }
    m_widgetConnections.clear();
}

void DockWidget::SetWidget(QWidget* widget)
{
    if (widget == m_widget) {
        return;
    }
    if (m_widget) {
        m_layout->removeWidget(m_widget);
        DisconnectWidget();
    }
    m_widget = widget;
    if (!widget) {
        setWindowTitle(QString());
        setWindowIcon(QIcon());
        setFocusProxy(nullptr);
        return;
    }
    m_layout->addWidget(widget);
    setWindowTitle(widget->windowTitle());
    setWindowIcon(widget->windowIcon());
    m_widgetConnections << connect(widget, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
    m_widgetConnections << connect(widget, &QWidget::windowIconChanged, this, &QWidget::setWindowIcon);
    m_widgetConnections << connect(widget, &QObject::destroyed, this, [this] {
        DisconnectWidget();
        setWindowTitle(QString());
        setWindowIcon(QIcon());
    });
    setFocusProxy(widget);
}

Frame* DockWidget::GetFrame() const
{
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* frame = qobject_cast<Frame*>(ancestor)) {
            return frame;
        }
    }
    return nullptr;
}

bool DockWidget::IsClosed() const
{
    return GetFrame() == nullptr;
}

bool DockWidget::IsDocked() const
{
    Frame* frame = GetFrame();
    return frame && frame->IsDocked();
}

bool DockWidget::IsFloating() const
{
    Frame* frame = GetFrame();
    return frame && frame->IsFloating();
}

bool DockWidget::IsPinned() const
{
    Frame* frame = GetFrame();
    return frame && frame->IsPinned();
}

// Has to run while the widget is still in its frame, as a closed widget has nothing to record. A
// pinned frame matches neither branch, so both earlier notes survive pinning.
void DockWidget::RememberPosition()
{
    Frame* frame = GetFrame();
    if (!frame) {
        return;
    }
    const int state = frame->GetState();
    if (state == Frame::StateFloating) {
        m_floating = true;
        m_floatingPosition.frameName = frame->objectName();
        m_floatingPosition.index = frame->GetDockWidgetIndex(*this);
        FloatingWindow* window = frame->GetFloatingWindow();
        m_floatingPosition.rect = window ? window->geometry() : QRect();
    } else if (state == Frame::StateDocked) {
        m_floating = false;
        m_dockedPosition.frameName = frame->objectName();
        m_dockedPosition.index = frame->GetDockWidgetIndex(*this);
        m_dockedPosition.rect = QRect();
    }
}

// Returns the remembered frame if it still exists. If not, a new frame takes the same name, which
// lets it fill the placeholder of that name. If it is the frame the widget is in now, a fresh one
// is made, because the widget has to leave. A position never recorded has an empty name, which
// matches no registered frame.
Frame* DockWidget::FindOrCreateTargetFrame(const Position& position)
{
    Frame* frame = DockManager::GetInstance().GetFrame(position.frameName);
    if (!frame) {
        return new Frame(position.frameName, false);
    }
    if (frame == GetFrame()) {
        return new Frame(QString(), false);
    }
    return frame;
}

void DockWidget::Dock()
{
    if (IsDocked()) {
        return;
    }
    if (IsPinned()) {
        Unpin();
    }
    RememberPosition();
    DockManager& manager = DockManager::GetInstance();
    Frame* target = FindOrCreateTargetFrame(m_dockedPosition);
    // A placeholder under the remembered name marks the old slot; the target takes it over unless
    // it already sits in a drop area.
    if (Placeholder* placeholder = manager.GetPlaceholder(m_dockedPosition.frameName); placeholder && !target->GetDropArea()) {
        Placeholder::GetDropArea(*placeholder)->ReplaceWithFrame(*placeholder, *target);
    }
    if (Frame* current = GetFrame(); current && current != target) {
        current->RemoveDockWidgetImpl(*this, true);
    }
    target->AddDockWidget(*this, m_dockedPosition.index);
    target->SetCurrentDockWidget(*this);
    if (target->GetDropArea()) {
        return;
    }
    CentralDropArea* central = manager.GetCentralDropArea();
    if (!central) {
        HL_ASSERT(false);
    }
    central->AddFrameAsTabs(*target);
}

FloatingWindow* DockWidget::Float()
{
    if (IsFloating()) {
        return GetFrame()->GetFloatingWindow();
    }
    if (IsPinned()) {
        Unpin();
    }
    RememberPosition();
    DockManager& manager = DockManager::GetInstance();
    Frame* current = GetFrame();
    Frame* target = FindOrCreateTargetFrame(m_floatingPosition);
    if (target->IsFloating()) {
        // The frame remembered for floating still floats with other dock
        // widgets: join it as a tab and leave its window where it is.
        if (current) {
            current->RemoveDockWidgetImpl(*this, true);
        }
        target->AddDockWidget(*this, m_floatingPosition.index);
        return target->GetFloatingWindow();
    }
    Placeholder* placeholder = manager.GetPlaceholder(m_floatingPosition.frameName);
    bool placed = false;
    // Taking over the placeholder puts the frame back into an existing drop area, so placed keeps
    // the code below from setting a new geometry.
    if (placeholder && !target->GetDropArea()) {
        Placeholder::GetDropArea(*placeholder)->ReplaceWithFrame(*placeholder, *target);
        placed = true;
    }
    QRect rect;
    if (!placed) {
        // The last floating rectangle comes first, then the screen place of the docked frame, then
        // the size hint centred on a screen. This is settled before the widget leaves its frame,
        // while that frame still has its place.
        if (m_floatingPosition.rect.isValid()) {
            rect = m_floatingPosition.rect;
        } else if (current && current->IsDocked()) {
            rect = GetScreenRect(*current);
        }
    }
    if (current && current != target) {
        current->RemoveDockWidgetImpl(*this, true);
    }
    target->AddDockWidget(*this, m_floatingPosition.index);
    QScreen* centreOn = nullptr;
    if (!placed) {
        if (!rect.isValid()) {
            centreOn = target->screen() ? target->screen() : QGuiApplication::primaryScreen();
            rect = QRect(QPoint(), target->sizeHint());
            // With an available area of 1920 by 1040 at the origin the centre is (959, 519), so a
            // 400 by 300 hint gets its corner at (760, 370).
            rect.moveCenter(centreOn->availableGeometry().center());
        }
        target->setGeometry(FitToScreens(rect));
    }
    FloatingWindow* window = target->MakeFloating();
    if (centreOn) {
        // The shown window may have grown to what its frame needs: centre it again.
        QRect shown = window->geometry();
        shown.moveCenter(centreOn->availableGeometry().center());
        window->setGeometry(shown);
    }
    return window;
}

void DockWidget::Pin(Qt::DockWidgetArea side)
{
    if (IsPinned()) {
        return;
    }
    HL_ASSERT(IsDocked());
    CentralDropArea* central = DockManager::GetInstance().GetCentralDropArea();
    if (!central) {
        return;
    }
    RememberPosition();
    Frame* oldFrame = GetFrame();
    HL_ASSERT(oldFrame);
    // Measured before the removal, while the old frame still has the widget in it.
    const QRect rect = GetScreenRect(*oldFrame);
    oldFrame->RemoveDockWidgetImpl(*this, true);
    auto* frame = new Frame(QString(), false);
    frame->hide();
    frame->AddDockWidget(*this);
    frame->setGeometry(rect);
    central->Pin(*frame, rect, side);
}

void DockWidget::Unpin()
{
    if (!IsPinned()) {
        return;
    }
    HL_ASSERT(GetFrame());
    if (CentralDropArea* central = DockManager::GetInstance().GetCentralDropArea()) {
        central->Unpin(*GetFrame());
    }
}

void DockWidget::ForceClose()
{
    if (!IsClosed()) {
        // The flag makes closeEvent go on even if the content refuses; the content is still asked.
        m_forceClose = true;
        close();
        m_forceClose = false;
    }
    HL_ASSERT(IsClosed());
}

void DockWidget::Reset()
{
    if (!IsClosed()) {
        ForceClose();
    }
    // Cleared after the close, because closing records the position again.
    m_floating = true;
    m_dockedPosition = Position();
    m_floatingPosition = Position();
}

// Unlike Float, ignores the remembered places and builds a new frame each time, so a tab can be
// split off from a window that already floats.
FloatingWindow* DockWidget::MakeFloating()
{
    RememberPosition();
    auto* frame = new Frame(QString(), false);
    if (Frame* oldFrame = GetFrame()) {
        frame->setGeometry(GetScreenRect(*oldFrame));
        oldFrame->RemoveDockWidgetImpl(*this, !oldFrame->IsFloating());
    }
    frame->AddDockWidget(*this);
    return frame->MakeFloating();
}

Frame* DockWidget::GetOrCreateFrame()
{
    if (Frame* frame = GetFrame()) {
        return frame;
    }
    auto* frame = new Frame(QString(), false);
    frame->AddDockWidget(*this);
    return frame;
}

void DockWidget::AddTab(DockWidget& other)
{
    GetOrCreateFrame()->AddDockWidget(other);
}

bool DockWidget::event(QEvent* event)
{
    const bool result = QWidget::event(event);
    // Entering or leaving a frame changes the parent, so the check mark is brought up to date
    // here.
    if (event->type() == QEvent::ParentChange) {
        m_toggleAction->setChecked(!IsClosed());
    }
    return result;
}

void DockWidget::closeEvent(QCloseEvent* event)
{
    Frame* frame = GetFrame();
    if (!frame) {
        event->accept();
        return;
    }
    bool accepted = true;
    if (m_widget) {
        // A close event starts out accepted, so the content has to call ignore() on it to veto the
        // close.
        QCloseEvent contentEvent;
        QApplication::sendEvent(m_widget, &contentEvent);
        accepted = contentEvent.isAccepted();
    }
    if (!accepted && !m_forceClose) {
        event->ignore();
        // A click on the toggle action has already cleared the check mark, so a veto must set it
        // again.
        m_toggleAction->setChecked(true);
        return;
    }
    RememberPosition();
    frame->RemoveDockWidgetImpl(*this, true);
    m_toggleAction->setChecked(false);
    event->accept();
}

void DockWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (Frame* frame = GetFrame()) {
        HL_ASSERT(!IsClosed());
        if (frame->GetDockWidgetIndex(*this) != -1) {
            frame->SetCurrentDockWidget(*this);
        }
        // A frame without a parent would open as a window of its own if shown here.
        if (frame->parentWidget() && !frame->IsPinned()) {
            frame->show();
        }
    } else {
        HL_ASSERT(IsClosed());
        // m_floating starts as true, so a widget that was never placed floats when first shown.
        if (m_floating) {
            Float();
        } else {
            Dock();
        }
    }
    m_toggleAction->setChecked(true);
}

void DockWidget::SaveState(QXmlStreamWriter& xml) const
{
    xml.writeStartElement(QStringLiteral("DockWidget"));
    xml.writeAttribute(QStringLiteral("id"), objectName());
    xml.writeEndElement();
}

void DockWidget::RestoreState(QXmlStreamReader& xml)
{
    // Only the id is written, so there is nothing to read, but the element must be consumed to
    // leave the reader at its end tag for the caller.
    xml.skipCurrentElement();
}

} // namespace hl::dock
