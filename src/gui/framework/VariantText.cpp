#include "gui/framework/VariantText.h"

#include "domain/Object.h"
#include "domain/Project.h"
#include "domain/Quantity.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/DateText.h"
#include "gui/framework/DurationText.h"
#include "gui/framework/NumberText.h"
#include "gui/framework/ObjectLookup.h"
#include "gui/framework/SortedTexts.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"
#include "utils/Exception.h"

#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QFont>
#include <QStringList>

namespace hl::gui {

namespace {

QString TranslateValueText(const char* text)
{
    return QCoreApplication::translate("hl::gui::CustomTypes", text);
}

QString YesOrNo(bool value)
{
    return value ? TranslateValueText("Yes") : TranslateValueText("No");
}

QString NumberItemText(const NumberItem& item)
{
    if (!item.IsValid()) {
        return {};
    }
    const QLocale locale;
    switch (item.type) {
    case NumberItem::Percentage:
    case NumberItem::UnsignedPercentage:
        return ToPercentage(*item.value);
    case NumberItem::Integer:
    case NumberItem::UnsignedInteger:
        return ToString(*item.value, locale, 0, false);
    case NumberItem::Quantity:
    case NumberItem::UnsignedQuantity:
        return ToString(domain::Quantity(*item.value, nullptr, item.unit.toStdString()), locale, item.decimals, false);
    case NumberItem::Number:
    case NumberItem::UnsignedNumber:
        return ToString(*item.value, locale, item.decimals, false);
    }
    HL_THROW_MESSAGE("false");
}

QString ObjectItemText(
    const ObjectItem& item, const domain::Project* project, const QString& noneText)
{
    const domain::Object* object = FindObject(item.objectId, project);
    if (object != nullptr && !object->IsInvisible()) {
        return QString::fromStdString(object->GetName());
    }
    if (!item.noneText.isEmpty()) {
        return item.noneText;
    }
    return !noneText.isEmpty() ? noneText : TranslateValueText("(None)");
}

QVariant ObjectItemOfName(const QString& text, const ObjectItem& like)
{
    const domain::Project* project = GetProject();
    if (project == nullptr) {
        return ToQVariant(static_cast<const domain::Object*>(nullptr));
    }
    const std::string name = text.toStdString();
    const domain::Object* other = nullptr;
    for (const auto& entry : project->GetStateManager().GetObjectManager().GetObjects()) {
        const auto* object = dynamic_cast<const domain::Object*>(entry.second);
        if (object == nullptr || object->GetName() != name) {
            continue;
        }
        if (object->GetClassId() == like.classId) {
            return ToQVariant(object);
        }
        other = object;
    }
    return ToQVariant(other);
}

NumberItem NumberItemOfText(const QString& text, const QVariant& like)
{
    const QLocale locale;
    if (!like.isValid()) {
        NumberItem guessed;
        bool ok = false;
        const double number = ToDouble(text, locale, &ok);
        if (ok) {
            guessed.type = NumberItem::Number;
            guessed.value = number;
            return guessed;
        }
        const double ratio = FromPercentage(text, locale, &ok);
        if (ok) {
            guessed.type = NumberItem::Percentage;
            guessed.value = ratio;
            return guessed;
        }
        guessed.type = NumberItem::Quantity;
        const domain::Quantity quantity = ToQuantity(text);
        if (quantity.IsValid()) {
            guessed.value = quantity.GetAmount();
            guessed.unit = QString::fromStdString(quantity.GetUnit());
        }
        return guessed;
    }
    NumberItem item = qvariant_cast<NumberItem>(like);
    switch (item.type) {
    case NumberItem::Number:
    case NumberItem::UnsignedNumber:
        item.value = ToDouble(text, locale);
        break;
    case NumberItem::Percentage:
    case NumberItem::UnsignedPercentage:
        item.value = FromPercentage(text, locale);
        break;
    case NumberItem::Integer:
    case NumberItem::UnsignedInteger: {
        bool ok = false;
        const int number = locale.toInt(text, &ok);
        item.value = ok ? number : 0;
        break;
    }
    case NumberItem::Quantity:
    case NumberItem::UnsignedQuantity: {
        const domain::Quantity quantity = ToQuantity(text);
        item.value = quantity.IsValid() ? quantity.GetAmount() : 0.0;
        item.unit = QString::fromStdString(quantity.GetUnit());
        break;
    }
    }
    return item;
}

std::optional<bool> OptionalBoolOfText(const QString& text)
{
    if (ToBool(text)) {
        return true;
    }
    for (const QString& word :
        {QStringLiteral("0"), QStringLiteral("false"), QStringLiteral("no"), TranslateValueText("No")}) {
        if (text.compare(word, Qt::CaseInsensitive) == 0) {
            return false;
        }
    }
    return std::nullopt;
}

} // namespace

QString ToString(const QVariant& value, const QLocale& locale, const OptionMap& options,
    const domain::Project* project, const QString& noneText)
{
    if (!value.isValid()) {
        return {};
    }
    const int type = value.userType();
    switch (type) {
    case QMetaType::Bool:
        return YesOrNo(value.toBool());
    case QMetaType::Int: {
        const int number = value.toInt();
        if (options.empty()) {
            return ToString(number, locale);
        }
        const auto found = options.find(number);
        return found != options.end() ? found->second : QString();
    }
    case QMetaType::Double:
        return ToString(value.toDouble(), QLocale(), PROJECT_DECIMALS, false);
    case QMetaType::QDateTime:
        return ToString(value.toDateTime(), QString());
    case QMetaType::QDate:
        return ToString(value.toDate(), QString());
    case QMetaType::QTime:
        return ToString(value.toTime(), QString());
    case QMetaType::QColor:
        return ToString(value.value<QColor>());
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QStringList:
        return value.toStringList().join(QStringLiteral("; "));
    case QMetaType::QFont:
        return value.value<QFont>().family();
    default:
        break;
    }
    if (type == qMetaTypeId<NumberItem>()) {
        return NumberItemText(*static_cast<const NumberItem*>(value.constData()));
    }
    if (type == qMetaTypeId<ObjectItem>()) {
        return ObjectItemText(*static_cast<const ObjectItem*>(value.constData()), project, noneText);
    }
    if (type == qMetaTypeId<OptionItem>()) {
        const auto& item = *static_cast<const OptionItem*>(value.constData());
        if (item.mode != OptionItem::Value && item.mode != OptionItem::Text) {
            HL_THROW_MESSAGE("false");
        }
        return item.GetDisplayText();
    }
    if (type == qMetaTypeId<std::optional<bool>>()) {
        const auto& flag = *static_cast<const std::optional<bool>*>(value.constData());
        return flag ? YesOrNo(*flag) : QString();
    }
    if (type == qMetaTypeId<date::Date>()) {
        return ToString(*static_cast<const date::Date*>(value.constData()), QString(), false);
    }
    if (type == qMetaTypeId<boost::posix_time::ptime>()) {
        return ToString(*static_cast<const boost::posix_time::ptime*>(value.constData()));
    }
    if (type == qMetaTypeId<WorkDateItem>()) {
        const auto& item = *static_cast<const WorkDateItem*>(value.constData());
        return ToString(item.date, item.format, item.localTime);
    }
    if (type == qMetaTypeId<date::TimeDuration>()) {
        return ToString(*static_cast<const date::TimeDuration*>(value.constData()), nullptr);
    }
    if (type == qMetaTypeId<boost::posix_time::time_duration>()) {
        return ToString(
            date::TimeDuration(*static_cast<const boost::posix_time::time_duration*>(value.constData())), nullptr);
    }
    if (type == qMetaTypeId<WorkTimeDurationItem>()) {
        const auto& item = *static_cast<const WorkTimeDurationItem*>(value.constData());
        return ToString(item.duration, item.calendar);
    }
    if (type == qMetaTypeId<TimeItem>()) {
        return QLocale().toString(ToQTime(static_cast<const TimeItem*>(value.constData())->time), QLocale::ShortFormat);
    }
    if (type == qMetaTypeId<HierarchyItem>()) {
        return static_cast<const HierarchyItem*>(value.constData())->text;
    }
    if (type == qMetaTypeId<SymbolItem>()) {
        return static_cast<const SymbolItem*>(value.constData())->symbol;
    }
    if (type == qMetaTypeId<MultiOptionItem>()) {
        return MakeSortedTexts(static_cast<const MultiOptionItem*>(value.constData())->selected)
            .join(QStringLiteral("; "));
    }
    HL_THROW_MESSAGE("false");
}

QVariant FromString(const QString& text, const QVariant& like, int metaTypeId)
{
    const int type = metaTypeId == -1 ? like.userType() : metaTypeId;
    const QLocale locale;
    switch (type) {
    case QMetaType::Bool:
        return ToBool(text);
    case QMetaType::Int: {
        bool ok = false;
        const int number = locale.toInt(text, &ok);
        return ok ? number : 0;
    }
    case QMetaType::Double:
        return ToDouble(text, locale);
    case QMetaType::QString:
        return text;
    case QMetaType::QStringList:
        return SplitList(text);
    case QMetaType::QDate:
        return ToQDate(ToDate(text, WorkDateItem::None, nullptr, QString()), false);
    case QMetaType::QDateTime:
        return ToQDateTime(ToDate(text, WorkDateItem::None, nullptr, QString()), false);
    case QMetaType::QTime:
        return ToQTime(ToTimeOfDay(text));
    case QMetaType::QFont:
        return QFont(text);
    case QMetaType::QColor:
        return ToQColor(text);
    default:
        break;
    }
    if (type == qMetaTypeId<OptionItem>()) {
        OptionItem item = qvariant_cast<OptionItem>(like);
        item.value = -1;
        for (const auto& [key, optionText] : item.options) {
            if (optionText == text) {
                item.value = key;
            }
        }
        return QVariant::fromValue(item);
    }
    if (type == qMetaTypeId<ObjectItem>()) {
        return ObjectItemOfName(text, qvariant_cast<ObjectItem>(like));
    }
    if (type == qMetaTypeId<date::Date>()) {
        return QVariant::fromValue(ToDate(text, WorkDateItem::None, nullptr, QString()));
    }
    if (type == qMetaTypeId<boost::posix_time::ptime>()) {
        return QVariant::fromValue(ToDate(text, WorkDateItem::None, nullptr, QString()).GetTime());
    }
    if (type == qMetaTypeId<date::TimeDuration>()) {
        return QVariant::fromValue(ToDuration(text, nullptr));
    }
    if (type == qMetaTypeId<boost::posix_time::time_duration>()) {
        return QVariant::fromValue(ToDuration(text, nullptr).GetDuration());
    }
    if (type == qMetaTypeId<TimeItem>()) {
        return QVariant::fromValue(TimeItem {ToTimeOfDay(text)});
    }
    if (type == qMetaTypeId<WorkDateItem>()) {
        WorkDateItem item = qvariant_cast<WorkDateItem>(like);
        item.date = ToDate(text, item.type, item.calendar, item.format);
        return QVariant::fromValue(item);
    }
    if (type == qMetaTypeId<WorkTimeDurationItem>()) {
        WorkTimeDurationItem item = qvariant_cast<WorkTimeDurationItem>(like);
        item.duration = ToDuration(text, item.calendar);
        return QVariant::fromValue(item);
    }
    if (type == qMetaTypeId<HierarchyItem>()) {
        HierarchyItem item = qvariant_cast<HierarchyItem>(like);
        item.text = text;
        return QVariant::fromValue(item);
    }
    if (type == qMetaTypeId<std::optional<bool>>()) {
        return QVariant::fromValue(OptionalBoolOfText(text));
    }
    if (type == qMetaTypeId<NumberItem>()) {
        return QVariant::fromValue(NumberItemOfText(text, like));
    }
    if (type == qMetaTypeId<MultiOptionItem>()) {
        MultiOptionItem item = qvariant_cast<MultiOptionItem>(like);
        item.selected = ParseSelectedOptions(text, item.options);
        return QVariant::fromValue(item);
    }
    return {};
}

bool ToBool(const QString& text)
{
    for (const QString& word :
        {QStringLiteral("1"), QStringLiteral("true"), QStringLiteral("yes"), TranslateValueText("Yes")}) {
        if (text.compare(word, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace hl::gui
