#pragma once

#include "gui/framework/Renderable.h"
#include "gui/framework/WheelSteps.h"

#include <QVariant>
#include <QWidget>

namespace hl::gui {

class GraphicalView;
class SceneWidget;

// A ruler beside the scene of a graphical view: maps its values (dates,
// stations, numbers) to scene coordinates along its orientation, paints
// itself, shows the value under the mouse, zooms or scrolls the view with
// the wheel and draws its grid behind the scene.
class Axis : public QWidget, public Renderable {
    Q_OBJECT

public:
    // The view must already have its axis scene widget.
    explicit Axis(GraphicalView* view);

    virtual void Update() {}
    virtual void DrawSceneBackground(QPainter& /*painter*/, const QRect& /*rect*/) {}
    virtual void UpdateLayout() {}
    virtual double MapToScene(const QVariant& value) const = 0;
    virtual QVariant MapFromScene(double coordinate) const = 0;
    virtual QVariant::Type GetCoordinateType() const = 0;
    virtual double GetMinimumSize() const = 0;
    virtual double GetMarginRatio() const = 0;
    virtual void Paint(QPainter& painter, const QRect& rect) = 0;
    virtual QString MakeToolTip(double coordinate) const;
    virtual void SetOrientation(Qt::Orientation orientation);

    Qt::Orientation GetOrientation() const { return m_orientation; }
    bool IsHorizontal() const { return m_orientation == Qt::Horizontal; }
    bool IsReversed() const { return m_reversed; }
    void SetReversed(bool reversed) { m_reversed = reversed; }
    double GetViewStart() const;
    double GetViewEnd() const;
    int ToPixel(const QVariant& value) const;
    QVariant FromPixel(int pixel) const;
    QColor GetGridColor() const;
    GraphicalView* GetView() const { return m_view; }
    SceneWidget& GetSceneWidget() const;

    QSize sizeHint() const override { return {50, 50}; }
    void Render(QPainter& painter) override;

Q_SIGNALS:
    void Resized();

protected:
    // The scene coordinate of a pixel along the axis.
    double PixelToScene(int pixel) const;
    double SceneToPixel(double coordinate) const;

    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation m_orientation = Qt::Horizontal;
    GraphicalView* m_view;
    bool m_reversed = false;
    WheelSteps m_wheelSteps;
};

} // namespace hl::gui
