/*
 * Fills the registry's tables in the constructor and answers lookups from them. The order in which
 * names are registered becomes the display order that ComparePropertyNames sorts by. FindProperty
 * reduces a path to the bare name under which a record is kept, while class properties are looked
 * up by the full name. Where an object or class has a property of its own, it takes precedence
 * over the presentation property of the same name, in GetPropertyNames, GetValue and
 * GetPropertyInfo alike. The free functions at the end work on the shared instance.
 */
#include "gui/framework/PropertyManager.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/PropertyNameCache.h"

#include "domain/Project.h"
#include "domain/Quantity.h"
#include "presentation/ChartViewSettings.h"
#include "presentation/GanttViewSettings.h"
#include "presentation/MapViewSettings.h"
#include "presentation/MassCurveViewSettings.h"
#include "presentation/MassHaulViewSettings.h"
#include "presentation/ObjectGridViewSettings.h"
#include "presentation/ResourceGraphViewSettings.h"
#include "presentation/TimeLocationViewSettings.h"
#include "presentation/ViewSettings.h"
#include "serialization/Property.h"
#include "serialization/StateObject.h"
#include "utils/Exception.h"

#include <QCoreApplication>
#include <QVariant>

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/numeric/conversion/cast.hpp>

#include <algorithm>
#include <optional>

namespace hl::gui {

namespace {

// FindProperty cuts this suffix by a fixed length of 2, and GetPropertyNames spells out both "_u"
// and "custom/" again for std::string paths. A change to either constant has to be made there too.
const QString g_unitAwareSuffix = QStringLiteral("_u");
const QString g_customPropertyPrefix = QStringLiteral("custom/");

// Translated at each call, so category names follow a change of language, unlike the display and
// option texts stored in the registry.
QString TranslateCategory(const char* text)
{
    return QCoreApplication::translate("hl::gui::PropertyManager", text);
}

} // namespace

// Mixes both parts, so that the several categories of one class do not all land on one hash value.
std::size_t PropertyManager::HiddenCategoryHash::operator()(const HiddenCategory& entry) const noexcept
{
    std::size_t seed = boost::hash<boost::uuids::uuid>()(entry.first);
    boost::hash_combine(seed, static_cast<std::int32_t>(entry.second));
    return seed;
}

PropertyManager& PropertyManager::GetInstance()
{
    // Built by the first call. The registering steps must not call GetInstance, nor helpers that
    // do, such as ComparePropertyNames or GetEnumValueTexts: entering this initialization again
    // while it runs is undefined behaviour.
    static PropertyManager instance;
    return instance;
}

PropertyManager::PropertyManager()
    : m_nameCache(std::make_unique<PropertyNameCache>())
{
    // The order of the steps is visible to users: AddProperty numbers names as they arrive, so
    // names from an earlier step sort before those of a later one. A name that two steps register
    // keeps the place of the first.
    AddOptionTexts();
    AddAttributesProperties();
    AddPresentationProperties();
    AddGeneralProperties();
    AddLocationProperties();
    AddQuantityProperties();
    AddScheduleProperties();
    AddResourcesProperties();
    AddActualsProperties();
    AddBaselineProperties();
    AddFloatProperties();
    AddHaulCalculationProperties();
    AddAdvancedProperties();
    AddHiddenCategories();
}

// Defined here because deleting the name cache needs the complete PropertyNameCache, which the
// header only declares.
PropertyManager::~PropertyManager() = default;

void PropertyManager::AddProperty(const QString& name, const QString& displayName, Category category)
{
    const auto found = m_properties.constFind(name);
    if (found == m_properties.constEnd()) {
        PropertyData data;
        data.displayName = displayName;
        data.category = category;
        // The count before the insertion is the order: the first name gets 0, the next 1, with no
        // gaps. The cast throws instead of wrapping if the count no longer fits.
        data.order = boost::numeric_cast<std::int32_t>(m_properties.size());
        m_properties.insert(name, std::move(data));
        return;
    }
    // The display names compared are already translated, so both registrations have to run under
    // the same language. Order, option texts and the rest of the record are not compared.
    if (found->displayName != displayName || found->category != category) {
        HL_THROW_MESSAGE("property data already exists");
    }
}

// Takes the exact registered name; a path or "_u" is not reduced as in FindProperty. Finish with
// the returned reference before registering another name, since an insertion into the hash may
// move the records.
PropertyData& PropertyManager::GetRegistered(const QString& name)
{
    const auto found = m_properties.find(name);
    if (found == m_properties.end()) {
        throw std::out_of_range("property not registered: " + name.toStdString());
    }
    return *found;
}

const PropertyData* PropertyManager::FindProperty(const QString& name) const
{
    // A user's name is taken whole: "custom/my.name" is not the path of a
    // property "name", nor "custom/cost_u" the companion of "custom/cost".
    if (name.startsWith(g_customPropertyPrefix)) {
        return nullptr;
    }
    QStringView key(name);
    // Traced for "task.cost_u": the suffix goes first, leaving "task.cost", then everything up to
    // the last dot, leaving "cost". Paths ending in the same name therefore share one record, and
    // so do a property and its companion.
    if (key.endsWith(g_unitAwareSuffix)) {
        key.chop(2);
    }
    const qsizetype dot = key.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        key = key.mid(dot + 1);
    }
    // Most names are looked up as they are: no copy then.
    const auto found = key.size() == name.size() ? m_properties.constFind(name)
                                                 : m_properties.constFind(key.toString());
    // The pointer leads into the hash and holds only as long as nothing more is registered.
    return found == m_properties.constEnd() ? nullptr : &*found;
}

