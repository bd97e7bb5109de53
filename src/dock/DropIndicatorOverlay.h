#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>

class QLabel;
class QRubberBand;

namespace hl::dock {

class Frame;

// The indicators and rubber band shown over a drop area while a window is
// dragged over it.
class DropIndicatorOverlay : public QWidget {
    Q_OBJECT
public:
    enum DropLocation {
        LOCATION_NONE = 0,
        LOCATION_AREA_LEFT = 1,
        LOCATION_AREA_RIGHT = 2,
        LOCATION_AREA_TOP = 3,
        LOCATION_AREA_BOTTOM = 4,
        LOCATION_FRAME_LEFT = 5,
        LOCATION_FRAME_RIGHT = 6,
        LOCATION_FRAME_TOP = 7,
        LOCATION_FRAME_BOTTOM = 8,
        LOCATION_CENTER = 9,
    };

    explicit DropIndicatorOverlay(QWidget* dropArea);

    // Whether the platform draws translucent windows over others (on X11 only
    // with a compositing manager). Without, the overlay is an opaque window
    // cut to its indicators and the outline of its rubber band.
    static bool IsTranslucencyAvailable();
    // Replaces what the platform tells, for tests; nullopt asks it again.
    static void SetTranslucencyAvailable(std::optional<bool> available);
    bool IsMasked() const { return m_masked; }

    void UpdateDropLocation(QWidget* dragged, Frame* targetFrame, const QPoint& globalPosition);
    DropLocation GetDropLocation() const { return m_location; }
    Frame* GetTargetFrame() const { return m_targetFrame; }

    QLabel* GetIndicator(DropLocation location) const { return m_indicators.at(location - 1); }
    QRubberBand* GetRubberBand() const { return m_rubberBand; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void UpdateGeometry();
    void UpdateMask();

    DropLocation m_location = LOCATION_NONE;
    QPointer<Frame> m_targetFrame;
    std::array<QLabel*, 9> m_indicators{};
    QRubberBand* m_rubberBand = nullptr;
    QSize m_draggedSize;
    bool m_masked = false;
};

// One indicator image for `location`, drawn with `widget`'s palette.
QPixmap CreatePixmap(const QWidget& widget, DropIndicatorOverlay::DropLocation location);

} // namespace hl::dock
