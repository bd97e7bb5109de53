/*
 * Orders the item types that a QVariant carries and makes them known to Qt's meta-type system, so
 * that variants holding them can be compared, converted and streamed. RegisterCustomTypes has to
 * run before such a variant is used in any of these ways. It passes one type after another through
 * RegisterValueType, whose text converter leads to the ToString for variants. Names, symbols and
 * option texts are ordered with CompareNaturally, while numbers and multiple choices are ordered
 * field by field.
 */
#include "gui/framework/ValueTypes.h"

#include "date/Exception.h"
#include "domain/Object.h"
#include "gui/framework/Collator.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/ObjectLookup.h"
#include "gui/framework/VariantText.h"

#include <QDataStream>
#include <QDateTime>
#include <QLocale>

#include <numeric>
#include <tuple>

namespace hl::gui {

namespace {

QString NameOfReferencedObject(const ObjectItem& item, const domain::Project* project)
{
    const domain::Object* object = FindObject(item.objectId, project);
    return object != nullptr ? QString::fromStdString(object->GetName()) : QString();
}

// Stored settings and streamed variants carry the type's name only: the
// value reads back as the type's default.
void WriteNothing(QDataStream&, const void*) {}

// Consumes no bytes, matching WriteNothing, which writes none. If only one of the two handled
// data, whatever follows in the stream would be read from the wrong position.
template <class T>
void ReadDefault(QDataStream&, void* value)
{
    *static_cast<T*>(value) = T();
}

// T needs a default constructor, operator== and operator<, as well as a branch in ToString for
// variants, which throws for a type it does not know.
template <class T>
void RegisterValueType(const char* name)
{
    const int id = qRegisterMetaType<T>(name);
    QMetaType::registerComparators<T>();
    // The null project makes object references resolve in the open project, and the empty none
    // text leaves the choice to the item or the standard text.
    QMetaType::registerConverter<T, QString>(
        [](const T& value) { return ToString(QVariant::fromValue(value), QLocale(), OptionMap(), nullptr, QString()); });
    QMetaType::registerStreamOperators(id, &WriteNothing, &ReadDefault<T>);
}

bool g_customTypesRegistered = false;

} // namespace

bool operator<(const HierarchyItem& a, const HierarchyItem& b)
{
    return CompareNaturally(a.text, b.text) < 0;
}

bool operator<(const MultiOptionItem& a, const MultiOptionItem& b)
{
    return std::tie(a.classId, a.options, a.selected) < std::tie(b.classId, b.options, b.selected);
}

// An empty optional is less than any number, so cells without a value come before negative ones:
// no value, -5, 0. With equal values the type decides next, so 5 as Number (0) precedes 5 as
// Percentage (2).
bool operator<(const NumberItem& a, const NumberItem& b)
{
    return std::tie(a.value, a.type, a.decimals, a.nullable, a.unit)
        < std::tie(b.value, b.type, b.decimals, b.nullable, b.unit);
}

bool operator<(const ObjectItem& a, const ObjectItem& b)
{
    return IsObjectItemBefore(a, b, nullptr);
}

bool IsObjectItemBefore(const ObjectItem& a, const ObjectItem& b, const domain::Project* project)
{
    return CompareNaturally(NameOfReferencedObject(a, project), NameOfReferencedObject(b, project)) < 0;
}

std::vector<std::size_t> MakeObjectItemOrder(const std::vector<ObjectItem>& items, const domain::Project* project)
{
    // Sort keys can be compared only when they come from the same collator, so one instance serves
    // the whole loop.
    const Collator collator;
    std::vector<QCollatorSortKey> keys;
    keys.reserve(items.size());
    for (const ObjectItem& item : items) {
        keys.push_back(collator.GetCollator().sortKey(NameOfReferencedObject(item, project)));
    }
    // Holds positions, not ranks, and the keys stay at their original indexes while it is sorted.
    // The names B, A, B give {1, 0, 2}: item 1 comes first, then the two equal names in their
    // given order.
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), std::size_t {0});
    std::stable_sort(order.begin(), order.end(),
        [&keys](std::size_t a, std::size_t b) { return keys[a].compare(keys[b]) < 0; });
    return order;
}

