#pragma once

#include "dock/Draggable.h"
#include "dock/DropArea.h"

#include <QList>

namespace hl::dock {

// A drop area that is a top-level window of its own, owned by the main
// window. It goes when its last frame leaves.
class FloatingWindow : public DropArea, public Draggable {
    Q_OBJECT
public:
    FloatingWindow();
    ~FloatingWindow() override;

    void UpdateTitle();
    bool IsDeletionPending() const { return m_deletionPending; }

    Splitter* TakeRootWidget() override;
    void FrameAdded(Frame* frame) override;
    void FrameRemoved(Frame* frame) override;

    bool CanStartDrag(const QPoint& pressPosition, const QPoint& cursorPosition) const override;
    QWidget* MakeFloatingWindow() override;
    QPoint GetDragOffset(const QPoint& globalPressPosition) const override;
    void SaveState(QXmlStreamWriter& xml) const override;
    void RestoreState(QXmlStreamReader& xml) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool HidesSingleTitleBar() const override;

private:
    // Takes the window out of every lookup at once and deletes it on the
    // next turn of the event loop, unless it holds a frame again by then.
    void ScheduleDeletion();
    void CancelDeletion();

    QList<QMetaObject::Connection> m_titleConnections;
    bool m_deletionPending = false;
};

} // namespace hl::dock
