#pragma once

// The one registry of how properties are presented: per property name the
// display name, category and display order with the converters of collection
// values; per enumeration the texts of its values; per class the display-only
// presentation properties with their defaults; and the categories a class
// hides. Built on first use and translated then; read-only afterwards and
// used on the GUI thread only.

#include "gui/framework/PresentationPropertyData.h"
#include "gui/framework/PropertyData.h"
#include "serialization/Color.h"

#include <QHash>
#include <QString>

class QVariant;

#include <boost/functional/hash.hpp>
#include <boost/uuid/uuid.hpp>

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace hl::serialization {
class StateManager;
class StateObject;
} // namespace hl::serialization

namespace hl::serialization {
class Property;
}

namespace hl::gui {

class PropertyNameCache;

class PropertyManager {
public:
    using Category = PropertyCategory;
    using enum PropertyCategory;
    using PresentationPropertyData = gui::PresentationPropertyData;
    using ClassProperties = QHash<QString, PresentationPropertyData>;

    // Option bits of GetPropertyNames.
    enum NameOption : int {
        WITH_PRESENTATION = 1,
        PREFER_UNIT_AWARE = 2,
        WITH_NESTED = 4,
    };

    static PropertyManager& GetInstance();

    // Builds a complete registry. The program uses the one of GetInstance;
    // a separate one shows what a build under other settings registers.
    PropertyManager();
    ~PropertyManager();
    PropertyManager(const PropertyManager&) = delete;
    PropertyManager& operator=(const PropertyManager&) = delete;

    // Registers a name once; the same name again with the same text and
    // category changes nothing, with other data it fails "property data
    // already exists".
    void AddProperty(const QString& name, const QString& displayName, Category category);
    // The record of the name without a trailing "_u" and anything up to its
    // last "."; a user-defined "custom/" name is taken whole and is never
    // registered. Null when not registered.
    const PropertyData* FindProperty(const QString& name) const;
    // The translated text of a category; fails "false" for INVALID, MAX and
    // values outside.
    QString GetCategoryString(Category category) const;
    // The value texts of an enumeration; empty for one without.
    OptionMap GetOptionTexts(const std::type_index& enumType) const;
    template <class Enum>
    OptionMap GetOptionTexts() const
    {
        return GetOptionTexts(std::type_index(typeid(Enum)));
    }
    // The presentation properties of the class; null for a class without.
    const ClassProperties* FindClassProperties(const boost::uuids::uuid& classId) const;
    bool IsCategoryHidden(const boost::uuids::uuid& classId, Category category) const;
    // The properties of the class that can be shown or chosen, by path; with
    // a manager also the dynamic properties of its objects of the class.
    // Options: NameOption bits. Without pending changes the list is kept per
    // manager, class and options until the manager's history next changes.
    std::vector<serialization::PropertyInfo> GetPropertyNames(
        const boost::uuids::uuid& classId, const serialization::StateManager* manager, int options) const;
    // The object's own property of that name, else the class's presentation
    // default, else nothing; a value of another type than T fails with
    // std::bad_any_cast.
    template <class T>
    std::optional<T> GetValue(const serialization::StateObject& object, const QString& name) const;
    // The same with the name also as UTF-8, for callers that read one name
    // of many objects.
    template <class T>
    std::optional<T> GetValue(
        const serialization::StateObject& object, const QString& name, const std::string& key) const;

    // The number of registered property names.
    int GetPropertyCount() const { return static_cast<int>(m_properties.size()); }
    // Every registered name with its record, in no particular order.
    const QHash<QString, PropertyData>& GetProperties() const { return m_properties; }

private:
    friend class PropertyManagerTestAccess;

    using OptionTextTable = std::unordered_map<std::type_index, OptionMap>;
    using ClassTable = std::unordered_map<boost::uuids::uuid, ClassProperties, boost::hash<boost::uuids::uuid>>;
    using HiddenCategory = std::pair<boost::uuids::uuid, Category>;
    struct HiddenCategoryHash {
        std::size_t operator()(const HiddenCategory& entry) const noexcept;
    };

