/*
 * Draws, edits and reads the cells of a view, with GetType deciding per cell which way is taken.
 * An edit runs from createEditor through setEditorData, which notes what the editor shows, to
 * setModelData, which writes only a value that reads and differs from that note. The keys that end
 * an edit pass through eventFilter, which can keep the editor open on a refused text. Check cells
 * have no editor and are toggled in editorEvent. Painting, hit tests and tool tips share
 * initStyleOption, so they agree on where the parts of a cell lie.
 */
#include "gui/widgets/ItemDelegate.h"

#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/IconHelpers.h"
#include "gui/framework/InputRefusal.h"
#include "gui/framework/VariantText.h"
#include "gui/widgets/ItemDelegateEditors.h"
#include "gui/widgets/ItemEditorFactory.h"

#include "domain/Object.h"
#include "utils/Exception.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPointer>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>

namespace hl::gui {

namespace {

// The value an editor showed right after loading, to tell an edit from a
// look.
const char* const LoadedValueProperty = "hlLoadedValue";
// The editor's text right after loading, to tell a typed text from a shown one.
const char* const LoadedTextProperty = "hlLoadedText";
// The cell an editor edits, for the checks of the keys that end an edit.
const char* const EditedIndexProperty = "hlEditedIndex";

// The persistent index follows its cell when rows move and turns invalid when the cell is removed.
// It is invalid as well for an editor without the property.
QModelIndex CurrentEditorIndex(const QWidget* editor)
{
    return editor->property(EditedIndexProperty).value<QPersistentModelIndex>();
}

const ItemEditorFactory& GetDelegateEditorFactory()
{
    // One factory for all delegates, made at the first request.
    static const ItemEditorFactory factory;
    return factory;
}

// Both forms are drawn as a check box; the optional one has a third state, no value.
bool IsCheckType(int type)
{
    return type == QMetaType::Bool || type == qMetaTypeId<std::optional<bool>>();
}

// Covers a plain line edit, the field of an editable combo box, and editors such as spin boxes
// that hold their line edit as a direct child. Null for a combo box that is not editable and for a
// null editor.
QLineEdit* LineEditOf(QWidget* editor)
{
    if (auto* lineEdit = qobject_cast<QLineEdit*>(editor)) {
        return lineEdit;
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        return combo->lineEdit();
    }
    return editor ? editor->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// The property a Qt editor class declares as its value, such as the text of a line edit; invalid
// when the class declares none.
QVariant UserPropertyOf(const QWidget& editor)
{
    const QMetaProperty property = editor.metaObject()->userProperty();
    return property.isValid() ? property.read(&editor) : QVariant();
}

} // namespace

ItemDelegate::ItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_tableView(qobject_cast<QTableView*>(parent))
    , m_treeView(qobject_cast<QTreeView*>(parent))
{
}

ItemDelegate::~ItemDelegate() = default;

// A type set on the delegate wins over the type of the cell's value. The result is 0 when neither
// gives one, and such a cell gets no editor.
int ItemDelegate::GetType(const QModelIndex& index) const
{
    return m_type != 0 ? m_type : index.data(Qt::EditRole).userType();
}

// The classes set on the delegate come first, then the class of the reference in the cell. Empty
// when the cell holds no object reference.
ClassIdSet ItemDelegate::GetClassIds(const QModelIndex& index) const
{
    if (!m_classIds.empty()) {
        return m_classIds;
    }
    const QVariant value = index.data(Qt::EditRole);
    if (value.userType() == qMetaTypeId<ObjectItem>()) {
        return ClassIdSet {value.value<ObjectItem>().classId};
    }
    return {};
}

// Each text is keyed by its position: "Off", "On" become 0 and 1, the integers stored in the
// cells.
void ItemDelegate::SetOptions(const QStringList& options)
{
    m_options.clear();
    for (int i = 0; i < options.size(); ++i) {
        m_options.emplace(i, options[i]);
    }
}

void ItemDelegate::SetWrapText(bool wrap, const QModelIndex& index)
{
    if (wrap == m_wrapText) {
        return;
    }
    m_wrapText = wrap;
    if (index.isValid()) {
        // Makes the view lay out the row of this index again; without a valid index the new
        // setting shows only once something else causes a layout.
        Q_EMIT sizeHintChanged(index);
    }
}

// Builds the same option as painting does, so a click is tested against the indicator where it is
// drawn.
QRect ItemDelegate::GetCheckRect(const QRect& cellRect, const QModelIndex& index) const
{
    QStyleOptionViewItem option;
    option.rect = cellRect;
    initStyleOption(&option, index);
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    return style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, option.widget);
}

QRect ItemDelegate::GetDecorationRect(const QRect& cellRect, const QModelIndex& index) const
{
    QStyleOptionViewItem option;
    option.rect = cellRect;
    initStyleOption(&option, index);
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    return style->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, option.widget);
}

