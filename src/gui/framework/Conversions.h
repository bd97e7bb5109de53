#pragma once

// Conversions between the system's value types and Qt's: dates, colours,
// uuids, points and boxes, week days, string lists and property values.

#include "date/Date.h"
#include "date/WeekDay.h"
#include "domain/Value.h"
#include "geometry/Point.h"
#include "geometry/Rectangle.h"
#include "serialization/Color.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QStringList>
#include <QTime>
#include <QUuid>
#include <QVariant>

#include <boost/uuid/uuid.hpp>

#include <string>
#include <unordered_set>
#include <vector>

class QPalette;

namespace hl::domain {
class Object;
class Project;
} // namespace hl::domain

namespace hl::gui {

// Invalid for a special date.
QDateTime ToQDateTime(const date::Date& date, bool localTime = false);
// The calendar day in UTC; with previousDay the day before, so that an
// exclusive end at midnight shows as the last day of its period.
QDate ToQDate(const date::Date& date, bool previousDay = false);
// The day at 00:00 UTC; with endOfDay the following midnight.
date::Date ToDate(const QDate& date, bool endOfDay = false);
// Not-a-date-time for an invalid date-time or one beyond the horizon.
date::Date ToDate(const QDateTime& dateTime);
// A time of day since midnight; invalid for a special, negative or 24-hour one.
QTime ToQTime(const date::TimeDuration& timeOfDay);

// 0 for an invalid colour.
serialization::Color ToColor(const QColor& color);
QColor ToQColor(serialization::Color color, bool withAlpha = true);
// A colour keyword or a "#" form; invalid when not recognised.
QColor ToQColor(const QString& text);
// The colour's keyword, else "#rrggbb".
QString ToString(const QColor& color);
QColor MakeColor(const QColor& color, double alpha);
QColor MakeHighlightColor(const QPalette& palette, double alpha);
// Opaque a * t + b * (1 - t).
QColor BlendColors(const QColor& a, const QColor& b, double t);
// The keyword colours without "transparent", in keyword order.
const std::vector<QColor>& GetNamedColors();
// A random keyword colour whose brightness lies in the range; some keyword
// colour must meet it.
QColor MakeRandomColor(double minimumBrightness, double maximumBrightness);

QUuid ToQUuid(const boost::uuids::uuid& uuid);
boost::uuids::uuid ToUuid(const QUuid& uuid);
// The nil uuid when the text is no uuid.
boost::uuids::uuid ToUuid(const QString& text);
// 36 lower-case characters.
QString ToString(const boost::uuids::uuid& uuid);

geometry::Point ToPoint(const QPointF& point);
QPointF ToQPointF(const geometry::Point& point);
std::vector<geometry::Point> ToPoints(const QPolygonF& polygon);
QPolygonF ToQPolygonF(const std::vector<geometry::Point>& points);
// Minimum and maximum ordered on both axes.
geometry::Rectangle ToBox(const QRectF& rectangle);
QRectF ToQRectF(const geometry::Rectangle& box);

Qt::DayOfWeek ToQtDayOfWeek(date::WeekDay day);
date::WeekDay ToWeekDay(Qt::DayOfWeek day);

std::unordered_set<std::string> ToSet(const QStringList& list);
std::vector<std::string> ToStdStrings(const QStringList& list);

QVariant ToQVariant(const domain::Value& value);
// An object item naming the object (nil ids for null); flags 3 for -1.
QVariant ToQVariant(const domain::Object* object, int option = -1);
// The object an object item names in the project (null: the open one).
domain::Object* ToObject(const QVariant& value, const domain::Project* project = nullptr);

} // namespace hl::gui
