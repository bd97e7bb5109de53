// The presentation properties of the classes, with their defaults: the
// registering step that the property registry runs right after the
// attribute properties.

#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/PropertyManager.h"
#include "gui/framework/PropertyStringLists.h"

#include "date/Interval.h"
#include "domain/Dependency.h"
#include "domain/Haul.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/MassCurve.h"
#include "utils/Exception.h"

#include <QCoreApplication>

#include <limits>
#include <string>
#include <vector>

namespace hl::gui {

namespace {

// The context has to be the one given to QT_TRANSLATE_NOOP in the table of kinds, or the lookup
// falls back to the source text.
QString TranslatePresentationText(const char* text)
{
    return QCoreApplication::translate("hl::gui::PropertyManager", text);
}

// The name becomes the prefix of the property's name and is not translated; the category supplies
// the heading and the translated view name in the display text.
struct PresentationView {
    const char* name;
    PropertyCategory category;
};

// By the index the registering operations take.
constexpr PresentationView g_presentationViews[] = {
    {"MassHaulView", PropertyCategory::MASS_HAUL_VIEW},
    {"GanttView", PropertyCategory::GANTT_VIEW},
    {"TimeLocationView", PropertyCategory::TIME_LOCATION_VIEW},
    {"MapView", PropertyCategory::MAP_VIEW},
    {"MassCurveView", PropertyCategory::MASS_CURVE_VIEW},
};

// Positions in g_presentationViews. They index the array without a range check, so a view added or
// moved has to change in both places.
enum PresentationViewIndex : int {
    MASS_HAUL_VIEW_INDEX = 0,
    GANTT_VIEW_INDEX = 1,
    TIME_LOCATION_VIEW_INDEX = 2,
    MAP_VIEW_INDEX = 3,
    MASS_CURVE_VIEW_INDEX = 4,
};

// The settings shared by many classes and views.
enum PresentationKind : int {
    VISIBLE_KIND = 0,
    LABEL_KIND = 1,
    LOCKED_KIND = 2,
};

// The name goes into the property name, while the text is only marked for translation here and
// translated when the property is registered. A constant table could not hold the translated form.
struct PresentationKindText {
    const char* name;
    const char* text;
};

// In the order of PresentationKind, whose values are used as indexes here.
constexpr PresentationKindText g_presentationKinds[] = {
    {"visible", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Visible")},
    {"label", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Label")},
    {"locked", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Locked")},
};

// A std::string and not a plain literal, because the registering templates deduce the property's
// type from the default: a literal would deduce a character array.
const std::string g_nameLabel = "[name]";

} // namespace

// Registers in two places: AddProperty gets the name, display text and category, and the table of
// the class gets the type and the default. Several classes can therefore share a name such as
// "fontSize", each with a default of its own. T is normally deduced from the default, so the way a
// default is written fixes the type of the property.
template <class Class, class T>
void PropertyManager::AddPresentationProperty(
    const QString& name, const QString& displayName, const T& defaultValue, Category category)
{
    AddProperty(name, displayName, category);
    // The first property of a class creates its table. The duplicate check is per class, and it
    // throws rather than replace a default registered earlier.
    ClassProperties& table = m_classProperties[Class::ClassId()];
    if (table.contains(name)) {
        HL_THROW_MESSAGE("presentation property data already exists");
    }
    PresentationPropertyData data;
    data.info.name = name.toStdString();
    // The static type of the default: 0 registers an int and 0.0 a double. The pointer can be
    // kept, as type_info objects live as long as the program.
    data.info.type = &typeid(T);
    data.info.isEnum = false;
    data.info.isReadOnly = true;
    data.defaultValue = defaultValue;
    table.insert(name, std::move(data));
}

// Puts the view's name before the property's: view 3 with "opacity" registers "MapView/opacity",
// displayed as the category's text, a colon and the given text. Later lookups need the full name
// with the prefix. The view is an index into g_presentationViews and is not checked.
template <class Class, class T>
void PropertyManager::AddViewProperty(int view, const QString& name, const QString& text, const T& defaultValue)
{
    const PresentationView& entry = g_presentationViews[view];
    AddPresentationProperty<Class>(QStringLiteral("%1/%2").arg(QLatin1String(entry.name), name),
        GetCategoryString(entry.category) + QStringLiteral(": ") + text, defaultValue, entry.category);
}

// The short form for the shared settings, told from the other overload by having one argument
// less. MAP_VIEW_INDEX with LABEL_KIND registers "MapView/label" under the translated text
// "Label".
template <class Class, class T>
void PropertyManager::AddViewProperty(int view, int kind, const T& defaultValue)
{
    const PresentationKindText& entry = g_presentationKinds[kind];
    AddViewProperty<Class>(
        view, QLatin1String(entry.name), TranslatePresentationText(entry.text), defaultValue);
}

// The family, size and colour defaults are copied from the application settings at the moment this
// runs; a later change of the settings does not alter the defaults already stored. The four style
// switches start as false whatever the settings hold.
template <class Class>
void PropertyManager::AddFontProperties()
{
    const ApplicationSettings& settings = GetApplicationSettings();
    AddPresentationProperty<Class>(QStringLiteral("fontFamily"), TranslatePresentationText("Font family"),
        settings.fontFamily.toStdString(), PropertyCategory::FONT);
    // Has to follow the registration, since the entry is looked up by name. It belongs to the name
    // and not to the class, so each further class that gets font properties sets the same display
    // kind again.
    GetRegistered(QStringLiteral("fontFamily")).displayKind = PropertyData::FONT_FAMILY;
    AddPresentationProperty<Class>(
        QStringLiteral("fontSize"), TranslatePresentationText("Font size"), settings.fontSize, PropertyCategory::FONT);
    AddPresentationProperty<Class>(QStringLiteral("fontBold"), TranslatePresentationText("Bold"), false, PropertyCategory::FONT);
    AddPresentationProperty<Class>(QStringLiteral("fontItalic"), TranslatePresentationText("Italic"), false, PropertyCategory::FONT);
    AddPresentationProperty<Class>(
        QStringLiteral("fontUnderline"), TranslatePresentationText("Underline"), false, PropertyCategory::FONT);
    AddPresentationProperty<Class>(
        QStringLiteral("fontStrikeout"), TranslatePresentationText("Strikeout"), false, PropertyCategory::FONT);
    AddPresentationProperty<Class>(
        QStringLiteral("fontColor"), TranslatePresentationText("Font color"), ToColor(settings.fontColor), PropertyCategory::FONT);
}

// Adds the line settings to one class. Width, marker size, distance and offset have whole-number
// defaults and so are registered as int. The option texts and the symbol display kind hang on the
// shared names, so running this for a second class assigns the same contents once more.
template <class Class>
void PropertyManager::AddLineProperties()
{
    AddPresentationProperty<Class>(QStringLiteral("lineWidth"), TranslatePresentationText("Line width"), 3, PropertyCategory::PRESENTATION);
    // The default is one of the numbers used as keys in the option texts below, taken from the
    // application settings.
    AddPresentationProperty<Class>(QStringLiteral("lineStyle"), TranslatePresentationText("Line style"),
        GetApplicationSettings().lineStyle, PropertyCategory::PRESENTATION);
    // Numbered as Qt numbers its pen styles.
    GetRegistered(QStringLiteral("lineStyle")).optionTexts = {
        {0, TranslatePresentationText("None")},
        {1, TranslatePresentationText("Solid")},
        {2, TranslatePresentationText("Dash")},
        {3, TranslatePresentationText("Dot")},
        {4, TranslatePresentationText("Dash dot")},
        {5, TranslatePresentationText("Dash dot dot")},
    };
    AddPresentationProperty<Class>(QStringLiteral("lineMarkerSymbol"), TranslatePresentationText("Line marker symbol"),
        std::string(), PropertyCategory::PRESENTATION);
    AddPresentationProperty<Class>(
        QStringLiteral("lineMarkerSize"), TranslatePresentationText("Line marker size"), 10, PropertyCategory::PRESENTATION);
    AddPresentationProperty<Class>(
        QStringLiteral("lineMarkerDistance"), TranslatePresentationText("Line marker distance"), 100, PropertyCategory::PRESENTATION);
    AddPresentationProperty<Class>(
        QStringLiteral("lineMarkerOffset"), TranslatePresentationText("Line marker offset"), 0, PropertyCategory::PRESENTATION);
    GetRegistered(QStringLiteral("lineMarkerSymbol")).displayKind = PropertyData::SYMBOL;
}

// The tests register a presentation property of their own.
template void PropertyManager::AddPresentationProperty<domain::Location, bool>(
    const QString&, const QString&, const bool&, Category);

// Runs the whole registration: first the settings per view, then the colours, fonts and lines of
// the classes, and last those of the project. Run again on tables already filled, it throws at its
// first entry. Adjustments through GetRegistered come after the registration of the name they use.
void PropertyManager::AddPresentationProperties()
{
    using domain::Dependency;
    using domain::Haul;
    using domain::Intersection;
    using domain::Location;
    using domain::Material;
    using domain::Project;
    using domain::Task;
    using presentation::MassCurve;

    // A class has a setting in a view only if it is listed here, and the lists differ: a location
    // can be hidden and locked in the map view alone, but has a label in four views. Each pair of
    // view and setting may occur once per class.
    AddViewProperty<Location>(MAP_VIEW_INDEX, VISIBLE_KIND, true);
    AddViewProperty<Location>(MAP_VIEW_INDEX, LABEL_KIND, g_nameLabel);
    AddViewProperty<Location>(MAP_VIEW_INDEX, LOCKED_KIND, false);
    AddViewProperty<Location>(MASS_HAUL_VIEW_INDEX, LABEL_KIND, g_nameLabel);
    AddViewProperty<Location>(TIME_LOCATION_VIEW_INDEX, LABEL_KIND, g_nameLabel);
    AddViewProperty<Location>(MASS_CURVE_VIEW_INDEX, LABEL_KIND, g_nameLabel);
    AddViewProperty<Task>(MASS_HAUL_VIEW_INDEX, VISIBLE_KIND, true);
    AddViewProperty<Task>(MASS_HAUL_VIEW_INDEX, LABEL_KIND, g_nameLabel);
    AddViewProperty<Task>(GANTT_VIEW_INDEX, VISIBLE_KIND, true);
    AddViewProperty<Task>(GANTT_VIEW_INDEX, LABEL_KIND, g_nameLabel);
    AddViewProperty<Task>(MAP_VIEW_INDEX, VISIBLE_KIND, true);
    AddViewProperty<Task>(MAP_VIEW_INDEX, LABEL_KIND, g_nameLabel);
    AddViewProperty<Task>(TIME_LOCATION_VIEW_INDEX, VISIBLE_KIND, true);
    AddViewProperty<Task>(TIME_LOCATION_VIEW_INDEX, LABEL_KIND, g_nameLabel);
    AddViewProperty<Intersection>(MAP_VIEW_INDEX, VISIBLE_KIND, true);
    AddViewProperty<Intersection>(MASS_HAUL_VIEW_INDEX, VISIBLE_KIND, true);
    AddViewProperty<Intersection>(MASS_HAUL_VIEW_INDEX, LABEL_KIND, g_nameLabel);
    // Dependencies can be shown or hidden in these two views but have no label setting.
    AddViewProperty<Dependency>(GANTT_VIEW_INDEX, VISIBLE_KIND, true);
    AddViewProperty<Dependency>(TIME_LOCATION_VIEW_INDEX, VISIBLE_KIND, true);
    // The one "visible" setting that starts switched off.
    AddViewProperty<Haul>(MASS_HAUL_VIEW_INDEX, VISIBLE_KIND, false);
    // The draw order is an int and the scale below a double, by the form of their defaults.
    // Writing the scale as 1 would change its registered type.
    AddViewProperty<Material>(
        MASS_HAUL_VIEW_INDEX, QStringLiteral("drawOrder"), TranslatePresentationText("Draw order"), 0);
    AddViewProperty<Material>(MASS_HAUL_VIEW_INDEX, QStringLiteral("scale"), TranslatePresentationText("Scale"), 1.0);
    // Held as the fraction 0.7; the percentage display kind is then set under the full name with
    // the view's prefix.
    AddViewProperty<Location>(MAP_VIEW_INDEX, QStringLiteral("opacity"), TranslatePresentationText("Opacity"), 0.7);
    GetRegistered(QStringLiteral("MapView/opacity")).displayKind = PropertyData::PERCENTAGE;

    // The colour of objects that have one; no class table holds it.
    AddProperty(QStringLiteral("color"), TranslatePresentationText("Color"), PropertyCategory::PRESENTATION);

    // The registered type is what ToColor returns, as the template deduces it from the converted
    // value. The same holds for the other state colours.
    AddPresentationProperty<Location>(QStringLiteral("colorNotStarted"), TranslatePresentationText("Color: Not started"),
        ToColor(QColor(QStringLiteral("gray"))), PropertyCategory::PRESENTATION);
    AddPresentationProperty<Location>(QStringLiteral("colorInProgress"), TranslatePresentationText("Color: In progress"),
        ToColor(QColor(QStringLiteral("blue"))), PropertyCategory::PRESENTATION);
    AddPresentationProperty<Location>(QStringLiteral("colorFinished"), TranslatePresentationText("Color: Finished"),
        ToColor(QColor(QStringLiteral("green"))), PropertyCategory::PRESENTATION);
    AddPresentationProperty<Location>(QStringLiteral("colorDowntime"), TranslatePresentationText("Color: Downtime"),
        ToColor(QColor(QStringLiteral("cyan"))), PropertyCategory::PRESENTATION);
    AddPresentationProperty<Location>(QStringLiteral("useInProgressTaskColors"),
        TranslatePresentationText("Use colors of tasks in progress"), false, PropertyCategory::PRESENTATION);

    // The repeated names do not clash, because each call fills the table of another class.
    // Materials get fonts but no line settings; tasks and mass curves get both.
    AddFontProperties<Location>();
    AddFontProperties<Material>();
    AddFontProperties<Task>();
    AddFontProperties<MassCurve>();
    AddLineProperties<Task>();
    AddLineProperties<MassCurve>();

    // The defaults are templates: the bracketed parts are stored as they stand, and nothing is
    // filled in here. The explicit std::string keeps the literals from being deduced as character
    // arrays, here and for the other default names.
    AddPresentationProperty<Project>(QStringLiteral("defaultObjectName"),
        TranslatePresentationText("Default object name"), std::string("[className] [id]"), PropertyCategory::PRESENTATION);
    AddPresentationProperty<Project>(QStringLiteral("defaultTaskName"), TranslatePresentationText("Default task name"),
        std::string("[material] [materialBasedId]"), PropertyCategory::PRESENTATION);
    AddPresentationProperty<Project>(QStringLiteral("defaultIntersectionName"),
        TranslatePresentationText("Default intersection name"), std::string("[locationFrom] \u2194 [locationTo]"),
        PropertyCategory::PRESENTATION);
    AddPresentationProperty<Project>(QStringLiteral("defaultHaulName"), TranslatePresentationText("Default haul name"),
        std::string("[source] \u2192 [destination]"), PropertyCategory::PRESENTATION);
    AddPresentationProperty<Project>(QStringLiteral("defaultDependencyName"),
        TranslatePresentationText("Default dependency name"), std::string("[predecessor] \u2192 [successor]"),
        PropertyCategory::PRESENTATION);
    AddPresentationProperty<Project>(QStringLiteral("decimalPlaces"),
        TranslatePresentationText("Decimal places (lengths, stations, quantities)"), 0, PropertyCategory::PRESENTATION);
    AddPresentationProperty<Project>(QStringLiteral("defaultBaselineName"),
        TranslatePresentationText("Default baseline name"), std::string("[className] [id] ([modificationTime])"),
        PropertyCategory::PRESENTATION);
    // Read as neighbouring bounds, the five values make four ranges: 0 to 500, 500 to 1000, 1000
    // to 2000, and 2000 upwards without end. A distance of 700 lies in the second. Each element is
    // a std::any holding a double, so a bound written as 0 would be an int and a cast to double
    // would miss it.
    const std::vector<std::any> distanceIntervals {
        0.0, 500.0, 1000.0, 2000.0, std::numeric_limits<double>::infinity()};
    AddPresentationProperty<Project>(QStringLiteral("haulDistanceCombinationIntervals"),
        TranslatePresentationText("Combine hauls within distances"), distanceIntervals, PropertyCategory::PRESENTATION);
    // The two converters are a pair, one for each direction between value and string list, so a
    // change of format has to be made in both.
    PropertyData& intervals = GetRegistered(QStringLiteral("haulDistanceCombinationIntervals"));
    intervals.toStringList = DistanceIntervalsToStringList;
    intervals.fromStringList = DistanceIntervalsFromStringList;
    AddPresentationProperty<Project>(QStringLiteral("haulStationCombinationInterval"),
        TranslatePresentationText("Combine hauls within stations"), 300.0, PropertyCategory::PRESENTATION);
    // Cast to int so that the stored default has the type of the option keys; left as the enum, it
    // would be registered as date::Interval.
    AddPresentationProperty<Project>(QStringLiteral("durationResolution"),
        TranslatePresentationText("Duration resolution"), static_cast<int>(date::Interval::Day), PropertyCategory::PRESENTATION);
    // Works on a copy of the interval texts, so "Automatic" is added for this property alone. It
    // is an extra choice under -1; the default remains the day.
    OptionMap resolutions = GetOptionTexts<date::Interval>();
    resolutions[-1] = TranslatePresentationText("Automatic");
    GetRegistered(QStringLiteral("durationResolution")).optionTexts = std::move(resolutions);
}

} // namespace hl::gui
