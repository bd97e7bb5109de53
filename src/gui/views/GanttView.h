#pragma once

#include "gui/views/ObjectGridView.h"

#include "date/Date.h"

namespace hl::presentation {
class GanttViewSettings;
}

namespace hl::gui {

class CalendarAxis;

// The Gantt chart: the task grid on the left and, in line with every row, a
// bar over a calendar axis on the right, with dependency and material
// arrows between the bars and a legend of the arrow styles. Tasks are
// moved, resized and linked by their bars and drawn in a row with the mouse.
class GanttView : public ObjectGridView {
    Q_OBJECT

public:
    explicit GanttView(DocumentViewManager& manager);
    ~GanttView() override;

    CalendarAxis& GetCalendarAxis() const { return *m_calendarAxis; }
    const presentation::GanttViewSettings* GetGanttSettings() const;
    // The horizontal scene coordinate of the date.
    double GetCoordinateAtDate(const date::Date& date) const;

    const serialization::StateObject* GetViewSettings() const override;
    serialization::StateObject* GetViewSettings() override;
    bool SupportsActiveLocation() const override { return true; }
    bool Insert(const boost::uuids::uuid& classId) override;
    void OnObjectsPasted(const ObjectSet& objects) override;
    date::Date GetDateAtCoordinate(double coordinate) const override;
    QString MakePositionIndicatorText(const QPointF& scenePoint) const override;
    Legend::Items MakeLegendItems() const override;
    QRectF GetDefaultViewRect() const override;
    void UpdateScene(QGraphicsScene& scene) override;

private:
    CalendarAxis* m_calendarAxis = nullptr;
    // The settings found once while the bars are made: each bar asks for
    // them, and nothing changes them meanwhile.
    presentation::GanttViewSettings* m_pinnedSettings = nullptr;
};

} // namespace hl::gui
