#include "gui/framework/Placeholders.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/Document.h"
#include "gui/framework/DocumentView.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/PropertyVariant.h"
#include "gui/framework/VariantText.h"

#include "domain/Object.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/Filter.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QTime>

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hl::gui {

namespace {

thread_local int g_placeholderDepth = 0;

// Counts the expansions running on this thread while it lives.
class PlaceholderDepth {
public:
    PlaceholderDepth() { ++g_placeholderDepth; }
    ~PlaceholderDepth() { --g_placeholderDepth; }
    PlaceholderDepth(const PlaceholderDepth&) = delete;
    PlaceholderDepth& operator=(const PlaceholderDepth&) = delete;
};

// The first "[name]" from the position on, name not empty and without a
// closing bracket: its start and its length with the brackets.
std::optional<std::pair<int, int>> FindPlaceholder(const QString& text, int position)
{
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
    return ObjectField::Property;
}

QString ReplaceForView(ViewField field, const QWidget& view, int page, int pageCount)
{
    // Most placeholders are no view's: the labels of thousands of objects
    // make no locale for them.
    if (field == ViewField::None) {
        return {};
    }
    const QLocale locale;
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
    const Document* document = GetDocument();
    const QString fileName = document ? document->GetFileName() : QString();
    if (fileName.isEmpty()) {
        return {};
    }
    if (field == ViewField::File) {
        return QFileInfo(fileName).fileName();
    }
    if (field == ViewField::Path) {
        return QFileInfo(fileName).canonicalFilePath();
    }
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

std::shared_ptr<const ParsedText> ParseText(const QString& text)
{
    auto parsed = std::make_shared<ParsedText>();
    int position = 0;
    while (const std::optional<std::pair<int, int>> found = FindPlaceholder(text, position)) {
        const auto [start, length] = *found;
        parsed->texts.push_back(text.mid(position, start - position));
        Placeholder placeholder;
        placeholder.name = text.mid(start + 1, length - 2);
        placeholder.property = placeholder.name.toStdString();
        placeholder.viewField = GetViewField(placeholder.name);
        placeholder.objectField = GetObjectField(placeholder.name);
        parsed->placeholders.push_back(std::move(placeholder));
        position = start + length;
    }
    parsed->texts.push_back(text.mid(position));
    return parsed;
}

// Labels and names expand the same few templates for thousands of objects:
// a template is parsed once (on the GUI thread, where they are made).
std::shared_ptr<const ParsedText> GetParsedText(const QString& text)
{
    constexpr int LONGEST_KEPT = 256;
    constexpr int MOST_KEPT = 64;
    if (text.size() > LONGEST_KEPT) {
        return ParseText(text);
    }
    thread_local QHash<QString, std::shared_ptr<const ParsedText>> parsedTexts;
    if (const auto found = parsedTexts.constFind(text); found != parsedTexts.constEnd()) {
        return found.value();
    }
    if (parsedTexts.size() >= MOST_KEPT) {
        parsedTexts.clear();
    }
    std::shared_ptr<const ParsedText> parsed = ParseText(text);
    parsedTexts.insert(text, parsed);
    return parsed;
}

} // namespace

QString ReplacePlaceholders(const QString& text, const QWidget* view, int page, int pageCount,
                            const domain::Object* object)
{
    if (g_placeholderDepth >= 6) {
        return {};
    }
    const PlaceholderDepth depth;
    // Held while nested expansions may make the cache drop it.
    const std::shared_ptr<const ParsedText> parsed = GetParsedText(text);
    if (parsed->placeholders.empty()) {
        return text;
    }
    QString result = parsed->texts.front();
    for (std::size_t index = 0; index < parsed->placeholders.size(); ++index) {
        const Placeholder& placeholder = parsed->placeholders[index];
        QString replacement;
        if (view) {
            replacement = ReplaceForView(placeholder.viewField, *view, page, pageCount);
        }
        if (replacement.isEmpty() && object) {
            replacement = ReplaceForObject(placeholder, *object);
        }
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
