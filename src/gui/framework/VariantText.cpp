/*
 * Turns a QVariant of any supported type into its display text and reads such text back into a
 * variant of a wanted type. ToString and ReadValue both branch on the meta-type id, first over
 * Qt's built-in types in a switch, then over the custom ones by comparison. Reading starts from a
 * copy of the cell's current value, so that calendar, format, options or unit kind survive, and
 * replaces only what the text states. Failures travel as a Reading with a reason, which FromString
 * reduces to an invalid variant. Yes, No and (None) pass through one translation helper in both
 * directions, so displayed words can be read again.
 */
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

// The context and the source text together form the translation key. Display and reading must use
// the same literals, or a translated word that is shown would not be recognised when pasted back.
QString TranslateValueText(const char* text)
{
    return QCoreApplication::translate("hl::gui::CustomTypes", text);
}

QString YesOrNo(bool value)
{
    return value ? TranslateValueText("Yes") : TranslateValueText("No");
}

// Formats with the default locale. Only quantities and plain numbers follow the item's decimals;
// integers are fixed at 0 places, and percentages leave the format to ToPercentage.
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
    // Reached only when the type holds a number outside the enumeration, since each enumerator
    // returns above.
    HL_THROW_MESSAGE("false");
}

// An invisible object is shown as if nothing were referenced. The item's own none text takes
// precedence over the caller's, and the standard "(None)" is used only when both are empty.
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