    // The record of a name registered just before; std::out_of_range when
    // there is none.
    PropertyData& GetRegistered(const QString& name);
    template <class Enum>
    void SetOptionTexts(OptionMap texts)
    {
        m_optionTexts[std::type_index(typeid(Enum))] = std::move(texts);
    }

    // Registering steps, run by the constructor in this order.
    void AddOptionTexts();
    void AddAttributesProperties();
    void AddPresentationProperties();
    void AddGeneralProperties();
    void AddLocationProperties();
    void AddQuantityProperties();
    void AddScheduleProperties();
    void AddResourcesProperties();
    void AddActualsProperties();
    void AddBaselineProperties();
    void AddFloatProperties();
    void AddHaulCalculationProperties();
    void AddAdvancedProperties();
    void AddHiddenCategories();

    // Presentation properties; defined beside AddPresentationProperties.
    template <class Class, class T>
    void AddPresentationProperty(const QString& name, const QString& displayName, const T& defaultValue,
        Category category);
    template <class Class, class T>
    void AddViewProperty(int view, const QString& name, const QString& text, const T& defaultValue);
    template <class Class, class T>
    void AddViewProperty(int view, int kind, const T& defaultValue);
    template <class Class>
    void AddFontProperties();
    template <class Class>
    void AddLineProperties();

    QHash<QString, PropertyData> m_properties;
    OptionTextTable m_optionTexts;
    ClassTable m_classProperties;
    std::unordered_set<HiddenCategory, HiddenCategoryHash> m_hiddenCategories;
    std::unique_ptr<PropertyNameCache> m_nameCache;
};

extern template std::optional<std::string> PropertyManager::GetValue<std::string>(
    const serialization::StateObject&, const QString&) const;
extern template std::optional<int> PropertyManager::GetValue<int>(
    const serialization::StateObject&, const QString&) const;
extern template std::optional<std::string> PropertyManager::GetValue<std::string>(
    const serialization::StateObject&, const QString&, const std::string&) const;
extern template std::optional<int> PropertyManager::GetValue<int>(
    const serialization::StateObject&, const QString&, const std::string&) const;
extern template std::optional<bool> PropertyManager::GetValue<bool>(
    const serialization::StateObject&, const QString&) const;
extern template std::optional<double> PropertyManager::GetValue<double>(
    const serialization::StateObject&, const QString&) const;
extern template std::optional<serialization::Color> PropertyManager::GetValue<serialization::Color>(
    const serialization::StateObject&, const QString&) const;

// The description of a property of the class, a presentation property
// included; with withProject the dynamic properties of the open project's
// objects count.
std::optional<serialization::PropertyInfo> GetPropertyInfo(
    const boost::uuids::uuid& classId, const QString& name, bool withProject);
// Display order: registered names by their order, before unregistered ones,
// which compare as plain texts.
bool ComparePropertyNames(const QString& a, const QString& b);
bool ComparePropertyNames(const std::string& a, const std::string& b);
// The user's part of a "custom/" name: the name without its first seven
// characters.
QString GetCustomPropertyName(const QString& name);
// Whether the name is a user-defined one: it starts with "custom/".
bool IsCustomProperty(const QString& name);
// Whether a value of the actual type can be shown for a property of the
// declared type.
bool AreCompatibleTypes(const std::type_info& declared, const std::type_info& actual);
// Every registered name with its display name, as UTF-8.
std::map<std::string, std::string> MakePropertyDisplayNames();
// The value texts of an enumeration-typed value: those of its enumeration,
// laid over by the texts the named property registers itself.
OptionMap GetEnumValueTexts(const std::type_info& enumType, const QString& name);
// The text of an enumeration-typed property's value, as GetEnumValueTexts
// gives it; null for another property or a value without a text.
QString FindEnumValueText(const serialization::Property& property, const QString& name, const QVariant& value);

} // namespace hl::gui
