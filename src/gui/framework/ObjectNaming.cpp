/*
 * Creates domain and presentation objects from a class id and a selection, and works out how
 * existing ones are shown: names, labels, colours, pens, fonts and tool tips. The display
 * functions mostly read a property of the object or its project and fall back to an application
 * setting or built-in default. Name and label templates are expanded by ReplacePlaceholders. Pens,
 * fonts and the brush made along with a pen pass through a small per-thread store, so that equal
 * ones share data. Locking, hiding and label templates live in object properties, while object
 * settings go to QSettings.
 */
#include "gui/framework/ObjectNaming.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/Placeholders.h"
#include "gui/framework/PropertyManager.h"
#include "gui/framework/VariantText.h"
#include "gui/framework/View.h"

#include "domain/Baseline.h"
#include "domain/Calendar.h"
#include "domain/Dependency.h"
#include "domain/Haul.h"
#include "domain/HaulResource.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "domain/UsageBreak.h"
#include "domain/Value.h"
#include "presentation/Chart.h"
#include "presentation/Filter.h"
#include "presentation/GraphicsObject.h"
#include "presentation/LocationLayout.h"
#include "presentation/MapViewSettings.h"
#include "presentation/MassCurve.h"
#include "presentation/Report.h"
#include "presentation/Settings.h"
#include "presentation/TileMap.h"
#include "presentation/WmsMap.h"
#include "serialization/ObjectFactory.h"
#include "utils/Exception.h"

#include <QCoreApplication>
#include <QSettings>

#include <array>
#include <cstddef>
#include <utility>

