#pragma once

#include "gui/graphics/InputHandler.h"

#include <QPointF>
#include <QString>

#include <memory>

namespace hl::domain {
class HaulChecker;
class Task;
}

namespace hl::gui {

class HaulItem;

// The insert mode of hauls in the views that show tasks: a press on a task
// that gives material, a drag to a task that can take it, and the release
// opens "New Haul" for the two. Only possible ends stay lit meanwhile.
class HaulInputHandler : public InputHandler {
    Q_OBJECT

public:
    struct Target {
        domain::Task* task = nullptr;
        QPointF point;
    };

    explicit HaulInputHandler(GraphicalView& view);
    ~HaulInputHandler() override;

    // The topmost task under the event that can be a source (without a
    // source) or a destination fitting the source; its anchor point.
    static Target FindTarget(GraphicalView& view, const Event& event, const domain::Task* source);

    bool LButtonDown(const Event& event) override;
    bool LButtonUp(const Event& event) override;
    bool MouseMove(const Event& event) override;
    std::optional<QCursor> GetCursor() const override { return QCursor(Qt::CrossCursor); }
    void ClearSceneItems() override;

    const domain::Task* GetSource() const { return m_source; }
    QPointF GetSourcePoint() const { return m_sourcePoint; }
    HaulItem* GetRubberBand() const { return m_rubberBand.get(); }
    // The tool tip shown at the last move; empty while hidden.
    const QString& GetToolTipText() const { return m_toolTipText; }

private:
    domain::Task* m_source = nullptr;
    QPointF m_sourcePoint;
    std::unique_ptr<HaulItem> m_rubberBand;
    std::unique_ptr<domain::HaulChecker> m_checker;
    QString m_toolTipText;
};

} // namespace hl::gui