QString PropertyManager::GetCategoryString(Category category) const
{
    switch (category) {
    case GENERAL:
        return TranslateCategory("General");
    case LOCATION:
        return TranslateCategory("Location");
    case QUANTITY:
        return TranslateCategory("Quantity");
    case SCHEDULE:
        return TranslateCategory("Schedule");
    case RESOURCES:
        return TranslateCategory("Resources");
    case ACTUALS:
        return TranslateCategory("Actuals");
    case BASELINE:
        return TranslateCategory("Baseline");
    case FLOAT:
        return TranslateCategory("Float");
    case ATTRIBUTES:
        return TranslateCategory("Attributes");
    case CUSTOM:
        return TranslateCategory("Custom");
    case PRESENTATION:
        return TranslateCategory("Presentation");
    case FONT:
        return TranslateCategory("Font");
    case MASS_HAUL_VIEW:
        return TranslateCategory("Mass Haul View");
    case GANTT_VIEW:
        return TranslateCategory("Gantt View");
    case TIME_LOCATION_VIEW:
        return TranslateCategory("Time Location View");
    case MASS_CURVE_VIEW:
        return TranslateCategory("Mass Curve View");
    case MAP_VIEW:
        return TranslateCategory("Map View");
    case HAUL_CALCULATION:
        return TranslateCategory("Haul Calculation");
    case ADVANCED:
        return TranslateCategory("Advanced");
    // A category added without a case above fails here at run time, when its text is first asked
    // for; the default also keeps compilers from warning about the missing case.
    default:
        HL_THROW_MESSAGE("false");
    }
}

OptionMap PropertyManager::GetOptionTexts(const std::type_index& enumType) const
{
    const auto found = m_optionTexts.find(enumType);
    // Returns a copy, which GetEnumValueTexts can change without touching the registry.
    return found == m_optionTexts.end() ? OptionMap() : found->second;
}

const PropertyManager::ClassProperties* PropertyManager::FindClassProperties(const boost::uuids::uuid& classId) const
{
    const auto found = m_classProperties.find(classId);
    return found == m_classProperties.end() ? nullptr : &found->second;
}

bool PropertyManager::IsCategoryHidden(const boost::uuids::uuid& classId, Category category) const
{
    // Matches the class ID exactly. An entry for a base class does not cover derived ones, so each
    // class has to be entered itself.
    return m_hiddenCategories.contains(HiddenCategory(classId, category));
}

void PropertyManager::AddHiddenCategories()
{
    for (const boost::uuids::uuid* classId : {
             &presentation::ViewSettings::ClassId(),
             &presentation::GanttViewSettings::ClassId(),
             &presentation::MassHaulViewSettings::ClassId(),
             &presentation::TimeLocationViewSettings::ClassId(),
             &presentation::MapViewSettings::ClassId(),
             &presentation::MassCurveViewSettings::ClassId(),
             &presentation::ChartViewSettings::ClassId(),
             &presentation::ObjectGridViewSettings::ClassId(),
             &presentation::ResourceGraphViewSettings::ClassId(),
         }) {
        for (const Category category : {GENERAL, CUSTOM, ADVANCED}) {
            m_hiddenCategories.insert(HiddenCategory(*classId, category));
        }
    }
}