// A refusal carries a reason for the user. With the options "Off" and "On", the text " on " gives
// the integer 1, since the input is trimmed and case is ignored; "2" is refused even though it is
// a number.
Reading<QVariant> ItemDelegate::ReadText(const QString& text, const QModelIndex& index) const
{
    const int type = GetType(index);
    // A cell without type or value takes the text as it stands.
    if (type == QMetaType::UnknownType) {
        return QVariant(text);
    }
    // An integer cell with option texts is typed and pasted by its texts.
    if (type == QMetaType::Int && !m_options.empty()) {
        for (const auto& [value, optionText] : m_options) {
            if (optionText.compare(text.trimmed(), Qt::CaseInsensitive) == 0) {
                return QVariant(value);
            }
        }
        return Reading<QVariant>::Refused(QCoreApplication::translate("hl::gui::ReadValue",
            "'%1' is not one of the options").arg(text.trimmed()));
    }
    return ReadValue(text, index.data(Qt::EditRole), type == 0 ? -1 : type);
}

// For callers that need no reason: a refused text becomes an invalid variant.
QVariant ItemDelegate::FromText(const QString& text, const QModelIndex& index) const
{
    const Reading<QVariant> read = ReadText(text, index);
    return read ? *read : QVariant();
}

QString ItemDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    // Object references are named in the open project.
    return ToString(value, locale, m_options, nullptr, QString::fromStdString(m_noneText));
}

// Null means that the cell cannot be edited in place: editing is switched off, the type is
// unknown, or the cell is a check box.
QWidget* ItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    if (m_editable == false) {
        return nullptr;
    }
    const int type = GetType(index);
    QWidget* editor = type == 0 ? nullptr : CreateTypedEditor(type, parent, index);
    if (!editor) {
        return nullptr;
    }
    // Keeps numbers and the like at the same side while they are edited. An alignment set on the
    // delegate replaces the right alignment.
    if (IsRightAligned(type)) {
        if (QLineEdit* lineEdit = LineEditOf(editor)) {
            lineEdit->setAlignment(m_alignment != 0 ? Qt::Alignment(m_alignment) : Qt::AlignRight);
        }
    }
    if (!m_options.empty()) {
        // Only a plain line edit gets the completer. The line edit is its parent and deletes it.
        if (auto* lineEdit = qobject_cast<QLineEdit*>(editor)) {
            QStringList texts;
            for (const auto& [value, text] : m_options) {
                texts.append(text);
            }
            auto* completer = new QCompleter(texts, lineEdit);
            completer->setCaseSensitivity(Qt::CaseInsensitive);
            lineEdit->setCompleter(completer);
        }
    }
    const QVariant font = index.data(Qt::FontRole);
    if (font.canConvert<QFont>()) {
        editor->setFont(font.value<QFont>());
    }
    ConnectCommitOnPick(editor);
    // Lets eventFilter, which receives only the editor, find the cell whose type the text must
    // fit.
    editor->setProperty(EditedIndexProperty, QVariant::fromValue(QPersistentModelIndex(index)));
    return editor;
}

