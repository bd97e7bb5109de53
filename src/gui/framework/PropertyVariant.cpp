/*
 * Translates model values in std::any to the QVariant items that cells show and edit, and edited
 * items back to model values. On the way out a registered converter comes first, then an object
 * reference, then an enum; after these the declared C++ type picks one of the Make helpers. The
 * way back sees only the QVariant, not the property, so each item has to carry what decides the
 * stored type, such as a number's kind and nullability or an option's mode. A change to what a
 * Make helper puts into an item therefore needs a look at QVariantToPropertyValue too.
 */
#include "gui/framework/PropertyVariant.h"

#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/PropertyManager.h"
#include "gui/framework/ValueTypes.h"

#include "date/Date.h"
#include "date/TimeDuration.h"
#include "domain/Calendar.h"
#include "domain/Object.h"
#include "domain/Quantity.h"
#include "domain/Value.h"
#include "serialization/Color.h"
#include "serialization/StateObject.h"
#include "utils/Exception.h"

#include <QColor>
#include <QFont>
#include <QLocale>
#include <QStringList>

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/numeric/conversion/cast.hpp>

#include <cmath>
#include <optional>
#include <string>
#include <typeinfo>

namespace hl::gui {

namespace {

// A value is missing when it is empty or of a type that does not fit the
// declared one either way round.
bool IsMissingPropertyValue(const std::type_info& declared, const std::any& value)
{
    // An empty std::any reports void as its type, so emptiness is settled before the types are
    // compared.
    return !value.has_value()
        || !(AreCompatibleTypes(declared, value.type()) || AreCompatibleTypes(value.type(), declared));
}

// The pointer form of any_cast matches the stored type exactly and knows nothing of base classes,
// so each pointer type that may be stored has its own test. An empty value, a null pointer or a
// pointer stored under another type gives the nil id.
boost::uuids::uuid ReferencedObjectId(const std::any& value)
{
    const serialization::StateObject* object = nullptr;
    if (const auto* p = std::any_cast<serialization::StateObject*>(&value)) {
        object = *p;
    } else if (const auto* cp = std::any_cast<const serialization::StateObject*>(&value)) {
        object = *cp;
    } else if (const auto* d = std::any_cast<domain::Object*>(&value)) {
        object = *d;
    } else if (const auto* cd = std::any_cast<const domain::Object*>(&value)) {
        object = *cd;
    }
    return object ? object->GetObjectId() : boost::uuids::uuid {};
}

// The number a plain or optional number holds; a double is truncated toward
// zero for an int, failing on overflow.
std::optional<int> ReadIntValue(const std::any& value)
{
    if (const auto* i = std::any_cast<int>(&value)) {
        return *i;
    }
    if (const auto* d = std::any_cast<double>(&value)) {
        // 3.9 gives 3 and -3.9 gives -3, while 3e9 does not fit an int and makes numeric_cast
        // throw.
        return boost::numeric_cast<int>(std::trunc(*d));
    }
    // An empty optional is passed on as no number, the same answer as for a type that is not read
    // here.
    if (const auto* oi = std::any_cast<std::optional<int>>(&value)) {
        return *oi;
    }
    return std::nullopt;
}

// Reads a double, an optional double or the amount of a quantity. The unit is dropped, and an
// invalid quantity counts as no number.
std::optional<double> ReadDoubleValue(const std::any& value)
{
    if (const auto* d = std::any_cast<double>(&value)) {
        return *d;
    }
    if (const auto* od = std::any_cast<std::optional<double>>(&value)) {
        return *od;
    }
    if (const auto* q = std::any_cast<domain::Quantity>(&value)) {
        return q->IsValid() ? std::optional<double>(q->GetAmount()) : std::nullopt;
    }
    return std::nullopt;
}

// Type and nullability travel with the number because NumberItemToPropertyValue chooses the stored
// C++ type from these two alone.
QVariant MakeNumberVariant(std::optional<double> value, NumberItem::Type type, int decimals, bool nullable,
    const QString& unit = {})
{
    NumberItem item;
    item.value = value;
    item.type = type;
    item.decimals = decimals;
    item.nullable = nullable;
    item.unit = unit;
    return QVariant::fromValue(item);
}

// The mode tells which field is the real content: in Value mode QVariantToPropertyValue returns
// the number, in Text mode the text. Callers fill the other field with a placeholder, -1 or an
// empty text.
QVariant MakeOptionVariant(int value, OptionMap options, OptionItem::Mode mode, const QString& text)
{
    OptionItem item;
    item.value = value;
    item.options = std::move(options);
    item.mode = mode;
    item.text = text;
    return QVariant::fromValue(item);
}

// Serves both date::Date and ptime properties, which end up in the same date field of the item. A
// missing value leaves that field as the item's constructor made it.
QVariant MakeDateVariant(const PropertyData* data, const std::any& value, bool missing,
    const domain::Calendar* calendar, const serialization::StateObject* owner)
{
    WorkDateItem item;
    if (!missing) {
        if (const auto* time = std::any_cast<boost::posix_time::ptime>(&value)) {
            item.date = date::Date(*time);
        } else if (const auto* day = std::any_cast<date::Date>(&value)) {
            item.date = *day;
        }
    }
    item.calendar = calendar;
    // The plain cast works only while the numbers of dateRole and WorkDateItem::Type agree, so the
    // two enums have to be changed together.
    item.type = data ? static_cast<WorkDateItem::Type>(data->dateRole) : WorkDateItem::None;
    // Only the date-time display follows the short format of the user's locale and is marked as
    // local time; other dates use the format from the application settings.
    if (data && data->displayKind == PropertyData::DATE_TIME) {
        item.format = QLocale().dateTimeFormat(QLocale::ShortFormat);
        item.localTime = true;
    } else {
        item.format = GetApplicationSettings().dateTimeFormat;
    }
    // The default date is worked out from another value of the same object, so a value without an
    // owner gets none.
    if (data && data->partnerDate && owner) {
        item.defaultDate = data->partnerDate(*owner);
    }
    return QVariant::fromValue(item);
}

QVariant MakeDurationVariant(const std::any& value, bool missing, const domain::Calendar* calendar)
{
    WorkTimeDurationItem item;
    // Starting from not_a_date_time keeps a missing duration distinct from a real duration of
    // zero.
    item.duration = date::TimeDuration(boost::posix_time::time_duration(boost::posix_time::not_a_date_time));
    if (!missing) {
        if (const auto* duration = std::any_cast<boost::posix_time::time_duration>(&value)) {
            item.duration = date::TimeDuration(*duration);
        } else if (const auto* workDuration = std::any_cast<date::TimeDuration>(&value)) {
            item.duration = *workDuration;
        }
    }
    item.calendar = calendar;
    return QVariant::fromValue(item);
}

// The display kind is asked before the option texts, so a font family or symbol property stays one
// even when texts are registered for it. Without a description the result is the bare text.
QVariant MakeTextVariant(const PropertyData* data, const std::any& value, bool missing,
    const serialization::StateObject* owner)
{
    // A stored value of a compatible type other than std::string also gives null here and is shown
    // as empty text.
    const std::string* stored = missing ? nullptr : std::any_cast<std::string>(&value);
    const QString text = stored ? QString::fromStdString(*stored) : QString();
    if (!data) {
        return text;
    }
    if (data->displayKind == PropertyData::FONT_FAMILY) {
        // Only the family is set; size and weight stay at Qt's defaults, and only the family is
        // read back after editing.
        return QFont(text, -1, -1, false);
    }
    if (data->displayKind == PropertyData::SYMBOL) {
        return QVariant::fromValue(SymbolItem {text});
    }
    // A fixed list wins over one made for the owner. The number is -1 because in Text mode the
    // text itself is the value.
    if (!data->optionTexts.empty()) {
        return MakeOptionVariant(-1, data->optionTexts, OptionItem::Text, text);
    }
    if (data->makeOptionTexts) {
        return MakeOptionVariant(-1, data->makeOptionTexts(owner, value), OptionItem::Text, text);
    }
    return text;
}

// Builds the choices in three layers, where a later one replaces texts of the same key and adds
// new keys: the texts of the enum type, those of the property, and those made for the owner. If
// the type has 0 \"A\" and 1 \"B\" and the property registers 1 \"C\", the cell offers \"A\" and
// \"C\".
QVariant MakeEnumVariant(const serialization::PropertyInfo& info, const PropertyData* data, const std::any& value,
    const serialization::StateObject* owner)
{
    OptionMap options = PropertyManager::GetInstance().GetOptionTexts(std::type_index(*info.type));
    if (data) {
        for (const auto& [key, text] : data->optionTexts) {
            options[key] = text;
        }
        if (data->makeOptionTexts) {
            for (const auto& [key, text] : data->makeOptionTexts(owner, value)) {
                options[key] = text;
            }
        }
    }
    // The enum's C++ type is not known here, so domain::ToValue turns the value into a number
    // first. When it yields no double, -1 remains as the sign of no current choice.
    int current = -1;
    const domain::Value number = domain::ToValue(value);
    if (const auto* amount = std::get_if<double>(&number)) {
        current = static_cast<int>(*amount);
    }
    return MakeOptionVariant(current, std::move(options), OptionItem::Value, {});
}

// An int with registered texts becomes a choice, otherwise a number. Unlike for an enum, the fixed
// and the made texts are not merged: the made ones count only when there are no fixed ones.
QVariant MakeIntVariant(const PropertyData* data, const std::any& value, bool missing,
    const serialization::StateObject* owner)
{
    std::optional<int> number;
    if (!missing) {
        number = ReadIntValue(value);
    }
    if (data && !data->optionTexts.empty()) {
        return MakeOptionVariant(number.value_or(-1), data->optionTexts, OptionItem::Value, {});
    }
    if (data && data->makeOptionTexts) {
        return MakeOptionVariant(number.value_or(-1), data->makeOptionTexts(owner, value), OptionItem::Value, {});
    }
    // Not nullable, so an emptied cell comes back as 0 and not as an empty value.
    return MakeNumberVariant(number ? std::optional<double>(*number) : std::nullopt, NumberItem::Integer, -1, false);
}

QVariant MakeDoubleVariant(const QString& name, const PropertyData* data, const std::any& value, bool missing)
{
    std::optional<double> number;
    if (!missing) {
        if (const auto* d = std::any_cast<double>(&value)) {
            number = *d;
        } else if (const auto* q = std::any_cast<domain::Quantity>(&value); q && q->IsValid()) {
            number = q->GetAmount();
        }
    }
    // Tested before the description is used, so a custom property gets the same decimals setting
    // as the EXACT display whatever kind is registered.
    if (IsCustomProperty(name)) {
        return MakeNumberVariant(number, NumberItem::Number, -128, false);
    }
    const PropertyData::DisplayKind kind = data ? data->displayKind : PropertyData::DEFAULT;
    // The number is passed on unscaled, 0.25 as 0.25, and NumberItemToPropertyValue does not scale
    // it either. A factor added on one side needs its inverse on the other.
    if (kind == PropertyData::PERCENTAGE) {
        return MakeNumberVariant(number, NumberItem::Percentage, 0, false);
    }
    return MakeNumberVariant(number, NumberItem::Number, kind == PropertyData::EXACT ? -128 : -1, false);
}

// A plain double is accepted as an amount without a unit. Missing and invalid values still give an
// item of the Quantity type, so that an edit comes back as a domain::Quantity.
QVariant MakeQuantityVariant(const std::any& value, bool missing)
{
    if (!missing) {
        if (const auto* q = std::any_cast<domain::Quantity>(&value); q && q->IsValid()) {
            return MakeNumberVariant(q->GetAmount(), NumberItem::Quantity, -1, false,
                QString::fromStdString(q->GetUnit()));
        }
        if (const auto* d = std::any_cast<double>(&value)) {
            return MakeNumberVariant(*d, NumberItem::Quantity, -1, false);
        }
    }
    return MakeNumberVariant(std::nullopt, NumberItem::Quantity, -1, false);
}

// The any must hold exactly the type the property stores, hence the separate returns. An Integer
// item with 4.7 gives the int 4, or an optional holding 4 when nullable; without a number it gives
// 0 or an empty optional. That empty optional still sits in an any that has a value.
std::any NumberItemToPropertyValue(const NumberItem& item)
{
    switch (item.type) {
    case NumberItem::Integer:
    case NumberItem::UnsignedInteger: {
        const auto toInt = [](double number) { return boost::numeric_cast<int>(std::trunc(number)); };
        if (item.nullable) {
            return item.value ? std::optional<int>(toInt(*item.value)) : std::optional<int>();
        }
        return item.value ? toInt(*item.value) : 0;
    }
    case NumberItem::Quantity:
    case NumberItem::UnsignedQuantity:
        return item.value ? domain::Quantity(*item.value, nullptr, item.unit.toStdString()) : domain::Quantity();
    case NumberItem::Number:
    case NumberItem::UnsignedNumber:
        if (item.nullable) {
            return item.value;
        }
        return item.value.value_or(0.0);
    case NumberItem::Percentage:
    case NumberItem::UnsignedPercentage:
        // Nullability is not looked at for percentages: an emptied cell gives 0.0.
        return item.value.value_or(0.0);
    default:
        HL_ASSERT(false);
    }
    return {};
}

} // namespace

QVariant PropertyValueToQVariant(const serialization::PropertyInfo& info, const std::any& value,
    const domain::Calendar* calendar, const serialization::StateObject* owner)
{
    const QString name = QString::fromStdString(info.name);
    return PropertyValueToQVariant(
        info, name, PropertyManager::GetInstance().FindProperty(name), value, calendar, owner);
}

QVariant PropertyValueToQVariant(const serialization::PropertyInfo& info, const QString& name,
    const PropertyData* data, const std::any& value, const domain::Calendar* calendar,
    const serialization::StateObject* owner)
{
    // Converters come before every other rule, even the check for a missing value, so they must
    // cope with an empty value and with a null owner.
    if (data && data->toStringList) {
        return data->toStringList(owner, value);
    }
    if (data && data->toMultiOption) {
        return QVariant::fromValue(data->toMultiOption(owner, value));
    }
    // A non-nil class id marks a reference to an object. The cell holds only ids, not the pointer,
    // and the declared type is not needed, which is why this stands before the null check on it.
    if (!info.classId.is_nil()) {
        ObjectItem item;
        item.classId = info.classId;
        item.objectId = ReferencedObjectId(value);
        item.flags = ObjectItem::AllowNone | ObjectItem::AllowNew;
        return QVariant::fromValue(item);
    }
    // Everything below dereferences the declared type.
    if (info.type == nullptr) {
        return {};
    }
    // An enum has a C++ type of its own that matches none of the comparisons below, so it would
    // end as an invalid QVariant if it were not caught here.
    if (info.isEnum) {
        return MakeEnumVariant(info, data, value, owner);
    }
    const std::type_info& declared = *info.type;
    const bool missing = IsMissingPropertyValue(declared, value);
    if (declared == typeid(bool)) {
        // An empty optional lets the cell tell an unset flag from false.
        if (missing) {
            return QVariant::fromValue(std::optional<bool>());
        }
        return std::any_cast<bool>(value);
    }
    if (declared == typeid(int)) {
        return MakeIntVariant(data, value, missing, owner);
    }
    // Differs from the plain int in being nullable, so an emptied cell is stored as an empty
    // optional and not as 0. Option texts are not consulted here.
    if (declared == typeid(std::optional<int>)) {
        std::optional<int> number;
        if (!missing) {
            number = ReadIntValue(value);
        }
        return MakeNumberVariant(number ? std::optional<double>(*number) : std::nullopt, NumberItem::Integer, -1,
            true);
    }
    if (declared == typeid(std::optional<double>)) {
        return MakeNumberVariant(missing ? std::nullopt : ReadDoubleValue(value), NumberItem::Number, -1, true);
    }
    if (declared == typeid(double)) {
        return MakeDoubleVariant(name, data, value, missing);
    }
    if (declared == typeid(std::string)) {
        return MakeTextVariant(data, value, missing, owner);
    }
    if (declared == typeid(date::Date) || declared == typeid(boost::posix_time::ptime)) {
        return MakeDateVariant(data, value, missing, calendar, owner);
    }
    if (declared == typeid(date::TimeDuration) || declared == typeid(boost::posix_time::time_duration)) {
        return MakeDurationVariant(value, missing, calendar);
    }
    if (declared == typeid(serialization::Color)) {
        // A missing colour becomes an invalid QColor, which is different from black.
        return missing ? QColor() : ToQColor(std::any_cast<serialization::Color>(value), true);
    }
    if (declared == typeid(boost::uuids::uuid)) {
        return missing ? QString() : ToString(std::any_cast<boost::uuids::uuid>(value));
    }
    if (declared == typeid(domain::Quantity)) {
        return MakeQuantityVariant(value, missing);
    }
    return {};
}

QVariant MakePropertyVariant(const boost::uuids::uuid& classId, const QString& name, const std::any& value,
    const domain::Calendar* calendar, const serialization::StateObject* owner, bool withProject)
{
    const std::optional<serialization::PropertyInfo> info = GetPropertyInfo(classId, name, withProject);
    if (!info) {
        return {};
    }
    return PropertyValueToQVariant(*info, value, calendar, owner);
}

std::any QVariantToPropertyValue(const QVariant& value)
{
    const int type = value.userType();
    // The ids of Qt's built-in types are constants and can be case labels; those of the program's
    // own types are assigned at run time, so they are compared one by one below.
    switch (type) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
        return value.toInt();
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QString:
        return value.toString().toStdString();
    case QMetaType::QColor:
        return ToColor(value.value<QColor>());
    case QMetaType::QFont:
        return value.value<QFont>().family().toStdString();
    default:
        break;
    }
    // The item has one date field for both kinds of date property, so whether the property was
    // declared as ptime or date::Date can no longer be told here.
    if (type == qMetaTypeId<WorkDateItem>()) {
        return value.value<WorkDateItem>().date;
    }
    if (type == qMetaTypeId<date::Date>()) {
        return value.value<date::Date>();
    }
    if (type == qMetaTypeId<boost::posix_time::ptime>()) {
        return value.canConvert<boost::posix_time::ptime>() ? value.value<boost::posix_time::ptime>()
                                                             : boost::posix_time::ptime();
    }
    if (type == qMetaTypeId<WorkTimeDurationItem>()) {
        return value.value<WorkTimeDurationItem>().duration;
    }
    if (type == qMetaTypeId<date::TimeDuration>()) {
        return value.value<date::TimeDuration>();
    }
    if (type == qMetaTypeId<boost::posix_time::time_duration>()) {
        return value.value<boost::posix_time::time_duration>();
    }
    if (type == qMetaTypeId<ObjectItem>()) {
        // Cast to the base pointer because any_cast needs the exact type; ReferencedObjectId looks
        // for this one. A null pointer also gives an any that has a value.
        return static_cast<serialization::StateObject*>(ToObject(value));
    }
    if (type == qMetaTypeId<OptionItem>()) {
        const OptionItem item = value.value<OptionItem>();
        // An enum comes back as a plain int, not as its own type, and an item still without a
        // choice comes back as -1.
        if (item.mode == OptionItem::Value) {
            return item.value;
        }
        if (item.mode == OptionItem::Text) {
            return item.text.toStdString();
        }
        HL_ASSERT(false);
    }
    if (type == qMetaTypeId<HierarchyItem>()) {
        return value.value<HierarchyItem>().text.toStdString();
    }
    if (type == qMetaTypeId<NumberItem>()) {
        return NumberItemToPropertyValue(value.value<NumberItem>());
    }
    if (type == qMetaTypeId<SymbolItem>()) {
        return value.value<SymbolItem>().symbol.toStdString();
    }
    HL_ASSERT(false);
    return {};
}

