/*
 * Builds a composite editor for texts with bracketed placeholders: a QLineEdit or a QTextEdit, a
 * formatting tool bar for rich text, and a row that inserts a chosen placeholder. Edits of either
 * editor arrive at OnTextChanged, which emits TextChanged. The tool bar's format controls send
 * their choices through MergeFormat into the QTextEdit, and OnCurrentCharFormatChanged carries the
 * format at the cursor back to them. That return path must not set off the first one, or moving
 * the cursor would alter the text. The editor has to exist before the tool bar is built, because
 * the tool bar connects to it and reads it.
 */
#include "gui/widgets/TextEdit.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/Document.h"
#include "gui/framework/DocumentView.h"
#include "gui/framework/FormatManager.h"
#include "gui/framework/IconHelpers.h"
#include "gui/framework/NumberText.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/PropertyManager.h"
#include "gui/framework/PropertyVariant.h"
#include "gui/framework/VariantText.h"
#include "gui/framework/WidgetHelpers.h"
#include "gui/widgets/ColorToolButton.h"

#include "domain/Object.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/Filter.h"
#include "utils/Exception.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTime>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hl::gui {

namespace {

// Looks the text up under the same context that the QT_TRANSLATE_NOOP marks in this file name;
// with a different context the marked strings would not be found.
QString TextEditText(const char* text)
{
    return QCoreApplication::translate("hl::gui::TextEdit", text);
}

// The token goes into the edited text as it stands, while the label is an untranslated source text
// that BuildFieldsRow translates when it fills the list.
struct PageField {
    const char* token;
    const char* label;
};

// The placeholders of page texts offered in the "Fields:" list, in order.
constexpr std::array<PageField, 9> g_pageFields = {{
    {"[page]", QT_TRANSLATE_NOOP("hl::gui::TextEdit", "Page number")},
    {"[pages]", QT_TRANSLATE_NOOP("hl::gui::TextEdit", "Total page count")},
    {"[view]", QT_TRANSLATE_NOOP("hl::gui::TextEdit", "View name")},
    {"[filter]", QT_TRANSLATE_NOOP("hl::gui::TextEdit", "Filter name")},
    {"[file]", QT_TRANSLATE_NOOP("hl::gui::TextEdit", "File name")},
    {"[path]", QT_TRANSLATE_NOOP("hl::gui::TextEdit", "File name and path")},
    {"[date]", QT_TRANSLATE_NOOP("hl::gui::TextEdit", "Current date")},
    {"[time]", QT_TRANSLATE_NOOP("hl::gui::TextEdit", "Current time")},
    {"[savedate]", QT_TRANSLATE_NOOP("hl::gui::TextEdit", "Last saved date")},
}};

} // namespace

// Sets one of m_lineEdit and m_textEdit and leaves the other null. The other methods tell the
// kinds of editor apart by testing m_textEdit, so both must never be set.
TextEdit::TextEdit(Type type, const boost::uuids::uuid& classId, QWidget* parent)
    : QWidget(parent)
    , m_richText(type == RichText)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* editor = nullptr;
    switch (type) {
    case SingleLine:
        m_lineEdit = new QLineEdit(this);
        // The lambda calls the virtual method on the object, so an override in a derived class is
        // reached once that class is constructed.
        connect(m_lineEdit, &QLineEdit::textChanged, this, [this] { OnTextChanged(); });
        editor = m_lineEdit;
        break;
    case PlainText:
    case RichText:
        m_textEdit = new QTextEdit(this);
        // With rich text not accepted, pasted formatted text arrives as plain text.
        m_textEdit->setAcceptRichText(m_richText);
        connect(m_textEdit, &QTextEdit::textChanged, this, [this] { OnTextChanged(); });
        editor = m_textEdit;
        break;
    default:
        HL_ASSERT(false);
    }
    if (m_richText) {
        HL_ASSERT(m_textEdit);
        auto* toolBar = new QToolBar(this);
        // Needs m_textEdit, which the switch has set for RichText. Adding the bar to the layout
        // before the editor places it above.
        BuildToolBar(*toolBar);
        layout->addWidget(toolBar);
    }
    // The stretch of 1 gives spare height to the editor rather than to the rows around it.
    layout->addWidget(editor, 1);
    BuildFieldsRow(classId);
    // Focus given to the composite widget goes to the editor, so callers need not know which kind
    // it holds.
    setFocusProxy(editor);
}

