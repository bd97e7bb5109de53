/*
 * Lays out the main docking area: a tree of frames in the middle with a tool bar on each of the
 * four sides. One frame, the central one, takes dock widgets added as tabs and is found again
 * after a restore by its object name. Pinning puts a frame on a bar, chosen by the caller or from
 * the frame's position relative to the central frame. Clearing, saving and restoring handle the
 * frame tree before the bars, and that order matters when state is read back.
 */
#include "dock/CentralDropArea.h"
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "dock/DockManager.h"
#include "dock/DockWidget.h"
#include "dock/Frame.h"
#include "dock/Splitter.h"
#include "dock/ToolBar.h"
#include "utils/Exception.h"

#include <QGridLayout>
#include <QStyle>

namespace hl::dock {

// Gives the position in m_toolBars, or -1 for a value that is not a single side. The constructor
// fills the array in the same order, so both must change together.
static int ToolBarIndex(Qt::DockWidgetArea side)
{
    switch (side) {
    case Qt::LeftDockWidgetArea:
        return 0;
    case Qt::RightDockWidgetArea:
        return 1;
    case Qt::TopDockWidgetArea:
        return 2;
    case Qt::BottomDockWidgetArea:
        return 3;
    default:
        return -1;
    }
}

CentralDropArea::CentralDropArea(QWidget* parent)
    : DropArea(Qt::Horizontal, parent)
{
    const Qt::DockWidgetArea sides[] = {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea, Qt::TopDockWidgetArea,
                                        Qt::BottomDockWidgetArea};
    for (int i = 0; i < 4; ++i) {
        m_toolBars[i] = new ToolBar(sides[i], this);
    }
    const int spacing = style()->pixelMetric(QStyle::PM_SplitterWidth, nullptr, this);
    // A widget can have only one layout, so the one from DropArea has to go before the grid is
    // installed. The splitter is taken out first and placed again in the centre cell.
    layout()->removeWidget(GetRootSplitter());
    delete layout();
    auto* grid = new QGridLayout(this);
    // Adding a number to margins adds it to all four sides, so the border is as wide as a splitter
    // handle.
    grid->setContentsMargins(QMargins() + spacing);
    grid->setSpacing(spacing);
    grid->addWidget(m_toolBars[2], 0, 1);
    grid->addWidget(m_toolBars[0], 1, 0);
    grid->addWidget(GetRootSplitter(), 1, 1);
    grid->addWidget(m_toolBars[1], 1, 2);
    grid->addWidget(m_toolBars[3], 2, 1);
    // Needs the bars to exist already, since it empties them, and creates the central frame. The
    // manager is told only after that, when the area is complete.
    Clear(false);
    DockManager::GetInstance().CentralDropAreaCreated(*this);
}

CentralDropArea::~CentralDropArea()
{
    // The bars let go of their frames before the tree that holds those frames is destroyed.
    for (ToolBar* toolBar : m_toolBars) {
        toolBar->Clear();
    }
    DestroyTree();
    DockManager::GetInstance().CentralDropAreaDestroyed(*this);
}

ToolBar* CentralDropArea::GetToolBar(Qt::DockWidgetArea side) const
{
    const int index = ToolBarIndex(side);
    return index < 0 ? nullptr : m_toolBars[index];
}

void CentralDropArea::Clear(bool leaveEmpty)
{
    DropArea::Clear(leaveEmpty);
    for (ToolBar* toolBar : m_toolBars) {
        toolBar->Clear();
    }
    // With leaveEmpty there is no central frame afterwards; whoever asks for that has to supply
    // one, as RestoreState does from the saved frames.
    if (leaveEmpty) {
        return;
    }
    HL_ASSERT(GetFrames().empty());
    CreateCentralFrame();
}

void CentralDropArea::CreateCentralFrame()
{
    // RestoreState looks for this exact name, so changing it would also stop older saved layouts
    // from finding their central frame.
    auto* frame = new Frame(QStringLiteral("centralFrame"), true, this);
    m_centralFrame = frame;
    InsertFrame(frame, Qt::LeftDockWidgetArea);
}

void CentralDropArea::AddDockWidgetAsTab(DockWidget& dockWidget)
{
    HL_ASSERT(m_centralFrame);
    m_centralFrame->AddDockWidget(dockWidget);
}

void CentralDropArea::AddFrameAsTabs(Frame& frame)
{
    HL_ASSERT(m_centralFrame);
    // Adding a widget to the central frame takes it out of this one, so index 0 is the next widget
    // each time and the count falls to zero.
    while (frame.GetDockWidgetCount() > 0) {
        m_centralFrame->AddDockWidget(*frame.GetDockWidget(0));
    }
}

bool CentralDropArea::IsPinned(const Frame& frame) const
{
    // A frame with several tabs, or none, is never reported as pinned.
    if (frame.GetDockWidgetCount() != 1) {
        return false;
    }
    for (ToolBar* toolBar : m_toolBars) {
        if (toolBar->Contains(frame)) {
            return true;
        }
    }
    return false;
}

void CentralDropArea::Pin(Frame& frame, const QRect& rect, Qt::DockWidgetArea side)
{
    Qt::DockWidgetArea chosen = side;
    if (side == Qt::NoDockWidgetArea) {
        // Without a central frame the empty rectangle has its right edge at -1 and overlaps
        // nothing, so the left side is chosen.
        const QRect central = m_centralFrame ? GetScreenRect(*m_centralFrame) : QRect();
        chosen = Qt::LeftDockWidgetArea;
        // A negative difference means the horizontal ranges overlap: 100 to 300 against 200 to 600
        // gives 200 - 300 = -100. Only then can the frame be above or below; otherwise a vertical
        // overlap decides for the right. A frame off a corner, or one covering the centre, goes
        // left.
        if (std::max(rect.left(), central.left()) - std::min(rect.right(), central.right()) < 0) {
            if (rect.bottom() <= central.top()) {
                chosen = Qt::TopDockWidgetArea;
            } else if (rect.top() >= central.bottom()) {
                chosen = Qt::BottomDockWidgetArea;
            }
        } else if (std::max(rect.top(), central.top()) - std::min(rect.bottom(), central.bottom()) < 0) {
            if (rect.left() >= central.right()) {
                chosen = Qt::RightDockWidgetArea;
            }
        }
    }
    ToolBar* toolBar = GetToolBar(chosen);
    // Fails if the caller passed something other than one of the four sides.
    HL_ASSERT(toolBar);
    toolBar->AddFrame(frame);
    frame.UpdateActions();
}

void CentralDropArea::Unpin(Frame& frame)
{
    // The side is not known here, so every bar is asked to drop the frame.
    for (ToolBar* toolBar : m_toolBars) {
        toolBar->RemoveFrame(frame);
    }
    frame.UpdateActions();
}

void CentralDropArea::SaveState(QXmlStreamWriter& xml) const
{
    xml.writeStartElement(QStringLiteral("CentralDropArea"));
    // Written before the bars because reading follows the order in the file.
    DropArea::SaveState(xml);
    for (ToolBar* toolBar : m_toolBars) {
        toolBar->SaveState(xml);
    }
    xml.writeEndElement();
}

void CentralDropArea::RestoreState(QXmlStreamReader& xml)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("DropArea")) {
            // Clearing the drop area empties the bars too, so the bars come after it.
            DropArea::RestoreState(xml);
        } else if (xml.name() == QLatin1String("ToolBar")) {
            // A missing or unreadable area becomes 0, which matches no bar, and the element is
            // skipped.
            ToolBar* toolBar = GetToolBar(Qt::DockWidgetArea(xml.attributes().value(QLatin1String("area")).toInt()));
            if (toolBar) {
                toolBar->RestoreState(xml);
            } else {
                xml.skipCurrentElement();
            }
        } else {
            // Unknown elements must be skipped whole, or the loop would step into their children.
            xml.skipCurrentElement();
        }
    }
    // The old central frame must be gone by now, so that the pointer can be set from the restored
    // frames. If none has the name it stays null, and adding tabs then fails its assertion.
    HL_ASSERT(m_centralFrame.isNull());
    for (Frame* frame : GetFrames()) {
        if (frame->objectName() == QLatin1String("centralFrame")) {
            m_centralFrame = frame;
        }
    }
}

} // namespace hl::dock
