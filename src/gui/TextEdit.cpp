/*
 * Builds a text editor widget, one-line, plain or rich, with a list of placeholder fields to
 * insert, and expands such bracketed placeholders in a text. The constructor makes either a line
 * edit or a text edit, and the methods that read or change the text go by which pointer is set;
 * the formatting tool bar exists for rich text only. Expansion is static and needs no widget: a
 * text is parsed into literal pieces and placeholders, through a small per-thread cache, and a
 * placeholder is answered by the view, then the object, then the open project. A per-thread depth
 * count bounds expansions that run inside one another.
 */
#include "gui/TextEdit.h"

#include "gui/Accessors.h"
#include "gui/ApplicationSettings.h"
#include "gui/ClassIdTranslator.h"
#include "gui/ColorToolButton.h"
#include "gui/Conversions.h"
#include "gui/Document.h"
#include "gui/DocumentView.h"
#include "gui/FormatManager.h"
#include "gui/IconHelpers.h"
#include "gui/NumberText.h"
#include "gui/ObjectNaming.h"
#include "gui/PropertyManager.h"
#include "gui/PropertyVariant.h"
#include "gui/VariantText.h"
#include "gui/WidgetHelpers.h"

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

// Each thread has its own count, so expansions on one thread do not use up the limit of another.
thread_local int g_placeholderDepth = 0;

// Counts the expansions running on this thread while it lives.
class PlaceholderDepth {
public:
    PlaceholderDepth() { ++g_placeholderDepth; }
    // Runs on a return and on an exception alike, so an expansion that throws still gives its
    // level back.
    ~PlaceholderDepth() { --g_placeholderDepth; }
    PlaceholderDepth(const PlaceholderDepth&) = delete;
    PlaceholderDepth& operator=(const PlaceholderDepth&) = delete;
};

// The context has to equal the one in the QT_TRANSLATE_NOOP marks, or the marked texts would not
// be found in the translations.
QString TextEditText(const char* text)
{
    return QCoreApplication::translate("hl::gui::TextEdit", text);
}

// token goes into the text as it stands, brackets included; label is the untranslated source text
// and is translated when the list is filled.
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

// The first "[name]" from the position on, name not empty and without a
// closing bracket: its start and its length with the brackets.
std::optional<std::pair<int, int>> FindPlaceholder(const QString& text, int position)
{
    // An empty pair is passed over: in "a[]b[x]" the pair at 1 has no name, the search goes on
    // from 2 and the result is (4, 3). An opening bracket inside a name does not start a new one:
    // "[a[b]" is one placeholder named "a[b".
    for (int open = text.indexOf(QLatin1Char('['), position); open >= 0;
         open = text.indexOf(QLatin1Char('['), open + 1)) {
        const int close = text.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0) {
            // No later opening bracket has a closing one either.
            return std::nullopt;
        }
        if (close > open + 1) {
            return std::make_pair(open, close - open + 1);
        }
    }
    return std::nullopt;
}

// Ignores case, so "[APPNAME]" matches the token "appName". Names of properties do not pass
// through here and are looked up as written.
bool IsToken(const QString& name, const char* token)
{
    return name.compare(QLatin1String(token), Qt::CaseInsensitive) == 0;
}

// The placeholders a view answers, and those an object answers before
// its properties; told apart once when a text is parsed.
enum class ViewField { None, Page, Pages, View, Filter, Date, Time, AppName, AppVersion, File, Path, SaveDate };
enum class ObjectField { Property, ClassName, Uuid, ClassId };

ViewField GetViewField(const QString& name)
{
    constexpr std::array<std::pair<const char*, ViewField>, 11> fields = {{
        {"page", ViewField::Page},
        {"pages", ViewField::Pages},
        {"view", ViewField::View},
        {"filter", ViewField::Filter},
        {"date", ViewField::Date},
        {"time", ViewField::Time},
        {"appName", ViewField::AppName},
        {"appVersion", ViewField::AppVersion},
        {"file", ViewField::File},
        {"path", ViewField::Path},
        {"savedate", ViewField::SaveDate},
    }};
    for (const auto& [token, field] : fields) {
        if (IsToken(name, token)) {
            return field;
        }
    }
    // None is no error: the expansion then asks the object and the project for the name.
    return ViewField::None;
}