TextEdit::TextEdit(const QString& text, Type type, const boost::uuids::uuid& classId, QWidget* parent)
    : TextEdit(type, classId, parent)
{
    // Runs while a derived class is not yet constructed, so the change it causes reaches
    // TextEdit's own OnTextChanged and not an override.
    SetText(text);
}

// Creates the controls first, then connects them, and sets their starting values last, so that
// changes of the font and size boxes pass through the handlers into the still empty editor.
void TextEdit::BuildToolBar(QToolBar& toolBar)
{
    m_fontComboBox = new QFontComboBox(&toolBar);
    toolBar.addWidget(m_fontComboBox);
    m_fontSizeComboBox = MakeFontSizeComboBox(&toolBar);
    toolBar.addWidget(m_fontSizeComboBox);
    const auto addCheckable = [&toolBar](const char* icon, const char* text) {
        QAction* action = toolBar.addAction(MakeIcon(QLatin1String(icon)), TextEditText(text));
        action->setCheckable(true);
        return action;
    };
    m_boldAction = addCheckable("text_bold.png", QT_TRANSLATE_NOOP("hl::gui::TextEdit", "Bold"));
    m_italicAction = addCheckable("text_italic.png", QT_TRANSLATE_NOOP("hl::gui::TextEdit", "Italic"));
    m_underlineAction = addCheckable("text_underline.png", QT_TRANSLATE_NOOP("hl::gui::TextEdit", "Underline"));
    m_strikeoutAction = addCheckable("text_strikethrough.png", QT_TRANSLATE_NOOP("hl::gui::TextEdit", "Strikeout"));
    m_colorButton = new ColorToolButton(ColorToolButton::StandardColors, &toolBar);
    m_colorButton->setIcon(MakeIcon(QStringLiteral("font_color.png")));
    toolBar.addWidget(m_colorButton);
    m_linkAction = toolBar.addAction(MakeIcon(QStringLiteral("anchor.png")), TextEditText("Insert link"));
    m_imageAction = toolBar.addAction(MakeIcon(QStringLiteral("image.png")), TextEditText("Insert image"));

    connect(m_fontComboBox, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
        // The format below carries a whole QFont, not just a family. Skipping a family already in
        // use keeps such a merge from touching the size and style at the cursor.
        if (font.family() != m_textEdit->currentFont().family()) {
            QTextCharFormat format;
            format.setFont(font);
            MergeFormat(format);
        }
    });
    connect(m_fontSizeComboBox, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        bool ok = false;
        const double size = ToDouble(text, QLocale(), &ok);
        // Text that is not a number, such as an emptied box, and sizes of zero or less leave the
        // format as it is.
        if (ok && size > 0) {
            QTextCharFormat format;
            format.setFontPointSize(size);
            MergeFormat(format);
        }
    });
    // The signal is triggered, not toggled: setChecked does not emit it, so
    // OnCurrentCharFormatChanged can set the check marks without writing a format back.
    connect(m_boldAction, &QAction::triggered, this, [this](bool checked) {
        QTextCharFormat format;
        // OnCurrentCharFormatChanged compares with the same two weights; change them together.
        format.setFontWeight(checked ? 75 : 50);
        MergeFormat(format);
    });
    connect(m_italicAction, &QAction::triggered, this, [this](bool checked) {
        QTextCharFormat format;
        format.setFontItalic(checked);
        MergeFormat(format);
    });
    connect(m_underlineAction, &QAction::triggered, this, [this](bool checked) {
        QTextCharFormat format;
        format.setUnderlineStyle(checked ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline);
        MergeFormat(format);
    });
    connect(m_strikeoutAction, &QAction::triggered, this, [this](bool checked) {
        QTextCharFormat format;
        format.setFontStrikeOut(checked);
        MergeFormat(format);
    });
    const auto applyColor = [this](const QColor& color) {
        QTextCharFormat format;
        format.setForeground(QBrush(color));
        MergeFormat(format);
    };
    connect(m_colorButton, &ColorToolButton::CurrentColorChanged, this, applyColor);
    // A click applies the color the button already holds, so one color can go to several
    // selections without being chosen again.
    connect(m_colorButton, &QToolButton::clicked, this,
        [this, applyColor] { applyColor(m_colorButton->GetColor()); });
    connect(m_linkAction, &QAction::triggered, this, &TextEdit::InsertLink);
    connect(m_imageAction, &QAction::triggered, this, &TextEdit::InsertImage);
    // The slot uses the combo boxes and actions without null checks, so this connection comes
    // after they are created.
    connect(m_textEdit, &QTextEdit::currentCharFormatChanged, this, &TextEdit::OnCurrentCharFormatChanged);

    const ApplicationSettings& settings = GetApplicationSettings();
    // The font precedes the size because its handler merges a whole QFont, size included, which
    // could overwrite a size set earlier.
    m_fontComboBox->setCurrentFont(QFont(settings.fontFamily));
    QLocale plain;
    // Without this, an English locale would show a size of 1200 as "1,200".
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    m_fontSizeComboBox->setCurrentText(plain.toString(settings.fontSize));
    m_colorButton->SetColor(settings.fontColor);
}

