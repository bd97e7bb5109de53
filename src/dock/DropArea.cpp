/*
 * Keeps frames in a tree of nested splitters and rebuilds that tree as content is dropped,
 * removed, saved or restored. Each splitter reports its children through ChildAdded and
 * ChildRemoved, and those handlers keep the flat list of frames in step with the tree and refresh
 * the title bars. Insertions meet in InsertFrame, which adds a splitter level when the wanted side
 * runs across the existing one. While a tree is being deleted m_destroying silences the handlers.
 * During a drag the overlay decides the location and target, and Drop acts on what it last found.
 */
#include "dock/DropArea.h"
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "dock/DockManager.h"
#include "dock/DockWidget.h"
#include "dock/DropIndicatorOverlay.h"
#include "dock/FloatingWindow.h"
#include "dock/Frame.h"
#include "dock/Placeholder.h"
#include "dock/Splitter.h"
#include "utils/Exception.h"

#include <QPointer>
#include <QStringList>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace hl::dock {

// The search starts at the parent, so a splitter passed as `widget` yields the one around it, not
// itself. Null comes back when a non-null widget has no splitter above it.
QSplitter* GetSplitterOf(QWidget* widget, QSplitter* root)
{
    if (!widget) {
        return root;
    }
    for (QWidget* ancestor = widget->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* splitter = qobject_cast<QSplitter*>(ancestor)) {
            return splitter;
        }
    }
    return nullptr;
}

DropArea::DropArea(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    // Adding a number to empty margins sets all four sides to the width of a splitter handle.
    layout->setContentsMargins(QMargins() + style()->pixelMetric(QStyle::PM_SplitterWidth, nullptr, this));
    layout->setSpacing(0);
    SetRootSplitter(CreateSplitter(orientation));
    m_overlay = new DropIndicatorOverlay(this);
    // Registered last, so the area already has its root and overlay when the manager learns of it.
    DockManager::GetInstance().DropAreaCreated(*this);
}

DropArea::~DropArea()
{
    // Does nothing if a derived destructor has already run it: the frame list is empty and the
    // root null by then.
    DestroyTree();
    DockManager& manager = DockManager::GetInstance();
    const auto areas = manager.GetDropAreas();
    if (std::find(areas.begin(), areas.end(), this) != areas.end()) {
        manager.DropAreaDestroyed(*this);
    }
}

void DropArea::DestroyTree()
{
    m_destroying = true;
    // Guarded copies, because deleting one frame may take others with it; a guard that has turned
    // null makes the delete a no-op. The member list is emptied first so that it never holds a
    // deleted frame.
    std::vector<QPointer<Frame>> frames(m_frames.begin(), m_frames.end());
    m_frames.clear();
    for (const auto& frame : frames) {
        delete frame.data();
    }
    delete m_root;
    m_root = nullptr;
}

void DropArea::SetRootSplitter(Splitter* root)
{
    if (m_root) {
        // replaceWidget hands back the old layout item, which the caller must delete. The old
        // splitter itself survives as a child of this widget, and callers go on to delete it or
        // move it into the new root.
        delete layout()->replaceWidget(m_root, root);
    } else {
        layout()->addWidget(root);
    }
    m_root = root;
}

void DropArea::Clear(bool)
{
    // The new root takes the old one's place in the layout, which matters
    // where that layout is a grid with the pin bars around the root.
    Splitter* old = m_root;
    SetRootSplitter(CreateSplitter(Qt::Horizontal));
    if (old) {
        std::vector<QPointer<Frame>> frames(m_frames.begin(), m_frames.end());
        // Deleting the old tree makes its splitters report removals. They are ignored here, since
        // the list is already emptied and belongs to the new root.
        m_destroying = true;
        m_frames.clear();
        for (const auto& frame : frames) {
            delete frame.data();
        }
        delete old;
        m_destroying = false;
    }
    m_frames.clear();
}

Splitter* DropArea::CreateSplitter(Qt::Orientation orientation)
{
    auto* splitter = new Splitter(orientation);
    connect(splitter, &Splitter::ChildAdded, this, &DropArea::OnChildAdded);
    connect(splitter, &Splitter::ChildRemoved, this, &DropArea::OnChildRemoved);
    return splitter;
}

void DropArea::UpdateTitleBars()
{
    for (Frame* frame : m_frames) {
        // With two frames both show their titles; when one is left, its title is hidden unless a
        // derived class says otherwise.
        frame->SetTitleBarVisible(m_frames.size() != 1 || !HidesSingleTitleBar());
        frame->UpdateActions();
    }
}