ObjectField GetObjectField(const QString& name)
{
    if (IsToken(name, "className")) {
        return ObjectField::ClassName;
    }
    if (IsToken(name, "uuid")) {
        return ObjectField::Uuid;
    }
    if (IsToken(name, "classId")) {
        return ObjectField::ClassId;
    }
    // Any other name is taken for a property; whether the object has it is found out at expansion,
    // since parsing knows no object.
    return ObjectField::Property;
}

// An empty result means that the view has no answer, and ReplacePlaceholders then goes on to the
// object and the project.
QString ReplaceForView(ViewField field, const QWidget& view, int page, int pageCount)
{
    const QLocale locale;
    // Page numbers go without group separators, so page 1234 does not become "1,234" in an English
    // locale.
    const auto number = [&locale](int value) {
        QLocale plain = locale;
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        return plain.toString(value);
    };
    switch (field) {
    case ViewField::None:
        return {};
    case ViewField::Page:
        return number(page);
    case ViewField::Pages:
        return number(pageCount);
    case ViewField::View:
        return view.windowTitle();
    case ViewField::Filter: {
        // Only a DocumentView has a filter to ask for; for any other widget, or with no filter
        // active, the result is empty.
        const auto* documentView = dynamic_cast<const DocumentView*>(&view);
        const presentation::Filter* filter = documentView ? documentView->GetActiveFilter() : nullptr;
        return filter ? QString::fromStdString(filter->GetName()) : QString();
    }
    case ViewField::Date:
        return locale.toString(QDate::currentDate(), QLocale::ShortFormat);
    case ViewField::Time:
        return locale.toString(QTime::currentTime(), QLocale::ShortFormat);
    case ViewField::AppName:
        return QCoreApplication::applicationName();
    case ViewField::AppVersion:
        return QCoreApplication::applicationVersion();
    case ViewField::File:
    case ViewField::Path:
    case ViewField::SaveDate:
        break;
    }
    // The three file fields share this lookup and are empty without a document or while it has no
    // file name.
    const Document* document = GetDocument();
    const QString fileName = document ? document->GetFileName() : QString();
    if (fileName.isEmpty()) {
        return {};
    }
    if (field == ViewField::File) {
        return QFileInfo(fileName).fileName();
    }
    if (field == ViewField::Path) {
        // canonicalFilePath resolves symbolic links and is empty if the file does not exist,
        // whereas the bare file name above is cut from the path without looking at the disk.
        return QFileInfo(fileName).canonicalFilePath();
    }
    // The date is the file's modification date on disk, not one that the document keeps, so a
    // change by another program shows here too.
    const QFileInfo info(fileName);
    return info.exists() ? locale.toString(info.lastModified().date(), QLocale::ShortFormat) : QString();
}

// One placeholder of a parsed text, with what its expansion needs made once.
struct Placeholder {
    QString name;
    std::string property;
    ViewField viewField = ViewField::None;
    ObjectField objectField = ObjectField::Property;
};

QString ReplaceForObject(const Placeholder& placeholder, const domain::Object& object)
{
    // For the two ids this is a fallback: if the object has a property by the placeholder's name,
    // the value of that property is given instead. The class name returns before that check.
    QString result;
    switch (placeholder.objectField) {
    case ObjectField::ClassName:
        return ClassIdTranslator::GetTable().GetName(object.GetClassId(), false);
    case ObjectField::Uuid:
        result = ToString(object.GetObjectId());
        break;
    case ObjectField::ClassId:
        result = ToString(object.GetClassId());
        break;
    case ObjectField::Property:
        break;
    }
    if (!object.GetProperty(placeholder.property)) {
        return result;
    }
    const QString& name = placeholder.name;
    // These two comparisons heed case, unlike the tokens. A match takes a text made for the
    // purpose instead of the plain property value converted below.
    if (name == QLatin1String("name")) {
        return MakeObjectName(object);
    }
    if (const auto* task = dynamic_cast<const domain::Task*>(&object); task && name == QLatin1String("material")) {
        return MakeTaskMaterialName(*task);
    }
    const QVariant value = MakePropertyVariant(
        object.GetClassId(), name, object.GetPropertyValue(placeholder.property), nullptr, &object, false);
    return ToString(value, QLocale(), {}, domain::Object::FindProject(&object), {});
}

// A text cut at its placeholders: the texts around them (one more than
// placeholders) and the placeholders, left to right. A replacement is never
// searched again, so the placeholders of the text as written are those a
// replacement from left to right meets.
struct ParsedText {
    std::vector<QString> texts;
    std::vector<Placeholder> placeholders;
};