// The first match wins: the cases handled here, then the delegate's own editors, then the general
// factory. An editor type added here needs its counterpart in LoadTypedValue and ReadTypedValue,
// unless its user property is enough.
QWidget* ItemDelegate::CreateTypedEditor(int type, QWidget* parent, const QModelIndex& index) const
{
    // Check boxes are drawn in the cell and toggled there.
    if (IsCheckType(type)) {
        return nullptr;
    }
    if (type == QMetaType::QFont) {
        return new HackFontComboBox(parent);
    }
    if (type == qMetaTypeId<HierarchyItem>()) {
        return new QLineEdit(parent);
    }
    if (QWidget* editor = detail::CreateDelegateEditor(*this, type, parent, index)) {
        return editor;
    }
    return GetDelegateEditorFactory().createEditor(type, parent);
}

// False means that nothing was loaded, and the caller leaves it to the base class, which sets the
// editor's user property. That is the way for strings in a line edit and for editors that have no
// loader of their own.
bool ItemDelegate::LoadTypedValue(QWidget* editor, const QModelIndex& index, int type) const
{
    const QVariant value = index.data(Qt::EditRole);
    if (auto* font = qobject_cast<HackFontComboBox*>(editor); font && type == QMetaType::QFont) {
        font->setCurrentFont(QFont(ToString(value, QLocale())));
        return true;
    }
    if (detail::LoadDelegateEditor(*this, editor, value, type)) {
        return true;
    }
    auto* lineEdit = qobject_cast<QLineEdit*>(editor);
    if (!lineEdit || type == QMetaType::QString) {
        return false;
    }
    if (type == qMetaTypeId<HierarchyItem>()) {
        lineEdit->setText(value.value<HierarchyItem>().text);
    } else {
        lineEdit->setText(ToString(value, QLocale()));
    }
    return true;
}

// There are three outcomes. No result at all means that the editor has no reading of its own and
// its user property counts; a refused reading means that the text does not fit the type; otherwise
// the reading holds the value to store.
std::optional<Reading<QVariant>> ItemDelegate::ReadTypedValue(
    QWidget* editor, const QModelIndex& index, int type) const
{
    const QVariant value = index.data(Qt::EditRole);
    if (auto* font = qobject_cast<HackFontComboBox*>(editor); font && type == QMetaType::QFont) {
        // The typed family when it names the current font, else the entry
        // the completer offers, else the text as typed.
        const QString text = font->currentText();
        if (text == font->currentFont().family()) {
            return Reading<QVariant>(QVariant(text));
        }
        const QString completion = font->completer() ? font->completer()->currentCompletion() : QString();
        const int entry = font->findText(completion);
        return Reading<QVariant>(QVariant(entry >= 0 ? font->itemText(entry) : text));
    }
    if (std::optional<Reading<QVariant>> chosen = detail::ReadDelegateEditor(*this, editor, value, type)) {
        return chosen;
    }
    auto* lineEdit = qobject_cast<QLineEdit*>(editor);
    if (!lineEdit || type == QMetaType::QString) {
        return std::nullopt;
    }
    if (type == qMetaTypeId<HierarchyItem>()) {
        // Starts from the cell's present item, so that its level and its expanded state survive;
        // only the text is replaced.
        HierarchyItem item = value.value<HierarchyItem>();
        item.text = lineEdit->text();
        return Reading<QVariant>(QVariant::fromValue(item));
    }
    return ReadText(lineEdit->text(), index);
}

// Serves the check before an edit ends. No result means either an untouched text or an editor
// without a reading of its own; neither of them holds the editor open.
std::optional<Reading<QVariant>> ItemDelegate::ReadEditor(QWidget* editor, const QModelIndex& index) const
{
    // A text left as it was loaded is no edit, even one that would not read.
    const QLineEdit* lineEdit = LineEditOf(editor);
    const QVariant loadedText = editor->property(LoadedTextProperty);
    if (lineEdit && loadedText.isValid() && lineEdit->text() == loadedText.toString()) {
        return std::nullopt;
    }
    return ReadTypedValue(editor, index, GetType(index));
}