std::vector<serialization::PropertyInfo> PropertyManager::GetPropertyNames(
    const boost::uuids::uuid& classId, const serialization::StateManager* manager, int options) const
{
    // Computes the list from scratch. It refers to classId by reference, so it must run before
    // this call returns and must not be stored.
    const auto make = [this, &classId, manager, options] {
        std::vector<serialization::PropertyInfo> infos =
            serialization::GetPropertyInfos(classId, manager, (options & WITH_NESTED) != 0 ? 2 : 1);
        const auto byPath = [](const serialization::PropertyInfo& a, const serialization::PropertyInfo& b) {
            return a.name < b.name;
        };
        if (const ClassProperties* presentation = FindClassProperties(classId)) {
            if ((options & WITH_PRESENTATION) != 0) {
                for (const PresentationPropertyData& data : *presentation) {
                    infos.push_back(data.info);
                }
                // The class's own entries come before the appended presentation ones, and a stable
                // sort keeps them so among equal names. The unique step, which compares only
                // neighbours, then drops the presentation duplicate.
                std::stable_sort(infos.begin(), infos.end(), byPath);
                infos.erase(std::unique(infos.begin(), infos.end(),
                                [](const auto& a, const auto& b) { return a.name == b.name; }),
                    infos.end());
            } else {
                // Without the option, a name that is also a presentation property is removed even
                // if the class itself lists it. The whole path is compared, so a nested path
                // ending in that name stays.
                std::erase_if(infos, [presentation](const serialization::PropertyInfo& info) {
                    return presentation->contains(QString::fromStdString(info.name));
                });
            }
        }
        // A user's name ending in "_u" is no companion: it stays as it is.
        const auto isCompanion = [](const std::string& path) {
            return path.ends_with("_u") && !path.starts_with("custom/");
        };
        // For "cost", "cost_u" and "name", the option leaves "cost_u" and "name"; without it
        // "cost" and "name" remain. A plain name without a companion is kept either way.
        if ((options & PREFER_UNIT_AWARE) != 0) {
            // Collected as copies before erasing, because erase_if moves the entries and the list
            // cannot be searched reliably meanwhile.
            std::unordered_set<std::string> companions;
            for (const serialization::PropertyInfo& info : infos) {
                if (isCompanion(info.name)) {
                    companions.insert(info.name);
                }
            }
            if (!companions.empty()) {
                std::erase_if(infos, [&companions, &isCompanion](const serialization::PropertyInfo& info) {
                    return !isCompanion(info.name) && !info.name.starts_with("custom/")
                        && companions.contains(info.name + "_u");
                });
            }
        } else {
            std::erase_if(infos, [&isCompanion](const serialization::PropertyInfo& info) {
                return isCompanion(info.name);
            });
        }
        return infos;
    };
    // Without a manager there is no history to tell when a kept list is outdated, so the list is
    // built anew each time.
    if (manager == nullptr) {
        return make();
    }
    // The options belong to the key because each bit changes the resulting list.
    return m_nameCache->Get(*manager, classId, options, make);
}

template <class T>
std::optional<T> PropertyManager::GetValue(const serialization::StateObject& object, const QString& name) const
{
    return GetValue<T>(object, name, name.toStdString());
}

// Both forms of the name are needed: objects are asked by std::string, the presentation table is
// keyed by QString. They must spell the same name, or the value and the default would belong to
// different properties.
template <class T>
std::optional<T> PropertyManager::GetValue(
    const serialization::StateObject& object, const QString& name, const std::string& key) const
{
    if (const serialization::Property* property = object.GetProperty(key)) {
        // A property without a value reads as one the object does not carry.
        const std::any value = property->GetValue();
        if (value.has_value()) {
            // The cast needs exactly the stored type: an int asked for as double throws, it is not
            // converted.
            return std::any_cast<T>(value);
        }
    }
    if (const ClassProperties* presentation = FindClassProperties(object.GetClassId())) {
        const auto found = presentation->constFind(name);
        if (found != presentation->constEnd()) {
            return std::any_cast<T>(found->defaultValue);
        }
    }
    return std::nullopt;
}

// The template bodies are visible only in this file, so a caller elsewhere that needs another type
// needs an instantiation added here. The form with the extra key is listed for std::string and int
// only.
template std::optional<std::string> PropertyManager::GetValue<std::string>(
    const serialization::StateObject&, const QString&) const;
template std::optional<int> PropertyManager::GetValue<int>(const serialization::StateObject&, const QString&) const;
template std::optional<std::string> PropertyManager::GetValue<std::string>(
    const serialization::StateObject&, const QString&, const std::string&) const;
template std::optional<int> PropertyManager::GetValue<int>(
    const serialization::StateObject&, const QString&, const std::string&) const;
template std::optional<bool> PropertyManager::GetValue<bool>(const serialization::StateObject&, const QString&) const;
template std::optional<double> PropertyManager::GetValue<double>(
    const serialization::StateObject&, const QString&) const;
template std::optional<std::vector<std::any>> PropertyManager::GetValue<std::vector<std::any>>(
    const serialization::StateObject&, const QString&) const;
