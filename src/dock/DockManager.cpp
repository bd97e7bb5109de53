/*
 * Registers dock widgets, frames and placeholders by object name and drop areas by order of
 * creation, and saves, rebuilds and searches the layout through that registry. The entries are raw
 * pointers, so each Created call needs its Destroyed call before the object is gone. SaveState
 * lets each drop area write itself into one XML text; RestoreState checks such a text, tears the
 * present layout down and builds the new one from the elements. An event filter stamps top-level
 * windows as they come forward, and FindDropArea compares the stamps where windows overlap.
 */
#include "dock/DockManager.h"
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "dock/CentralDropArea.h"
#include "dock/DockStateCheck.h"
#include "dock/DockWidget.h"
#include "dock/DropArea.h"
#include "dock/FloatingWindow.h"
#include "dock/Frame.h"
#include "dock/Placeholder.h"
#include "utils/Exception.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>

#include <algorithm>
#include <memory>

static void InitDockResources()
{
    // Q_INIT_RESOURCE declares an extern function, so it must be used outside any namespace;
    // inside hl::dock the link would fail.
    Q_INIT_RESOURCE(dock);
}

namespace hl::dock {

DockManager::DockManager()
{
    InitDockResources();
}

DockManager& DockManager::GetInstance()
{
    static DockManager instance;
    return instance;
}

QMainWindow* DockManager::GetMainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<QMainWindow*>(widget)) {
            return window;
        }
    }
    return nullptr;
}

void DockManager::DockWidgetCreated(DockWidget& widget)
{
    HL_ASSERT(!widget.objectName().isEmpty());
    // Names must be unique: insert() would replace the earlier entry, and destroying either widget
    // would then drop the other from the registry.
    HL_ASSERT(m_dockWidgets.find(widget.objectName()) == m_dockWidgets.end());
    m_dockWidgets.insert(widget.objectName(), &widget);
}

void DockManager::DockWidgetDestroyed(DockWidget& widget)
{
    HL_ASSERT(!widget.objectName().isEmpty());
    HL_ASSERT(m_dockWidgets.find(widget.objectName()) != m_dockWidgets.end());
    // The entry is found by the current object name, so a widget must not be renamed while it is
    // registered.
    m_dockWidgets.remove(widget.objectName());
}

void DockManager::FrameCreated(Frame& widget)
{
    HL_ASSERT(!widget.objectName().isEmpty());
    HL_ASSERT(m_frames.find(widget.objectName()) == m_frames.end());
    m_frames.insert(widget.objectName(), &widget);
}

void DockManager::FrameDestroyed(Frame& widget)
{
    HL_ASSERT(!widget.objectName().isEmpty());
    HL_ASSERT(m_frames.find(widget.objectName()) != m_frames.end());
    m_frames.remove(widget.objectName());
}

void DockManager::PlaceholderCreated(Placeholder& widget)
{
    HL_ASSERT(!widget.objectName().isEmpty());
    HL_ASSERT(m_placeholders.find(widget.objectName()) == m_placeholders.end());
    m_placeholders.insert(widget.objectName(), &widget);
}

void DockManager::PlaceholderDestroyed(Placeholder& widget)
{
    HL_ASSERT(!widget.objectName().isEmpty());
    HL_ASSERT(m_placeholders.find(widget.objectName()) != m_placeholders.end());
    m_placeholders.remove(widget.objectName());
}

void DockManager::DropAreaCreated(DropArea& widget)
{
    HL_ASSERT(std::find(m_dropAreas.begin(), m_dropAreas.end(), &widget) == m_dropAreas.end());
    m_dropAreas.push_back(&widget);
}

void DockManager::DropAreaDestroyed(DropArea& widget)
{
    auto found = std::find(m_dropAreas.begin(), m_dropAreas.end(), &widget);
    HL_ASSERT(found != m_dropAreas.end());
    m_dropAreas.erase(found);
    m_raiseStamps.remove(&widget);
}

void DockManager::CentralDropAreaCreated(CentralDropArea& widget)
{
    HL_ASSERT(!m_centralDropArea);
    m_centralDropArea = &widget;
}

void DockManager::CentralDropAreaDestroyed(CentralDropArea& widget)
{
    HL_ASSERT(m_centralDropArea == &widget);
    m_centralDropArea = nullptr;
}

DockWidget* DockManager::GetDockWidget(const QString& name) const
{
    return m_dockWidgets.value(name, nullptr);
}

Frame* DockManager::GetFrame(const QString& name) const
{
    return m_frames.value(name, nullptr);
}

Placeholder* DockManager::GetPlaceholder(const QString& name) const
{
    return m_placeholders.value(name, nullptr);
}

std::vector<DockWidget*> DockManager::GetDockWidgets() const
{
    return {m_dockWidgets.begin(), m_dockWidgets.end()};
}