// True only when the user changed the text and it does not read. The text is then selected for
// retyping and the reason is shown at the editor.
bool ItemDelegate::RefuseEditor(QWidget* editor, const QModelIndex& index) const
{
    const std::optional<Reading<QVariant>> read = ReadEditor(editor, index);
    if (!read || !read->IsRefused()) {
        return false;
    }
    if (QLineEdit* lineEdit = LineEditOf(editor)) {
        lineEdit->selectAll();
    }
    ReportRefusedInput(read->GetReason(), editor);
    return true;
}

void ItemDelegate::ConnectCommitOnPick(QWidget* editor) const
{
    // Signals cannot be emitted from a const method without this cast.
    auto* self = const_cast<ItemDelegate*>(this);
    const auto commitAndClose = [self, editor] {
        // The value must be committed first: closing lets the view dispose of the editor.
        Q_EMIT self->commitData(editor);
        Q_EMIT self->closeEditor(editor, QAbstractItemDelegate::NoHint);
    };
    if (detail::ConnectPickSignals(editor, commitAndClose)) {
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // activated fires for a pick by the user and not for setCurrentIndex, so loading the
        // editor does not commit it.
        connect(combo, qOverload<int>(&QComboBox::activated), self, commitAndClose);
    }
}

void ItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const int type = GetType(index);
    HL_ASSERT(!IsCheckType(type) && "false");
    if (!LoadTypedValue(editor, index, type)) {
        QStyledItemDelegate::setEditorData(editor, index);
    }
    editor->setProperty(LoadedValueProperty, QVariant());
    editor->setProperty(LoadedTextProperty, QVariant());
    // Reads back what the editor makes of the value instead of keeping the cell's own. If 1.23456
    // is shown as 1.23, then 1.23 is noted, and an untouched editor later compares equal although
    // the cell holds more digits.
    const std::optional<Reading<QVariant>> loaded = ReadTypedValue(editor, index, type);
    // Falls back to the user property when there is no reading or a refused one; setModelData uses
    // the same fallback for an editor without a reading.
    editor->setProperty(LoadedValueProperty, loaded && *loaded ? **loaded : UserPropertyOf(*editor));
    if (const QLineEdit* lineEdit = LineEditOf(editor)) {
        editor->setProperty(LoadedTextProperty, lineEdit->text());
    }
    SelectEditorText(editor);
}

void ItemDelegate::SelectEditorText(QWidget* editor) const
{
    QLineEdit* lineEdit = LineEditOf(editor);
    auto* spinBox = qobject_cast<QAbstractSpinBox*>(editor);
    if (m_selectAll) {
        if (lineEdit) {
            lineEdit->selectAll();
        } else if (spinBox) {
            spinBox->selectAll();
        }
        return;
    }
    QPointer<QLineEdit> guardedLineEdit(lineEdit);
    // The view selects the text itself while it opens the editor, after this call, so the
    // selection is removed on the next turn of the event loop. With the editor as context the
    // timer is dropped if the editor is gone by then, and the guard covers a line edit deleted
    // before its editor.
    QTimer::singleShot(0, editor, [guardedLineEdit] {
        if (guardedLineEdit) {
            guardedLineEdit->deselect();
        }
    });
}

