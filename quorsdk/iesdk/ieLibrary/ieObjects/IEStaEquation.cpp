/*
 * Collects station equations into sets, checks them and keeps the accepted sets in a dictionary.
 * AddEquation and CopyFrom store clones and admit only equations with both Internal and Ahead
 * given. Validate then sorts by Internal, checks or fills in the Back values and names the unnamed
 * equations. The dictionary runs Validate on every set before taking it, and equations added later
 * stay unsorted and unchecked until Validate runs again.
 */
#include "ieObjects/IEStaEquation.h"

#include "ieObjects/IEIndexedValues.h"

#include "jovtext/jov_numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

namespace jov::ie {

namespace {

// How far a given back value may miss the distance run since the equation
// before.
constexpr double kBackTolerance = 1e-4;
// One below the largest 32-bit integer. The counter in Validate is 64 bits wide, so it can step
// past this limit without overflow, and the cast to 32 bits always fits.
constexpr std::int64_t kLastNumberName = 2147483646;

bool IsPosition(int position)
{
    return position >= 0 && position < DexStaEquation::ValueCount;
}

} // namespace

DexStaEquation::~DexStaEquation() = default;

double DexStaEquation::GetValue(int position) const
{
    return IsPosition(position) ? m_values[position] : 0.0;
}

// Separates a value given as 0.0 from one never given, which GetValue alone cannot do.
bool DexStaEquation::HasValue(int position) const
{
    return IsPosition(position) && m_given[position];
}

void DexStaEquation::SetValue(int position, double value)
{
    if (!IsPosition(position))
        return;
    m_values[position] = value;
    m_given[position] = true;
}

DexStaEquationSet::~DexStaEquationSet() = default;

const DexStaEquation* DexStaEquationSet::FindInternal(double internal) const
{
    // Compares exactly, without tolerance, so values that differ only by rounding count as
    // different equations.
    for (auto it = m_equations.rbegin(); it != m_equations.rend(); ++it)
        if ((*it)->GetValue(DexStaEquation::Internal) == internal)
            return it->get();
    return nullptr;
}

bool DexStaEquationSet::AddEquation(const DexStaEquation* equation)
{
    if (!equation || !equation->HasValue(DexStaEquation::Internal) || !equation->HasValue(DexStaEquation::Ahead))
        return false;
    // With Internal 100 and Ahead 200 held, adding the same pair succeeds without storing
    // anything, and the new one's name and Back are dropped. Ahead 250 at the same Internal is
    // refused.
    if (const auto* held = FindInternal(equation->GetValue(DexStaEquation::Internal)))
        return held->GetValue(DexStaEquation::Ahead) == equation->GetValue(DexStaEquation::Ahead);
    m_equations.push_back(equation->Clone());
    return true;
}

DexStaEquation* DexStaEquationSet::GetEquation(int index) const
{
    return GetOwnedAt(m_equations, index);
}

// Appends to the equations already held. Where both sets have the same Internal, the one held here
// wins silently, even if Ahead differs.
void DexStaEquationSet::CopyFrom(const DexStaEquationSet& other)
{
    if (this == &other)
        return;
    SetName(other.GetName());
    SetId(other.GetId());
    for (const auto& equation : other.m_equations)
        if (equation->HasValue(DexStaEquation::Internal) && equation->HasValue(DexStaEquation::Ahead)
            && !FindInternal(equation->GetValue(DexStaEquation::Internal)))
            m_equations.push_back(equation->Clone());
}

// Works in place, so after a false result the order and some Back values or names may already have
// changed.
bool DexStaEquationSet::Validate()
{
    std::stable_sort(m_equations.begin(), m_equations.end(), [](const auto& a, const auto& b) {
        return a->GetValue(DexStaEquation::Internal) < b->GetValue(DexStaEquation::Internal);
    });
    if (m_equations.empty())
        return false;

    // Nothing precedes the first equation, so its Back must equal its Internal exactly; the
    // tolerance applies only to later ones.
    DexStaEquation& first = *m_equations.front();
    if (!first.HasValue(DexStaEquation::Back))
        first.SetValue(DexStaEquation::Back, first.GetValue(DexStaEquation::Internal));
    else if (first.GetValue(DexStaEquation::Back) != first.GetValue(DexStaEquation::Internal))
        return false;

    for (std::size_t i = 1; i < m_equations.size(); ++i) {
        const DexStaEquation& previous = *m_equations[i - 1];
        DexStaEquation& equation = *m_equations[i];
        const double run = equation.GetValue(DexStaEquation::Internal) - previous.GetValue(DexStaEquation::Internal);
        if (equation.HasValue(DexStaEquation::Back)) {
            const double counted = equation.GetValue(DexStaEquation::Back) - previous.GetValue(DexStaEquation::Ahead);
            // Written as a negated condition so that NaN values fail as well.
            if (!(counted > 0.0 && std::abs(run - counted) <= kBackTolerance))
                return false;
        } else {
            // With the previous Internal 100 and Ahead 500, an Internal of 250 gives a run of 150
            // and a Back of 650. SetValue marks it as given, so a later run checks this value
            // instead of computing it anew.
            equation.SetValue(DexStaEquation::Back, previous.GetValue(DexStaEquation::Ahead) + run);
        }
    }

    // All given names are gathered before numbering starts, so a generated number cannot clash
    // with a name further down the list.
    std::set<jov_text::CJovStringW> names;
    for (const auto& equation : m_equations)
        if (!equation->GetName().IsEmpty() && !names.insert(equation->GetName()).second)
            return false;

    std::int64_t number = 1;
    for (const auto& equation : m_equations) {
        if (!equation->GetName().IsEmpty())
            continue;
        jov_text::CJovStringW name;
        // The counter carries on from one equation to the next. Given the names "2", empty and
        // empty, the unnamed ones become "1" and "3".
        for (;; ++number) {
            if (number > kLastNumberName)
                return false;
            name = jov_text::IntToString(std::int32_t(number));
            if (!names.count(name))
                break;
        }
        equation->SetName(name);
        names.insert(name);
        ++number;
    }
    return true;
}

void DexStaEquationSet::SetName(const jov_text::CJovStringW& name)
{
    // The name is stored first, and only a set already taken by a dictionary counts the change.
    IDexNameInterface::SetName(name);
    if (m_listed)
        CountListedNameChange();
}

DexStaEquationSetDictionary::~DexStaEquationSetDictionary()
{
    // Last added first.
    while (!m_sets.empty())
        m_sets.pop_back();
}

bool DexStaEquationSetDictionary::Add(std::unique_ptr<DexStaEquationSet>&& set)
{
    // The set is not moved from before this test passes, so on failure the caller still owns it.
    if (!set || !set->Validate())
        return false;
    // Has to come before the move, which leaves the pointer null.
    set->MarkListed();
    m_sets.push_back(std::move(set));
    return true;
}

DexStaEquationSet* DexStaEquationSetDictionary::FindByName(const jov_text::CJovStringW& name) const
{
    // Unnamed sets can be listed but are reachable only by index.
    if (name.IsEmpty())
        return nullptr;
    const std::ptrdiff_t found = m_names.Find(m_sets, name);
    return found < 0 ? nullptr : m_sets[std::size_t(found)].get();
}

DexStaEquationSet* DexStaEquationSetDictionary::GetSet(int index) const
{
    return GetOwnedAt(m_sets, index);
}

} // namespace jov::ie
