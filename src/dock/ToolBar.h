#pragma once

#include <QHash>
#include <QToolBar>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace hl::dock {

class Frame;

// A pin bar on one side of the central drop area: one button per pinned
// frame, which pops the frame up beside the bar.
class ToolBar : public QToolBar {
    Q_OBJECT
public:
    ToolBar(Qt::DockWidgetArea area, QWidget* parent = nullptr);

    void AddFrame(Frame& frame);
    void RemoveFrame(Frame& frame);
    bool Contains(const Frame& frame) const;
    void Clear();
    void TogglePopup(Frame& frame);
    // Where the frame pops up: beside the bar, along its whole length.
    QRect GetPopupGeometry(const Frame& frame) const;

    Qt::DockWidgetArea GetArea() const { return m_area; }
    QAction* GetAction(const Frame& frame) const;
    virtual void SaveState(QXmlStreamWriter& xml) const;
    virtual void RestoreState(QXmlStreamReader& xml);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void PlaceVisiblePopups();

    QHash<Frame*, QAction*> m_frames;
    Qt::DockWidgetArea m_area;
};

} // namespace hl::dock