template std::optional<serialization::Color> PropertyManager::GetValue<serialization::Color>(
    const serialization::StateObject&, const QString&) const;

std::optional<serialization::PropertyInfo> GetPropertyInfo(
    const boost::uuids::uuid& classId, const QString& name, bool withProject)
{
    // With no project open the manager stays null, and the lookup goes on without dynamic
    // properties.
    const domain::Project* project = withProject ? GetProject() : nullptr;
    const serialization::StateManager* manager = project ? &project->GetStateManager() : nullptr;
    if (auto info = serialization::GetPropertyInfo(classId, name.toStdString(), manager)) {
        return info;
    }
    if (const auto* presentation = PropertyManager::GetInstance().FindClassProperties(classId)) {
        const auto found = presentation->constFind(name);
        if (found != presentation->constEnd()) {
            return found->info;
        }
    }
    return std::nullopt;
}

bool ComparePropertyNames(const QString& a, const QString& b)
{
    const PropertyManager& manager = PropertyManager::GetInstance();
    const PropertyData* dataA = manager.FindProperty(a);
    const PropertyData* dataB = manager.FindProperty(b);
    if (dataA != nullptr && dataB != nullptr) {
        // Two names with the same record, such as "cost" and "cost_u", compare as equivalent. Used
        // as the order of a set or map, this would merge them; a plain sort may leave them in
        // either order.
        return dataA->order < dataB->order;
    }
    if (dataA != nullptr || dataB != nullptr) {
        // Exactly one name is registered here, and it goes first. "custom/" names are never found,
        // so they follow all registered ones.
        return dataA != nullptr;
    }
    return a < b;
}

bool ComparePropertyNames(const std::string& a, const std::string& b)
{
    return ComparePropertyNames(QString::fromStdString(a), QString::fromStdString(b));
}

// Cuts seven characters without checking the prefix, so call it only when IsCustomProperty holds:
// "custom/my.name" gives "my.name", but "cost" gives an empty text.
QString GetCustomPropertyName(const QString& name)
{
    return name.mid(g_customPropertyPrefix.size());
}

bool IsCustomProperty(const QString& name)
{
    return name.startsWith(g_customPropertyPrefix);
}

bool AreCompatibleTypes(const std::type_info& declared, const std::type_info& actual)
{
    if (declared == actual) {
        return true;
    }
    const auto is = [&declared, &actual](const std::type_info& d, const std::type_info& a) {
        return declared == d && actual == a;
    };
    // The pairs work in one direction only: a double fits a declared std::optional<double>, but
    // not the reverse. Quantity accepts both a plain and an optional double.
    return is(typeid(std::optional<double>), typeid(double)) || is(typeid(std::optional<int>), typeid(int))
        || is(typeid(boost::posix_time::ptime), typeid(date::Date))
        || is(typeid(boost::posix_time::time_duration), typeid(date::TimeDuration))
        || is(typeid(domain::Quantity), typeid(double)) || is(typeid(domain::Quantity), typeid(std::optional<double>));
}

std::map<std::string, std::string> MakePropertyDisplayNames()
{
    std::map<std::string, std::string> names;
    const auto& properties = PropertyManager::GetInstance().GetProperties();
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it) {
        // The result is sorted by the name's bytes, not in display order.
        names.emplace(it.key().toStdString(), it->displayName.toStdString());
    }
    return names;
}

OptionMap GetEnumValueTexts(const std::type_info& enumType, const QString& name)
{
    const PropertyManager& registry = PropertyManager::GetInstance();
    OptionMap texts = registry.GetOptionTexts(std::type_index(enumType));
    if (const PropertyData* data = registry.FindProperty(name)) {
        for (const auto& [option, text] : data->optionTexts) {
            // Replaces the text of a known value or adds a new one, but cannot remove any: {0:
            // "None", 1: "Cut"} overlaid with {1: "Dig"} gives {0: "None", 1: "Dig"}.
            texts[option] = text;
        }
    }
    return texts;
}

QString FindEnumValueText(const serialization::Property& property, const QString& name, const QVariant& value)
{
    bool isNumber = false;
    // toInt also returns 0 on failure, and 0 is a real key in many enumerations, so only the flag
    // tells the cases apart. A text such as "2" converts and counts as a number.
    const int key = value.toInt(&isNumber);
    if (!property.IsEnum() || !isNumber) {
        return {};
    }
    const OptionMap texts = GetEnumValueTexts(property.GetType(), name);
    const auto found = texts.find(key);
    return found != texts.end() ? found->second : QString();
}

} // namespace hl::gui
