#pragma once

#include "gui/framework/Renderable.h"

#include "signals/Observer.h"

#include <QFrame>

class QGraphicsScene;
class QScrollBar;

namespace hl::gui {

class Axis;
class CornerWidget;
class SceneWidget;

// The frame of a graphical view's scene: an optional horizontal axis above
// it, an optional vertical axis to its left, the corner where they meet and
// scroll bars below and to the right, all kept in step with the view
// rectangle. Renders itself page by page for printing.
class AxisSceneWidget : public QFrame, public signals::Observer, public Renderable {
    Q_OBJECT

public:
    AxisSceneWidget(QGraphicsScene& scene, QWidget* parent);
    AxisSceneWidget(SceneWidget* sceneWidget, QWidget* parent);
    ~AxisSceneWidget() override;

    SceneWidget* GetSceneWidget() const { return m_sceneWidget; }
    Axis* GetHorizontalAxis() const { return m_horizontalAxis; }
    Axis* GetVerticalAxis() const { return m_verticalAxis; }
    QScrollBar* GetHorizontalScrollBar() const { return m_horizontalScrollBar; }
    QScrollBar* GetVerticalScrollBar() const { return m_verticalScrollBar; }
    QWidget* GetCornerWidget() const;

    // Takes ownership; the previous axis is deleted.
    void SetHorizontalAxis(Axis* axis);
    void SetVerticalAxis(Axis* axis);
    void SetVerticalScrollBar(QScrollBar* scrollBar, bool synchronise);
    void UpdateAxes();

    // Prints the frame for the view rectangle into the target of the
    // painter's device; the frame's geometry and view come back afterwards.
    void RenderPage(QPainter& painter, const QRectF& target, const QRectF& viewRect, double scale);
    void Render(QPainter& painter) override;

private:
    void UpdateScrollBars();
    void OnHorizontalScroll();
    void OnVerticalScroll();
    void DrawAxesBackground(QPainter& painter, const QRect& rect);
    void RebuildLayout();

    Axis* m_horizontalAxis = nullptr;
    Axis* m_verticalAxis = nullptr;
    QScrollBar* m_horizontalScrollBar = nullptr;
    QScrollBar* m_verticalScrollBar = nullptr;
    bool m_synchroniseHorizontal = true;
    bool m_synchroniseVertical = true;
    SceneWidget* m_sceneWidget = nullptr;
    bool m_updating = false;
    CornerWidget* m_cornerWidget = nullptr;
};

} // namespace hl::gui