QString OptionItem::GetDisplayText() const
{
    if (mode == Text) {
        return text;
    }
    // Uses find because operator[] would add an empty option for an unknown value.
    const auto found = options.find(value);
    return found != options.end() ? found->second : QString();
}

bool operator<(const OptionItem& a, const OptionItem& b)
{
    return CompareNaturally(a.GetDisplayText(), b.GetDisplayText()) < 0;
}

bool operator<(const SymbolItem& a, const SymbolItem& b)
{
    return CompareNaturally(a.symbol, b.symbol) < 0;
}

void RegisterCustomTypes()
{
    if (g_customTypesRegistered) {
        return;
    }
    g_customTypesRegistered = true;
    // Streams identify a type by this name, so renaming one makes earlier stored data unreadable.
    // The spelling matches the Q_DECLARE_METATYPE line of the type.
    RegisterValueType<OptionItem>("hl::gui::OptionItem");
    RegisterValueType<ObjectItem>("hl::gui::ObjectItem");
    RegisterValueType<date::Date>("hl::date::Date");
    RegisterValueType<date::TimeDuration>("hl::date::TimeDuration");
    RegisterValueType<TimeItem>("hl::gui::TimeItem");
    RegisterValueType<WorkDateItem>("hl::gui::WorkDateItem");
    RegisterValueType<WorkTimeDurationItem>("hl::gui::WorkTimeDurationItem");
    RegisterValueType<HierarchyItem>("hl::gui::HierarchyItem");
    RegisterValueType<std::optional<bool>>("std::optional<bool>");
    RegisterValueType<boost::posix_time::ptime>("boost::posix_time::ptime");
    RegisterValueType<boost::posix_time::time_duration>("boost::posix_time::time_duration");
    RegisterValueType<NumberItem>("hl::gui::NumberItem");
    RegisterValueType<SymbolItem>("hl::gui::SymbolItem");
    RegisterValueType<MultiOptionItem>("hl::gui::MultiOptionItem");

    QMetaType::registerConverter<date::Date, QDateTime>(
        [](const date::Date& value) { return ToQDateTime(value, false); });
    QMetaType::registerConverter<WorkDateItem, QDateTime>(
        [](const WorkDateItem& item) { return ToQDateTime(item.date, false); });
    QMetaType::registerConverter<boost::posix_time::ptime, QDateTime>([](const boost::posix_time::ptime& time) {
        try {
            return ToQDateTime(date::Date(time), false);
        } catch (const date::Exception&) {
            // Beyond the plan's horizon.
            return QDateTime();
        }
    });
    // A double cannot express a missing value, so an empty item and an item holding 0 both convert
    // to 0.0.
    QMetaType::registerConverter<NumberItem, double>([](const NumberItem& item) { return item.value.value_or(0.0); });
}

bool IsRightAligned(int metaTypeId)
{
    switch (metaTypeId) {
    case QMetaType::Int:
    case QMetaType::Double:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return true;
    default:
        break;
    }
    // The ids of these types are assigned at run time and cannot be case labels, hence the
    // comparisons after the switch.
    return metaTypeId == qMetaTypeId<date::Date>() || metaTypeId == qMetaTypeId<date::TimeDuration>()
        || metaTypeId == qMetaTypeId<TimeItem>() || metaTypeId == qMetaTypeId<WorkDateItem>()
        || metaTypeId == qMetaTypeId<WorkTimeDurationItem>() || metaTypeId == qMetaTypeId<boost::posix_time::ptime>()
        || metaTypeId == qMetaTypeId<boost::posix_time::time_duration>() || metaTypeId == qMetaTypeId<NumberItem>();
}

} // namespace hl::gui
