#pragma once

// The one translation between property values as objects hold them
// (std::any of the model's own types) and the QVariant values that item
// delegates, editors and grids show and edit.

#include "serialization/PropertyInfo.h"

#include <QString>
#include <QVariant>

#include <boost/uuid/uuid.hpp>

#include <any>

namespace hl::domain {
class Calendar;
} // namespace hl::domain

namespace hl::serialization {
class StateObject;
} // namespace hl::serialization

namespace hl::gui {

struct PropertyData;

// The value as a cell shows and edits it. A missing value (empty, or of a
// type that does not fit the declared one) gives the empty form of the
// cell's type; a declared type no cell can hold gives an invalid QVariant.
// The calendar serves dates and durations, the owner (null for a value that
// stands for several objects) the registered converters.
QVariant PropertyValueToQVariant(const serialization::PropertyInfo& info, const std::any& value,
    const domain::Calendar* calendar, const serialization::StateObject* owner);
// The same with the property's name and registered description (null when
// it has none) found once by the caller, as for a column of many cells.
QVariant PropertyValueToQVariant(const serialization::PropertyInfo& info, const QString& name,
    const PropertyData* data, const std::any& value, const domain::Calendar* calendar,
    const serialization::StateObject* owner);

// The same after looking up the property of the class; with withProject the
// dynamic properties of the open project's objects count. Invalid when the
// class has no such property.
QVariant MakePropertyVariant(const boost::uuids::uuid& classId, const QString& name, const std::any& value,
    const domain::Calendar* calendar, const serialization::StateObject* owner, bool withProject = true);

// What to store for an edited cell value; fails "false" for a value no
// property can take.
std::any QVariantToPropertyValue(const QVariant& value);

// The QVariant type a column of the property holds; 0 when none fits.
int GetVariantType(const serialization::PropertyInfo& info);
// The same after looking the property up with the open project; 0 for an
// unknown property.
int GetPropertyVariantType(const boost::uuids::uuid& classId, const QString& name);

} // namespace hl::gui
