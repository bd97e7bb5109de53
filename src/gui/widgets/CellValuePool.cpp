#include "gui/widgets/CellValuePool.h"

#include "gui/framework/ValueTypes.h"

#include <QStringList>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <bit>
#include <functional>
#include <utility>

namespace hl::gui {

namespace {

// A point in time as two numbers that differ whenever the times do: the day
// (or a negative code of a special value) and the time of day.
std::pair<std::int64_t, std::int64_t> TimeCode(const boost::posix_time::ptime& time)
{
    if (time.is_special()) {
        return {time.is_not_a_date_time() ? -1 : time.is_pos_infinity() ? -2 : -3, 0};
    }
    return {static_cast<std::int64_t>(time.date().day_number()), time.time_of_day().ticks()};
}

std::pair<std::int64_t, std::int64_t> DurationCode(const boost::posix_time::time_duration& duration)
{
    if (duration.is_special()) {
        return {duration.is_not_a_date_time() ? 1 : duration.is_pos_infinity() ? 2 : 3, 0};
    }
    return {0, duration.ticks()};
}

} // namespace

std::size_t CellValuePool::KeyHash::operator()(const Key& key) const
{
    std::size_t hash = std::hash<int>()(key.type) ^ (std::hash<int>()(key.small) << 1);
    for (const std::int64_t number : key.numbers) {
        hash = hash * 1000003u ^ std::hash<std::int64_t>()(number);
    }
    hash = hash * 1000003u ^ std::hash<const void*>()(key.pointer);
    // The few texts of such values (formats, units) are told apart by the
    // comparison; their lengths suffice for the hash.
    return hash * 1000003u ^ static_cast<std::size_t>(key.text.size());
}

QVariant CellValuePool::Share(QVariant value)
{
    Key key;
    key.type = value.userType();
    if (key.type == qMetaTypeId<WorkDateItem>()) {
        const auto& item = *static_cast<const WorkDateItem*>(value.constData());
        const auto [day, time] = TimeCode(item.date.GetTime());
        const auto [defaultDay, defaultTime] = TimeCode(item.defaultDate.GetTime());
        key.numbers = {day, time, defaultDay, defaultTime};
        key.small = static_cast<int>(item.type) * 2 + (item.localTime ? 1 : 0);
        key.pointer = item.calendar;
        key.text = item.format;
    } else if (key.type == qMetaTypeId<WorkTimeDurationItem>()) {
        const auto& item = *static_cast<const WorkTimeDurationItem*>(value.constData());
        const auto [special, ticks] = DurationCode(item.duration.GetDuration());
        key.numbers = {special, ticks, 0, 0};
        key.pointer = item.calendar;
    } else if (key.type == qMetaTypeId<NumberItem>()) {
        const auto& item = *static_cast<const NumberItem*>(value.constData());
        key.numbers = {item.value.has_value() ? 1 : 0, item.value ? std::bit_cast<std::int64_t>(*item.value) : 0,
            static_cast<std::int64_t>(item.type), item.decimals};
        key.small = item.nullable ? 1 : 0;
        key.text = item.unit;
    } else if (key.type == QMetaType::QStringList) {
        // The list alone holds its block, so its texts change in place; an
        // empty one stays the shared empty list.
        QStringList texts = value.toStringList();
        value = QVariant();
        for (int i = 0; i < texts.size(); ++i) {
            texts[i] = ShareText(texts.at(i));
        }
        return texts;
    } else {
        return value;
    }
    return m_values.try_emplace(std::move(key), std::move(value)).first->second;
}

QString CellValuePool::ShareText(const QString& text)
{
    if (text.isEmpty()) {
        return text;
    }
    return *m_texts.insert(text).first;
}

void CellValuePool::Clear()
{
    // Their bucket arrays too, which clear() keeps: a pool of a grid of
    // thousands of rows would otherwise hold them until the next build.
    decltype(m_values)().swap(m_values);
    decltype(m_texts)().swap(m_texts);
}

} // namespace hl::gui