// Searches the open project for an object with exactly this name; of the given item, only the
// class id matters. The first match of that class is returned at once. Without one, the last
// object of another class with the name is returned, and with no match at all a reference to no
// object.
QVariant ObjectItemOfName(const QString& text, const ObjectItem& like)
{
    const domain::Project* project = GetProject();
    if (project == nullptr) {
        return ToQVariant(static_cast<const domain::Object*>(nullptr));
    }
    const std::string name = text.toStdString();
    const domain::Object* other = nullptr;
    for (const auto& entry : project->GetStateManager().GetObjectManager().GetObjects()) {
        // The object manager's entries need not be domain objects; the cast yields null for the
        // others and they are skipped.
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

// The pattern must be a literal that callers mark with QT_TRANSLATE_NOOP in this same context,
// because the translation tools cannot collect a text from a variable. The quoted input is
// trimmed, so " X" appears as 'X'.
QString RefusalText(const char* pattern, const QString& text)
{
    return QCoreApplication::translate("hl::gui::ReadValue", pattern).arg(text.trimmed());
}

Reading<QVariant> Refused(QString reason)
{
    return Reading<QVariant>::Refused(std::move(reason));
}

// The number of the item's kind; none for an empty text, which clears it.
Reading<std::optional<double>> ReadItemNumber(const QString& text, NumberItem& item)
{
    using Result = Reading<std::optional<double>>;
    if (text.trimmed().isEmpty()) {
        // Only what may hold no value is cleared: a quantity, or a number
        // that says so; a plain number would become 0.
        const bool clears
            = item.nullable || item.type == NumberItem::Quantity || item.type == NumberItem::UnsignedQuantity;
        if (!clears) {
            return Result::Refused(
                QCoreApplication::translate("hl::gui::ReadValue", "A number is needed"));
        }
        // Changes the caller's item: a cleared quantity keeps no unit.
        item.unit.clear();
        return std::optional<double>();
    }
    std::optional<double> value;
    switch (item.type) {
    case NumberItem::Percentage:
    case NumberItem::UnsignedPercentage: {
        const Reading<double> ratio = ReadPercentage(text);
        if (!ratio) {
            return Result::Refused(ratio.GetReason());
        }
        value = *ratio;
        break;
    }
    case NumberItem::Integer:
    case NumberItem::UnsignedInteger: {
        // Read as an int rather than a double, so the result is a whole number within int's range.
        const Reading<int> number = ReadInteger(text);
        if (!number) {
            return Result::Refused(number.GetReason());
        }
        value = *number;
        break;
    }
    case NumberItem::Quantity:
    case NumberItem::UnsignedQuantity: {
        const Reading<domain::Quantity> quantity = ReadQuantity(text);
        if (!quantity) {
            return Result::Refused(quantity.GetReason());
        }
        value = quantity->GetAmount();
        // The unit is stored before the sign is checked. A negative quantity is then refused with
        // the unit already changed, so callers must discard the item after a refusal, as
        // NumberItemOfText does.
        item.unit = QString::fromStdString(quantity->GetUnit());
        break;
    }
    default: {
        const Reading<double> number = ReadNumber(text);
        if (!number) {
            return Result::Refused(number.GetReason());
        }
        value = *number;
        break;
    }
    }
    const bool unsignedType = item.type == NumberItem::UnsignedNumber || item.type == NumberItem::UnsignedPercentage
        || item.type == NumberItem::UnsignedInteger || item.type == NumberItem::UnsignedQuantity;
    // Each case above either returned or set the value, so it can be dereferenced here. A reading
    // of -3 is refused for UnsignedInteger but accepted for Integer, and 0 passes for both.
    if (unsignedType && *value < 0) {
        return Result::Refused(NegativeText(text));
    }
    return value;
}

// With a valid like, the text is read as that item's kind, and its decimals and nullable flag are
// kept. With an invalid like there is no kind to follow, so the kind is guessed from the text.
Reading<QVariant> NumberItemOfText(const QString& text, const QVariant& like)
{
    const QLocale locale;
    if (!like.isValid()) {
        NumberItem guessed;
        if (text.trimmed().isEmpty()) {
            guessed.type = NumberItem::Number;
            return QVariant::fromValue(guessed);
        }
        // The order of attempts decides the kind: a text that more than one reader accepts goes to
        // the earliest, so number comes before percentage and percentage before quantity. If all
        // three refuse, the user sees the reason of the last.
        if (const Reading<double> number = ReadNumber(text)) {
            guessed.type = NumberItem::Number;
            guessed.value = *number;
            return QVariant::fromValue(guessed);
        }
        if (const Reading<double> ratio = ReadPercentage(text)) {
            guessed.type = NumberItem::Percentage;
            guessed.value = *ratio;
            return QVariant::fromValue(guessed);
        }
        const Reading<domain::Quantity> quantity = ReadQuantity(text);
        if (!quantity) {
            return Refused(quantity.GetReason());
        }
        guessed.type = NumberItem::Quantity;
        guessed.value = quantity->GetAmount();
        guessed.unit = QString::fromStdString(quantity->GetUnit());
        return QVariant::fromValue(guessed);
    }
    NumberItem item = qvariant_cast<NumberItem>(like);
    // The known kinds run from 0 to 7. An item with a higher number is returned unchanged, without
    // looking at the text.
    if (item.type > NumberItem::UnsignedQuantity) {
        return QVariant::fromValue(item);
    }
    const Reading<std::optional<double>> value = ReadItemNumber(text, item);
    // Tests whether the reading was refused, not whether a number is present. A cleared item
    // passes as a successful reading that contains an empty optional, and the assignment below
    // then empties the item's value.
    if (!value) {
        return Refused(value.GetReason());
    }
    item.value = *value;
    return QVariant::fromValue(item);
}

// Separates "no" from "not understood", which ToBool alone cannot do. An empty text gives nullopt
// as well, and the callers decide what that means for their type.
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
    // userType gives the registered id of a custom type, where type() would report the same
    // UserType for all of them.
    const int type = value.userType();
    switch (type) {
    case QMetaType::Bool:
        return YesOrNo(value.toBool());
    case QMetaType::Int: {
        const int number = value.toInt();
        // Without options the number itself is shown. With options {1: "Low", 2: "High"}, 2 shows
        // "High" and 3 shows nothing rather than the bare digit.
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
        // Reads the item in place instead of copying it out of the variant. The cast is valid only
        // because the id was just compared with exactly this type; the branches below rely on the
        // same check.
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
        // Three states: yes, no, and an empty text for an unset flag.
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
    // Wrapped in a TimeDuration so that both duration types get the same text, here without a
    // calendar.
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
    // Shows the chosen entries only, not the selectable ones. ReadValue splits at the same
    // semicolon, so the separator has to stay the same on both sides.
    if (type == qMetaTypeId<MultiOptionItem>()) {
        return MakeSortedTexts(static_cast<const MultiOptionItem*>(value.constData())->selected)
            .join(QStringLiteral("; "));
    }
    // A type registered in RegisterCustomTypes needs a branch above, because its converter to
    // QString ends here.
    HL_THROW_MESSAGE("false");
}

Reading<QVariant> ReadValue(const QString& text, const QVariant& like, int metaTypeId)
{
    // An invalid like with no explicit id gives the unknown type, which matches no branch and is
    // refused at the end. With an explicit id, like may hold something else; qvariant_cast then
    // converts it or yields a default item, such as a WorkDateItem without a calendar.
    const int type = metaTypeId == -1 ? like.userType() : metaTypeId;
    const bool empty = text.trimmed().isEmpty();
    switch (type) {
    case QMetaType::Bool: {
        const std::optional<bool> flag = OptionalBoolOfText(text);
        // A plain bool has no empty state, so blank text becomes false. Other text that is neither
        // a yes word nor a no word is refused instead of being taken as false.
        if (!flag && !empty) {
            return Refused(RefusalText(QT_TRANSLATE_NOOP("hl::gui::ReadValue", "'%1' is not yes or no"), text));
        }
        return QVariant(flag.value_or(false));
    }
    case QMetaType::Int: {
        const Reading<int> number = ReadInteger(text);
        return number ? Reading<QVariant>(QVariant(*number)) : Refused(number.GetReason());
    }
    case QMetaType::Double: {
        const Reading<double> number = ReadNumber(text);
        return number ? Reading<QVariant>(QVariant(*number)) : Refused(number.GetReason());
    }
    case QMetaType::QString:
        return QVariant(text);
    case QMetaType::QStringList:
        return QVariant(SplitList(text));
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        // Both Qt types are read through date::Date, without a day boundary, calendar or format of
        // their own, and converted afterwards.
        const Reading<date::Date> read = ReadDate(text, WorkDateItem::None, nullptr, QString());
        if (!read) {
            return Refused(read.GetReason());
        }
        return type == QMetaType::QDate ? QVariant(ToQDate(*read, false)) : QVariant(ToQDateTime(*read, false));
    }
    case QMetaType::QTime: {
        const Reading<date::TimeDuration> read = ReadTimeOfDay(text);
        return read ? Reading<QVariant>(QVariant(ToQTime(*read))) : Refused(read.GetReason());
    }
    case QMetaType::QFont:
        return QVariant(QFont(text));
    case QMetaType::QColor: {
        const QColor color = ToQColor(text);
        // An invalid colour is accepted only when the text is blank.
        if (!color.isValid() && !empty) {
            return Refused(RefusalText(QT_TRANSLATE_NOOP("hl::gui::ReadValue", "'%1' is not a colour"), text));
        }
        return QVariant(color);
    }
    default:
        break;
    }
    if (type == qMetaTypeId<OptionItem>()) {
        OptionItem item = qvariant_cast<OptionItem>(like);
        // The free text is stored before the options are searched, so it is kept whether or not it
        // matches a suggestion.
        if (item.mode == OptionItem::Text) {
            item.text = text;
        }
        std::optional<int> chosen;
        // The comparison is exact, including case. The loop runs to the end, so with options {1:
        // "A", 4: "A"} the text "A" selects 4, the highest matching key.
        for (const auto& [key, optionText] : item.options) {
            if (optionText == text) {
                chosen = key;
            }
        }
        if (!chosen) {
            if (item.mode == OptionItem::Text) {
                // Marks a free text that matches no suggestion. In Value mode the same situation
                // is a refusal, because the item would have no valid value to hold.
                item.value = -1;
                return QVariant::fromValue(item);
            }
            return Refused(RefusalText(QT_TRANSLATE_NOOP("hl::gui::ReadValue", "'%1' is not one of the options"), text));
        }
        item.value = *chosen;
        return QVariant::fromValue(item);
    }
    if (type == qMetaTypeId<ObjectItem>()) {
        const ObjectItem item = qvariant_cast<ObjectItem>(like);
        // The name is looked up before the none texts are considered, so an object that is really
        // called "(None)" is found. When nothing is found, the result already refers to no object
        // and can be returned as the cleared value.
        const QVariant named = ObjectItemOfName(text, item);
        const bool none = empty || text == item.noneText || text == TranslateValueText("(None)");
        if (ToObject(named, nullptr) == nullptr && !none) {
            return Refused(RefusalText(QT_TRANSLATE_NOOP("hl::gui::ReadValue", "'%1' names no object"), text));
        }
        return named;
    }
    if (type == qMetaTypeId<date::Date>() || type == qMetaTypeId<boost::posix_time::ptime>()) {
        const Reading<date::Date> read = ReadDate(text, WorkDateItem::None, nullptr, QString());
        if (!read) {
            return Refused(read.GetReason());
        }
        return type == qMetaTypeId<date::Date>() ? QVariant::fromValue(*read) : QVariant::fromValue(read->GetTime());
    }
    if (type == qMetaTypeId<date::TimeDuration>() || type == qMetaTypeId<boost::posix_time::time_duration>()) {
        const Reading<date::TimeDuration> read = ReadDuration(text, nullptr);
        if (!read) {
            return Refused(read.GetReason());
        }
        return type == qMetaTypeId<date::TimeDuration>() ? QVariant::fromValue(*read)
                                                         : QVariant::fromValue(read->GetDuration());
    }
    if (type == qMetaTypeId<TimeItem>()) {
        const Reading<date::TimeDuration> read = ReadTimeOfDay(text);
        return read ? Reading<QVariant>(QVariant::fromValue(TimeItem {*read})) : Refused(read.GetReason());
    }
    if (type == qMetaTypeId<WorkDateItem>()) {
        WorkDateItem item = qvariant_cast<WorkDateItem>(like);
        // The item's type and calendar go along because a picked day stands for its first working
        // moment with Start and its last with Finish. Only the date is replaced; the display
        // settings stay as they were.
        const Reading<date::Date> read = ReadDate(text, item.type, item.calendar, item.format);
        if (!read) {
            return Refused(read.GetReason());
        }
        item.date = *read;
        return QVariant::fromValue(item);
    }
    if (type == qMetaTypeId<WorkTimeDurationItem>()) {
        WorkTimeDurationItem item = qvariant_cast<WorkTimeDurationItem>(like);
        // The calendar has to be the one ToString passes when showing the duration, since the text
        // counts working time in it.
        const Reading<date::TimeDuration> read = ReadDuration(text, item.calendar);
        if (!read) {
            return Refused(read.GetReason());
        }
        item.duration = *read;
        return QVariant::fromValue(item);
    }
    if (type == qMetaTypeId<HierarchyItem>()) {
        HierarchyItem item = qvariant_cast<HierarchyItem>(like);
        // Level, hasChildren and expanded describe the row's place in the tree and are kept from
        // the current value.
        item.text = text;
        return QVariant::fromValue(item);
    }
    if (type == qMetaTypeId<std::optional<bool>>()) {
        const std::optional<bool> flag = OptionalBoolOfText(text);
        if (!flag && !empty) {
            return Refused(RefusalText(QT_TRANSLATE_NOOP("hl::gui::ReadValue", "'%1' is not yes or no"), text));
        }
        // Unlike for a plain bool, blank text stays unset here rather than becoming false.
        return QVariant::fromValue(flag);
    }
    if (type == qMetaTypeId<NumberItem>()) {
        return NumberItemOfText(text, like);
    }
    if (type == qMetaTypeId<MultiOptionItem>()) {
        MultiOptionItem item = qvariant_cast<MultiOptionItem>(like);
        // Checks the parts one by one so that the refusal can name the wrong one. With options {1:
        // "A"}, "A; X" is refused with 'X', whereas parsing the whole text at once would not tell
        // which part failed. Blank parts, such as the one after a trailing semicolon, are skipped.
        for (const QString& part : text.split(QLatin1Char(';'))) {
            if (!part.trimmed().isEmpty() && ParseSelectedOptions(part, item.options).empty()) {
                return Refused(RefusalText(QT_TRANSLATE_NOOP("hl::gui::ReadValue", "'%1' is not one of the options"), part));
            }
        }
        item.selected = ParseSelectedOptions(text, item.options);
        return QVariant::fromValue(item);
    }
    // SymbolItem ends here: it has a display text but no branch for reading.
    return Refused(QCoreApplication::translate("hl::gui::ReadValue", "This field takes no typed text"));
}

// Drops the reason of a refusal. Test the result with isValid: a cleared value is still a valid
// variant, for example one holding a NumberItem without a number.
QVariant FromString(const QString& text, const QVariant& like, int metaTypeId)
{
    const Reading<QVariant> read = ReadValue(text, like, metaTypeId);
    return read ? *read : QVariant();
}

// False covers both "no" and text that is not understood; use OptionalBoolOfText where the two
// must differ.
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
