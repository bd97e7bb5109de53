#pragma once

// An amount that carries its unit: a number, the text of its unit, maybe the
// material whose unit and conversion table apply, and a validity flag for
// "no value". The value of every unit-aware companion property ("_u").

#include <any>
#include <iosfwd>
#include <optional>
#include <string>

namespace hl::serialization {
class Memento;
} // namespace hl::serialization

namespace hl::domain {

class Material;
class Object;

class Quantity {
public:
    // No value.
    Quantity();
    explicit Quantity(double amount);
    Quantity(double amount, const std::string& unit);
    // The material's unit.
    Quantity(double amount, const Material* material);
    // The given unit, or the material's when the text is empty.
    Quantity(double amount, const Material* material, const std::string& unit);

    bool IsValid() const { return m_valid; }
    double GetAmount() const { return m_amount; }
    const std::string& GetUnit() const { return m_unit; }
    const Material* GetMaterial() const { return m_material; }

    // The same quantity in that unit, through the unit table or the
    // material's conversions; invalid when that is not possible. A quantity
    // without a unit counts as given in the requested one. Never throws.
    Quantity ConvertTo(const std::string& unit, const Material* material = nullptr) const;

    // Both valid: b is converted to a's unit; a failed conversion makes a invalid.
    Quantity& operator+=(const Quantity& other);
    Quantity& operator-=(const Quantity& other);
    Quantity& operator*=(double factor);
    Quantity& operator/=(double divisor);

private:
    bool m_valid = false;
    double m_amount = 0.0;
    std::string m_unit;
    const Material* m_material = nullptr;
};

// Converts b to a's unit and compares within 1e-9; never throws.
bool operator==(const Quantity& a, const Quantity& b);
// A pairwise comparison with conversion into a's unit, for filters and
// editors. Quantities with units of different materials, or whose units do
// not convert, throw INCOMPATIBLE_UNITS. Not a strict weak order over mixed
// units (a quantity without a unit compares by its bare amount): sort and
// key with QuantityOrder instead.
bool operator<(const Quantity& a, const Quantity& b);
Quantity operator-(const Quantity& quantity);
Quantity operator+(Quantity a, const Quantity& b);
Quantity operator-(Quantity a, const Quantity& b);
Quantity operator*(Quantity a, double factor);
Quantity operator*(double factor, Quantity a);
Quantity operator/(Quantity a, double divisor);
// The amount, a blank and the unit; "-" for no value.
std::ostream& operator<<(std::ostream& stream, const Quantity& quantity);

// A strict weak order over any quantities, for sorting and as a map key:
// invalid ones first; then by material; then quantities of one dimension of
// the unit table by their amount in its base unit; other units grouped by
// their text, each by amount. Never throws.
struct QuantityOrder {
    bool operator()(const Quantity& a, const Quantity& b) const;
};

// A quantity in stored state (a stored value of a filter or a criterion) is
// its amount alone; it reads back without unit and material.
void StoreCustomField(serialization::Memento& memento, const std::string& id, const Quantity& quantity);
bool RestoreCustomField(const serialization::Memento& memento, const std::string& id, Quantity& quantity);

// The project's length unit, in which stations, lengths and distances are
// given; empty without an object.
std::string GetLengthUnit(const Object* object);
// The material's unit, in which its amounts are given; empty without one.
std::string GetMaterialUnit(const Material* material);

// A property value as a quantity: numbers and optional numbers without a
// unit, a quantity as it is; anything else gives no value.
Quantity ToQuantity(const std::any* value);

// Whether the name ends in "_u", the suffix of unit-aware companions.
bool HasUnitSuffix(const std::string& name);
std::string RemoveUnitSuffix(const std::string& name);
std::string AddUnitSuffix(const std::string& name);

// The amount a companion stores for a written quantity: empty for no value;
// the quantity in the home unit otherwise. A quantity that does not convert
// to the home unit is refused with INCOMPATIBLE_UNITS, so that a wrong unit
// never passes as "no value".
std::optional<double> ConvertCompanionValue(
    const Quantity& quantity, const std::string& homeUnit, const Material* material);

} // namespace hl::domain
