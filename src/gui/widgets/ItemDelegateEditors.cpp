/*
 * Turns the typed values of table and tree cells into editors and back, for the editor classes the
 * delegate supplies itself. One function creates an editor for a cell, one loads the cell's value
 * into it, one reads the result back and one ties the editor's pick signals to ending the edit.
 * Loading and reading both go by the pair of editor class and meta-type id, so a new pair has to
 * be added to both. Reading has three outcomes: no result when the pair is unknown, a refusal with
 * its reason, or the new value. Nothing here writes to a model or keeps state: what a cell holds
 * comes in as a QVariant and leaves as one.
 */
#include "gui/widgets/ItemDelegateEditors.h"

#include "gui/framework/Conversions.h"
#include "gui/framework/VariantText.h"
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

#include <QCoreApplication>

#include <boost/uuid/nil_generator.hpp>

#include <cmath>

namespace hl::gui::detail {

namespace {

// The value as T when it holds one, else the fallback.
template <typename T>
T ValueOr(const QVariant& value, T fallback)
{
    // The type must match exactly and nothing is converted: a cell holding the int 5, asked for an
    // OptionItem, yields the fallback. This lets the callers below handle empty or foreign cells
    // without a check of their own.
    return value.userType() == qMetaTypeId<T>() ? value.value<T>() : std::move(fallback);
}

// Translates the bits of an ObjectItem into those of the combo box, as the two sets are declared
// separately. Bits other than these two are dropped, so a new item flag has no effect on the
// editor until it is mapped here.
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

// Decimals and format are set before the value and also for an item without one, so an empty cell
// still opens an editor set up for its kind of number.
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
        // Rounds to the nearest integer, halves away from zero: 2.5 becomes 3 and -2.5 becomes -3,
        // where a plain cast would cut both to 2 and -2.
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

// Plain int and double cells go through QVariant's conversion, so a cell holding the text "12"
// loads as 12, while an empty cell or the text "abc" loads as 0. False means the type is not one a
// number edit is loaded with here.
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

using EditorReading = std::optional<Reading<QVariant>>;

// Gives refusals the same type as accepted readings, so both can stand in one conditional
// expression and both convert to the optional result. A refusal is a filled optional, unlike
// nullopt, which leaves the cell to the caller.
Reading<QVariant> RefusedReading(const QString& reason)
{
    return Reading<QVariant>::Refused(reason);
}

// The edit's text read as the cell's type, never its lenient getters: what
// they cannot read must not become 0 or an empty value.
EditorReading ReadNumberEdit(const NumberEdit& edit, const QVariant& value, int type)
{
    if (type == QMetaType::Int || type == QMetaType::Double) {
        return ReadValue(edit.GetText(), value, type);
    }
    if (type == qMetaTypeId<NumberItem>()) {
        // The cell's item goes along as the model for reading the text. A cell holding something
        // else is replaced by a default item, so ReadValue gets a value that matches the type.
        return ReadValue(edit.GetText(), QVariant::fromValue(ValueOr(value, NumberItem())), type);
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
        // A ptime can hold the special value not_a_date_time, which has no calendar day. It is
        // loaded as a default Date instead of being converted.
        edit.SetDate(time.is_not_a_date_time() ? date::Date() : date::Date(time));
    } else if (type == qMetaTypeId<WorkDateItem>()) {
        const WorkDateItem item = ValueOr(value, WorkDateItem());
        // The item's calendar, date type and default date are in place before its date is set, so
        // the edit takes the date with the cell's own settings.
        edit.SetCalendar(item.calendar);
        edit.SetDateType(item.type);
        edit.SetDefaultDate(item.defaultDate);
        edit.SetDate(item.date);
    } else {
        return false;
    }
    return true;
}

EditorReading ReadDateEdit(const DateTimeEdit& edit, const QVariant& value, int type)
{
    // The type is checked before the text is read, so that an unknown type ends as nullopt and
    // never as a refusal. A type added to this list also needs its own branch below: whatever
    // falls through to the end is returned as a WorkDateItem.
    const bool known = type == QMetaType::QDate || type == QMetaType::QDateTime || type == qMetaTypeId<date::Date>()
        || type == qMetaTypeId<boost::posix_time::ptime>() || type == qMetaTypeId<WorkDateItem>();
    if (!known) {
        return std::nullopt;
    }
    const Reading<date::Date> read = edit.ReadDate();
    if (!read) {
        return RefusedReading(read.GetReason());
    }
    if (type == QMetaType::QDate) {
        return Reading<QVariant>(QVariant(ToQDate(*read, false)));
    }
    if (type == QMetaType::QDateTime) {
        return Reading<QVariant>(QVariant(ToQDateTime(*read, false)));
    }
    if (type == qMetaTypeId<date::Date>()) {
        return Reading<QVariant>(QVariant::fromValue(*read));
    }
    if (type == qMetaTypeId<boost::posix_time::ptime>()) {
        return Reading<QVariant>(QVariant::fromValue(read->GetTime()));
    }
    // Starting from the cell's item keeps its calendar, type, default date and format; only the
    // date is replaced.
    WorkDateItem item = ValueOr(value, WorkDateItem());
    item.date = *read;
    return Reading<QVariant>(QVariant::fromValue(item));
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

// Works like ReadDateEdit: unknown types leave before any text is read, and the last branch takes
// whatever the earlier ones did not, so each type added to the check needs a branch of its own.
EditorReading ReadDurationEdit(const DurationEdit& edit, const QVariant& value, int type)
{
    const bool known = type == qMetaTypeId<date::TimeDuration>()
        || type == qMetaTypeId<boost::posix_time::time_duration>() || type == qMetaTypeId<WorkTimeDurationItem>();
    if (!known) {
        return std::nullopt;
    }
    const Reading<date::TimeDuration> read = edit.ReadDuration();
    if (!read) {
        return RefusedReading(read.GetReason());
    }
    if (type == qMetaTypeId<date::TimeDuration>()) {
        return Reading<QVariant>(QVariant::fromValue(*read));
    }
    if (type == qMetaTypeId<boost::posix_time::time_duration>()) {
        return Reading<QVariant>(QVariant::fromValue(read->GetDuration()));
    }
    // The duration was read in the cell's calendar and stays in it.
    WorkTimeDurationItem item = ValueOr(value, WorkTimeDurationItem());
    item.duration = *read;
    return Reading<QVariant>(QVariant::fromValue(item));
}

// With option texts set on the delegate the cell counts as a plain number, and one that does not
// convert to int loads as 0. Otherwise the cell's own OptionItem decides whether the combo box is
// set by text or by number.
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

QString NoOptionText(const QString& text)
{
    // The context and the source text are the key of the translation: if either changes without
    // the translation files, the message appears untranslated. The text is inserted after the
    // lookup, so one entry serves every input.
    return QCoreApplication::translate("hl::gui::ReadValue", "'%1' is not one of the options").arg(text.trimmed());
}

EditorReading ReadOptionCombo(const ItemDelegate& delegate, const OptionComboBox& combo, const QVariant& value)
{
    // An option the combo box reports itself takes precedence, and the typed text counts only
    // without one. With the options 1 "Low" and 2 "High", typing " high " is trimmed, matches the
    // second entry regardless of case and gives 2.
    std::optional<int> chosen = combo.GetValue();
    // A whole option text typed, in any case, names that option.
    if (const int entry = combo.findText(combo.currentText().trimmed(), Qt::MatchFixedString); !chosen && entry >= 0) {
        chosen = combo.itemData(entry, OptionComboBox::ValueRole).toInt();
    }
    if (!delegate.GetOptions().empty()) {
        // A text that names no option leaves the cell as it is, and says so.
        if (!chosen) {
            // Blank text is accepted and returns the cell's value unchanged; other text that names
            // no option is refused.
            return combo.currentText().trimmed().isEmpty() ? Reading<QVariant>(value)
                                                            : RefusedReading(NoOptionText(combo.currentText()));
        }
        // The result is a plain int here, matching how LoadOptionCombo reads the cell when the
        // delegate has options.
        return Reading<QVariant>(QVariant(*chosen));
    }
    OptionItem item = ValueOr(value, OptionItem());
    // In text mode the typed text is itself the value, so it is taken as it stands and never
    // refused. In the other mode blank text passes both branches and the item keeps its old
    // number.
    if (item.mode == OptionItem::Text) {
        item.text = combo.currentText();
    } else if (chosen) {
        item.value = *chosen;
    } else if (!combo.currentText().trimmed().isEmpty()) {
        return RefusedReading(NoOptionText(combo.currentText()));
    }
    return Reading<QVariant>(QVariant::fromValue(item));
}

EditorReading ReadObjectCombo(const ObjectComboBox& combo, const QVariant& value)
{
    ObjectItem item = ValueOr(value, ObjectItem());
    // A typed name counts as the entry of that name; a name of no entry is
    // refused rather than taken as the entry shown before or as none.
    int entry = combo.currentIndex();
    const QString text = combo.currentText();
    // While the text still matches the current entry, that entry is kept, which picks the right
    // one among objects of the same name. Once the text differs, the current index is stale: with
    // "Alpha" current and "beta" typed, the search finds "Beta", or the text is refused.
    if (entry < 0 || combo.itemText(entry) != text) {
        entry = combo.findText(text, Qt::MatchFixedString);
        if (entry < 0 && !text.trimmed().isEmpty()) {
            return RefusedReading(
                QCoreApplication::translate("hl::gui::ReadValue", "'%1' names no object").arg(text.trimmed()));
        }
    }
    const QVariant data = entry >= 0 ? combo.itemData(entry, Qt::UserRole) : QVariant();
    // An entry whose data is not an ObjectItem, and blank text without an entry, both lead to a
    // null object and so to an empty reference.
    const domain::Object* object = data.userType() == qMetaTypeId<ObjectItem>() ? ToObject(data) : nullptr;
    if (object != nullptr) {
        item.classId = object->GetClassId();
        item.objectId = object->GetObjectId();
    } else {
        // Only the object id is cleared. The class id stays, because the delegate falls back on
        // the class of the cell's reference when it has no class set of its own.
        item.objectId = boost::uuids::nil_uuid();
    }
    return Reading<QVariant>(QVariant::fromValue(item));
}

} // namespace

// Settings made on the delegate, such as options, filter and none text, take precedence over those
// carried by the cell's item, which fill in where the delegate has none. The new editor belongs to
// the parent. A null result means that no editor is made here for the type.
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

// Returns false for a pair of editor and type it does not know, which leaves the loading to the
// caller. Number, date and duration edits serve several types, so their helpers check the type;
// the others accept exactly one.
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
        // Cells that hold a colour in another convertible form, such as the text "red", are loaded
        // too; anything else gives an invalid QColor.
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

// The branches mirror those of LoadDelegateEditor, so whatever can be loaded can be read back. The
// value passed in is the cell's present one, from which the item types take the settings that the
// editor does not return.
std::optional<Reading<QVariant>> ReadDelegateEditor(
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
        const Reading<date::TimeDuration> read = time->ReadTime();
        return read ? Reading<QVariant>(QVariant::fromValue(TimeItem {*read})) : RefusedReading(read.GetReason());
    }
    if (auto* color = qobject_cast<ColorEdit*>(editor); color && type == QMetaType::QColor) {
        return ReadValue(color->currentText(), value, type);
    }
    if (auto* symbol = qobject_cast<SymbolEdit*>(editor); symbol && type == qMetaTypeId<SymbolItem>()) {
        // The reading carries the bare symbol and not a SymbolItem. Loading copes with both forms,
        // as it falls back on the cell's text.
        return Reading<QVariant>(QVariant(symbol->GetSymbol()));
    }
    if (auto* object = qobject_cast<ObjectComboBox*>(editor); object && type == qMetaTypeId<ObjectItem>()) {
        return ReadObjectCombo(*object, value);
    }
    if (auto* option = qobject_cast<OptionComboBox*>(editor);
        option && !qobject_cast<ObjectComboBox*>(editor) && type == qMetaTypeId<OptionItem>()) {
        return ReadOptionCombo(delegate, *option, value);
    }
    if (auto* multi = qobject_cast<MultiOptionComboBox*>(editor); multi && type == qMetaTypeId<MultiOptionItem>()) {
        // Only the selection comes from the editor; the class id and the options stay those of the
        // cell.
        MultiOptionItem item = ValueOr(value, MultiOptionItem());
        item.selected = multi->GetValue().selected;
        return Reading<QVariant>(QVariant::fromValue(item));
    }
    return std::nullopt;
}

// True means that the editor's class is dealt with here, even if nothing was connected. Each
// connection uses the editor as its context object, so it ends with the editor and the callback
// cannot be called through it afterwards.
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
