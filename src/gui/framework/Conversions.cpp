/*
 * Converts dates, colours, uuids, geometry, week days, strings and domain values between the
 * program's types and Qt's. Dates cross as seconds since the epoch and calendar days are read in
 * UTC, so a day does not shift with the machine's time zone. An invalid date or malformed uuid
 * text gives an empty value, while the week day conversions and MakeRandomColor assert their
 * ranges. The colour functions share one keyword table, built at first use.
 */
#include "gui/framework/Conversions.h"

#include "date/Exception.h"
#include "domain/Object.h"
#include "gui/framework/DurationText.h"
#include "gui/framework/ObjectLookup.h"
#include "gui/framework/ValueTypes.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"
#include "utils/Random.h"

#include <QHash>
#include <QPalette>

#include <boost/uuid/string_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <cstring>
#include <stdexcept>
#include <unordered_map>

namespace hl::gui {

namespace {

constexpr qint64 SECONDS_PER_DAY = 86400;

// Turns the exception for seconds that make no date into a default Date, so neither ToDate
// overload passes it on.
date::Date DateOfSecondsOrNone(qint64 seconds)
{
    try {
        return date::Date::FromAbsoluteSeconds(seconds);
    } catch (const date::Exception&) {
        return {};
    }
}

// The colour keywords both ways, built once.
struct ColorKeywords {
    QHash<QString, QColor> colorOfKeyword;
    // The key includes alpha, which keeps "transparent" apart from "black".
    std::unordered_map<quint64, QString> keywordOfColor;
    std::vector<QColor> namedColors;

    ColorKeywords()
    {
        for (const QString& keyword : QColor::colorNames()) {
            const QColor color(keyword);
            colorOfKeyword.insert(keyword, color);
            // A later keyword of the same colour replaces an earlier one.
            keywordOfColor[color.rgba64()] = keyword;
            // Left out so that GetNamedColors and MakeRandomColor offer opaque colours only; the
            // two lookup maps still know the keyword.
            if (keyword != QLatin1String("transparent")) {
                namedColors.push_back(color);
            }
        }
    }

    static const ColorKeywords& Get()
    {
        static const ColorKeywords keywords;
        return keywords;
    }
};

// The weights add up to 1, so black gives 0 and white gives 1; pure green gives 0.7152 and pure
// blue 0.0722.
double GetColorBrightness(const QColor& color)
{
    return 0.2126 * color.redF() + 0.7152 * color.greenF() + 0.0722 * color.blueF();
}

} // namespace

QDateTime ToQDateTime(const date::Date& date, bool localTime)
{
    if (!date.IsValid()) {
        return {};
    }
    // The flag changes only the zone in which the result shows its fields, not the moment it
    // stands for.
    return QDateTime::fromSecsSinceEpoch(date.GetAbsoluteSeconds(), localTime ? Qt::LocalTime : Qt::UTC);
}

QDate ToQDate(const date::Date& date, bool previousDay)
{
    if (!date.IsValid()) {
        return {};
    }
    // Steps back a full day whatever the time: 10 May 00:00 and 10 May 08:00 both give 9 May. For
    // midnights this undoes ToDate with endOfDay.
    const qint64 seconds = date.GetAbsoluteSeconds() - (previousDay ? SECONDS_PER_DAY : 0);
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).date();
}

