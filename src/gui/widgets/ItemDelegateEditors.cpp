#include "gui/widgets/ItemDelegateEditors.h"

#include "gui/framework/Conversions.h"
#include "gui/widgets/ColorEdit.h"
#include "gui/widgets/DateTimeEdit.h"
#include "gui/widgets/ItemDelegate.h"
#include "gui/widgets/MultiOptionComboBox.h"
#include "gui/widgets/NumberEdit.h"
#include "gui/widgets/ObjectComboBox.h"
#include "gui/widgets/OptionComboBox.h"
#include "gui/widgets/SymbolEdit.h"

#include "domain/Object.h"
#include "domain/Quantity.h"

#include <boost/uuid/nil_generator.hpp>

#include <cmath>

namespace hl::gui::detail {

namespace {

// The value as T when it holds one, else the fallback.
template <typename T>
T ValueOr(const QVariant& value, T fallback)
{
    return value.userType() == qMetaTypeId<T>() ? value.value<T>() : std::move(fallback);
}

int ToObjectComboFlags(int itemFlags)
{
    int flags = 0;
    if (itemFlags & ObjectItem::AllowNone) {
        flags |= ObjectComboBox::ShowNone;
    }
    if (itemFlags & ObjectItem::AllowNew) {
        flags |= ObjectComboBox::ShowNew;
    }
    return flags;
}

void LoadNumberItem(NumberEdit& edit, const NumberItem& item)
{
    edit.SetDecimals(item.decimals);
    edit.SetFormat(static_cast<NumberEdit::Format>(item.type), false);
    if (!item.value) {
        edit.Clear();
        return;
    }
    switch (item.type) {
    case NumberItem::Percentage:
    case NumberItem::UnsignedPercentage:
        edit.SetPercentage(*item.value);
        break;
    case NumberItem::Integer:
    case NumberItem::UnsignedInteger:
        edit.SetInt(static_cast<int>(std::lround(*item.value)));
        break;
    case NumberItem::Quantity:
    case NumberItem::UnsignedQuantity:
        edit.SetQuantity(*item.value, item.unit);
        break;
    default:
        edit.SetValue(*item.value);
        break;
    }
}

NumberItem ReadNumberItem(const NumberEdit& edit, NumberItem item)
{
    switch (item.type) {
    case NumberItem::Percentage:
    case NumberItem::UnsignedPercentage:
        item.value = edit.GetPercentage();
        break;
    case NumberItem::Integer:
    case NumberItem::UnsignedInteger: {
        const std::optional<int> value = edit.GetInt();
        item.value = value ? std::optional<double>(*value) : std::nullopt;
        break;
    }
    case NumberItem::Quantity:
    case NumberItem::UnsignedQuantity: {
        const domain::Quantity quantity = edit.GetQuantity();
        if (quantity.IsValid()) {
            item.value = quantity.GetAmount();
            item.unit = QString::fromStdString(quantity.GetUnit());
        } else {
            item.value.reset();
            item.unit.clear();
        }
        break;
    }
    default:
        item.value = edit.GetValue();
        break;
    }
    return item;
}

bool LoadNumberEdit(NumberEdit& edit, const QVariant& value, int type)
{
    if (type == QMetaType::Int) {
        bool ok = false;
        const int number = value.toInt(&ok);
        edit.SetInt(ok ? number : 0);
    } else if (type == QMetaType::Double) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        edit.SetValue(ok ? number : 0.0);
    } else if (type == qMetaTypeId<NumberItem>()) {
        LoadNumberItem(edit, ValueOr(value, NumberItem()));
    } else {
        return false;
    }
    return true;
}

std::optional<QVariant> ReadNumberEdit(const NumberEdit& edit, const QVariant& value, int type)
{
    if (type == QMetaType::Int) {
        return QVariant(edit.GetInt().value_or(0));
    }
    if (type == QMetaType::Double) {
        return QVariant(edit.GetValue().value_or(0.0));
    }
    if (type == qMetaTypeId<NumberItem>()) {
        return QVariant::fromValue(ReadNumberItem(edit, ValueOr(value, NumberItem())));
    }
    return std::nullopt;
}

bool LoadDateEdit(DateTimeEdit& edit, const QVariant& value, int type)
{
    if (type == QMetaType::QDate) {
        edit.SetQDate(value.toDate());
    } else if (type == QMetaType::QDateTime) {
        edit.SetQDateTime(value.toDateTime());
    } else if (type == qMetaTypeId<date::Date>()) {
        edit.SetDate(ValueOr(value, date::Date()));
    } else if (type == qMetaTypeId<boost::posix_time::ptime>()) {
        const auto time = ValueOr(value, boost::posix_time::ptime());
        edit.SetDate(time.is_not_a_date_time() ? date::Date() : date::Date(time));
    } else if (type == qMetaTypeId<WorkDateItem>()) {
        const WorkDateItem item = ValueOr(value, WorkDateItem());
        edit.SetCalendar(item.calendar);
        edit.SetDateType(item.type);
        edit.SetDefaultDate(item.defaultDate);
        edit.SetDate(item.date);
    } else {
        return false;
    }
    return true;
}

std::optional<QVariant> ReadDateEdit(const DateTimeEdit& edit, const QVariant& value, int type)
{
    if (type == QMetaType::QDate) {
        return QVariant(edit.GetQDate());
    }
    if (type == QMetaType::QDateTime) {
        return QVariant(edit.GetQDateTime());
    }
    if (type == qMetaTypeId<date::Date>()) {
        return QVariant::fromValue(edit.GetDate());
    }
    if (type == qMetaTypeId<boost::posix_time::ptime>()) {
        return QVariant::fromValue(edit.GetDate().GetTime());
    }
    if (type == qMetaTypeId<WorkDateItem>()) {
        WorkDateItem item = ValueOr(value, WorkDateItem());
        item.date = edit.GetDate();
        return QVariant::fromValue(item);
    }
    return std::nullopt;
}

bool LoadDurationEdit(DurationEdit& edit, const QVariant& value, int type)
{
    if (type == qMetaTypeId<date::TimeDuration>()) {
        edit.SetDuration(ValueOr(value, date::TimeDuration()));
    } else if (type == qMetaTypeId<boost::posix_time::time_duration>()) {
        edit.SetDuration(date::TimeDuration(
            ValueOr(value, boost::posix_time::time_duration(0, 0, 0))));
    } else if (type == qMetaTypeId<WorkTimeDurationItem>()) {
        const WorkTimeDurationItem item = ValueOr(value, WorkTimeDurationItem());
        edit.SetCalendar(item.calendar);
        edit.SetDuration(item.duration);
    } else {
        return false;
    }
    return true;
}

std::optional<QVariant> ReadDurationEdit(const DurationEdit& edit, const QVariant& value, int type)
{
    if (type == qMetaTypeId<date::TimeDuration>()) {
        return QVariant::fromValue(edit.GetDuration());
    }
    if (type == qMetaTypeId<boost::posix_time::time_duration>()) {
        return QVariant::fromValue(edit.GetDuration().GetDuration());
    }
    if (type == qMetaTypeId<WorkTimeDurationItem>()) {
        // The duration was read in the cell's calendar and stays in it.
        WorkTimeDurationItem item = ValueOr(value, WorkTimeDurationItem());
        item.duration = edit.GetDuration();
        return QVariant::fromValue(item);
    }
    return std::nullopt;
}

bool LoadOptionCombo(const ItemDelegate& delegate, OptionComboBox& combo, const QVariant& value)
{
    if (!delegate.GetOptions().empty()) {
        combo.SetValue(value.toInt());
        return true;
    }
    const OptionItem item = ValueOr(value, OptionItem());
    if (item.mode == OptionItem::Text) {
        combo.SetValueText(item.text);
    } else {
        combo.SetValue(item.value);
    }
    return true;
}

std::optional<QVariant> ReadOptionCombo(const ItemDelegate& delegate, const OptionComboBox& combo, const QVariant& value)
{
    if (!delegate.GetOptions().empty()) {
        // A text that names no option leaves the cell as it is.
        const std::optional<int> chosen = combo.GetValue();
        return chosen ? QVariant(*chosen) : value;
    }
    OptionItem item = ValueOr(value, OptionItem());
    if (item.mode == OptionItem::Text) {
        item.text = combo.currentText();
    } else if (const std::optional<int> chosen = combo.GetValue()) {
        item.value = *chosen;
    }
    return QVariant::fromValue(item);
}

std::optional<QVariant> ReadObjectCombo(const ObjectComboBox& combo, const QVariant& value)
{
    ObjectItem item = ValueOr(value, ObjectItem());
    if (const domain::Object* object = combo.GetCurrentObject()) {
        item.classId = object->GetClassId();
        item.objectId = object->GetObjectId();
    } else {
        item.objectId = boost::uuids::nil_uuid();
    }
    return QVariant::fromValue(item);
}

} // namespace

