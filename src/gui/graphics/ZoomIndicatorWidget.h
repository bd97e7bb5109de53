#pragma once

#include <QWidget>

class QLabel;
class QSlider;

namespace hl::gui {

// The status bar's zoom of the active graphical view: a slider over 10% to
// 500% with 100% in the middle (snapping to it nearby), the default-zoom,
// zoom-out and zoom-in commands and the percentage.
class ZoomIndicatorWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int SliderMiddle = 500;

    explicit ZoomIndicatorWidget(QWidget* parent = nullptr);

    // Shows the factor without zooming the view.
    void SetZoom(double factor);

    QSlider* GetSlider() const { return m_slider; }
    QString GetPercentText() const;

    // The zoom percentage of a slider position and the position of a
    // percentage (outside the int range for huge percentages).
    static int ToPercent(int position);
    static double ToPosition(double percent);

private:
    void OnValueChanged(int position);
    void OnSliderMoved(int position);

    QSlider* m_slider = nullptr;
    QLabel* m_percentLabel = nullptr;
};

} // namespace hl::gui
