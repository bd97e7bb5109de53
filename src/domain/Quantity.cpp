/*
 * Implements amounts with units: conversion, arithmetic, two comparisons, printing, storing and
 * the helpers for "_u" companion names and values. ConvertTo is the centre: addition, subtraction,
 * equality, the less-than operator and ConvertCompanionValue go through it, and it reports failure
 * as an invalid quantity. The callers decide what that means: a sum turns invalid, while less-than
 * and ConvertCompanionValue throw. QuantityOrder does without it and compares keys built from the
 * unit table.
 */
#include "domain/Quantity.h"

#include "domain/Exception.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "serialization/Memento.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"
#include "utils/Units.h"

#include <compare>
#include <functional>
#include <ostream>

namespace hl::domain {

namespace {

// The suffix functions below use its length of 2 as a literal, so a suffix of another length means
// changing them too.
const char* const UnitSuffix = "_u";

} // namespace

Quantity::Quantity()
{
    HL_ASSERT(!m_valid);
    HL_ASSERT(m_amount == 0.0);
}

Quantity::Quantity(double amount)
    : m_valid(true)
    , m_amount(amount)
{
    HL_ASSERT(m_valid);
}

Quantity::Quantity(double amount, const std::string& unit)
    : m_valid(true)
    , m_amount(amount)
    , m_unit(unit)
{
    HL_ASSERT(m_valid);
}

Quantity::Quantity(double amount, const Material* material)
    : Quantity(amount, material, std::string())
{
}

// The unit is chosen from the parameter, not from m_material, which is declared after m_unit and
// not yet set at that point.
Quantity::Quantity(double amount, const Material* material, const std::string& unit)
    : m_valid(true)
    , m_amount(amount)
    , m_unit(!unit.empty() || material == nullptr ? unit : material->unit())
    , m_material(material)
{
    HL_ASSERT(m_valid);
}

Quantity Quantity::ConvertTo(const std::string& unit, const Material* material) const
{
    // A missing unit is taken as the requested one, so a bare 5 converted to "m" becomes 5 m with
    // the number unchanged.
    const std::string& source = m_unit.empty() ? unit : m_unit;
    const Material* target = material != nullptr ? material : m_material;
    // Two different materials never convert, even when the units are the same.
    if (m_material != nullptr && material != nullptr && m_material != material) {
        return {};
    }
    double amount = m_amount;
    // Equal unit texts need no lookup, so units unknown to the table pass as well.
    if (source == unit) {
        if (!m_valid) {
            return {};
        }
    } else {
        std::optional<double> factor;
        if (target != nullptr) {
            factor = utils::GetConversionFactor(source, unit, target->unit(), target->unitConversions());
        } else {
            factor = utils::GetConversionFactor(utils::ParseUnit(source), utils::ParseUnit(unit));
        }
        if (!factor || !m_valid) {
            return {};
        }
        // With a factor of 1000, an amount of 2 becomes 2000.
        amount = *factor * m_amount;
    }
    return Quantity(amount, target, unit);
}

// The left side keeps its unit and material and takes over just the converted amount: 5 m plus a
// bare 3 is 8 m. If either side is invalid or the conversion fails, the unit and material are lost
// too.
Quantity& Quantity::operator+=(const Quantity& other)
{
    if (m_valid && other.m_valid) {
        const Quantity converted = other.ConvertTo(m_unit, m_material);
        if (converted.IsValid()) {
            m_amount += converted.GetAmount();
            return *this;
        }
    }
    *this = Quantity();
    return *this;
}

// Negating and adding gives subtraction the same conversion and failure rules as addition.
Quantity& Quantity::operator-=(const Quantity& other)
{
    return *this += -other;
}

Quantity& Quantity::operator*=(double factor)
{
    // An invalid quantity keeps its amount of 0, even for a factor of NaN.
    if (m_valid) {
        m_amount *= factor;
    }
    return *this;
}

Quantity& Quantity::operator/=(double divisor)
{
    // Without this test, 0 divided by 0 would turn the amount of an invalid quantity into NaN.
    if (m_valid) {
        m_amount /= divisor;
    }
    return *this;
}

bool operator==(const Quantity& a, const Quantity& b)
{
    if (!a.IsValid() || !b.IsValid()) {
        return a.IsValid() == b.IsValid();
    }
    if (a.GetAmount() == b.GetAmount() && a.GetUnit() == b.GetUnit() && a.GetMaterial() == b.GetMaterial()) {
        return true;
    }
    // A side without a unit compares by number alone, whatever the materials. Equality is
    // therefore not transitive: a bare 5 equals both 5 m and 5 km.
    if (a.GetUnit().empty() || b.GetUnit().empty()) {
        return utils::AreEqual(a.GetAmount(), b.GetAmount(), 1e-9, 1e-9);
    }
    const Quantity converted = b.ConvertTo(a.GetUnit(), a.GetMaterial());
    return utils::AreEqual(a.GetAmount(), converted.IsValid() ? converted.GetAmount() : 0.0, 1e-9, 1e-9);
}

bool operator<(const Quantity& a, const Quantity& b)
{
    if (!a.IsValid()) {
        return b.IsValid();
    }
    if (!b.IsValid()) {
        return false;
    }
    if (a.GetUnit().empty() || b.GetUnit().empty()) {
        return a.GetAmount() < b.GetAmount();
    }
    // Also met when just one side has a material. The test comes after the one for missing units,
    // so bare amounts compare across materials without an exception.
    if (a.GetMaterial() != b.GetMaterial()) {
        HL_THROW(Exception(ExceptionCode::INCOMPATIBLE_UNITS));
    }
    // No material is passed because both sides have the same one here, and ConvertTo falls back on
    // that of b.
    const Quantity converted = b.ConvertTo(a.GetUnit());
    if (!converted.IsValid()) {
        HL_THROW(Exception(ExceptionCode::INCOMPATIBLE_UNITS));
    }
    return a.GetAmount() < converted.GetAmount();
}

Quantity operator-(const Quantity& quantity)
{
    Quantity result = quantity;
    result *= -1.0;
    return result;
}

Quantity operator+(Quantity a, const Quantity& b)
{
    return a += b;
}

Quantity operator-(Quantity a, const Quantity& b)
{
    return a -= b;
}

Quantity operator*(Quantity a, double factor)
{
    return a *= factor;
}

Quantity operator*(double factor, Quantity a)
{
    return a *= factor;
}

Quantity operator/(Quantity a, double divisor)
{
    return a /= divisor;
}

std::ostream& operator<<(std::ostream& stream, const Quantity& quantity)
{
    if (!quantity.IsValid()) {
        return stream << "-";
    }
    stream << quantity.GetAmount();
    if (!quantity.GetUnit().empty()) {
        stream << " " << quantity.GetUnit();
    }
    return stream;
}

bool QuantityOrder::operator()(const Quantity& a, const Quantity& b) const
{
    if (a.IsValid() != b.IsValid()) {
        return !a.IsValid();
    }
    if (!a.IsValid()) {
        return false;
    }
    if (a.GetMaterial() != b.GetMaterial()) {
        // std::less orders unrelated pointers reliably, which the built-in operator does not
        // promise. The order of materials follows their addresses and can differ between runs.
        return std::less<const Material*>()(a.GetMaterial(), b.GetMaterial());
    }
    // Units of the table compare by dimension and amount in its base unit;
    // other unit texts form groups of their own after them.
    struct Key {
        // The number of the unit's dimension, or 4 for units outside the table. Those sort last
        // only while the dimension numbers stay below 4.
        int group;
        std::string text;
        double amount;
    };
    const auto makeKey = [](const Quantity& q) {
        const utils::Unit unit = utils::ParseUnit(q.GetUnit());
        if (unit == utils::Unit::Invalid) {
            return Key {4, q.GetUnit(), q.GetAmount()};
        }
        const utils::UnitInfo info = utils::GetUnitInfo(unit);
        // Scaling to the base unit makes equal amounts meet: with factors of 1000 and 1, 2 km and
        // 2000 m both get 2000 and count as equivalent.
        return Key {static_cast<int>(info.dimension), std::string(), q.GetAmount() * info.factor};
    };
    const Key left = makeKey(a);
    const Key right = makeKey(b);
    if (left.group != right.group) {
        return left.group < right.group;
    }
    if (left.text != right.text) {
        return left.text < right.text;
    }
    // A total order even over NaN.
    return std::strong_order(left.amount, right.amount) < 0;
}

void StoreCustomField(serialization::Memento& memento, const std::string& id, const Quantity& quantity)
{
    memento.StoreField(id, quantity.GetAmount());
}

// Without a stored field the target keeps its old value; otherwise it is replaced by a valid
// quantity.
bool RestoreCustomField(const serialization::Memento& memento, const std::string& id, Quantity& quantity)
{
    double amount = 0.0;
    if (!memento.RestoreField(id, amount)) {
        return false;
    }
    quantity = Quantity(amount);
    return true;
}

std::string GetLengthUnit(const Object* object)
{
    const Project* project = Object::FindProject(object);
    return project != nullptr ? project->lengthUnit() : std::string();
}

std::string GetMaterialUnit(const Material* material)
{
    return material != nullptr ? material->unit() : std::string();
}

// any_cast matches the exact type and converts nothing, so each accepted type has its own test,
// and a float, for instance, gives no value.
Quantity ToQuantity(const std::any* value)
{
    if (value == nullptr || !value->has_value()) {
        return {};
    }
    if (const auto* quantity = std::any_cast<Quantity>(value)) {
        return *quantity;
    }
    if (const auto* number = std::any_cast<int>(value)) {
        return Quantity(static_cast<double>(*number));
    }
    if (const auto* number = std::any_cast<double>(value)) {
        return Quantity(*number);
    }
    if (const auto* number = std::any_cast<std::optional<int>>(value)) {
        return number->has_value() ? Quantity(static_cast<double>(**number)) : Quantity();
    }
    if (const auto* number = std::any_cast<std::optional<double>>(value)) {
        return number->has_value() ? Quantity(**number) : Quantity();
    }
    return {};
}

bool HasUnitSuffix(const std::string& name)
{
    // The length test comes first because size() - 2 would wrap around for shorter names.
    return name.size() >= 2 && name.compare(name.size() - 2, 2, UnitSuffix) == 0;
}

std::string RemoveUnitSuffix(const std::string& name)
{
    // Removes one suffix at most: "a_u_u" becomes "a_u".
    return HasUnitSuffix(name) ? name.substr(0, name.size() - 2) : name;
}

std::string AddUnitSuffix(const std::string& name)
{
    return HasUnitSuffix(name) ? name : name + UnitSuffix;
}

std::optional<double> ConvertCompanionValue(
    const Quantity& quantity, const std::string& homeUnit, const Material* material)
{
    if (!quantity.IsValid()) {
        return std::nullopt;
    }
    // A quantity without a unit counts as given in the home unit. One of another material fails
    // here just like a wrong unit.
    const Quantity converted = quantity.ConvertTo(homeUnit, material);
    if (!converted.IsValid()) {
        HL_THROW(Exception(ExceptionCode::INCOMPATIBLE_UNITS));
    }
    return converted.GetAmount();
}

} // namespace hl::domain