// Each entry shows a readable label and keeps its token as item data, which is what InsertField
// reads.
void TextEdit::BuildFieldsRow(const boost::uuids::uuid& classId)
{
    auto* row = new QHBoxLayout();
    row->addWidget(new QLabel(TextEditText("Fields:"), this));
    m_fieldsComboBox = new QComboBox(this);
    row->addWidget(m_fieldsComboBox, 1);
    auto* insert = new QPushButton(TextEditText("Insert"), this);
    row->addWidget(insert);
    // The cast relies on the constructor having installed a QVBoxLayout before this call.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    connect(insert, &QPushButton::clicked, this, &TextEdit::InsertField);

    if (classId.is_nil()) {
        const QIcon icon = MakeIcon(QStringLiteral("document_properties.png"));
        for (const PageField& field : g_pageFields) {
            m_fieldsComboBox->addItem(icon, TextEditText(field.label), QString::fromLatin1(field.token));
        }
    }
    // A page text has no class of its own, so the project's properties follow the page fields
    // added above.
    const boost::uuids::uuid fieldsClass = classId.is_nil() ? domain::Project::ClassId() : classId;
    // May be null; the property query then gets a null state manager.
    const domain::Project* project = GetProject();
    const PropertyManager& registry = PropertyManager::GetInstance();
    const QIcon classIcon = ClassIdTranslator::GetTable().GetIcon(fieldsClass, true);
    std::vector<serialization::PropertyInfo> infos = registry.GetPropertyNames(fieldsClass,
        project ? &project->GetStateManager() : nullptr,
        PropertyManager::WITH_PRESENTATION | PropertyManager::PREFER_UNIT_AWARE | PropertyManager::WITH_NESTED);
    // In display order, as the property editor lists them.
    std::stable_sort(infos.begin(), infos.end(), [](const serialization::PropertyInfo& a,
                                                     const serialization::PropertyInfo& b) {
        // Because the sort is stable, names that compare equal keep the order in which the
        // registry returned them.
        return ComparePropertyNames(a.name, b.name);
    });
    for (const serialization::PropertyInfo& info : infos) {
        const QString name = QString::fromStdString(info.name);
        // Names that the registry cannot resolve, and below those without a display name, get no
        // entry.
        if (!registry.FindProperty(name)) {
            continue;
        }
        const QString displayName = GetPropertyDisplayName(name);
        if (displayName.isEmpty()) {
            continue;
        }
        // A property named "abc" gets the token "[abc]", the same bracket form as the page fields.
        m_fieldsComboBox->addItem(classIcon, displayName, QStringLiteral("[%1]").arg(name));
    }
}

QString TextEdit::GetText() const
{
    if (m_textEdit) {
        const QString plain = m_textEdit->toPlainText();
        // toHtml returns a whole HTML document even when there is no text, so emptiness is judged
        // by the plain text. An image counts as a character there, so a text of just one image is
        // still returned as HTML.
        return m_richText && !plain.isEmpty() ? m_textEdit->toHtml() : plain;
    }
    HL_ASSERT(m_lineEdit);
    return m_lineEdit->text();
}

// Replaces the whole content and resets the editor's undo history. Rich text is parsed as HTML,
// whereas the other two kinds take markup characters literally.
void TextEdit::SetText(const QString& text)
{
    if (m_textEdit) {
        if (m_richText) {
            m_textEdit->setHtml(text);
        } else {
            m_textEdit->setPlainText(text);
        }
        return;
    }
    HL_ASSERT(m_lineEdit);
    m_lineEdit->setText(text);
}