// Also reached without the check in eventFilter, for instance when the editor loses the focus or
// an entry is picked. It therefore has to handle refused and untouched texts itself.
void ItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const int type = GetType(index);
    const std::optional<Reading<QVariant>> read = ReadTypedValue(editor, index, type);
    const QLineEdit* lineEdit = LineEditOf(editor);
    const QVariant loadedText = editor->property(LoadedTextProperty);
    const bool textKept = lineEdit && loadedText.isValid() && lineEdit->text() == loadedText.toString();
    // A text that does not read as the cell's type leaves the cell as it is
    // and says why; nothing is written, not even the text itself.
    if (read && read->IsRefused()) {
        // Someone who only looked at a cell whose own text does not read gets no message.
        if (!textKept) {
            ReportRefusedInput(read->GetReason(), editor);
        }
        return;
    }
    // Empty when the editor has no reading of its own; its user property then stands in for the
    // value in the comparison below.
    const std::optional<QVariant> value = read ? std::optional<QVariant>(**read) : std::nullopt;
    const QVariant loaded = editor->property(LoadedValueProperty);
    // An editor left as it was loaded writes nothing: no rounding to the
    // shown decimals, no lost seconds, nothing copied to other cells.
    if (loaded.isValid() && (value ? *value : UserPropertyOf(*editor)) == loaded) {
        return;
    }
    if (value && model->setData(index, *value, Qt::EditRole)) {
        return;
    }
    // Reached without a reading, or when the model did not accept the value: the base class writes
    // the editor's user property.
    QStyledItemDelegate::setModelData(editor, model, index);
}

void ItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
    const QModelIndex& index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    // The base class places the editor over the text part only, beside an icon. This makes it fill
    // the cell, so it has to come second.
    editor->setGeometry(option.rect);
}

bool ItemDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
    const QModelIndex& index)
{
    if (event && event->type() == QEvent::ToolTip) {
        const QString text = MakeCellToolTip(event->pos(), option, index);
        if (!text.isEmpty()) {
            QToolTip::showText(event->globalPos(), text, view);
            return true;
        }
    }
    // With no text of the delegate's own, the base class shows the tool tip the model gives, if
    // there is one.
    return QAbstractItemDelegate::helpEvent(event, view, option, index);
}

// Tries in turn the entries of a string list, one per line, the action of the marker under the
// pointer, and a text too wide for its cell. An empty result leaves the tool tip to the base
// class.
QString ItemDelegate::MakeCellToolTip(const QPoint& position, const QStyleOptionViewItem& option,
    const QModelIndex& index) const
{
    const int type = GetType(index);
    if (type == QMetaType::QStringList) {
        return index.data(Qt::EditRole).toStringList().join(QLatin1Char('\n'));
    }
    const QVariant value = index.data(Qt::EditRole);
    if (type == qMetaTypeId<HierarchyItem>() && value.userType() == type) {
        // The marker is the last 16 pixels of the decoration, as the table
        // tests a press on it.
        const HierarchyItem item = value.value<HierarchyItem>();
        QRect marker = GetDecorationRect(option.rect, index);
        marker.setLeft(marker.right() - 16);
        if (item.hasChildren && marker.contains(position)) {
            return item.expanded ? QCoreApplication::translate("hl::gui::ItemDelegate", "Collapse")
                                 : QCoreApplication::translate("hl::gui::ItemDelegate", "Expand");
        }
    }
    // A text cut to fit its cell is told whole.
    if (index.data(Qt::ToolTipRole).isValid()) {
        // The model's own tool tip has precedence over the cut text.
        return {};
    }
    QStyleOptionViewItem full = option;
    initStyleOption(&full, index);
    // Check cells end here, since initStyleOption takes their display feature away.
    if (!(full.features & QStyleOptionViewItem::HasDisplay) || full.text.isEmpty()) {
        return {};
    }
    const QStyle* style = full.widget ? full.widget->style() : QApplication::style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &full, full.widget);
    // The style keeps a margin of a few pixels on either side of the text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, full.widget) + 1;
    // With a margin of 3 and a text rectangle 100 pixels wide, texts wider than 94 pixels are
    // told.
    if (full.fontMetrics.horizontalAdvance(full.text) > textRect.width() - 2 * margin) {
        return full.text;
    }
    return {};
}

