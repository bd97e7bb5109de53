#pragma once

#include "gui/graphics/Axis.h"

#include "date/Date.h"
#include "date/Interval.h"
#include "presentation/CalendarAxisInterval.h"

#include <QtContainerFwd>

#include <array>
#include <optional>
#include <vector>

class QLine;

namespace hl::date {
class Calendar;
}
namespace hl::domain {
class Task;
}

namespace hl::gui {

class TimeInterval;

// The date axis: maps 2000-01-01 00:00:00 to 0 and 2099-12-31 23:59:59 to 1,
// paints up to three rows of calendar intervals (set in the view settings
// or chosen from the space available), shades non-working time and the
// status period behind the scene, zooms to an interval on a double click
// and sets the project's status period by a drag across its rows.
class CalendarAxis : public Axis {
    Q_OBJECT

public:
    using Interval = presentation::CalendarAxisInterval;

    explicit CalendarAxis(GraphicalView* view);

    virtual double MapToScene(const date::Date& date) const;
    void SetMovingTask(const domain::Task& task);
    void ClearMovingTask();
    Interval GetFinestInterval() const;
    date::Interval GetFinestDateInterval() const;
    // The effective rows, upper to lower.
    std::array<Interval, 3> GetEffectiveIntervals() const { return {m_upper, m_middle, m_lower}; }
    const date::Date& GetHoverStart() const { return m_hoverStart; }
    const date::Date& GetHoverFinish() const { return m_hoverFinish; }
    const date::Date& GetStatusStart() const { return m_statusStart; }
    const date::Date& GetStatusFinish() const { return m_statusFinish; }
    // The pixel of a date along the axis.
    int DateToPixel(const date::Date& date) const;
    // Where the last paint wrote its row labels, in the axis' coordinates.
    const std::vector<QRect>& GetLabelRects() const { return m_labelRects; }

    void Update() override;
    void DrawSceneBackground(QPainter& painter, const QRect& rect) override;
    void UpdateLayout() override;
    double MapToScene(const QVariant& value) const override;
    QVariant MapFromScene(double coordinate) const override;
    QVariant::Type GetCoordinateType() const override { return QVariant::DateTime; }
    double GetMinimumSize() const override;
    double GetMarginRatio() const override { return 0.1; }
    void Paint(QPainter& painter, const QRect& rect) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct VisibleDates {
        date::Date start;
        date::Date end;
    };
    std::optional<VisibleDates> GetVisibleDates() const;
    date::Date DateAt(double coordinate) const;
    bool DrawRow(const TimeInterval& interval, QPainter* painter, const QRect& rect, const VisibleDates& dates) const;
    std::array<bool, 21> MeasureIntervals(const VisibleDates& dates) const;
    void DrawRows(QPainter& painter, const QRect& rect, const VisibleDates& dates);
    // The lines of the interval's boundaries across the painted rectangle
    // that fall inside it, added to lines.
    void AddIntervalLines(QVector<QLine>& lines, const QRect& rect, const VisibleDates& dates, Interval interval) const;
    void DrawMovingTaskColors(QPainter& painter, const QRect& rect) const;
    void FillSpan(QPainter& painter, const QRect& rect, const date::Date& from, const date::Date& to,
        const QColor& color) const;
    void UpdateHover(const QPoint& position);
    void ReloadStatusDates();

    date::Date m_projectStart;
    date::Date m_projectFinish;
    const date::Calendar* m_calendar = nullptr;
    Interval m_upper = Interval::None;
    Interval m_middle = Interval::None;
    Interval m_lower = Interval::None;
    Interval m_configuredUpper = Interval::Automatic;
    Interval m_configuredMiddle = Interval::Automatic;
    Interval m_configuredLower = Interval::Automatic;
    bool m_dragging = false;
    bool m_dragMoved = false;
    QPoint m_pressPosition;
    date::Date m_statusStart;
    date::Date m_statusFinish;
    QRect m_firstRowRect;
    QRect m_thirdRowRect;
    QRect m_secondRowRect;
    date::Date m_blackEnd;
    date::Date m_yellowBegin;
    date::Date m_redBegin;
    date::Date m_hoverStart;
    date::Date m_hoverFinish;
    // Written by the painting of the rows.
    mutable std::vector<QRect> m_labelRects;
};

} // namespace hl::gui