void TextEdit::InsertField()
{
    // With no current entry the data is invalid and turns into an empty string, so nothing is
    // inserted and the selection stays.
    const QString token = m_fieldsComboBox->currentData().toString();
    if (token.isEmpty()) {
        return;
    }
    if (m_textEdit) {
        // textCursor returns a copy: edits through it change the document at once, but its
        // position must be handed back with setTextCursor.
        QTextCursor cursor = m_textEdit->textCursor();
        cursor.removeSelectedText();
        cursor.insertText(token);
        m_textEdit->setTextCursor(cursor);
        return;
    }
    HL_ASSERT(m_lineEdit);
    // Without a selection, del would remove the character to the right of the cursor.
    if (m_lineEdit->hasSelectedText()) {
        m_lineEdit->del();
    }
    m_lineEdit->insert(token);
}

// An override that does not call this version suppresses TextChanged.
void TextEdit::OnTextChanged()
{
    Q_EMIT TextChanged();
}

// Changes just the properties set in the given format: one holding only italics leaves weight and
// color alone. It covers both the selection and the text typed next. Requires m_textEdit.
void TextEdit::MergeFormat(const QTextCharFormat& format)
{
    QTextCursor cursor = m_textEdit->textCursor();
    cursor.mergeCharFormat(format);
    m_textEdit->mergeCurrentCharFormat(format);
}

// Shows the format at the cursor in the tool bar. The color button is not updated and keeps its
// own color.
void TextEdit::OnCurrentCharFormatChanged(const QTextCharFormat& format)
{
    // Setting the boxes would otherwise run their handlers and merge the displayed font and size
    // back into the text.
    const QSignalBlocker fontBlocker(m_fontComboBox);
    const QSignalBlocker sizeBlocker(m_fontSizeComboBox);
    m_fontComboBox->setCurrentFont(format.font());
    QLocale plain;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    m_fontSizeComboBox->setCurrentText(plain.toString(format.fontPointSize()));
    // A format that sets no weight counts as 50, so the bold action is unchecked.
    const int weight = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() : 50;
    m_boldAction->setChecked(weight == 75);
    m_italicAction->setChecked(format.fontItalic());
    m_underlineAction->setChecked(format.fontUnderline());
    m_strikeoutAction->setChecked(format.fontStrikeOut());
}

void TextEdit::InsertLink()
{
    QDialog dialog(this);
    dialog.setWindowTitle(TextEditText("Insert Link"));
    auto* form = new QFormLayout(&dialog);
    // The selected text is offered as the name, since the link will replace it.
    auto* nameEdit = new QLineEdit(m_textEdit->textCursor().selectedText(), &dialog);
    auto* linkEdit = new QLineEdit(&dialog);
    form->addRow(TextEditText("Name:"), nameEdit);
    form->addRow(TextEditText("Link:"), linkEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // Both texts are the user's own: they are inserted as text, not markup.
    const QString link = linkEdit->text();
    // An empty name falls back to the link itself, so that the anchor has visible text.
    const QString name = nameEdit->text().isEmpty() ? link : nameEdit->text();
    QTextCursor cursor = m_textEdit->textCursor();
    // The selection is removed only after the dialog is accepted; cancelling leaves the text
    // untouched.
    cursor.removeSelectedText();
    // Escaping keeps a quote in the link from ending the attribute. Both values go into a single
    // arg call, which does not search inserted text for markers: with chained calls, the "%2" in a
    // link such as "a%2Fb" would be replaced by the name.
    cursor.insertHtml(QStringLiteral("<a href=\"%1\">%2</a>").arg(link.toHtmlEscaped(), name.toHtmlEscaped()));
}

void TextEdit::InsertImage()
{
    const QString fileName = QFileDialog::getOpenFileName(this, TextEditText("Open Image"), GetWorkingDirectory(),
        FormatManager::GetFilter(FormatManager::Format::Image));
    // A cancelled file dialog returns an empty name, and the selection is then kept.
    if (fileName.isEmpty()) {
        return;
    }
    QTextCursor cursor = m_textEdit->textCursor();
    cursor.removeSelectedText();
    cursor.insertHtml(QStringLiteral("<img src=\"%1\"/>").arg(MakeFileDataUrl(fileName)));
}

} // namespace hl::gui