void DropArea::OnChildAdded(QWidget* widget)
{
    if (m_destroying) {
        return;
    }
    auto add = [this](Frame* frame) {
        // A frame can be reported again when the splitter around it is moved within the tree, and
        // FrameAdded asserts that the frame is new.
        if (std::find(m_frames.begin(), m_frames.end(), frame) == m_frames.end()) {
            FrameAdded(frame);
        }
    };
    if (auto* frame = qobject_cast<Frame*>(widget)) {
        add(frame);
    } else if (qobject_cast<QSplitter*>(widget)) {
        // A splitter arrives with its whole subtree, so all frames nested in it are registered,
        // not just its direct children.
        for (Frame* frame : widget->findChildren<Frame*>()) {
            add(frame);
        }
    }
    UpdateTitleBars();
}

void DropArea::OnChildRemoved(QObject* child)
{
    if (m_destroying) {
        return;
    }
    // Works on a copy because FrameRemoved erases from the list. Only addresses are compared, as
    // the child may be partly destroyed and no longer castable to Frame.
    for (Frame* frame : std::vector<Frame*>(m_frames)) {
        if (static_cast<QObject*>(frame) == child) {
            FrameRemoved(frame);
        }
    }
    // A splitter that is being destroyed answers QObject's meta-object here,
    // so only one that is moved elsewhere is searched.
    if (auto* splitter = qobject_cast<QSplitter*>(child)) {
        for (Frame* frame : splitter->findChildren<Frame*>()) {
            if (std::find(m_frames.begin(), m_frames.end(), frame) != m_frames.end()) {
                FrameRemoved(frame);
            }
        }
    }
    UpdateTitleBars();
}

void DropArea::FrameAdded(Frame* frame)
{
    HL_ASSERT(std::find(m_frames.begin(), m_frames.end(), frame) == m_frames.end());
    m_frames.push_back(frame);
}

void DropArea::FrameRemoved(Frame* frame)
{
    auto found = std::find(m_frames.begin(), m_frames.end(), frame);
    HL_ASSERT(found != m_frames.end());
    m_frames.erase(found);
}

Splitter* DropArea::TakeRootWidget()
{
    Splitter* root = m_root;
    if (!root) {
        return nullptr;
    }
    m_root = nullptr;
    // Takes the root out of the layout but leaves it a child of this widget until the caller
    // inserts it elsewhere. The area has no root from here on.
    layout()->removeWidget(root);
    m_frames.clear();
    UpdateTitleBars();
    return root;
}

void DropArea::AddDockWidget(DockWidget& dockWidget, Qt::DockWidgetArea side, QWidget* relative)
{
    InsertFrame(dockWidget.GetOrCreateFrame(), side, relative);
}

void DropArea::InsertFrame(QWidget* widget, Qt::DockWidgetArea side, QWidget* relative)
{
    // Splitters that come from another area report to this one from now on.
    QList<Splitter*> splitters = widget->findChildren<Splitter*>();
    if (auto* splitter = qobject_cast<Splitter*>(widget)) {
        splitters.prepend(splitter);
    }
    for (Splitter* splitter : splitters) {
        // Drops the connections to every receiver, so the former area no longer hears of children
        // added to or removed from these splitters.
        disconnect(splitter, &Splitter::ChildAdded, nullptr, nullptr);
        disconnect(splitter, &Splitter::ChildRemoved, nullptr, nullptr);
        connect(splitter, &Splitter::ChildAdded, this, &DropArea::OnChildAdded);
        connect(splitter, &Splitter::ChildRemoved, this, &DropArea::OnChildRemoved);
    }
    // Two passes are enough: if the splitter runs the wrong way, the first wraps the neighbour, or
    // the whole root when `relative` is null, in a splitter of the other orientation, and the
    // second inserts there. Dropping below B in a horizontal [A, B] first gives [A, vertical [B]],
    // then [A, vertical [B, new]].
    for (int pass = 0; pass < 2; ++pass) {
        QSplitter* splitter = GetSplitterOf(relative, m_root);
        HL_ASSERT(splitter);
        const int index = relative ? splitter->indexOf(relative) : -1;
        const bool horizontal = splitter->orientation() == Qt::Horizontal;
        const bool alongSplitter = horizontal ? (side == Qt::LeftDockWidgetArea || side == Qt::RightDockWidgetArea)
                                              : (side == Qt::TopDockWidgetArea || side == Qt::BottomDockWidgetArea);
        if (alongSplitter) {
            const bool before = side == Qt::LeftDockWidgetArea || side == Qt::TopDockWidgetArea;
            if (before) {
                splitter->insertWidget(relative ? index : 0, widget);
            } else {
                // Without a neighbour the widget goes to the very end; next to one at index 1 it
                // goes to index 2.
                splitter->insertWidget(relative ? index + 1 : splitter->count(), widget);
            }
            return;
        }
        WrapInSplitter(relative, horizontal ? Qt::Vertical : Qt::Horizontal);
    }
    HL_ASSERT(false);
}