QWidget* CreateDelegateEditor(const ItemDelegate& delegate, int type, QWidget* parent, const QModelIndex& index)
{
    const QVariant value = index.data(Qt::EditRole);
    if (type == qMetaTypeId<WorkDateItem>()) {
        const QString format = ValueOr(value, WorkDateItem()).format;
        return format.isEmpty() ? new DateTimeEdit(parent) : new DateTimeEdit(format, parent);
    }
    if (type == qMetaTypeId<OptionItem>()) {
        const OptionMap& options
            = delegate.GetOptions().empty() ? ValueOr(value, OptionItem()).options : delegate.GetOptions();
        return new OptionComboBox(options, parent);
    }
    if (type == qMetaTypeId<ObjectItem>()) {
        const ObjectItem item = ValueOr(value, ObjectItem());
        ObjectComboBox::Filter filter = delegate.GetObjectFilter() ? delegate.GetObjectFilter() : item.filter;
        auto* combo = new ObjectComboBox(delegate.GetClassIds(index), ToObjectComboFlags(item.flags),
            std::move(filter), parent);
        combo->SetNoneText(
            delegate.GetNoneText().empty() ? item.noneText : QString::fromStdString(delegate.GetNoneText()));
        return combo;
    }
    if (type == qMetaTypeId<MultiOptionItem>()) {
        const MultiOptionItem item = ValueOr(value, MultiOptionItem());
        return new MultiOptionComboBox(item.classId, item.options, parent);
    }
    return nullptr;
}

