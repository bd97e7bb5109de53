#pragma once

#include "dock/DropArea.h"
#include "dock/Frame.h"

#include <QPointer>

#include <array>

namespace hl::dock {

class ToolBar;

// The main window's drop area: the central frame of documents, the splitter
// tree of panels and a pin bar on each side.
class CentralDropArea : public DropArea {
    Q_OBJECT
public:
    explicit CentralDropArea(QWidget* parent = nullptr);
    ~CentralDropArea() override;

    Frame* GetCentralFrame() const { return m_centralFrame; }
    void AddDockWidgetAsTab(DockWidget& dockWidget);
    void AddFrameAsTabs(Frame& frame);
    void Clear(bool leaveEmpty) override;
    void CreateCentralFrame();

    void Pin(Frame& frame, const QRect& rect, Qt::DockWidgetArea side);
    void Unpin(Frame& frame);
    bool IsPinned(const Frame& frame) const;

    ToolBar* GetToolBar(Qt::DockWidgetArea side) const;
    void SaveState(QXmlStreamWriter& xml) const override;
    void RestoreState(QXmlStreamReader& xml) override;

private:
    QPointer<Frame> m_centralFrame;
    std::array<ToolBar*, 4> m_toolBars{};
};

} // namespace hl::dock