namespace hl::gui {

namespace {

// Matches the exact class id, so an object of a derived class with its own id is passed over. The
// set is unordered: with several matches, the one found depends on its iteration order. Null means
// that there is none.
template <class T>
T* FindInContext(const ObjectSet& context)
{
    for (domain::Object* object : context) {
        if (object->GetClassId() == T::ClassId()) {
            return static_cast<T*>(object);
        }
    }
    return nullptr;
}

// The result follows the iteration order of the set, which says nothing about the order of
// selection.
std::vector<domain::Location*> GetContextLocations(const ObjectSet& context)
{
    std::vector<domain::Location*> result;
    for (domain::Object* object : context) {
        if (object->GetClassId() == domain::Location::ClassId()) {
            result.push_back(static_cast<domain::Location*>(object));
        }
    }
    return result;
}

// The pointer form of any_cast gives null for an empty value or one of another type, so both end
// in the default colour instead of an exception.
QColor GetColorProperty(const domain::Object& object, const std::string& name, const QColor& defaultColor)
{
    const std::any value = object.GetPropertyValue(name);
    if (const auto* color = std::any_cast<serialization::Color>(&value)) {
        return ToQColor(*color);
    }
    return defaultColor;
}

// Falls back like GetColorProperty. A stored empty string is still a string and is returned as it
// is, which MakeObjectLabel relies on to tell an emptied template from one never set.
QString GetStringProperty(const domain::Object& object, const std::string& name, const QString& defaultText)
{
    const std::any value = object.GetPropertyValue(name);
    if (const auto* text = std::any_cast<std::string>(&value)) {
        return QString::fromStdString(*text);
    }
    return defaultText;
}

// The id is lowercased so that reading and writing form the same key whatever case ToString gives.
// Both parts are put in by one arg call, so a "%1" inside the name is not replaced in turn.
QString MakeObjectSettingsKey(const domain::Object& object, const QString& name)
{
    return QStringLiteral("Properties/%1/%2").arg(ToString(object.GetObjectId()).toLower(), name);
}

} // namespace

// Fills the gaps of the selection first, then picks the constructor arguments by class. The
// classes differ in their parent: the project, its settings, the map view settings, or the
// location or task of the context.
domain::Object* CreateObjectFromClassId(const boost::uuids::uuid& classId, const ObjectSet& contextObjects)
{
    domain::Project* project = GetProject();
    HL_ASSERT(GetProject());
    // The root objects are added to a copy, so the caller's selection stays as it was.
    ObjectSet context = contextObjects;
    if (!FindInContext<domain::Location>(context)) {
        context.insert(project->rootLocation());
    }
    if (!FindInContext<domain::Task>(context)) {
        context.insert(project->rootTask());
    }
    domain::Location* location = FindInContext<domain::Location>(context);
    domain::Task* task = FindInContext<domain::Task>(context);
    // Material has no such fallback: it is null when none is selected, and the new task is then
    // created with a null material.
    domain::Material* material = FindInContext<domain::Material>(context);
    presentation::Settings* settings = GetSettings();
    auto* projectObject = static_cast<domain::Object*>(project);
    using serialization::Create;

    if (classId == domain::Resource::ClassId()) {
        // Each selected resource goes in with 1.0 units, so two selected resources give a new
        // resource made of one unit of each. With none selected the units are empty.
        domain::ResourceUnits units;
        for (domain::Object* object : context) {
            if (object->GetClassId() == domain::Resource::ClassId()) {
                units.emplace(static_cast<domain::Resource*>(object), 1.0);
            }
        }
        return Create<domain::Resource>(projectObject, units);
    }
    if (classId == domain::Calendar::ClassId()) {
        return Create<domain::Calendar>(projectObject);
    }
    if (classId == domain::Material::ClassId()) {
        return Create<domain::Material>(projectObject);
    }
    if (classId == domain::Location::ClassId()) {
        return Create<domain::Location>(static_cast<domain::Object*>(location));
    }
    if (classId == domain::Task::ClassId()) {
        return Create<domain::Task>(*task, material, location);
    }
    if (classId == domain::Intersection::ClassId()) {
        // Two or more selected locations give an intersection between the first two that the set
        // yields, and further ones are ignored. With one selected, or none and hence the root, the
        // form with a single location is used.
        const std::vector<domain::Location*> locations = GetContextLocations(context);
        if (locations.size() >= 2) {
            return Create<domain::Intersection>(*locations[0], *locations[1]);
        }
        return Create<domain::Intersection>(*location);
    }
    if (classId == presentation::LocationLayout::ClassId()) {
        return Create<presentation::LocationLayout>(static_cast<domain::Object*>(settings));
    }
    if (classId == presentation::Filter::ClassId()) {
        return Create<presentation::Filter>(static_cast<domain::Object*>(settings));
    }
    if (classId == domain::HaulResource::ClassId()) {
        return Create<domain::HaulResource>(projectObject);
    }
    if (classId == presentation::WmsMap::ClassId()) {
        // Both kinds of map are created from the map view settings, not from the settings object
        // that layouts, filters, charts and reports are given.
        return Create<presentation::WmsMap>(*settings->mapViewSettings());
    }
    if (classId == presentation::TileMap::ClassId()) {
        return Create<presentation::TileMap>(*settings->mapViewSettings());
    }
    if (classId == domain::UsageBreak::ClassId()) {
        return Create<domain::UsageBreak>(*location);
    }
    if (classId == presentation::MassCurve::ClassId()) {
        return Create<presentation::MassCurve>(static_cast<domain::Object*>(settings));
    }
    if (classId == domain::Baseline::ClassId()) {
        return Create<domain::Baseline>(projectObject);
    }
    if (classId == presentation::Chart::ClassId()) {
        return Create<presentation::Chart>(static_cast<domain::Object*>(settings));
    }
    if (classId == presentation::Report::ClassId()) {
        return Create<presentation::Report>(static_cast<domain::Object*>(settings));
    }
    // Reached by a class without a branch above. Haul and Dependency are among them, although they
    // have default name templates below. A new creatable class needs its own branch before this
    // line.
    HL_THROW_MESSAGE("false");
}

// A class in the table uses its own project property and built-in text, and the others share
// "defaultObjectName". The project's value wins over the built-in text, even when it is an empty
// string.
QString GetDefaultNameTemplate(const domain::Object& object)
{
    struct Template {
        const boost::uuids::uuid& classId;
        const char* property;
        const char* defaultText;
    };
    static const Template templates[] = {
        {domain::Task::ClassId(), "defaultTaskName", "[material] [materialBasedId]"},
        {domain::Intersection::ClassId(), "defaultIntersectionName", "[locationFrom] \u2194 [locationTo]"},
        {domain::Haul::ClassId(), "defaultHaulName", "[source] \u2192 [destination]"},
        {domain::Dependency::ClassId(), "defaultDependencyName", "[predecessor] \u2192 [successor]"},
        {domain::Baseline::ClassId(), "defaultBaselineName", "[className] [id] ([modificationTime])"},
    };
    // An object may belong to no project; the built-in templates then apply.
    const domain::Project* project = domain::Object::FindProject(&object);
    const boost::uuids::uuid classId = object.GetClassId();
    for (const Template& entry : templates) {
        if (entry.classId == classId) {
            // The table holds narrow strings with arrows beyond ASCII, so they are decoded as
            // UTF-8.
            const QString fallback = QString::fromUtf8(entry.defaultText);
            return project ? GetStringProperty(*project, entry.property, fallback) : fallback;
        }
    }
    const QString fallback = QStringLiteral("[className] [id]");
    return project ? GetStringProperty(*project, "defaultObjectName", fallback) : fallback;
}

// The null objects are caught before the template is looked at, so no placeholder is expanded for
// them. The first argument of translate is the context under which translations are stored:
// renaming it would lose them.
QString GetObjectLabel(const domain::Object& object, const QString& nameTemplate)
{
    if (object.IsInvisible()) {
        return QCoreApplication::translate("hl::gui::GetObjectLabel", "(None)");
    }
    return ReplacePlaceholders(nameTemplate, nullptr, -1, -1, &object);
}

QString MakeObjectName(const domain::Object& object)
{
    QString name = QString::fromStdString(object.GetName());
    if (!object.comment().empty()) {
        // The memo sign lies outside the basic plane and takes two UTF-16 units, so the suffix
        // adds three to the length of the string, not two.
        name += QStringLiteral(" \U0001F4DD");
    }
    return name;
}

QString MakeTaskMaterialName(const domain::Task& task)
{
    const domain::Material* material = task.material();
    // A task without a real material is expected to hold the invisible null material, not a null
    // pointer.
    HL_ASSERT(material);
    if (material->IsInvisible()) {
        return ClassIdTranslator::GetTable().GetName(domain::Task::ClassId(), false);
    }
    return QString::fromStdString(material->GetName());
}

// The empty result for any other status is a signal: GetObjectColor takes it to mean that there is
// no state colour and goes on to the ordinary one.
QString GetStateColorProperty(domain::TaskStatus status)
{
    switch (status) {
    case domain::TaskStatus::NotStarted:
        return QStringLiteral("colorNotStarted");
    case domain::TaskStatus::InProgress:
        return QStringLiteral("colorInProgress");
    case domain::TaskStatus::Finished:
        return QStringLiteral("colorFinished");
    case domain::TaskStatus::Downtime:
        return QStringLiteral("colorDowntime");
    default:
        return {};
    }
}

// Tries the sources in turn. A task with a visible material takes the material's colour; a
// location may take the colour of its state; otherwise the object's own "color" property counts,
// with the application's location or object colour as its default.
QColor GetObjectColor(const domain::Object& object, double alpha, bool byState)
{
    const ApplicationSettings& application = GetApplicationSettings();
    QColor color = application.objectColor;
    if (const auto* task = dynamic_cast<const domain::Task*>(&object)) {
        if (task->material() && !task->material()->IsInvisible()) {
            return GetObjectColor(*task->material(), alpha, false);
        }
    }
    if (const auto* location = dynamic_cast<const domain::Location*>(&object)) {
        // Indexed by the numeric value of the status, so the order must follow the enumerators. A
        // status added to GetStateColorProperty needs an entry here too, or the index runs past
        // the end.
        static const QColor stateDefaults[] = {Qt::gray, Qt::blue, Qt::green, Qt::cyan};
        const QString property = GetStateColorProperty(location->status());
        // The property name is tested before the array is indexed, which keeps statuses without a
        // state colour away from it.
        if (byState && !property.isEmpty()) {
            const QColor fallback = stateDefaults[static_cast<int>(location->status())];
            return GetColorProperty(object, property.toStdString(), fallback);
        }
        color = application.locationColor;
    }
    color = GetColorProperty(object, "color", color);
    // Replaces whatever alpha the stored colour had. The value is a fraction from 0 to 1.
    color.setAlphaF(alpha);
    return color;
}

QBrush MakeObjectBrush(const domain::Object& object, double alpha)
{
    return QBrush(GetObjectColor(object, alpha, false));
}

namespace {

// One of the last values made when it equals the new one, so that the
// drawings of thousands of objects in a few colours and fonts share the
// data of a few pens, brushes and fonts instead of each holding its own.
template <class T>
T ShareLast(T made)
{
    constexpr std::size_t KEPT = 8;
    // Every type has its own eight slots in every thread, so no lock is needed. The slots start
    // out holding default-made values, which can match as well.
    thread_local std::array<T, KEPT> kept;
    thread_local std::size_t next = 0;
    for (const T& value : kept) {
        // Returning the kept value instead of the new one is what shares the data: Qt copies these
        // types by reference count.
        if (value == made) {
            return value;
        }
    }
    // The slots are refilled in a circle: after eight misses the ninth overwrites slot 0. A hit
    // does not move a value, so a much-used one is also overwritten when its turn comes, and is
    // kept again at its next use.
    kept[next] = made;
    next = (next + 1) % KEPT;
    return made;
}

// Takes a finished colour, so that a caller needing a brush as well looks it up once. The line
// style is stored as the number of a Qt::PenStyle and cast back without a range check, so the
// property must hold a valid one.
QPen MakePen(const domain::Object& object, const QColor& color)
{
    return ShareLast(QPen(QBrush(color), object.GetProperty<int>("lineWidth", 3),
        static_cast<Qt::PenStyle>(object.GetProperty<int>("lineStyle", GetApplicationSettings().lineStyle)),
        Qt::SquareCap, Qt::BevelJoin));
}

} // namespace

QPen MakeObjectPen(const domain::Object& object, double alpha)
{
    return MakePen(object, GetObjectColor(object, alpha, false));
}

std::pair<QPen, QBrush> MakeObjectPenAndBrush(const domain::Object& object, double penAlpha, double brushAlpha)
{
    // Not by state, the colour does not depend on the alpha, which it
    // takes last.
    QColor color = GetObjectColor(object, penAlpha, false);
    // The pen is made before the alpha changes, because the same colour variable then serves the
    // brush. The pen has its own copy by then and keeps penAlpha.
    QPen pen = MakePen(object, color);
    color.setAlphaF(brushAlpha);
    return {std::move(pen), ShareLast(QBrush(color))};
}

// Family and size default to the application settings, while bold, italic, underline and strikeout
// default to off.
QFont MakeObjectFont(const domain::Object& object)
{
    const ApplicationSettings& application = GetApplicationSettings();
    QFont font;
    font.setFamily(GetStringProperty(object, "fontFamily", application.fontFamily));
    font.setPointSize(object.GetProperty<int>("fontSize", application.fontSize));
    font.setWeight(object.GetProperty<bool>("fontBold", false) ? QFont::Bold : QFont::Normal);
    font.setItalic(object.GetProperty<bool>("fontItalic", false));
    font.setUnderline(object.GetProperty<bool>("fontUnderline", false));
    font.setStrikeOut(object.GetProperty<bool>("fontStrikeout", false));
    // Sharing comes last: a setter called on the font afterwards would detach it from the shared
    // data.
    return ShareLast(std::move(font));
}

// Gives other code access to the store that MakeObjectFont uses, so fonts from both match each
// other within a thread.
QFont ShareFont(QFont font)
{
    return ShareLast(std::move(font));
}

QColor GetObjectFontColor(const domain::Object& object)
{
    QColor color = GetColorProperty(object, "fontColor", GetApplicationSettings().fontColor);
    // Text is drawn opaque, whatever alpha the stored colour has.
    color.setAlpha(255);
    return color;
}

std::string MakeObjectLabelKey(const View& view)
{
    return view.MakeSettingsKey(QStringLiteral("label")).toStdString();
}

QString MakeObjectLabel(const domain::Object& object, const View& view)
{
    // Builds the key anew at each call. For many objects in one view, call MakeObjectLabelKey once
    // and pass the key to the other overload.
    return MakeObjectLabel(object, view, MakeObjectLabelKey(view));
}

QString MakeObjectLabel(const domain::Object& object, const View& view, const std::string& labelKey)
{
    const QString labelTemplate = GetStringProperty(object, labelKey, QStringLiteral("[name]"));
    // An object without a template shows its name, while one whose template was stored as an empty
    // string shows no label at all.
    if (labelTemplate.isEmpty()) {
        return {};
    }
    return ReplacePlaceholders(labelTemplate, &view, -1, -1, &object);
}

QString GetPropertyDisplayName(const QString& name)
{
    // A user's name is taken whole, dots and all.
    if (IsCustomProperty(name)) {
        return GetCustomPropertyName(name);
    }
    const PropertyManager& manager = PropertyManager::GetInstance();
    QStringList parts;
    // For a path "a.b" whose parts are registered as "Size" and "Width" the result is "Size >
    // Width". One unregistered part empties the whole result, not just its own place.
    for (const QString& part : name.split(QLatin1Char('.'))) {
        const PropertyData* data = manager.FindProperty(part);
        if (data == nullptr) {
            // Not registered: callers show nothing, or the name itself.
            return {};
        }
        parts.append(data->displayName);
    }
    return parts.join(QStringLiteral(" > "));
}

QString MakeToolTip(const domain::Object& object, const QStringList& propertyNames, const QString& title)
{
    // Names, values and comments come from project files: they are escaped
    // before they become part of the rich text.
    const QString shownTitle = title.isEmpty() ? QString::fromStdString(object.GetName()) : title;
    // The "pre" style keeps the title on one line with its spaces. The comment paragraph at the
    // end goes without it, so a long comment can wrap.
    QString result = QStringLiteral("<p style='white-space: pre'><b>%1</b></p>").arg(shownTitle.toHtmlEscaped());
    if (!propertyNames.isEmpty()) {
        const domain::Project* project = domain::Object::FindProject(&object);
        QStringList lines;
        for (const QString& name : propertyNames) {
            // Every requested name must be a property of this object. An unknown one makes the
            // whole tool tip fail instead of being left out.
            const serialization::Property* property = object.GetProperty(name.toStdString());
            if (!property) {
                HL_THROW_MESSAGE("data");
            }
            // An enumeration's value by its text, as the property grid shows it.
            const QVariant held = ToQVariant(domain::ToValue(object.GetPropertyValue(name.toStdString())));
            QString value = FindEnumValueText(*property, name, held);
            // Null and empty differ here: a null string means that no enumeration text was found,
            // and the value is then formatted by the current locale.
            if (value.isNull()) {
                value = ToString(held, QLocale(), {}, project);
            }
            const QString displayName = GetPropertyDisplayName(name);
            // Both texts are inserted by one arg call, so a "%2" in a display name is not taken
            // for the place of the value. An empty display name gives way to the raw property
            // name.
            lines.append(QStringLiteral("%1: %2").arg((displayName.isEmpty() ? name : displayName).toHtmlEscaped(),
                                                      value.toHtmlEscaped()));
        }
        // The lines are escaped already when they are joined, so the breaks between them remain
        // markup.
        result += QStringLiteral("<p style='white-space: pre'>%1</p>").arg(lines.join(QStringLiteral("<br/>")));
    }
    if (!object.comment().empty()) {
        result += QStringLiteral("<p>%1</p>").arg(QString::fromStdString(object.comment()).toHtmlEscaped());
    }
    return result;
}

// The value comes from the application's QSettings, not from the object, so it is not part of the
// project's data. The object id in the key keeps the settings of different objects apart.
QVariant ReadObjectSetting(const domain::Object& object, const QString& name, const QVariant& defaultValue)
{
    const QSettings settings;
    return settings.value(MakeObjectSettingsKey(object, name), defaultValue);
}

void WriteObjectSetting(const domain::Object& object, const QString& name, const QVariant& value)
{
    QSettings settings;
    settings.setValue(MakeObjectSettingsKey(object, name), value);
}

// A graphics object has a plain "locked" property, the same in every view. For other objects the
// key comes from the view, so locking can differ between views. An object without the property
// counts as unlocked.
bool GetObjectLocked(const View& view, const domain::Object& object)
{
    if (dynamic_cast<const presentation::GraphicsObject*>(&object)) {
        return object.GetProperty<bool>("locked", false);
    }
    return object.GetProperty<bool>(view.MakeSettingsKey(QStringLiteral("locked")).toStdString(), false);
}

// Chooses the key as GetObjectLocked does, but an object without the property counts as visible.
bool GetObjectVisible(const View& view, const domain::Object& object)
{
    if (dynamic_cast<const presentation::GraphicsObject*>(&object)) {
        return object.GetProperty<bool>("visible", true);
    }
    return object.GetProperty<bool>(view.MakeSettingsKey(QStringLiteral("visible")).toStdString(), true);
}

// Must pick the key by the same rule as GetObjectLocked, or the value written would not be the one
// read back.
void SetObjectLocked(const View& view, domain::Object& object, bool locked)
{
    if (dynamic_cast<presentation::GraphicsObject*>(&object)) {
        object.SetProperty("locked", locked);
        return;
    }
    object.SetProperty(view.MakeSettingsKey(QStringLiteral("locked")).toStdString(), locked);
}

// The counterpart of GetObjectVisible, bound to the same choice of key.
void SetObjectVisible(const View& view, domain::Object& object, bool visible)
{
    if (dynamic_cast<presentation::GraphicsObject*>(&object)) {
        object.SetProperty("visible", visible);
        return;
    }
    object.SetProperty(view.MakeSettingsKey(QStringLiteral("visible")).toStdString(), visible);
}

} // namespace hl::gui
