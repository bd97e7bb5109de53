/*
 * Folds the values of a group into one aggregate step by step, and puts two cells in order. An
 * Apply object holds the function, count and weights of a single step; its call operator settles
 * empty values, then passes numbers to ApplyNumbers and dates, durations and quantities to
 * ApplyOrdered. The result goes back in as the first argument with the next value, so the caller
 * keeps the running count and weights. Less compares kinds before values and leaves numbers,
 * objects and quantities to helpers that settle NaN, null and units.
 */
#include "presentation/ReportAggregation.h"

#include "domain/Material.h"
#include "serialization/Memento.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"

#include <cmath>
#include <type_traits>

namespace hl::presentation {

namespace {

bool IsZero(double weight)
{
    // The tolerance treats a tiny weight as zero, so that WeightedAverage does not divide by it.
    return utils::AreEqual(weight, 0.0, 1e-9, 1e-9);
}

// The running average a of weight wA taking in b of weight wB, where wA
// already includes wB; a zero weight leaves the other side, two leave none.
template <class T>
T WeightedAverage(const T& a, const T& b, double wA, double wB)
{
    if (IsZero(wA)) {
        return IsZero(wB) ? T {} : b;
    }
    if (IsZero(wB)) {
        return a;
    }
    // wA - wB is the weight gathered before b. With a = 10, wA = 5, b = 20 and wB = 2 this gives
    // (10 * 3 + 20 * 2) / 5 = 14.
    return (a * (wA - wB) + b * wB) / wA;
}

// Numbers by value; NaN after every number and equivalent to NaN.
bool LessNumber(double a, double b)
{
    // A plain < would make NaN equivalent to every number, which breaks the strict weak order that
    // sorting requires.
    if (std::isnan(a) || std::isnan(b)) {
        return !std::isnan(a);
    }
    return a < b;
}

bool LessObject(const domain::Object* a, const domain::Object* b)
{
    if (a == nullptr || b == nullptr) {
        return a == nullptr && b != nullptr;
    }
    const std::string nameA = a->GetName();
    const std::string nameB = b->GetName();
    // Without this tie break, different objects of the same name would be equivalent and a
    // crosstab would merge them under one heading.
    if (nameA == nameB) {
        return a != b && domain::Object::Less()(a, b);
    }
    return nameA < nameB;
}

// The quantity order where it applies; where it cannot compare two valid
// quantities, the unit texts within a material and the materials across
// materials decide. Decided before comparing, so that nothing is thrown.
bool LessQuantity(const domain::Quantity& a, const domain::Quantity& b)
{
    if (!a.IsValid() || !b.IsValid()) {
        return !a.IsValid() && b.IsValid();
    }
    if (a.GetUnit().empty() || b.GetUnit().empty() || a.GetUnit() == b.GetUnit()) {
        return LessNumber(a.GetAmount(), b.GetAmount());
    }
    if (a.GetMaterial() != b.GetMaterial()) {
        return serialization::LessByObjectId(a.GetMaterial(), b.GetMaterial());
    }
    // Amounts compare only in one unit, so b is brought to the unit of a: where 1 kg converts to
    // 1000 g, 500 g orders before it.
    const domain::Quantity converted = b.ConvertTo(a.GetUnit());
    if (!converted.IsValid()) {
        return a.GetUnit() < b.GetUnit();
    }
    return LessNumber(a.GetAmount(), converted.GetAmount());
}

} // namespace

bool Less(const domain::Value& a, const domain::Value& b)
{
    // Settling different kinds here lets the visitor take the right side with std::get, which
    // would throw on another kind.
    if (a.index() != b.index()) {
        return a.index() < b.index();
    }
    return std::visit(
        [&b](const auto& left) -> bool {
            using T = std::decay_t<decltype(left)>;
            const T& right = std::get<T>(b);
            if constexpr (std::is_same_v<T, std::monostate>) {
                return false;
            } else if constexpr (std::is_same_v<T, double>) {
                return LessNumber(left, right);
            } else if constexpr (std::is_same_v<T, domain::Object*>) {
                return LessObject(left, right);
            } else if constexpr (std::is_same_v<T, domain::Quantity>) {
                return LessQuantity(left, right);
            } else {
                return left < right;
            }
        },
        a);
}

Apply::Apply(Report::Function function, int count, const std::optional<double>& weightA,
    const std::optional<double>& weightB)
    : m_f(function)
    , m_count(count)
    , m_weightA(weightA)
    , m_weightB(weightB)
{
    HL_ASSERT((m_weightA && m_weightB) || (!m_weightA && !m_weightB));
}

domain::Value Apply::operator()(const domain::Value& a, const domain::Value& b) const
{
    const bool aEmpty = std::holds_alternative<std::monostate>(a);
    const bool bEmpty = std::holds_alternative<std::monostate>(b);
    if (aEmpty && bEmpty) {
        return {};
    }
    if (aEmpty) {
        // The first value that reaches an accumulator is taken as it is.
        return m_f == Report::COUNT ? domain::Value(1.0) : b;
    }
    if (bEmpty) {
        return a;
    }
    if (const double* x = std::get_if<double>(&a)) {
        if (const double* y = std::get_if<double>(&b)) {
            return ApplyNumbers(*x, *y);
        }
        // A COUNT accumulator is a number from the first value on, while the cells it counts may
        // be texts or objects. No other function may bring a number together with another kind.
        HL_ASSERT(m_f == Report::COUNT);
        return *x + 1.0;
    }
    // The std::get calls below need equal kinds; a mixed pair has no aggregate and gives an empty
    // value.
    if (a.index() != b.index()) {
        return {};
    }
    if (const auto* x = std::get_if<date::Date>(&a)) {
        return ApplyOrdered(*x, std::get<date::Date>(b));
    }
    if (const auto* x = std::get_if<date::TimeDuration>(&a)) {
        return ApplyOrdered(*x, std::get<date::TimeDuration>(b));
    }
    if (const auto* x = std::get_if<domain::Quantity>(&a)) {
        return ApplyOrdered(*x, std::get<domain::Quantity>(b));
    }
    return {};
}

domain::Value Apply::ApplyNumbers(double a, double b) const
{
    switch (m_f) {
    case Report::SUM:
        return a + b;
    case Report::AVERAGE:
        if (m_weightA) {
            return WeightedAverage(a, b, *m_weightA, *m_weightB);
        }
        // Moves the mean by the new value's share, so no sum has to be kept: a mean of 6 over two
        // rows taking in 12 as the third gives 6 + 6 / 3 = 8.
        return a + (b - a) / m_count;
    case Report::MINIMUM:
        return a < b ? a : b;
    case Report::MAXIMUM:
        return a > b ? a : b;
    case Report::COUNT:
        return a + 1.0;
    default:
        return {};
    }
}

template <class T>
domain::Value Apply::ApplyOrdered(const T& a, const T& b) const
{
    switch (m_f) {
    case Report::SUM:
        // Decided at compile time, so the addition is not instantiated for dates.
        if constexpr (std::is_same_v<T, date::Date>) {
            return {};
        } else {
            return a + b;
        }
    case Report::AVERAGE:
        if constexpr (std::is_same_v<T, domain::Quantity>) {
            if (m_weightA) {
                return WeightedAverage(a, b, *m_weightA, *m_weightB);
            }
        }
        // Dates and durations round the step to whole milliseconds.
        return a + (b - a) / static_cast<double>(m_count);
    case Report::MINIMUM:
        // Uses nothing but <, and keeps the accumulated value when neither is smaller.
        return b < a ? b : a;
    case Report::MAXIMUM:
        return a < b ? b : a;
    default:
        return {};
    }
}

} // namespace hl::presentation