// Takes over the keys that end an edit: Tab and Backtab go right and left, Return and Enter go
// down, or up with Shift. Other keys and events, such as Escape or a loss of focus, keep the
// handling of the base class.
bool ItemDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        int hint = 0;
        switch (keyEvent->key()) {
        case Qt::Key_Tab:
            hint = MoveRight;
            break;
        case Qt::Key_Backtab:
            hint = MoveLeft;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            hint = (keyEvent->modifiers() & Qt::ShiftModifier) ? MoveUp : MoveDown;
            break;
        default:
            break;
        }
        // A refused text keeps its editor open with the text marked.
        const QModelIndex edited = CurrentEditorIndex(editor);
        // Has to come before commitData: that signal returns nothing, so a refusal found in
        // setModelData could no longer keep the editor open.
        if (hint != 0 && edited.isValid() && RefuseEditor(editor, edited)) {
            return true;
        }
        if (hint != 0) {
            Q_EMIT commitData(editor);
            // NoHint keeps the view from moving on by itself; EditorClosed then carries the
            // direction to whoever listens.
            Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
            Q_EMIT EditorClosed(hint);
            // The key is used up here; passed on, the base class would commit and close a second
            // time.
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// An empty optional and false both become true, and true becomes false, so a toggle does not bring
// back the empty state.
bool ItemDelegate::ToggleCheck(QAbstractItemModel* model, const QModelIndex& index)
{
    const QVariant value = index.data(Qt::EditRole);
    bool state = true;
    if (value.userType() == qMetaTypeId<std::optional<bool>>()) {
        const auto current = value.value<std::optional<bool>>();
        state = !(current && *current);
    } else {
        state = !value.toBool();
    }
    static const QMetaMethod toggled = QMetaMethod::fromSignal(&ItemDelegate::Toggled);
    // A connected listener takes the place of the write: its return value tells whether the toggle
    // was handled, and the model is not touched here.
    if (isSignalConnected(toggled)) {
        return Q_EMIT Toggled(index, state);
    }
    return model->setData(index, state, Qt::EditRole);
}

// A cell that is disabled or not user checkable handles no event here. In a check cell, only the
// left button on the indicator, Space and Select count.
bool ItemDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
    const QModelIndex& index)
{
    const Qt::ItemFlags flags = index.flags();
    if (!(option.state & QStyle::State_Enabled) || !(flags & Qt::ItemIsEnabled)
        || !(flags & Qt::ItemIsUserCheckable)) {
        return false;
    }
    if (!IsCheckType(GetType(index))) {
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const auto* mouseEvent = static_cast<QMouseEvent*>(event);
        if (mouseEvent->button() != Qt::LeftButton || !GetCheckRect(option.rect, index).contains(mouseEvent->pos())) {
            return false;
        }
        // Press and double click are used up without an effect, and the release toggles. A double
        // click brings two releases and so toggles twice, which returns a plain bool to its first
        // state.
        if (event->type() != QEvent::MouseButtonRelease) {
            return true;
        }
        return ToggleCheck(model, index);
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select) {
            return false;
        }
        return ToggleCheck(model, index);
    }
    default:
        return false;
    }
}

