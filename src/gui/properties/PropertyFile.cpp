/*
 * Writes a workbook that lists the user-visible properties of a fixed set of classes.
 * CollectProperties reads them from the factory's prototypes, so no project objects are needed,
 * and looks up display names and categories in the property registry. The result is a nested
 * sorted map, which WritePropertyFile turns into rows from top to bottom. MakePropertyFile only
 * puts a file dialog in front of that.
 */
#include "gui/properties/PropertyFile.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/Exception.h"
#include "gui/framework/FormatManager.h"
#include "gui/framework/PropertyManager.h"
#include "gui/framework/Shell.h"
#include "gui/widgets/XlsxWriter.h"

#include "date/Date.h"
#include "date/TimeDuration.h"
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
#include "presentation/Filter.h"
#include "presentation/GanttViewSettings.h"
#include "presentation/Image.h"
#include "presentation/LocationLayout.h"
#include "presentation/MapViewSettings.h"
#include "presentation/MassCurveViewSettings.h"
#include "presentation/MassHaulViewSettings.h"
#include "presentation/Report.h"
#include "presentation/TimeLocationViewSettings.h"
#include "presentation/WmsMap.h"
#include "serialization/Color.h"
#include "serialization/ObjectFactory.h"
#include "serialization/Property.h"
#include "serialization/StateObject.h"

#include <QMainWindow>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>


#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <map>
#include <typeindex>

