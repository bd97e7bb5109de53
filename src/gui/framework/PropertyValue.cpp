/*
 * Reads and writes object properties by name for the user interface, translating between QVariant
 * and the std::any values that objects store. A read tries a task's material colour, then the
 * object's own property, then the class default, and reports on request whether the value can be
 * edited. A write takes the same colour detour, sends text lists and multi-option items to the
 * converters registered in PropertyManager, and stores any other value directly.
 */
#include "gui/framework/PropertyValue.h"

#include "gui/framework/PropertyManager.h"
#include "gui/framework/PropertyVariant.h"
#include "gui/framework/ValueTypes.h"

#include "date/Date.h"
#include "date/TimeDuration.h"
#include "domain/Material.h"
#include "domain/Quantity.h"
#include "domain/Task.h"
#include "serialization/Property.h"
#include "serialization/StateObject.h"

#include <QStringList>

#include <boost/date_time/posix_time/posix_time_types.hpp>

namespace hl::gui {

namespace {

// The material whose colour a task shows: a real one, not the project's
// null material.
domain::Material* FindColoringMaterial(const serialization::StateObject& object, const QString& name)
{
    // A null result sends both reading and writing back to the object's own "color" property.
    if (name != QLatin1String("color")) {
        return nullptr;
    }
    const auto* task = dynamic_cast<const domain::Task*>(&object);
    domain::Material* material = task ? task->material() : nullptr;
    // The returned material is not const although the task is, which lets SetPropertyValue change
    // the colour through it.
    return material && !material->IsInvisible() ? material : nullptr;
}

// A converter to texts or options without its inverse cannot take an edit.
bool HasOneWayConverter(const QString& name)
{
    const PropertyData* data = PropertyManager::GetInstance().FindProperty(name);
    // Either missing inverse is enough. A property with no converters at all is not one-way.
    return data
        && ((data->toStringList && !data->fromStringList) || (data->toMultiOption && !data->fromMultiOption));
}

// A user's date or duration is stored in the framework's own time types.
std::any ToCustomPropertyValue(const QVariant& value)
{
    const int type = value.userType();
    if (type == qMetaTypeId<date::Date>()) {
        // Values are unwrapped to the underlying time so that the stored std::any holds that type
        // and not the GUI wrapper. Types not listed here take the ordinary conversion at the end.
        return value.value<date::Date>().GetTime();
    }
    if (type == qMetaTypeId<WorkDateItem>()) {
        return value.value<WorkDateItem>().date.GetTime();
    }
    if (type == qMetaTypeId<date::TimeDuration>()) {
        return value.value<date::TimeDuration>().GetDuration();
    }
    if (type == qMetaTypeId<WorkTimeDurationItem>()) {
        return value.value<WorkTimeDurationItem>().duration.GetDuration();
    }
    return QVariantToPropertyValue(value);
}

} // namespace

// Everything that depends only on the name is worked out once here, so one reader can serve many
// objects without repeating the lookups. Later changes to the registered converters are not
// noticed.
PropertyReader::PropertyReader(const QString& name)
    : m_name(name)
    , m_key(name.toStdString())
    , m_color(name == QLatin1String("color"))
    , m_custom(IsCustomProperty(name))
    , m_oneWay(HasOneWayConverter(name))
{
}

// When the property is not found and is not custom, editable is left untouched, so the caller must
// set it beforehand.
std::any PropertyReader::Read(const serialization::StateObject& object, bool* editable) const
{
    if (m_color) {
        if (const domain::Material* material = FindColoringMaterial(object, m_name)) {
            if (editable) {
                *editable = true;
            }
            return material->GetPropertyValue("color");
        }
    }
    // A property the object really has wins over the class default, and only here can the one-way
    // converter or the property itself forbid editing.
    if (const serialization::Property* property = object.GetProperty(m_key)) {
        if (editable) {
            *editable = !m_oneWay && property->IsEditable();
        }
        return property->GetValue();
    }
    if (const auto* presentation = PropertyManager::GetInstance().FindClassProperties(object.GetClassId())) {
        const auto found = presentation->constFind(m_name);
        if (found != presentation->constEnd()) {
            if (editable) {
                *editable = true;
            }
            return found->defaultValue;
        }
    }
    // A custom property the object does not have yet reads as empty but can be edited, so a first
    // value can be entered.
    if (m_custom && editable) {
        *editable = true;
    }
    return {};
}

std::any GetPropertyValue(const serialization::StateObject& object, const QString& name, bool* editable)
{
    return PropertyReader(name).Read(object, editable);
}

bool SetPropertyValue(serialization::StateObject& object, const QString& name, const QVariant& value)
{
    if (!value.isValid()) {
        return false;
    }
    // The colour belongs to the material, so setting it on one task changes it for every task that
    // shows this material.
    if (domain::Material* material = FindColoringMaterial(object, name)) {
        return material->SetProperty<std::any>("color", QVariantToPropertyValue(value));
    }
    if (value.userType() == QMetaType::QStringList) {
        const PropertyData* data = PropertyManager::GetInstance().FindProperty(name);
        if (!data || !data->fromStringList) {
            return false;
        }
        data->fromStringList(object, value.toStringList());
        // The converter returns nothing, so true means the list was handed over, not that each
        // text was accepted. Exceptions from the converter pass on to the caller.
        return true;
    }
    if (value.userType() == qMetaTypeId<MultiOptionItem>()) {
        const PropertyData* data = PropertyManager::GetInstance().FindProperty(name);
        if (!data || !data->fromMultiOption) {
            return false;
        }
        data->fromMultiOption(object, value.value<MultiOptionItem>());
        return true;
    }
    const bool custom = IsCustomProperty(name);
    std::any stored = custom ? ToCustomPropertyValue(value) : QVariantToPropertyValue(value);
    // A unit-aware companion takes a quantity. A user's name ending in "_u"
    // is no companion: a quantity cannot be stored in a dynamic property.
    if (!custom && name.endsWith(QLatin1String("_u"))) {
        stored = domain::ToQuantity(&stored);
    }
    // The explicit std::any argument passes the value on as already wrapped, whatever type it
    // holds.
    return object.SetProperty<std::any>(name.toStdString(), stored);
}

QString MakeCustomPropertyName(const QString& name)
{
    // "Shift" becomes "custom/Shift". The prefix is added unconditionally, so a name that already
    // has it gets it twice.
    return QStringLiteral("custom/") + name;
}

} // namespace hl::gui