// Sets up a cell for painting and for the rectangles computed from it. The type decides on icon,
// indicator and alignment; a cell without a value can show a placeholder instead.
void ItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // Set before the base class runs, which overwrites it when the model gives an alignment; set
    // afterwards it would hide the model's choice.
    option->displayAlignment = Qt::AlignLeft | Qt::AlignBottom;
    QStyledItemDelegate::initStyleOption(option, index);
    // Drops the focus frame around the current cell.
    option->state &= ~QStyle::State_HasFocus;
    const QVariant value = index.data(Qt::EditRole);
    if (value.isValid()) {
        const int type = GetType(index);
        if (IsRightAligned(type)) {
            // Changes the horizontal part only: left and bottom becomes right and bottom.
            option->displayAlignment = (option->displayAlignment & Qt::AlignVertical_Mask) | Qt::AlignRight;
        }
        if (type == qMetaTypeId<ObjectItem>() && value.userType() == type) {
            const ObjectItem item = value.value<ObjectItem>();
            std::optional<boost::uuids::uuid> classId;
            // The icon is that of the object found. If the reference leads to no object, a single
            // possible class still gives one; with several classes, or none, the cell has no icon.
            if (const domain::Object* object = ToObject(value, nullptr)) {
                classId = object->GetClassId();
            } else if (const ClassIdSet classIds = GetClassIds(index); classIds.size() == 1) {
                classId = *classIds.begin();
            }
            if (classId) {
                option->icon = ClassIdTranslator::GetTable().GetIcon(*classId, true);
                option->decorationSize = option->icon.actualSize(QSize(16, 16));
                option->features |= QStyleOptionViewItem::HasDecoration;
            }
        } else if (type == qMetaTypeId<HierarchyItem>() && value.userType() == type) {
            const HierarchyItem item = value.value<HierarchyItem>();
            option->icon = item.hasChildren ? MakeIcon(item.expanded ? QStringLiteral("minus.png")
                                                                     : QStringLiteral("plus.png"))
                                            : QIcon();
            // The width makes the indentation: level 2 gives 48 pixels, and the right-aligned
            // marker takes the last 16. Rows without children keep the width with an empty icon,
            // so texts of one level line up.
            option->decorationSize = QSize((item.level + 1) * 16, 16);
            option->decorationAlignment = Qt::AlignRight | Qt::AlignVCenter;
            option->features |= QStyleOptionViewItem::HasDecoration;
        } else if (type == QMetaType::QColor) {
            option->decorationSize = QSize(16, 16);
            option->icon = QIcon(MakeColorPixmap(QSize(16, 16), value.value<QColor>()));
            option->features |= QStyleOptionViewItem::HasDecoration;
        } else if (IsCheckType(type)) {
            // The indicator replaces the text, which would otherwise be drawn as a word beside it.
            option->features &= ~QStyleOptionViewItem::HasDisplay;
            option->features |= QStyleOptionViewItem::HasCheckIndicator;
            option->text.clear();
            if (value.userType() == qMetaTypeId<std::optional<bool>>()) {
                const auto state = value.value<std::optional<bool>>();
                // An optional without a value shows as partially checked.
                option->checkState = !state ? Qt::PartiallyChecked : (*state ? Qt::Checked : Qt::Unchecked);
            } else {
                option->checkState = value.toBool() ? Qt::Checked : Qt::Unchecked;
            }
        }
        if (m_alignment != 0) {
            // Comes after the rules by type and replaces both the horizontal and the vertical
            // part.
            option->displayAlignment = Qt::Alignment(m_alignment);
        }
        if (m_wrapText && (m_tableView || m_treeView)) {
            option->features |= QStyleOptionViewItem::WrapText;
            // Text wraps at the column's present width, whatever rectangle the caller passed in.
            const int width = m_tableView ? m_tableView->columnWidth(index.column())
                                          : m_treeView->columnWidth(index.column());
            option->rect.setWidth(width);
            if (!option->rect.isValid()) {
                // Qt's common style wraps to the rectangle's width only when the rectangle is
                // valid. One without height, as in a size request, is not, and a height of 1 is
                // enough.
                option->rect.setHeight(1);
            }
        }
        // Cells with a value end here, so the placeholder below is for empty cells only.
        return;
    }
    // In the last-row mode with 5 rows under the parent, only row 4 qualifies.
    const bool allowed = m_placeholderMode == PlaceholderEverywhere
        || (m_placeholderMode == PlaceholderInLastRow && index.model()
            && index.row() == index.model()->rowCount(index.parent()) - 1);
    if (m_editable != false && (index.flags() & Qt::ItemIsEditable) && allowed) {
        option->text = QCoreApplication::translate("hl::gui::ItemDelegate", "Enter data...");
        // One line, cut at the end when the column is narrow: a wrapped
        // placeholder loses its first line to the row's height.
        option->features |= QStyleOptionViewItem::HasDisplay;
        option->features &= ~QStyleOptionViewItem::WrapText;
        option->textElideMode = Qt::ElideRight;
        option->font.setItalic(true);
        // Draws the placeholder greyed. This changes the style option alone; the cell's flags, and
        // with them its editing, stay as they are.
        option->state &= ~QStyle::State_Enabled;
    }
}

} // namespace hl::gui