namespace hl::gui {

namespace {

// Holds the ClassId functions and not their results, so no id has to exist yet while static data
// is initialized. The order here does not reach the workbook, because the table sorts by class
// name.
const boost::uuids::uuid& (*const kPropertyFileClasses[])() = {
    &domain::Calendar::ClassId,
    &domain::Dependency::ClassId,
    &domain::Haul::ClassId,
    &domain::HaulResource::ClassId,
    &domain::Intersection::ClassId,
    &domain::Location::ClassId,
    &domain::Material::ClassId,
    &domain::Resource::ClassId,
    &domain::Task::ClassId,
    &presentation::LocationLayout::ClassId,
    &presentation::Filter::ClassId,
    &presentation::Image::ClassId,
    &presentation::WmsMap::ClassId,
    &presentation::Report::ClassId,
    &domain::Project::ClassId,
    &presentation::MassHaulViewSettings::ClassId,
    &presentation::TimeLocationViewSettings::ClassId,
    &presentation::GanttViewSettings::ClassId,
    &presentation::MapViewSettings::ClassId,
    &presentation::MassCurveViewSettings::ClassId,
};

// What the workbook says of one property.
struct PropertyFileEntry {
    QString typeWord;
    // Stays empty unless the property is an enumeration.
    QStringList options;
};

// The texts of an enumeration's values, in the order of the values.
QStringList GetPropertyOptionTexts(const serialization::Property& property, const QString& name)
{
    QStringList texts;
    for (const auto& [value, text] : GetEnumValueTexts(property.GetType(), name)) {
        texts.push_back(text);
    }
    return texts;
}

// Class name to category to display name to entry; QString orders by code
// units.
using PropertyTableByClass = std::map<QString, std::map<QString, std::map<QString, PropertyFileEntry>>>;

// Builds the whole table before anything is written. The nested maps do the sorting and also
// merge: two properties of a class with the same category and display name share one entry, and
// the later one replaces the earlier.
PropertyTableByClass CollectProperties()
{
    PropertyTableByClass table;
    const serialization::ObjectFactory& factory = serialization::ObjectFactory::GetInstance();
    const PropertyManager& registry = PropertyManager::GetInstance();
    for (const auto classId : kPropertyFileClasses) {
        const serialization::StateObject* prototype = factory.GetPrototype(classId());
        // A class without a registered prototype is left out of the workbook.
        if (!prototype) {
            continue;
        }
        // The subscript creates the class entry at once, so a class with no listed property still
        // appears with its name.
        auto& categories = table[ClassIdTranslator::GetTable().GetName(classId(), false)];
        for (const serialization::Property* property : prototype->GetProperties().GetList()) {
            // Only what the registry describes for the user is listed.
            const QString name = QString::fromLatin1(property->GetName());
            const PropertyData* data = registry.FindProperty(name);
            if (!data || data->category == PropertyCategory::INVALID) {
                continue;
            }
            PropertyFileEntry entry {GetPropertyTypeWord(*property), {}};
            if (property->IsEnum()) {
                entry.options = GetPropertyOptionTexts(*property, name);
            }
            categories[registry.GetCategoryString(data->category)][data->displayName] = entry;
        }
    }
    return table;
}

} // namespace

// The order of the tests matters: an enumeration is "options" before its class id is looked at,
// and a reference takes the name of its class before the value types are searched.
QString GetPropertyTypeWord(const serialization::Property& property)
{
    if (property.IsEnum()) {
        return QStringLiteral("options");
    }
    const boost::uuids::uuid classId = property.GetClassId();
    // A nil class id marks a property that is no reference to an object.
    if (!classId.is_nil()) {
        return ClassIdTranslator::GetTable().GetName(classId, false);
    }
    // Built once, on the first call. std::type_index makes the type usable as a map key, and only
    // the exact type matches: an std::optional<double> is not found under double and becomes
    // "something".
    static const std::map<std::type_index, const char*> words {
        {typeid(bool), "bool"},
        {typeid(int), "integer"},
        {typeid(double), "decimal number"},
        {typeid(std::string), "string"},
        {typeid(QString), "string"},
        {typeid(date::Date), "date"},
        {typeid(boost::posix_time::ptime), "date"},
        {typeid(date::TimeDuration), "duration"},
        {typeid(boost::posix_time::time_duration), "duration"},
        {typeid(serialization::Color), "color"},
    };
    const auto found = words.find(std::type_index(property.GetType()));
    return QString::fromLatin1(found != words.end() ? found->second : "something");
}

// Rows and columns count from 0. The row counter only moves down, and each level writes in its own
// column, so the position of a text tells what it belongs to.
void WritePropertyFile(const QString& fileName)
{
    const PropertyTableByClass table = CollectProperties();
    detail::XlsxWriter workbook(fileName);
    const auto write = [&workbook](int row, int column, const QString& text) {
        workbook.WriteString(row, column, text);
    };
    const char* const headers[] = {"Object type", "Category", "Property name", "Type", "Option", "Explanation"};
    for (int column = 0; column < static_cast<int>(std::size(headers)); ++column) {
        write(0, column, QString::fromLatin1(headers[column]));
    }
    // Row 1 stays blank between the headers and the first class.
    int row = 2;
    for (const auto& [className, categories] : table) {
        write(row++, 0, className);
        for (const auto& [category, properties] : categories) {
            write(row++, 1, category);
            for (const auto& [displayName, entry] : properties) {
                write(row, 2, displayName);
                // Name and type share a row, so the counter moves only after the type. Example: a
                // class in row 2, its category in row 3 and a property in row 4 with two options
                // in rows 5 and 6 put the next property in row 7. The "Explanation" column gets a
                // header but no text.
                write(row++, 3, entry.typeWord);
                for (const QString& option : entry.options) {
                    write(row++, 4, option);
                }
            }
        }
    }
    workbook.Close();
}

void MakePropertyFile()
{
    // There may be no shell; the dialog then opens without a parent window.
    Shell* window = GetShell();
    const QString fileName = QFileDialog::getSaveFileName(
        window ? window->GetWindow() : nullptr, QStringLiteral("Make property file"),
        (window ? window->GetWorkingDirectory() : QString()) + QStringLiteral("/properties.xlsx"),
        FormatManager::GetFilter(FormatManager::Format::Excel));
    // A cancelled dialog returns an empty name, and no file is touched.
    if (fileName.isEmpty()) {
        return;
    }
    WritePropertyFile(fileName);
}

} // namespace hl::gui