std::vector<DropArea*> DockManager::GetDropAreas() const
{
    return m_dropAreas;
}

DockWidget* DockManager::CreateDockWidget(const QString& name) const
{
    return m_factory ? m_factory(name) : nullptr;
}

void DockManager::Clear()
{
    if (m_centralDropArea) {
        m_centralDropArea->Clear(false);
    }
    for (DockWidget* widget : GetDockWidgets()) {
        if (m_dockWidgets.contains(widget->objectName())) {
            widget->Reset();
        }
    }
}

void DockManager::TrackWindow(QWidget& window)
{
    window.installEventFilter(this);
    // Installing the filter again is harmless, but a second pass through this block would reset
    // the stamp and add another connection. The starting stamp 0 ranks below every real one, since
    // m_nextStamp starts at 1.
    if (!m_raiseStamps.contains(&window)) {
        m_raiseStamps.insert(&window, 0);
        // Without this, a new window allocated at the same address would inherit the old stamp.
        connect(&window, &QObject::destroyed, this, [this](QObject* object) { m_raiseStamps.remove(object); });
    }
}

bool DockManager::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::ZOrderChange:
    case QEvent::WindowActivate:
        // A tracked widget may have been put inside another window since, and then no longer takes
        // part in the raise order.
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
            m_raiseStamps[watched] = m_nextStamp++;
        }
        break;
    default:
        break;
    }
    return false;
}

DropArea* DockManager::FindDropArea(const QPoint& globalPosition, QWidget* dragged)
{
    if (!dragged) {
        return nullptr;
    }
    QWidget* draggedWindow = dragged->window();
    DropArea* best = nullptr;
    quint64 bestStamp = 0;
    for (DropArea* area : m_dropAreas) {
        QWidget* window = area->window();
        if (window == draggedWindow || area == dragged) {
            continue;
        }
        // Tracking comes before the visibility test, so a window that is hidden now still gets a
        // stamp when it is shown later.
        if (!m_raiseStamps.contains(window)) {
            TrackWindow(*window);
        }
        if (!window->isVisible() || !window->frameGeometry().contains(globalPosition)) {
            continue;
        }
        const quint64 stamp = m_raiseStamps.value(window);
        // The test of best lets a window with stamp 0 win when no other qualifies. With stamps 0,
        // 5 and 3 the second is chosen; on equal stamps the area created first stays.
        if (!best || stamp > bestStamp) {
            best = area;
            bestStamp = stamp;
        }
    }
    return best;
}

QString DockManager::SaveState() const
{
    QString text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(4);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("DockState"));
    for (DropArea* area : m_dropAreas) {
        area->SaveState(xml);
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return text;
}

void DockManager::TearDownLayout()
{
    // Walks a copy, because each deletion takes its entry out of m_dropAreas through
    // DropAreaDestroyed.
    for (DropArea* area : GetDropAreas()) {
        if (area != m_centralDropArea) {
            delete area;
        }
    }
    HL_ASSERT((!m_centralDropArea && m_dropAreas.empty()) ||
              (m_centralDropArea && m_dropAreas.size() == 1 && *m_dropAreas.begin() == m_centralDropArea));
    // Deletes the frames that are left, such as those in the central area. Each deletion must
    // unregister its frame through FrameDestroyed, or the loop would not end; begin() is read
    // afresh because the hash has changed.
    while (!m_frames.isEmpty()) {
        delete m_frames.begin().value();
    }
}

void DockManager::RestoreState(const QString& text)
{
    if (text.isEmpty()) {
        return;
    }
    DockStateCheck::Check(text, m_centralDropArea != nullptr);
    TearDownLayout();
    QXmlStreamReader xml(text);
    if (xml.readNextStartElement() && xml.name() == QLatin1String("DockState")) {
        // readNextStartElement stops at the end tag of the enclosing element, so each branch has
        // to consume its own element completely; otherwise inner elements would be taken for
        // top-level ones.
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("CentralDropArea")) {
                HL_ASSERT(m_centralDropArea);
                m_centralDropArea->RestoreState(xml);
            } else if (xml.name() == QLatin1String("FloatingWindow")) {
                // Held by a unique_ptr so that the window is also deleted if RestoreState throws.
                auto window = std::make_unique<FloatingWindow>();
                window->RestoreState(xml);
                // A window whose frames were all left out is not kept empty on screen.
                if (!window->GetFrames().empty()) {
                    window.release();
                }
            } else {
                xml.skipCurrentElement();
            }
        }
    }
    // A text without a CentralDropArea element, for example one with floating windows only, leaves
    // the central area with no frame after the teardown.
    if (m_centralDropArea && !m_centralDropArea->GetCentralFrame()) {
        m_centralDropArea->CreateCentralFrame();
    }
}

} // namespace hl::dock