// Asks for reference and enum in the same order as PropertyValueToQVariant, before the declared
// type is dereferenced. Registered converters play no part in the answer.
int GetVariantType(const serialization::PropertyInfo& info)
{
    if (!info.classId.is_nil()) {
        return qMetaTypeId<ObjectItem>();
    }
    if (info.isEnum) {
        return qMetaTypeId<OptionItem>();
    }
    if (info.type == nullptr) {
        return 0;
    }
    const std::type_info& type = *info.type;
    if (type == typeid(bool)) {
        return QMetaType::Bool;
    }
    // All number types share one item type; its fields, not the QVariant type, keep them apart.
    if (type == typeid(int) || type == typeid(double) || type == typeid(std::optional<double>)
        || type == typeid(std::optional<int>) || type == typeid(domain::Quantity)) {
        return qMetaTypeId<NumberItem>();
    }
    // The one declared type whose answer also depends on the registered description, which is
    // therefore looked up only here.
    if (type == typeid(std::string)) {
        const PropertyData* data = PropertyManager::GetInstance().FindProperty(QString::fromStdString(info.name));
        if (data && data->displayKind == PropertyData::FONT_FAMILY) {
            return QMetaType::QFont;
        }
        if (data && data->displayKind == PropertyData::SYMBOL) {
            return qMetaTypeId<SymbolItem>();
        }
        return QMetaType::QString;
    }
    if (type == typeid(boost::posix_time::ptime)) {
        return qMetaTypeId<boost::posix_time::ptime>();
    }
    if (type == typeid(date::Date)) {
        return qMetaTypeId<WorkDateItem>();
    }
    if (type == typeid(boost::posix_time::time_duration)) {
        return qMetaTypeId<boost::posix_time::time_duration>();
    }
    if (type == typeid(date::TimeDuration)) {
        return qMetaTypeId<WorkTimeDurationItem>();
    }
    if (type == typeid(serialization::Color)) {
        return QMetaType::QColor;
    }
    return 0;
}

int GetPropertyVariantType(const boost::uuids::uuid& classId, const QString& name)
{
    const std::optional<serialization::PropertyInfo> info = GetPropertyInfo(classId, name, true);
    return info ? GetVariantType(*info) : 0;
}

} // namespace hl::gui