// "Page [page] of [pages]" gives the texts "Page ", " of " and an empty one, and the placeholders
// page and pages. The first is found at 5 with length 6, so the search goes on at 11.
std::shared_ptr<const ParsedText> ParseText(const QString& text)
{
    auto parsed = std::make_shared<ParsedText>();
    int position = 0;
    while (const std::optional<std::pair<int, int>> found = FindPlaceholder(text, position)) {
        const auto [start, length] = *found;
        parsed->texts.push_back(text.mid(position, start - position));
        Placeholder placeholder;
        // Drops both brackets: "[page]" has length 6 and leaves the four characters after the
        // opening one.
        placeholder.name = text.mid(start + 1, length - 2);
        placeholder.property = placeholder.name.toStdString();
        placeholder.viewField = GetViewField(placeholder.name);
        placeholder.objectField = GetObjectField(placeholder.name);
        parsed->placeholders.push_back(std::move(placeholder));
        position = start + length;
    }
    // Added even when empty, so that there is a first text for any input and a text after each
    // placeholder, which ReplacePlaceholders reads without a check.
    parsed->texts.push_back(text.mid(position));
    return parsed;
}

// Labels and names expand the same few templates for thousands of objects:
// a template is parsed once (on the GUI thread, where they are made).
std::shared_ptr<const ParsedText> GetParsedText(const QString& text)
{
    constexpr int LONGEST_KEPT = 256;
    constexpr int MOST_KEPT = 64;
    // Long texts are parsed on each call, so the cache stays small in bytes as well as in entries.
    if (text.size() > LONGEST_KEPT) {
        return ParseText(text);
    }
    // One cache per thread needs no lock.
    thread_local QHash<QString, std::shared_ptr<const ParsedText>> parsedTexts;
    if (const auto found = parsedTexts.constFind(text); found != parsedTexts.constEnd()) {
        return found.value();
    }
    // A new text that finds 64 entries empties the whole cache before it is added, which bounds
    // the size without tracking use. Pointers handed out earlier share ownership and stay good.
    if (parsedTexts.size() >= MOST_KEPT) {
        parsedTexts.clear();
    }
    std::shared_ptr<const ParsedText> parsed = ParseText(text);
    parsedTexts.insert(text, parsed);
    return parsed;
}

} // namespace

// A nil classId stands for page texts: the field list then offers the page placeholders and the
// properties of the project. The editor is made before the tool bar because BuildToolBar connects
// to m_textEdit; the tool bar still ends up on top, as the editor joins the layout after it.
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
        connect(m_lineEdit, &QLineEdit::textChanged, this, [this] { OnTextChanged(); });
        editor = m_lineEdit;
        break;
    case PlainText:
    case RichText:
        m_textEdit = new QTextEdit(this);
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
        BuildToolBar(*toolBar);
        layout->addWidget(toolBar);
    }
    layout->addWidget(editor, 1);
    BuildFieldsRow(classId);
    // Focus given to this widget goes to the editor inside, so a caller need not know which kind
    // it is.
    setFocusProxy(editor);
}

TextEdit::TextEdit(const QString& text, Type type, const boost::uuids::uuid& classId, QWidget* parent)
    : TextEdit(type, classId, parent)
{
    // The text is set before a caller can connect to TextChanged, so the initial text is not
    // reported to it as an edit.
    SetText(text);
}