bool LoadDelegateEditor(const ItemDelegate& delegate, QWidget* editor, const QVariant& value, int type)
{
    if (auto* number = qobject_cast<NumberEdit*>(editor)) {
        return LoadNumberEdit(*number, value, type);
    }
    if (auto* dateEdit = qobject_cast<DateTimeEdit*>(editor)) {
        return LoadDateEdit(*dateEdit, value, type);
    }
    if (auto* duration = qobject_cast<DurationEdit*>(editor)) {
        return LoadDurationEdit(*duration, value, type);
    }
    if (auto* time = qobject_cast<TimeEdit*>(editor); time && type == qMetaTypeId<TimeItem>()) {
        time->SetTime(ValueOr(value, TimeItem()).time);
        return true;
    }
    if (auto* color = qobject_cast<ColorEdit*>(editor); color && type == QMetaType::QColor) {
        color->SetColor(value.canConvert<QColor>() ? value.value<QColor>() : QColor());
        return true;
    }
    if (auto* symbol = qobject_cast<SymbolEdit*>(editor); symbol && type == qMetaTypeId<SymbolItem>()) {
        symbol->SetSymbol(value.userType() == type ? value.value<SymbolItem>().symbol : value.toString());
        return true;
    }
    if (auto* object = qobject_cast<ObjectComboBox*>(editor); object && type == qMetaTypeId<ObjectItem>()) {
        object->SetCurrentObject(ToObject(value));
        return true;
    }
    if (auto* option = qobject_cast<OptionComboBox*>(editor);
        option && !qobject_cast<ObjectComboBox*>(editor) && type == qMetaTypeId<OptionItem>()) {
        return LoadOptionCombo(delegate, *option, value);
    }
    if (auto* multi = qobject_cast<MultiOptionComboBox*>(editor); multi && type == qMetaTypeId<MultiOptionItem>()) {
        multi->SetValue(ValueOr(value, MultiOptionItem()));
        return true;
    }
    return false;
}

std::optional<QVariant> ReadDelegateEditor(
    const ItemDelegate& delegate, QWidget* editor, const QVariant& value, int type)
{
    if (auto* number = qobject_cast<NumberEdit*>(editor)) {
        return ReadNumberEdit(*number, value, type);
    }
    if (auto* dateEdit = qobject_cast<DateTimeEdit*>(editor)) {
        return ReadDateEdit(*dateEdit, value, type);
    }
    if (auto* duration = qobject_cast<DurationEdit*>(editor)) {
        return ReadDurationEdit(*duration, value, type);
    }
    if (auto* time = qobject_cast<TimeEdit*>(editor); time && type == qMetaTypeId<TimeItem>()) {
        return QVariant::fromValue(TimeItem {time->GetTime()});
    }
    if (auto* color = qobject_cast<ColorEdit*>(editor); color && type == QMetaType::QColor) {
        return QVariant(color->GetColor());
    }
    if (auto* symbol = qobject_cast<SymbolEdit*>(editor); symbol && type == qMetaTypeId<SymbolItem>()) {
        return QVariant(symbol->GetSymbol());
    }
    if (auto* object = qobject_cast<ObjectComboBox*>(editor); object && type == qMetaTypeId<ObjectItem>()) {
        return ReadObjectCombo(*object, value);
    }
    if (auto* option = qobject_cast<OptionComboBox*>(editor);
        option && !qobject_cast<ObjectComboBox*>(editor) && type == qMetaTypeId<OptionItem>()) {
        return ReadOptionCombo(delegate, *option, value);
    }
    if (auto* multi = qobject_cast<MultiOptionComboBox*>(editor); multi && type == qMetaTypeId<MultiOptionItem>()) {
        MultiOptionItem item = ValueOr(value, MultiOptionItem());
        item.selected = multi->GetValue().selected;
        return QVariant::fromValue(item);
    }
    return std::nullopt;
}

bool ConnectPickSignals(QWidget* editor, const std::function<void()>& commitAndClose)
{
    if (auto* dateEdit = qobject_cast<DateTimeEdit*>(editor)) {
        QObject::connect(dateEdit, &DateTimeEdit::DatePicked, dateEdit, commitAndClose);
        return true;
    }
    if (auto* color = qobject_cast<ColorEdit*>(editor)) {
        QObject::connect(color, &ColorEdit::ColorPicked, color, commitAndClose);
        return true;
    }
    if (auto* symbol = qobject_cast<SymbolEdit*>(editor)) {
        QObject::connect(symbol, &SymbolEdit::SymbolPicked, symbol, commitAndClose);
        return true;
    }
    // Several options are ticked in one go: the edit ends by key or focus.
    return qobject_cast<MultiOptionComboBox*>(editor) != nullptr;
}

} // namespace hl::gui::detail