date::Date ToDate(const QDate& date, bool endOfDay)
{
    if (!date.isValid()) {
        return {};
    }
    const qint64 seconds = QDateTime(date, QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    // The end of a day is midnight of the next one, so 9 May gives 10 May 00:00.
    return DateOfSecondsOrNone(seconds + (endOfDay ? SECONDS_PER_DAY : 0));
}

date::Date ToDate(const QDateTime& dateTime)
{
    if (!dateTime.isValid()) {
        return {};
    }
    return DateOfSecondsOrNone(dateTime.toSecsSinceEpoch());
}

QTime ToQTime(const date::TimeDuration& timeOfDay)
{
    // A QTime ends before 24:00, so a duration of exactly 24 hours gives an invalid time and not
    // midnight.
    if (!timeOfDay.IsValid() || timeOfDay.IsNegative() || timeOfDay.GetHours() >= 24) {
        return {};
    }
    return QTime(static_cast<int>(timeOfDay.GetHours()), timeOfDay.GetMinutes(), timeOfDay.GetSeconds());
}

serialization::Color ToColor(const QColor& color)
{
    // An invalid colour becomes 0, the value of fully transparent black, so converting back does
    // not give an invalid colour again.
    return serialization::Color(color.isValid() ? color.rgba() : 0);
}

QColor ToQColor(serialization::Color color, bool withAlpha)
{
    // fromRgb ignores the alpha bits and makes the colour opaque.
    return withAlpha ? QColor::fromRgba(color.GetValue()) : QColor::fromRgb(color.GetValue());
}

QColor ToQColor(const QString& text)
{
    const ColorKeywords& keywords = ColorKeywords::Get();
    // Matches the exact spelling only. Other forms, such as #ff0000, go to setNamedColor, which
    // leaves the colour invalid if it cannot read the text.
    const auto found = keywords.colorOfKeyword.constFind(text);
    if (found != keywords.colorOfKeyword.constEnd()) {
        return *found;
    }
    QColor color;
    color.setNamedColor(text);
    return color;
}

QString ToString(const QColor& color)
{
    // Only colours held as plain RGB have a keyword; a colour held in
    // another model compares unequal to its RGB conversion.
    if (color.isValid() && color.toRgb() == color) {
        const ColorKeywords& keywords = ColorKeywords::Get();
        const auto found = keywords.keywordOfColor.find(color.rgba64());
        if (found != keywords.keywordOfColor.end()) {
            return found->second;
        }
    }
    // The form is #rrggbb without alpha: a half transparent red finds no keyword and comes out as
    // #ff0000.
    return color.name();
}

QColor MakeColor(const QColor& color, double alpha)
{
    QColor result(color);
    result.setAlphaF(alpha);
    return result;
}

QColor MakeHighlightColor(const QPalette& palette, double alpha)
{
    return MakeColor(palette.color(QPalette::Highlight), alpha);
}

QColor BlendColors(const QColor& a, const QColor& b, double t)
{
    // t is the share of a: with t = 0.25, channels 200 and 100 give 50 + 75 = 125. Alpha is not
    // blended; the result is opaque.
    const auto blend = [t](int x, int y) { return utils::RoundToInt(x * t + y * (1 - t)); };
    return QColor::fromRgb(blend(a.red(), b.red()), blend(a.green(), b.green()), blend(a.blue(), b.blue()));
}

const std::vector<QColor>& GetNamedColors()
{
    return ColorKeywords::Get().namedColors;
}

QColor MakeRandomColor(double minimumBrightness, double maximumBrightness)
{
    const std::vector<QColor>& colors = GetNamedColors();
    const auto inRange = [&](const QColor& color) {
        const double brightness = GetColorBrightness(color);
        return minimumBrightness <= brightness && brightness <= maximumBrightness;
    };
    // A range no colour meets would draw for ever.
    HL_ASSERT(std::any_of(colors.begin(), colors.end(), inRange));
    for (;;) {
        const auto index = static_cast<std::size_t>(utils::Random() * static_cast<double>(colors.size()));
        // The limit keeps the index valid even if the random number were 1, which would give
        // colors.size().
        const QColor& color = colors[std::min(index, colors.size() - 1)];
        if (inRange(color)) {
            return color;
        }
    }
}

QUuid ToQUuid(const boost::uuids::uuid& uuid)
{
    // Both types can give their 16 bytes in RFC 4122 order, so going through that form avoids the
    // byte order of the integer fields inside QUuid.
    return QUuid::fromRfc4122(QByteArray(reinterpret_cast<const char*>(uuid.data), 16));
}

boost::uuids::uuid ToUuid(const QUuid& uuid)
{
    const QByteArray bytes = uuid.toRfc4122();
    boost::uuids::uuid result {};
    std::memcpy(result.data, bytes.constData(), 16);
    return result;
}

boost::uuids::uuid ToUuid(const QString& text)
{
    const std::string utf8 = text.toStdString();
    try {
        return boost::uuids::string_generator()(utf8);
    } catch (const std::runtime_error&) {
        // Malformed text gives the nil uuid, which a caller cannot tell from the text of the nil
        // uuid itself.
        return {};
    }
}

QString ToString(const boost::uuids::uuid& uuid)
{
    return QString::fromStdString(boost::uuids::to_string(uuid));
}

geometry::Point ToPoint(const QPointF& point)
{
    return {point.x(), point.y()};
}

QPointF ToQPointF(const geometry::Point& point)
{
    return {point.x, point.y};
}

std::vector<geometry::Point> ToPoints(const QPolygonF& polygon)
{
    std::vector<geometry::Point> points;
    points.reserve(polygon.size());
    for (const QPointF& point : polygon) {
        points.push_back(ToPoint(point));
    }
    return points;
}

QPolygonF ToQPolygonF(const std::vector<geometry::Point>& points)
{
    QPolygonF polygon;
    polygon.reserve(static_cast<int>(points.size()));
    for (const geometry::Point& point : points) {
        polygon << ToQPointF(point);
    }
    return polygon;
}

geometry::Rectangle ToBox(const QRectF& rectangle)
{
    return geometry::Rectangle(ToPoint(rectangle.topLeft()), ToPoint(rectangle.bottomRight()), true);
}

QRectF ToQRectF(const geometry::Rectangle& box)
{
    return QRectF(ToQPointF(box.GetMin()), ToQPointF(box.GetMax()));
}

Qt::DayOfWeek ToQtDayOfWeek(date::WeekDay day)
{
    HL_ASSERT(day <= date::SAT);
    // The cast relies on Monday to Saturday having the same numbers in both enumerations. Qt
    // counts them 1 to 6 and puts Sunday at 7, so Sunday is mapped by hand, here and in ToWeekDay.
    return day == date::SUN ? Qt::Sunday : static_cast<Qt::DayOfWeek>(day);
}

date::WeekDay ToWeekDay(Qt::DayOfWeek day)
{
    HL_ASSERT(day >= Qt::Monday && day <= Qt::Sunday);
    return day == Qt::Sunday ? date::SUN : static_cast<date::WeekDay>(day);
}

std::unordered_set<std::string> ToSet(const QStringList& list)
{
    std::unordered_set<std::string> set;
    for (const QString& item : list) {
        set.insert(item.toStdString());
    }
    return set;
}

std::vector<std::string> ToStdStrings(const QStringList& list)
{
    std::vector<std::string> strings;
    strings.reserve(list.size());
    for (const QString& item : list) {
        strings.push_back(item.toStdString());
    }
    return strings;
}

QVariant ToQVariant(const domain::Value& value)
{
    // One overload for each kind of value; an empty value becomes an invalid QVariant. A duration
    // is passed on as text, and a null object still gives an ObjectItem, so its type is kept.
    struct Visitor {
        QVariant operator()(std::monostate) const { return {}; }
        QVariant operator()(bool b) const { return b; }
        QVariant operator()(double d) const { return d; }
        QVariant operator()(const std::string& text) const { return QString::fromStdString(text); }
        QVariant operator()(const date::Date& date) const
        {
            // An invalid QDateTime for a special date, still of that type.
            return QVariant(ToQDateTime(date, false));
        }
        QVariant operator()(const date::TimeDuration& duration) const { return ToString(duration, nullptr); }
        QVariant operator()(domain::Object* object) const { return ToQVariant(object, -1); }
        QVariant operator()(serialization::Color color) const
        {
            return QVariant(QColor::fromRgba(color.GetValue()));
        }
        QVariant operator()(const domain::Quantity& quantity) const
        {
            NumberItem item;
            // An invalid quantity keeps the item's default value and unit, but type and decimals
            // are set either way, so it is still marked as a quantity.
            if (quantity.IsValid()) {
                item.value = quantity.GetAmount();
                item.unit = QString::fromStdString(quantity.GetUnit());
            }
            item.type = NumberItem::Quantity;
            item.decimals = -1;
            return QVariant::fromValue(item);
        }
    };
    return std::visit(Visitor {}, value);
}

QVariant ToQVariant(const domain::Object* object, int option)
{
    ObjectItem item;
    if (object != nullptr) {
        item.classId = object->GetClassId();
        item.objectId = object->GetObjectId();
    }
    // -1 stands for both flags; any other option, 0 included, is taken as the flags themselves.
    item.flags = option == -1 ? (ObjectItem::AllowNone | ObjectItem::AllowNew) : option;
    return QVariant::fromValue(item);
}

domain::Object* ToObject(const QVariant& value, const domain::Project* project)
{
    // Only the object id is used to find the object in the project. A variant that cannot be
    // converted gives a default ObjectItem, whose id is then looked up.
    return FindObject(qvariant_cast<ObjectItem>(value).objectId, project);
}

} // namespace hl::gui
