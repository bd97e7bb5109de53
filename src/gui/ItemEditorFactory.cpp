#include "gui/ItemEditorFactory.h"

#include "gui/ValueTypes.h"

#include <QCheckBox>
#include <QFontComboBox>
#include <QLineEdit>

namespace hl::gui {

namespace {

// The editors of numbers, dates, durations, times, colours and symbols:
// a line edit whose text is read back as the type.
QWidget* CreateValueEditor(int userType, QWidget* parent)
{
    if (IsRightAligned(userType) || userType == QMetaType::QColor || userType == qMetaTypeId<SymbolItem>()) {
        return new QLineEdit(parent);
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
    static const bool installed = [] {
        // Qt owns the default factory from here on.
        QItemEditorFactory::setDefaultFactory(new ItemEditorFactory);
        return true;
    }();
    (void)installed;
}

} // namespace hl::gui
