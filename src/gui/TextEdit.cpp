#include "gui/TextEdit.h"

#include "gui/Accessors.h"
#include "gui/ClassIdTranslator.h"
#include "gui/Conversions.h"
#include "gui/Document.h"
#include "gui/DocumentView.h"
#include "gui/ObjectNaming.h"
#include "gui/VariantText.h"

#include "domain/Object.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "domain/Value.h"
#include "presentation/Filter.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

namespace hl::gui {

namespace {

thread_local int g_placeholderDepth = 0;

class PlaceholderDepth {
public:
    PlaceholderDepth() { ++g_placeholderDepth; }
    ~PlaceholderDepth() { --g_placeholderDepth; }
    PlaceholderDepth(const PlaceholderDepth&) = delete;
    PlaceholderDepth& operator=(const PlaceholderDepth&) = delete;
};

QString ReplaceForView(const QString& name, const View& view, int page, int pageCount)
{
    const QLocale locale;
    if (name == QLatin1String("page")) {
        return locale.toString(page);
    }
    if (name == QLatin1String("pages")) {
        return locale.toString(pageCount);
    }
    if (name == QLatin1String("view")) {
        return view.windowTitle();
    }
    if (name == QLatin1String("filter")) {
        const auto* documentView = dynamic_cast<const DocumentView*>(&view);
        const presentation::Filter* filter = documentView ? documentView->GetActiveFilter() : nullptr;
        return filter ? QString::fromStdString(filter->GetName()) : QString();
    }
    const Document* document = GetDocument();
    const QString fileName = document ? document->GetFileName() : QString();
    if (name == QLatin1String("file")) {
        return QFileInfo(fileName).fileName();
    }
    if (name == QLatin1String("path")) {
        return fileName.isEmpty() ? QString() : QFileInfo(fileName).canonicalFilePath();
    }
    if (name == QLatin1String("savedate")) {
        return fileName.isEmpty() ? QString()
                                  : locale.toString(QFileInfo(fileName).lastModified().date(), QLocale::ShortFormat);
    }
    if (name == QLatin1String("date")) {
        return locale.toString(QDate::currentDate(), QLocale::ShortFormat);
    }
    if (name == QLatin1String("time")) {
        return locale.toString(QTime::currentTime(), QLocale::ShortFormat);
    }
    if (name == QLatin1String("appName")) {
        return QCoreApplication::applicationName();
    }
    if (name == QLatin1String("appVersion")) {
        return QCoreApplication::applicationVersion();
    }
    return {};
}

QString ReplaceForObject(const QString& name, const domain::Object& object)
{
    if (name == QLatin1String("uuid")) {
        return ToString(object.GetObjectId());
    }
    if (name == QLatin1String("classId")) {
        return ToString(object.GetClassId());
    }
    if (name == QLatin1String("className")) {
        return ClassIdTranslator::GetTable().GetName(object.GetClassId(), false);
    }
    const std::string property = name.toStdString();
    if (!object.GetProperty(property)) {
        return {};
    }
    if (name == QLatin1String("name")) {
        return MakeObjectName(object);
    }
    if (const auto* task = dynamic_cast<const domain::Task*>(&object); task && name == QLatin1String("material")) {
        return MakeTaskMaterialName(*task);
    }
    const domain::Project* project = domain::Object::FindProject(&object);
    return ToString(ToQVariant(domain::ToValue(object.GetPropertyValue(property))), QLocale(), {}, project);
}

} // namespace

QString TextEdit::ReplacePlaceholders(const QString& text, const View* view, int page, int pageCount,
                                      const domain::Object* object)
{
    const PlaceholderDepth depth;
    if (g_placeholderDepth > 6) {
        return {};
    }
    static const QRegularExpression pattern(QStringLiteral("(\\[[^]]+\\])"));
    QString result = text;
    int position = 0;
    for (;;) {
        const QRegularExpressionMatch match = pattern.match(result, position);
        if (!match.hasMatch()) {
            break;
        }
        const QString name = match.captured(1).mid(1, match.capturedLength(1) - 2);
        QString replacement;
        if (view) {
            replacement = ReplaceForView(name, *view, page, pageCount);
        }
        if (replacement.isEmpty() && object) {
            replacement = ReplaceForObject(name, *object);
        }
        if (replacement.isEmpty()) {
            if (const domain::Project* project = GetProject()) {
                replacement = ReplaceForObject(name, *project);
            }
        }
        result.replace(match.capturedStart(1), match.capturedLength(1), replacement);
        position = match.capturedStart(1) + replacement.size();
    }
    return result;
}

} // namespace hl::gui