Splitter* DropArea::WrapInSplitter(QWidget* widget, Qt::Orientation orientation)
{
    Splitter* splitter = CreateSplitter(orientation);
    if (widget) {
        auto* parent = qobject_cast<Splitter*>(widget->parentWidget());
        HL_ASSERT(parent);
        const int index = parent->indexOf(widget);
        // Saved before the widget leaves, since taking it out and putting the new splitter in
        // redistributes the space. The child count ends up as it was, so sizes such as 200, 300
        // fit again.
        const QList<int> sizes = parent->sizes();
        splitter->addWidget(widget);
        parent->insertWidget(index, splitter);
        parent->setSizes(sizes);
    } else {
        Splitter* old = m_root;
        SetRootSplitter(splitter);
        // Moved only after the new root has taken its place in the layout, which needs the old one
        // still there to be replaced.
        splitter->addWidget(old);
    }
    return splitter;
}

void DropArea::ReplaceWithFrame(Placeholder& placeholder, Frame& frame)
{
    QSplitter* splitter = GetSplitterOf(&placeholder, nullptr);
    HL_ASSERT(splitter);
    auto* parent = qobject_cast<QSplitter*>(placeholder.parentWidget());
    HL_ASSERT(parent);
    parent->replaceWidget(parent->indexOf(&placeholder), &frame);
    // QSplitter::replaceWidget passes the hidden state of the replaced widget on to the new one,
    // and placeholders are hidden, so the frame has to be shown explicitly.
    frame.show();
    delete &placeholder;
}

void DropArea::ReplaceWithPlaceholder(Frame& frame)
{
    auto* splitter = qobject_cast<QSplitter*>(frame.parentWidget());
    if (!splitter) {
        return;
    }
    DockManager& manager = DockManager::GetInstance();
    // An earlier placeholder of the same name goes first, so that the name leads to one position
    // only.
    delete manager.GetPlaceholder(frame.objectName());
    auto* placeholder = new Placeholder(frame.objectName());
    splitter->replaceWidget(splitter->indexOf(&frame), placeholder);
    placeholder->hide();
}

bool DropArea::ContainsFrame(const Frame& frame) const
{
    if (frame.GetDropArea() != this) {
        return false;
    }
    // Belonging to this area is not enough: a splitter must also lie between the frame and the
    // area.
    for (QWidget* ancestor = frame.parentWidget(); ancestor && ancestor != this; ancestor = ancestor->parentWidget()) {
        if (qobject_cast<Splitter*>(ancestor)) {
            return true;
        }
    }
    return false;
}

void DropArea::ShowOverlay(bool show)
{
    m_overlay->setVisible(show);
}

void DropArea::UpdateOverlay(QWidget* dragged, const QPoint& globalPosition)
{
    Frame* target = nullptr;
    // A lone frame is the target wherever the cursor is in the area, margins included; with
    // several, the one under the cursor is, and between frames there is none.
    if (m_frames.size() == 1) {
        target = m_frames.front();
    } else {
        for (Frame* frame : m_frames) {
            if (frame->rect().contains(frame->mapFromGlobal(globalPosition))) {
                target = frame;
                break;
            }
        }
    }
    m_overlay->UpdateDropLocation(dragged, target, globalPosition);
}

void DropArea::Drop(QWidget* dragged, const QPoint&)
{
    auto* window = qobject_cast<FloatingWindow*>(dragged);
    // Hiding the overlay does not clear its location and target, so both are still valid although
    // the drag manager has already hidden it.
    const auto location = m_overlay->GetDropLocation();
    Frame* target = m_overlay->GetTargetFrame();
    if (!window || location == DropIndicatorOverlay::LOCATION_NONE) {
        return;
    }
    if (location == DropIndicatorOverlay::LOCATION_CENTER) {
        if (!target) {
            return;
        }
        // Guarded, because moving the last dock widget out of a frame may delete that frame.
        std::vector<QPointer<Frame>> frames(window->GetFrames().begin(), window->GetFrames().end());
        for (const QPointer<Frame>& frame : frames) {
            if (!frame || frame->GetDockWidgetCount() == 0) {
                continue;
            }
            DockWidget* current = frame->GetCurrentDockWidget();
            // Taking index 0 each time keeps the tabs in order. The loop ends because a dock
            // widget added to the target leaves its old frame.
            while (frame && frame->GetDockWidgetCount() > 0) {
                target->AddDockWidget(*frame->GetDockWidget(0));
            }
            target->SetCurrentDockWidget(*current);
        }
        return;
    }
    QWidget* moved = nullptr;
    // A lone frame is moved by itself, without the splitter around it; several keep their
    // arrangement by moving as a whole tree.
    if (window->GetFrames().size() == 1) {
        moved = window->GetFrames().front();
    } else {
        moved = window->TakeRootWidget();
    }
    if (!moved) {
        return;
    }
    static constexpr Qt::DockWidgetArea sides[] = {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea,
                                                   Qt::TopDockWidgetArea, Qt::BottomDockWidgetArea};
    const bool onArea = location <= DropIndicatorOverlay::LOCATION_AREA_BOTTOM;
    // Relies on the area locations and then the frame locations each running left, right, top,
    // bottom from 1: location 6 gives index 1, the right side.
    const int sideIndex = (location - 1) % 4;
    InsertFrame(moved, sides[sideIndex], onArea ? nullptr : target);
    moved->show();
}