void TextEdit::BuildToolBar(QToolBar& toolBar)
{
    m_fontComboBox = new QFontComboBox(&toolBar);
    toolBar.addWidget(m_fontComboBox);
    m_fontSizeComboBox = MakeFontSizeComboBox(&toolBar);
    toolBar.addWidget(m_fontSizeComboBox);
    // Takes the text marked but not yet translated; the translation happens here, at run time.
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
        // The list also changes when it is set to the font at the cursor; without this check that
        // would merge a whole font into the text again.
        if (font.family() != m_textEdit->currentFont().family()) {
            QTextCharFormat format;
            format.setFont(font);
            MergeFormat(format);
        }
    });
    connect(m_fontSizeComboBox, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        bool ok = false;
        const double size = ToDouble(text, QLocale(), &ok);
        // Text that is no number above zero, such as an empty box, leaves the format alone.
        if (ok && size > 0) {
            QTextCharFormat format;
            format.setFontPointSize(size);
            MergeFormat(format);
        }
    });
    // triggered comes from the user's action but not from setChecked, so
    // OnCurrentCharFormatChanged can update the buttons without a format being merged back. In
    // this and the next handlers the format carries only the property set on it, and merging
    // leaves the others of the text as they are.
    connect(m_boldAction, &QAction::triggered, this, [this](bool checked) {
        QTextCharFormat format;
        // OnCurrentCharFormatChanged compares with the same 75 and falls back to the same 50, so
        // the numbers have to change together.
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
    // A click on the button applies the colour it holds again, without a new choice from the
    // palette.
    connect(m_colorButton, &QToolButton::clicked, this,
        [this, applyColor] { applyColor(m_colorButton->GetColor()); });
    connect(m_linkAction, &QAction::triggered, this, &TextEdit::InsertLink);
    connect(m_imageAction, &QAction::triggered, this, &TextEdit::InsertImage);
    connect(m_textEdit, &QTextEdit::currentCharFormatChanged, this, &TextEdit::OnCurrentCharFormatChanged);

    // These starting values are set after the connections are made, so a change of family or size
    // runs the handlers above and reaches the format of text typed next, not just the boxes.
    const ApplicationSettings& settings = GetApplicationSettings();
    m_fontComboBox->setCurrentFont(QFont(settings.fontFamily));
    QLocale plain;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    m_fontSizeComboBox->setCurrentText(plain.toString(settings.fontSize));
    m_colorButton->SetColor(settings.fontColor);
}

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
            // The item's data is the token that InsertField puts into the text; the label is for
            // display only.
            m_fieldsComboBox->addItem(icon, TextEditText(field.label), QString::fromLatin1(field.token));
        }
    }
    // Page texts belong to no class, and their placeholders fall back to the open project, so its
    // properties are the ones offered.
    const boost::uuids::uuid fieldsClass = classId.is_nil() ? domain::Project::ClassId() : classId;
    const domain::Project* project = GetProject();
    const PropertyManager& registry = PropertyManager::GetInstance();
    const QIcon classIcon = ClassIdTranslator::GetTable().GetIcon(fieldsClass, true);
    std::vector<serialization::PropertyInfo> infos = registry.GetPropertyNames(fieldsClass,
        project ? &project->GetStateManager() : nullptr,
        PropertyManager::WITH_PRESENTATION | PropertyManager::PREFER_UNIT_AWARE | PropertyManager::WITH_NESTED);
    // In display order, as the property editor lists them.
    std::stable_sort(infos.begin(), infos.end(), [](const serialization::PropertyInfo& a,
                                                     const serialization::PropertyInfo& b) {
        return ComparePropertyNames(a.name, b.name);
    });
    for (const serialization::PropertyInfo& info : infos) {
        const QString name = QString::fromStdString(info.name);
        // A name the registry does not find, or one without a display name, is left out of the
        // list.
        if (!registry.FindProperty(name)) {
            continue;
        }
        const QString displayName = GetPropertyDisplayName(name);
        if (displayName.isEmpty()) {
            continue;
        }
        // The brackets give the form that FindPlaceholder looks for: a property "width" is
        // inserted as "[width]".
        m_fieldsComboBox->addItem(classIcon, displayName, QStringLiteral("[%1]").arg(name));
    }
}

// toHtml returns a whole page of markup even for an empty document, so emptiness is judged by the
// plain text. An empty rich editor thus gives an empty string that callers can test for.
QString TextEdit::GetText() const
{
    if (m_textEdit) {
        const QString plain = m_textEdit->toPlainText();
        return m_richText && !plain.isEmpty() ? m_textEdit->toHtml() : plain;
    }
    HL_ASSERT(m_lineEdit);
    return m_lineEdit->text();
}

// Replaces the whole content along with the undo history. For rich text the string is read as
// HTML, the form in which GetText gives it.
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
    const QString token = m_fieldsComboBox->currentData().toString();
    if (token.isEmpty()) {
        return;
    }
    if (m_textEdit) {
        QTextCursor cursor = m_textEdit->textCursor();
        cursor.removeSelectedText();
        cursor.insertText(token);
        // textCursor() returns a copy, so the moved cursor has to be set back; it then stands
        // behind the token, with nothing selected.
        m_textEdit->setTextCursor(cursor);
        return;
    }
    HL_ASSERT(m_lineEdit);
    // Without a selection del() would delete the character after the cursor, hence the check.
    if (m_lineEdit->hasSelectedText()) {
        m_lineEdit->del();
    }
    m_lineEdit->insert(token);
}

