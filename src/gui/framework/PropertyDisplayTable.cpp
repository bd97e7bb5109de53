// The display names and categories of the properties of the plan's objects,
// with the display kinds, date ranges and text forms of those that need
// them: the registering steps of the property registry by category.

#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/PropertyManager.h"
#include "gui/framework/PropertyOptionTexts.h"
#include "gui/framework/PropertyStringLists.h"

#include "date/Date.h"
#include "domain/Haul.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Task.h"
#include "serialization/StateObject.h"

#include <QCoreApplication>

#include <initializer_list>
#include <utility>

namespace hl::gui {

namespace {

// One row of a display table: the registry's name for a property and the finished text a user
// reads. Rows are temporaries that live only while their category is being registered.
struct PropertyDisplayRow {
    // Borrowed, not owned: the tables here pass string literals, which outlive the row. This is
    // the key that the later GetRegistered calls must repeat, so it stays the same in all
    // languages.
    const char* name;
    // Holds finished text instead of a source literal because rows are filled from two places, the
    // loaded translations and the class name table. AddDisplayRows therefore need not know which
    // one a row came from.
    QString text;
};

// Looks a source text up in the loaded translations. Qt returns the source text itself when it
// finds no translation, so a row without one still shows its English name.
QString TranslateDisplayText(const char* text)
{
    // The context must equal the one in the QT_TRANSLATE_NOOP marks of the tables. Those marks
    // only let Qt's tools collect the literals and leave them unchanged at run time; the lookup
    // happens here, and under another context it would miss the collected entries.
    return QCoreApplication::translate("hl::gui::PropertyManager", text);
}

// Builds a row from a marked literal. The text is translated at this moment, so the translator for
// the user's language has to be installed before the registering steps run; a language change
// afterwards does not alter a row's text.
PropertyDisplayRow DisplayTableRow(const char* name, const char* text)
{
    return {name, TranslateDisplayText(text)};
}

// Builds a row whose text is the name of an object class, used for the filter properties. Taking
// it from the class name table keeps the label of a filter in step with the name that table gives
// the class, with no second literal to maintain here.
PropertyDisplayRow PluralClassDisplayRow(const char* name, const boost::uuids::uuid& classId)
{
    // The text arrives ready for display and must not go through TranslateDisplayText, whose
    // context covers only the literals marked in this table.
    return {name, ClassIdTranslator::GetTable().GetName(classId, true)};
}

// The other end of a date range: the owner's date of that name, or
// not-a-date-time.
PropertyData::PartnerDate MakePartnerDate(const char* partner)
{
    // The pointer is captured, not the characters, and the function lives on in the registry after
    // this call returns. Pass only strings of static lifetime, as the callers do with their
    // literals; a pointer into a temporary string would dangle by the time the function is run.
    return [partner](const serialization::StateObject& owner) {
        // The date is read from the owner at each call, so an edit to the other end is seen at
        // once. With partner "finishTime", for instance, the function set on "startTime" returns
        // the finish of whatever object it is given.
        return owner.GetProperty<date::Date>(partner, date::Date());
    };
}

// Registers the rows of one category in their order.
void AddDisplayRows(PropertyManager& manager, PropertyCategory category, std::initializer_list<PropertyDisplayRow> rows)
{
    // Row order matters, because PropertyData::order is the number of properties registered
    // earlier. If "id" is registered as number 40, "autoname" in the next row becomes 41 and
    // "name" 42. Inserting a row therefore shifts the numbers of all rows registered after it. The
    // texts are already complete here, since the whole list is evaluated before the call.
    for (const PropertyDisplayRow& row : rows) {
        // QLatin1String reads the name as Latin-1, which suits the plain ASCII names of the
        // tables. The text is already a QString and may hold characters of any language.
        manager.AddProperty(QLatin1String(row.name), row.text, category);
    }
}

} // namespace

// Works in two passes, like the other steps that need more than names: the table registers the
// properties, then the lines below look some of them up by name and add display kinds, option
// texts and converters. The table has to come first, as the lookups count on the properties being
// there.
void PropertyManager::AddAttributesProperties()
{
    // The key is a property name and not a class and a name, so one row serves each object that
    // has a property so called; a new label for "type" or "width" shows up on all of them. Some
    // labels differ clearly from their keys: "data" is shown as "Size" and "groundZeroLocation" as
    // "Start location". Search by key, not by label, when changing code.
    AddDisplayRows(*this, ATTRIBUTES,
        {
            DisplayTableRow("delay", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Delay")),
            DisplayTableRow("min", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Minimum")),
            DisplayTableRow("hard", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Hard")),
            DisplayTableRow("type", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Type")),
            DisplayTableRow("locationFrom", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "From location")),
            DisplayTableRow("stationFrom", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "From station")),
            DisplayTableRow("locationTo", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "To location")),
            DisplayTableRow("stationTo", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "To station")),
            DisplayTableRow("distance", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Distance")),
            DisplayTableRow("twoWay", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Two-way")),
            DisplayTableRow("lengthUnit", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Length unit")),
            DisplayTableRow("currencySymbol", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Currency symbol")),
            DisplayTableRow("roadClass", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Road class")),
            DisplayTableRow("excludeEmptyLocations", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Exclude locations without tasks")),
            DisplayTableRow("excludeEmptyMaterials", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Exclude materials without tasks")),
            DisplayTableRow("taskDateFilter", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Filter tasks by project status date")),
            DisplayTableRow("haulDateFilter", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Filter hauls by project status date")),
            DisplayTableRow("strokeColor", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Stroke color")),
            DisplayTableRow("strokeWidth", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Stroke width")),
            DisplayTableRow("link", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Link")),
            DisplayTableRow("opacity", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Opacity")),
            DisplayTableRow("imageX1", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Image X1")),
            DisplayTableRow("imageY1", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Image Y1")),
            DisplayTableRow("imageX2", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Image X2")),
            DisplayTableRow("imageY2", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Image Y2")),
            DisplayTableRow("worldX1", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "World X1")),
            DisplayTableRow("worldY1", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "World Y1")),
            DisplayTableRow("worldX2", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "World X2")),
            DisplayTableRow("worldY2", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "World Y2")),
            DisplayTableRow("pageNumber", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Page number")),
            DisplayTableRow("password", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Password")),
            DisplayTableRow("invertX", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Invert X-axis")),
            DisplayTableRow("invertY", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Invert Y-axis")),
            DisplayTableRow("url", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "URL")),
            DisplayTableRow("coordinateSystem", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Coordinate system")),
            DisplayTableRow("grayscale", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Grayscale")),
            DisplayTableRow("locked", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Locked")),
            DisplayTableRow("x1", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "X1")),
            DisplayTableRow("y1", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Y1")),
            DisplayTableRow("x2", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "X2")),
            DisplayTableRow("y2", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Y2")),
            DisplayTableRow("startWidth", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Start width")),
            DisplayTableRow("endWidth", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "End width")),
            DisplayTableRow("headLength", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Head length")),
            DisplayTableRow("headThickness", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Head thickness")),
            DisplayTableRow("startType", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Start type")),
            DisplayTableRow("endType", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "End type")),
            DisplayTableRow("x", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "X")),
            DisplayTableRow("y", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Y")),
            DisplayTableRow("width", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Width")),
            DisplayTableRow("height", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Height")),
            DisplayTableRow("text", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Text")),
            DisplayTableRow("customPolygon", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Use custom polygon")),
            DisplayTableRow("visible", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Visible")),
            DisplayTableRow("timingTask", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Timing task")),
            DisplayTableRow("calendarAxisTopInterval", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Timescale top interval")),
            DisplayTableRow("calendarAxisMidInterval", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Timescale mid interval")),
            DisplayTableRow("calendarAxisBottomInterval",
                QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Timescale bottom interval")),
            DisplayTableRow("showTaskLabels", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Show task labels")),
            DisplayTableRow("showLabels", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Show labels")),
            DisplayTableRow("showSumTaskRectangles", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Show sum tasks as rectangles")),
            DisplayTableRow("speedInUserUnit", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Speed")),
            DisplayTableRow("extraDuration", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Load and unload duration")),
            DisplayTableRow("suitable", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Suitable for all locations")),
            DisplayTableRow("maxDistance", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Maximum haul distance")),
            DisplayTableRow("exceptions", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Exceptions")),
            DisplayTableRow("capacities", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Capacities")),
            DisplayTableRow("displayMode", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Display mode")),
            DisplayTableRow("maintainAspectRatio", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Maintain aspect ratio")),
            DisplayTableRow("length", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Length")),
            DisplayTableRow("data", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Size")),
            PluralClassDisplayRow("taskFilter", domain::Task::ClassId()),
            PluralClassDisplayRow("locationFilter", domain::Location::ClassId()),
            PluralClassDisplayRow("materialFilter", domain::Material::ClassId()),
            PluralClassDisplayRow("haulFilter", domain::Haul::ClassId()),
            DisplayTableRow("routeString", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Route")),
            DisplayTableRow("haulDirection", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Haul direction")),
            DisplayTableRow("groundZeroLocation", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Start location")),
            DisplayTableRow("groundZeroStation", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Start station")),
            DisplayTableRow("materials", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Materials")),
            DisplayTableRow("massCurve", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Mass curve")),
            DisplayTableRow("chart", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Chart")),
            DisplayTableRow("showLegend", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Show legend")),
            DisplayTableRow("showViolations", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Show resource constraint violations")),
            DisplayTableRow("showCriticalPath", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Show critical path")),
            DisplayTableRow("showBaseline", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Show baseline")),
            DisplayTableRow("manual", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Manual")),
            DisplayTableRow("tileWidth", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Tile width")),
            DisplayTableRow("tileHeight", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Tile height")),
            DisplayTableRow("minZoom", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Minimum zoom")),
            DisplayTableRow("maxZoom", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Maximum zoom")),
            DisplayTableRow("subdomains", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Subdomains")),
            DisplayTableRow("onlyMustHaulTasks", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Include only must-haul tasks")),
            DisplayTableRow("plannedQuantities", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Show planned quantities")),
            DisplayTableRow("plannedHauls", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Show planned hauls")),
            DisplayTableRow("actualQuantities", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Show actual quantities")),
            DisplayTableRow("actualHauls", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Show actual hauls")),
            DisplayTableRow("includeFacilityHauls",
                QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Include facility tasks as planned haul sources")),
            DisplayTableRow("stackTypes", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Stack materials")),
            DisplayTableRow("cumulative", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Cumulative")),
            DisplayTableRow("tiled", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Tiled")),
            DisplayTableRow("polygon", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Polygon coordinates")),
            DisplayTableRow("centerline", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Centerline coordinates")),
            DisplayTableRow("showMaterialDependencies", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Show material dependencies")),
            DisplayTableRow("customAreaOfUse", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Use custom area of use")),
            DisplayTableRow("westBoundLongitude", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "West bound longitude")),
            DisplayTableRow("eastBoundLongitude", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "East bound longitude")),
            DisplayTableRow("southBoundLatitude", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "South bound latitude")),
            DisplayTableRow("northBoundLatitude", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "North bound latitude")),
        });
    // A function is stored instead of a finished map, so the units are collected when the texts
    // are asked for and not once at registration. Owner and value are ignored: the choices are the
    // same for any object. The argument 0 differs from the -1 used for "unit" in the QUANTITY
    // step, so the two calls are not interchangeable.
    GetRegistered(QStringLiteral("lengthUnit")).makeOptionTexts = [](const serialization::StateObject*,
                                                                      const std::any&) { return MakeUnitOptionTexts(0); };
    // The function itself is stored, not its result; it has the signature of MakeOptionTexts and
    // receives the owner and the current value at each call.
    GetRegistered(QStringLiteral("roadClass")).makeOptionTexts = RoadClassOptionTexts;
    // Changes only how the number is shown and edited. The stored property value is not touched by
    // registration.
    GetRegistered(QStringLiteral("opacity")).displayKind = PropertyData::PERCENTAGE;
    // These sixteen names are the corner coordinates of images, world extents and lines, together
    // with the widths and head sizes of lines. The similar "x", "y", "width", "height" and
    // "strokeWidth" are not in the list and keep the DEFAULT kind from this step.
    for (const char* name : {"imageX1", "imageY1", "imageX2", "imageY2", "worldX1", "worldY1", "worldX2", "worldY2",
             "x1", "y1", "x2", "y2", "startWidth", "endWidth", "headLength", "headThickness"}) {
        // A name added to the list above needs its own row in the table as well, since this lookup
        // expects a registered property.
        GetRegistered(QLatin1String(name)).displayKind = PropertyData::EXACT;
    }
    // The reference points at the registered entry, so the assignments below change the registry
    // directly. It must stay a reference: with a copy, the converters would be lost at the end of
    // the function.
    PropertyData& exceptions = GetRegistered(QStringLiteral("exceptions"));
    // Uses the multi-option pair rather than string lists, so the value is exchanged with the
    // editor as a MultiOptionItem. Both directions are set, because one without its inverse would
    // turn the property read-only.
    exceptions.toMultiOption = ExceptionsToMultiOption;
    exceptions.fromMultiOption = ExceptionsFromMultiOption;
    // Here the exchange format is a list of texts. The two functions form a pair: what
    // CapacitiesToStringList writes is what the user edits and CapacitiesFromStringList has to
    // read back, so a change to the text form of one needs the same change in the other.
    PropertyData& capacities = GetRegistered(QStringLiteral("capacities"));
    capacities.toStringList = CapacitiesToStringList;
    capacities.fromStringList = CapacitiesFromStringList;
    // No inverse is set, which makes the property read-only in the editor. Adding a fromStringList
    // here would be enough to lift that restriction.
    GetRegistered(QStringLiteral("data")).toStringList = DataToStringList;
    // Pairs each object filter with the function that reads it back. The names are the same four
    // as in the PluralClassDisplayRow rows above, so a new kind of filter needs a row there and an
    // entry here. The element type is a std::function, so plain functions and lambdas both fit.
    const std::pair<const char*, PropertyData::FromStringList> filters[] = {
        {"taskFilter", TaskFilterFromStringList},
        {"locationFilter", LocationFilterFromStringList},
        {"materialFilter", MaterialFilterFromStringList},
        {"haulFilter", HaulFilterFromStringList},
    };
    // For the first entry, the loop gives "taskFilter" the shared ObjectFilterToStringList and its
    // own TaskFilterFromStringList; the other three differ only in the second function.
    for (const auto& [name, fromStringList] : filters) {
        PropertyData& filter = GetRegistered(QLatin1String(name));
        // One function can write all four filters, whereas reading back takes a function per
        // class. Both are assigned in the same pass, so no filter is left read-only by half a
        // pair.
        filter.toStringList = ObjectFilterToStringList;
        filter.fromStringList = fromStringList;
    }
    // Shown as text only: without an inverse the editor does not accept changes to the amounts.
    GetRegistered(QStringLiteral("materials")).toStringList = MaterialAmountsToStringList;
    // Editable as a list of texts, in contrast to "materials" above and the coordinate lists
    // below, since both directions are given.
    PropertyData& subdomains = GetRegistered(QStringLiteral("subdomains"));
    subdomains.toStringList = SubdomainsToStringList;
    subdomains.fromStringList = SubdomainsFromStringList;
    // The coordinates of a polygon and of a centerline can be looked at but not typed in, as
    // neither of the two properties gets a fromStringList. Each has a writer of its own, so their
    // text forms can change independently.
    GetRegistered(QStringLiteral("polygon")).toStringList = PolygonToStringList;
    GetRegistered(QStringLiteral("centerline")).toStringList = CenterlineToStringList;
}

// Registers the identifying properties. Only "comment" needs more than its row, because it is
// exchanged with the editor as a list of texts.
void PropertyManager::AddGeneralProperties()
{
    // "taskParent" and "locationParent" carry the same label "Parent" but are separate entries.
    // Labels are therefore not unique, and code that has to find a property must use the name in
    // the first column.
    AddDisplayRows(*this, GENERAL,
        {
            DisplayTableRow("id", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "ID")),
            DisplayTableRow("autoname", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Auto-name")),
            DisplayTableRow("name", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Name")),
            DisplayTableRow("comment", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Comment")),
            DisplayTableRow("taskParent", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Parent")),
            DisplayTableRow("locationParent", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Parent")),
        });
    // Both directions are set so that comments stay editable. Leaving out the second assignment
    // would not fail here; the property would just become read-only.
    PropertyData& comment = GetRegistered(QStringLiteral("comment"));
    comment.toStringList = CommentToStringList;
    comment.fromStringList = CommentFromStringList;
}

// Registers names and categories only: nothing in this step sets a display kind or a converter, so
// these entries keep the defaults of PropertyData for them.
void PropertyManager::AddLocationProperties()
{
    // The rows run from an object's own location and stations to the source end and then the
    // destination end of a haul, each with start, center and end in that order. Keep new rows
    // inside their run, because the row order is the display order. The "order" row is a property
    // labelled "Direction of work" and has nothing to do with the field PropertyData::order.
    AddDisplayRows(*this, LOCATION,
        {
            DisplayTableRow("location", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Location")),
            DisplayTableRow("startStation", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Start station")),
            DisplayTableRow("centerOfMass", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Center of mass")),
            DisplayTableRow("endStation", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "End station")),
            DisplayTableRow("offset", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Offset")),
            DisplayTableRow("order", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Direction of work")),
            DisplayTableRow("source", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Source")),
            DisplayTableRow("destination", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Destination")),
            DisplayTableRow("sourceStartStation", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Source start station")),
            DisplayTableRow("sourceCenterStation", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Source center station")),
            DisplayTableRow("sourceEndStation", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Source end station")),
            DisplayTableRow("destinationStartStation", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Destination start station")),
            DisplayTableRow("destinationCenterStation",
                QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Destination center station")),
            DisplayTableRow("destinationEndStation", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Destination end station")),
        });
}

// Registers materials and quantities, then gives the unit its choices and the five list properties
// their text forms. None of the five lists gets an inverse, so the editor shows them without
// letting the user change them.
void PropertyManager::AddQuantityProperties()
{
    // Mind the near-equal names across categories: "sources" and "destinations" here are lists,
    // labelled "Hauls possible from" and "Hauls possible to", while "source" and "destination"
    // belong to the LOCATION step. A lookup with the wrong one of the two would configure a
    // different property.
    AddDisplayRows(*this, QUANTITY,
        {
            DisplayTableRow("unit", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Unit")),
            DisplayTableRow("massUsage", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Mass usage")),
            DisplayTableRow("sources", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Hauls possible from")),
            DisplayTableRow("destinations", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Hauls possible to")),
            DisplayTableRow("refiningSources", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Hauls possible through")),
            DisplayTableRow("material", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Material")),
            DisplayTableRow("mustHaul", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Must be hauled")),
            DisplayTableRow("quantity", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Quantity")),
            DisplayTableRow("hauledQuantity", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Hauled quantity")),
            DisplayTableRow("unhauledQuantity", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Unhauled quantity")),
            DisplayTableRow("sourceMaterial", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Source material")),
            DisplayTableRow("refined", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Refined material")),
            DisplayTableRow("destinationQuantity", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Destination quantity")),
            DisplayTableRow("destinationMaterial", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Destination material")),
            DisplayTableRow("predecessorMaterials", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Predecessor materials")),
            DisplayTableRow("successorMaterials", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Successor materials")),
        });
    // Built on demand like the choices of "lengthUnit", so the map reflects the units at the time
    // of the call. Assigning a map to optionTexts instead would freeze the choices at
    // registration.
    GetRegistered(QStringLiteral("unit")).makeOptionTexts = [](const serialization::StateObject*, const std::any&) {
        return MakeUnitOptionTexts(-1);
    };
    // The three haul lists have a writer each, because the function is handed only the owner and
    // the value and is not told which property it is writing.
    GetRegistered(QStringLiteral("sources")).toStringList = SourcesToStringList;
    GetRegistered(QStringLiteral("destinations")).toStringList = DestinationsToStringList;
    GetRegistered(QStringLiteral("refiningSources")).toStringList = RefiningSourcesToStringList;
    // The two material lists share one writer, so a change to MaterialListToStringList shows in
    // both. Nothing in the text can then depend on whether the list holds predecessors or
    // successors.
    GetRegistered(QStringLiteral("predecessorMaterials")).toStringList = MaterialListToStringList;
    GetRegistered(QStringLiteral("successorMaterials")).toStringList = MaterialListToStringList;
}

// Registers calendar, date and dependency properties. Afterwards it ties start and finish together
// as one range, gives the dependency lists their texts and marks the working hours for exact
// display.
void PropertyManager::AddScheduleProperties()
{
    // Rows for calendar settings, such as "hoursPerWorkDay", stand beside rows for task dates such
    // as "startTime". One table can hold both because the registry describes names, and an object
    // need not have all properties of a category.
    AddDisplayRows(*this, SCHEDULE,
        {
            DisplayTableRow("customCalendar", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Use custom calendar")),
            DisplayTableRow("calendar", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Calendar")),
            DisplayTableRow("startTime", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Start")),
            DisplayTableRow("autoFinishTime",
                QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Automatically calculate project finish")),
            DisplayTableRow("finishTime", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Finish")),
            DisplayTableRow("autoDuration", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Auto-duration")),
            DisplayTableRow("duration", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Duration")),
            DisplayTableRow("predecessor", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Predecessor")),
            DisplayTableRow("successor", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Successor")),
            DisplayTableRow("predecessors", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Predecessors")),
            DisplayTableRow("successors", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Successors")),
            DisplayTableRow("constraintType", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Constraint type")),
            DisplayTableRow("constraintDate", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Constraint date")),
            DisplayTableRow("milestone", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Milestone")),
            DisplayTableRow("localStockPileBefore", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Local stockpile before task")),
            DisplayTableRow("localStockPileAfter", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Local stockpile after task")),
            DisplayTableRow("defaultCalendar", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Default calendar")),
            DisplayTableRow("minimalDaysInFirstWeek", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Minimal days in first week")),
            DisplayTableRow("firstDayOfWeek", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "First day of week")),
            DisplayTableRow("hoursPerWorkDay", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Hours per work day")),
            DisplayTableRow("hoursPerWorkWeek", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Hours per work week")),
            DisplayTableRow("hoursPerWorkMonth", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Hours per work month")),
            DisplayTableRow("hoursPerWorkYear", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Hours per work year")),
            DisplayTableRow("statusStartTime", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Status start")),
            DisplayTableRow("statusFinishTime", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Status finish")),
            DisplayTableRow("status", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Status")),
            DisplayTableRow("dependencyCalendar", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Dependency calendar")),
        });
    // A range takes four assignments, a role and a partner on each end. The role says which end
    // this date is, and the partner function fetches the other one, so an editor holding either
    // date can get at the whole range.
    PropertyData& start = GetRegistered(QStringLiteral("startTime"));
    start.dateRole = PropertyData::RANGE_START;
    // The partner's name is used on the edited object, not on the registry, so it has to be the
    // name of a date property there. Without a date of that name the function yields
    // not-a-date-time, and a misspelt name would go unnoticed until then.
    start.partnerDate = MakePartnerDate("finishTime");
    PropertyData& finish = GetRegistered(QStringLiteral("finishTime"));
    // The mirror image of the start: its partner is "startTime". Swapping the two roles would
    // present the finish as the beginning of the range. "statusStartTime" and "statusFinishTime"
    // are not tied in this way and keep the role NONE here.
    finish.dateRole = PropertyData::RANGE_FINISH;
    finish.partnerDate = MakePartnerDate("startTime");
    // Predecessors and successors are shown as texts and, lacking an inverse, cannot be edited in
    // that form. The singular "predecessor" and "successor" are other properties and get no
    // converter here.
    GetRegistered(QStringLiteral("predecessors")).toStringList = PredecessorsToStringList;
    GetRegistered(QStringLiteral("successors")).toStringList = SuccessorsToStringList;
    // The four hour settings are the only numbers of this step with a display kind of their own;
    // "minimalDaysInFirstWeek", for one, keeps DEFAULT.
    for (const char* name : {"hoursPerWorkDay", "hoursPerWorkWeek", "hoursPerWorkMonth", "hoursPerWorkYear"}) {
        GetRegistered(QLatin1String(name)).displayKind = PropertyData::EXACT;
    }
}

// Registers leveling and resource properties. The three that hold collections are exchanged as
// MultiOptionItem, each with both directions, so they remain editable.
void PropertyManager::AddResourcesProperties()
{
    // "productionRates" and "productionPerHour" have labels that differ by one letter, "Production
    // rates" and "Production rate". Only the first is a collection and gets converters below.
    AddDisplayRows(*this, RESOURCES,
        {
            DisplayTableRow("autoLevelResources", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Automatically level resources")),
            DisplayTableRow("levelWithinFloat", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Level only within available float")),
            DisplayTableRow("resourceUnits", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Resource units")),
            DisplayTableRow("haulResources", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Haul resources")),
            DisplayTableRow("productionRates", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Production rates")),
            DisplayTableRow("productionPerHour", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Production rate")),
            DisplayTableRow("maxUnits", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Max units")),
            DisplayTableRow("canLevel", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Can level")),
            DisplayTableRow("priority", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Priority")),
            DisplayTableRow("doNotLevel", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Do not level")),
        });
    // The inverse receives the owner by non-const reference and the edited item, and returns
    // nothing: reading back means changing the object itself, not producing a value for the caller
    // to store.
    PropertyData& units = GetRegistered(QStringLiteral("resourceUnits"));
    units.toMultiOption = ResourceUnitsToMultiOption;
    units.fromMultiOption = ResourceUnitsFromMultiOption;
    // Haul resources have functions separate from those of "resourceUnits", although both labels
    // speak of resources. Keep each pair together, since an item made by one writer is meant for
    // the reader of the same property.
    PropertyData& haulResources = GetRegistered(QStringLiteral("haulResources"));
    haulResources.toMultiOption = HaulResourcesToMultiOption;
    haulResources.fromMultiOption = HaulResourcesFromMultiOption;
    // No string list is set beside the multi-option pair. In this table a property gets one
    // exchange form or the other, not both.
    PropertyData& rates = GetRegistered(QStringLiteral("productionRates"));
    rates.toMultiOption = ProductionRatesToMultiOption;
    rates.fromMultiOption = ProductionRatesFromMultiOption;
}

// Registers the recorded progress of a task. The actual dates form a range of their own,
// independent of the planned "startTime" and "finishTime".
void PropertyManager::AddActualsProperties()
{
    AddDisplayRows(*this, ACTUALS,
        {
            DisplayTableRow("actualStartStation", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Actual start station")),
            DisplayTableRow("actualEndStation", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Actual end station")),
            DisplayTableRow("actualQuantity", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Actual quantity")),
            DisplayTableRow("remainingQuantity", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Remaining quantity")),
            DisplayTableRow("actualStartTime", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Actual start")),
            DisplayTableRow("actualFinishTime", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Actual finish")),
            DisplayTableRow("actualDuration", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Actual duration")),
            DisplayTableRow("completion", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Completion")),
        });
    // Set up as in the SCHEDULE step, but the partners are the actual dates. Pointing one of them
    // at "finishTime" would mix a recorded start with a planned finish in one range.
    PropertyData& start = GetRegistered(QStringLiteral("actualStartTime"));
    start.dateRole = PropertyData::RANGE_START;
    start.partnerDate = MakePartnerDate("actualFinishTime");
    PropertyData& finish = GetRegistered(QStringLiteral("actualFinishTime"));
    finish.dateRole = PropertyData::RANGE_FINISH;
    finish.partnerDate = MakePartnerDate("actualStartTime");
    // The only property of this step with its own display kind, the same one that "opacity" has;
    // "actualQuantity" and "remainingQuantity" stay with DEFAULT.
    GetRegistered(QStringLiteral("completion")).displayKind = PropertyData::PERCENTAGE;
}

// Registers the baseline and its variances by name and category alone. The baseline dates are not
// linked as a range here, so their role stays NONE and they have no partner function.
void PropertyManager::AddBaselineProperties()
{
    // Start, finish and duration come in the same order for the baseline values and for the
    // variances, which lets a reader match the two runs line by line. A new baseline value belongs
    // at the same place in both.
    AddDisplayRows(*this, BASELINE,
        {
            DisplayTableRow("baseline", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Baseline")),
            DisplayTableRow("baselineStart", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Baseline start")),
            DisplayTableRow("baselineFinish", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Baseline finish")),
            DisplayTableRow("baselineDuration", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Baseline duration")),
            DisplayTableRow("startVariance", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Start variance")),
            DisplayTableRow("finishVariance", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Finish variance")),
            DisplayTableRow("durationVariance", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Duration variance")),
        });
}

// Registers the early and late dates, the floats and the critical mark. Like the BASELINE step, it
// leaves display kind, date role and converters at their defaults.
void PropertyManager::AddFloatProperties()
{
    // The dates are ordered early pair first, then late pair, each with start before finish. That
    // order is for display only; it creates no link between the dates of a pair.
    AddDisplayRows(*this, FLOAT,
        {
            DisplayTableRow("earlyStart", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Early start")),
            DisplayTableRow("earlyFinish", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Early finish")),
            DisplayTableRow("lateStart", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Late start")),
            DisplayTableRow("lateFinish", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Late finish")),
            DisplayTableRow("freeFloat", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Free float")),
            DisplayTableRow("totalFloat", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Total float")),
            DisplayTableRow("critical", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Critical")),
        });
}

// Registers the settings of the haul calculation. One of them, the list of denied destinations,
// needs converters in both directions to be editable.
void PropertyManager::AddHaulCalculationProperties()
{
    // "maximumHaulDistance" has the same label as "maxDistance" in the ATTRIBUTES step, "Maximum
    // haul distance". They are two entries in two categories, so changing the wording of one
    // leaves the other as it is.
    AddDisplayRows(*this, HAUL_CALCULATION,
        {
            DisplayTableRow("haulConstraint", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Haul constraint")),
            DisplayTableRow("useSchedule", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Created scheduled hauls")),
            DisplayTableRow("maximumHaulDistance", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Maximum haul distance")),
            DisplayTableRow("stationResolution", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Station resolution")),
            DisplayTableRow("timeResolution", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Time resolution")),
            DisplayTableRow("haulExceptions", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Denied haul destinations")),
        });
    // Not to be confused with "exceptions" in the ATTRIBUTES step: that one is exchanged as a
    // MultiOptionItem, this one as a list of texts, and the functions of the two do not fit each
    // other's fields.
    PropertyData& exceptions = GetRegistered(QStringLiteral("haulExceptions"));
    exceptions.toStringList = HaulExceptionsToStringList;
    exceptions.fromStringList = HaulExceptionsFromStringList;
}

// Registers identifiers, time stamps and the WBS settings, then switches the two time stamps to
// the date and time display.
void PropertyManager::AddAdvancedProperties()
{
    // The three WBS names stand for different things: "generateWBS" is a switch for new tasks,
    // "WBSformat" the format, and "WBS" the code itself. "isDefault" is labelled just "Default".
    AddDisplayRows(*this, ADVANCED,
        {
            DisplayTableRow("uuid", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "UUID")),
            DisplayTableRow("creationTime", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Created")),
            DisplayTableRow("modificationTime", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Modified")),
            DisplayTableRow("materialBasedId", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Material-based ID")),
            DisplayTableRow("generateWBS", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Generate WBS code for new tasks")),
            DisplayTableRow("WBSformat", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "WBS code format")),
            DisplayTableRow("WBS", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "WBS")),
            DisplayTableRow("outlineLevel", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Outline level")),
            DisplayTableRow("isDefault", QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Default")),
        });
    // The kind is set for each stamp by itself. It has no bearing on the date role, so creation
    // and modification are not treated as the two ends of a range.
    GetRegistered(QStringLiteral("creationTime")).displayKind = PropertyData::DATE_TIME;
    GetRegistered(QStringLiteral("modificationTime")).displayKind = PropertyData::DATE_TIME;
}

} // namespace hl::gui