void DropArea::SaveState(QXmlStreamWriter& xml) const
{
    xml.writeStartElement(QStringLiteral("DropArea"));
    SaveSplitterState(xml, *m_root);
    xml.writeEndElement();
}

void DropArea::SaveSplitterState(QXmlStreamWriter& xml, const QSplitter& splitter) const
{
    xml.writeStartElement(QStringLiteral("Splitter"));
    xml.writeAttribute(QStringLiteral("orientation"), QString::number(int(splitter.orientation())));
    const QList<int> sizes = splitter.sizes();
    QStringList written;
    for (int i = 0; i < splitter.count(); ++i) {
        QWidget* child = splitter.widget(i);
        // Placeholders are not saved, so their sizes are left out too and the list matches the
        // saved elements one to one. A frame of 200, a hidden placeholder and a frame of 300 give
        // "200,300".
        if (qobject_cast<QSplitter*>(child) || qobject_cast<Frame*>(child)) {
            written << QString::number(sizes.value(i));
        }
    }
    xml.writeAttribute(QStringLiteral("sizes"), written.join(QLatin1Char(',')));
    for (int i = 0; i < splitter.count(); ++i) {
        QWidget* child = splitter.widget(i);
        if (auto* nested = qobject_cast<QSplitter*>(child)) {
            SaveSplitterState(xml, *nested);
        } else if (auto* frame = qobject_cast<Frame*>(child)) {
            frame->SaveState(xml);
        }
    }
    xml.writeEndElement();
}

void DropArea::RestoreState(QXmlStreamReader& xml)
{
    Clear(true);
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("Splitter")) {
            RestoreSplitter(xml, *m_root);
        } else {
            xml.skipCurrentElement();
        }
    }
}

void DropArea::RestoreSplitter(QXmlStreamReader& xml, QSplitter& splitter)
{
    // The attributes must be read before the loop moves the reader on to the child elements.
    splitter.setOrientation(Qt::Orientation(xml.attributes().value(QLatin1String("orientation")).toInt()));
    const QStringList parts = xml.attributes().value(QLatin1String("sizes")).toString().split(QLatin1Char(','));
    QList<int> sizes;
    // Counts saved children, including those left out, so that each kept one finds its own size.
    // With "200,100,300" and the second frame left out, the sizes become 200, 300.
    int child = 0;
    auto takeSize = [&parts, &sizes, &child] {
        sizes << (child < parts.size() ? parts[child].toInt() : 0);
    };
    while (xml.readNextStartElement()) {
        const auto attributes = xml.attributes();
        if (xml.name() == QLatin1String("Splitter")) {
            auto orientation = Qt::Orientation(attributes.value(QLatin1String("orientation")).toInt());
            Splitter* nested = CreateSplitter(orientation);
            splitter.addWidget(nested);
            RestoreSplitter(xml, *nested);
            takeSize();
        } else if (xml.name() == QLatin1String("Frame")) {
            auto frame = std::make_unique<Frame>(attributes.value(QLatin1String("id")).toString(),
                                                 attributes.value(QLatin1String("documentMode")).toInt() != 0);
            // Has to read up to the frame's end element, or the loop would take the frame's inner
            // elements for children of the splitter.
            frame->RestoreState(xml);
            // A frame none of whose dock widgets exist any more is left out.
            if (frame->GetDockWidgetCount() > 0 || frame->IsDocumentMode()) {
                splitter.addWidget(frame.release());
                takeSize();
            }
        } else {
            xml.skipCurrentElement();
            continue;
        }
        ++child;
    }
    // Set once all children are in, since each insertion shifts the sizes of those before it.
    splitter.setSizes(sizes);
}

} // namespace hl::dock
