/*
 * Turns the type id of a cell's value into a new editor widget and makes that mapping Qt's default
 * for item views. createEditor handles check boxes, text and fonts itself and hands the remaining
 * types to CreateValueEditor; both paths meet in one alignment step before the widget is returned.
 */
#include "gui/widgets/ItemEditorFactory.h"

#include "gui/framework/ValueTypes.h"
#include "gui/widgets/ColorEdit.h"
#include "gui/widgets/DateTimeEdit.h"
#include "gui/widgets/NumberEdit.h"
#include "gui/widgets/SymbolEdit.h"

#include <QCheckBox>
#include <QFontComboBox>
#include <QLineEdit>

namespace hl::gui {

namespace {

// The program's editors of numbers, dates, durations, times, colours and
// symbols.
QWidget* CreateValueEditor(int userType, QWidget* parent)
{
    // The ids of registered types are known only at run time, so the choice is a chain of tests
    // and not a switch.
    if (userType == QMetaType::Int || userType == QMetaType::Double) {
        return new NumberEdit(parent);
    }
    if (userType == qMetaTypeId<NumberItem>()) {
        auto* edit = new NumberEdit(parent);
        edit->SetDecimals(-128);
        return edit;
    }
    if (userType == QMetaType::QDate) {
        return CreateDateEdit(parent);
    }
    if (userType == QMetaType::QDateTime || userType == qMetaTypeId<date::Date>()
        || userType == qMetaTypeId<WorkDateItem>() || userType == qMetaTypeId<boost::posix_time::ptime>()) {
        return new DateTimeEdit(parent);
    }
    if (userType == qMetaTypeId<TimeItem>()) {
        return new TimeEdit(parent);
    }
    if (userType == qMetaTypeId<date::TimeDuration>() || userType == qMetaTypeId<WorkTimeDurationItem>()
        || userType == qMetaTypeId<boost::posix_time::time_duration>()) {
        return new DurationEdit(parent);
    }
    if (userType == QMetaType::QColor) {
        return new ColorEdit(parent);
    }
    if (userType == qMetaTypeId<SymbolItem>()) {
        return new SymbolEdit(parent);
    }
    return nullptr;
}

} // namespace

ItemEditorFactory::~ItemEditorFactory() = default;

QWidget* ItemEditorFactory::createEditor(int userType, QWidget* parent) const
{
    QWidget* editor = nullptr;
    if (userType == QMetaType::Bool) {
        editor = new QCheckBox(parent);
    } else if (userType == qMetaTypeId<std::optional<bool>>()) {
        // An optional bool can also be empty, which a check box of two states could not show.
        auto* checkBox = new QCheckBox(parent);
        checkBox->setTristate(true);
        editor = checkBox;
    } else if (userType == QMetaType::QString || userType == QMetaType::QStringList) {
        editor = new QLineEdit(parent);
    } else if (userType == QMetaType::QFont) {
        editor = new QFontComboBox(parent);
    } else {
        editor = CreateValueEditor(userType, parent);
    }
    // A type without editor arrives here as null and is returned as null. Otherwise the line edit
    // to align is the editor itself or the first one found inside it; an editor with neither keeps
    // its alignment.
    if (editor && IsRightAligned(userType)) {
        if (auto* lineEdit = qobject_cast<QLineEdit*>(editor)) {
            lineEdit->setAlignment(Qt::AlignRight);
        } else if (auto* inner = editor->findChild<QLineEdit*>()) {
            inner->setAlignment(Qt::AlignRight);
        }
    }
    return editor;
}

} // namespace hl::gui

namespace hl::gui {

void InstallItemEditorFactory()
{
    // A function's static is initialized once, so the lambda runs at the first call only.
    static const bool installed = [] {
        // Qt owns the default factory from here on.
        QItemEditorFactory::setDefaultFactory(new ItemEditorFactory);
        return true;
    }();
    (void)installed;
}

} // namespace hl::gui