void TextEdit::OnTextChanged()
{
    Q_EMIT TextChanged();
}

// The first call changes the selected text. With nothing selected, the second makes the format
// hold for what is typed next.
void TextEdit::MergeFormat(const QTextCharFormat& format)
{
    QTextCursor cursor = m_textEdit->textCursor();
    cursor.mergeCharFormat(format);
    m_textEdit->mergeCurrentCharFormat(format);
}

void TextEdit::OnCurrentCharFormatChanged(const QTextCharFormat& format)
{
    // Without the blockers, showing the format at the cursor would run the font and size handlers
    // and merge formats into the text just because the cursor moved.
    const QSignalBlocker fontBlocker(m_fontComboBox);
    const QSignalBlocker sizeBlocker(m_fontSizeComboBox);
    m_fontComboBox->setCurrentFont(format.font());
    QLocale plain;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    m_fontSizeComboBox->setCurrentText(plain.toString(format.fontPointSize()));
    // A format that sets no weight counts as 50. The button shows as pressed for exactly 75, the
    // value the Bold action sets, and not for other heavy weights.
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
    // The selected text is offered as the name, and the finished link takes its place in the
    // document.
    auto* nameEdit = new QLineEdit(m_textEdit->textCursor().selectedText(), &dialog);
    auto* linkEdit = new QLineEdit(&dialog);
    form->addRow(TextEditText("Name:"), nameEdit);
    form->addRow(TextEditText("Link:"), linkEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    // Cancelling returns before the document is touched, so the text and the selection stay.
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // Both texts are the user's own: they are inserted as text, not markup.
    const QString link = linkEdit->text();
    // An empty name falls back to the link, so that the anchor has a text to show.
    const QString name = nameEdit->text().isEmpty() ? link : nameEdit->text();
    QTextCursor cursor = m_textEdit->textCursor();
    cursor.removeSelectedText();
    // The two-argument arg() fills both markers in one pass, so a "%2" within the link is not
    // taken for the place of the name. Chained calls would replace it.
    cursor.insertHtml(QStringLiteral("<a href=\"%1\">%2</a>").arg(link.toHtmlEscaped(), name.toHtmlEscaped()));
}

void TextEdit::InsertImage()
{
    const QString fileName = QFileDialog::getOpenFileName(this, TextEditText("Open Image"), GetWorkingDirectory(),
        FormatManager::GetFilter(FormatManager::Format::Image));
    // The name is empty when the file dialog was cancelled; the selection is then kept.
    if (fileName.isEmpty()) {
        return;
    }
    QTextCursor cursor = m_textEdit->textCursor();
    cursor.removeSelectedText();
    cursor.insertHtml(QStringLiteral("<img src=\"%1\"/>").arg(MakeFileDataUrl(fileName)));
}

QString TextEdit::ReplacePlaceholders(const QString& text, const QWidget* view, int page, int pageCount,
                                      const domain::Object* object)
{
    // The check comes before this call counts itself: the sixth nested call sees 5 and runs, the
    // seventh sees 6 and gives an empty text. This ends names that refer to each other in a
    // circle.
    if (g_placeholderDepth >= 6) {
        return {};
    }
    const PlaceholderDepth depth;
    // Held while nested expansions may make the cache drop it.
    const std::shared_ptr<const ParsedText> parsed = GetParsedText(text);
    if (parsed->placeholders.empty()) {
        return text;
    }
    // On page 2 of 5, "Page [page] of [pages]" starts as "Page ", is "Page 2 of " after the first
    // placeholder and "Page 2 of 5" after the second.
    QString result = parsed->texts.front();
    for (std::size_t index = 0; index < parsed->placeholders.size(); ++index) {
        const Placeholder& placeholder = parsed->placeholders[index];
        QString replacement;
        // Without a view, even "[page]" is tried as a property name of the object and the project.
        if (view) {
            replacement = ReplaceForView(placeholder.viewField, *view, page, pageCount);
        }
        if (replacement.isEmpty() && object) {
            replacement = ReplaceForObject(placeholder, *object);
        }
        // An empty answer counts as none: if the object's property is empty, the project's
        // property of the same name shows, provided it has one.
        if (replacement.isEmpty()) {
            if (const domain::Project* project = GetProject()) {
                replacement = ReplaceForObject(placeholder, *project);
            }
        }
        result += replacement;
        result += parsed->texts[index + 1];
    }
    return result;
}

} // namespace hl::gui
