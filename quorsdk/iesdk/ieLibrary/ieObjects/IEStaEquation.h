#pragma once

// Station equations: points of an alignment where the station numbering
// jumps. Before the point stations count on from the back value, after it
// from the ahead value, while the internal distance runs on unchanged. A
// set holds the equations of one alignment; the document keeps its sets
// in a dictionary.

#include "ieObjects/IEInterfaces.h"
#include "ieObjects/IENameIndex.h"

#include "jovtext/JovString.h"

#include <memory>
#include <vector>

namespace jov::ie {

class DexStaEquation : public IDexNameInterface {
public:
    // Value positions, metres.
    static constexpr int Internal = 0;
    static constexpr int Back = 1;
    static constexpr int Ahead = 2;
    static constexpr int ValueCount = 3;

    DexStaEquation() = default;
    DexStaEquation(const DexStaEquation&) = default;
    DexStaEquation& operator=(const DexStaEquation&) = default;
    ~DexStaEquation() override;

    // Other positions read 0 and not given, and are not stored.
    double GetValue(int position) const;
    bool HasValue(int position) const;
    // Stores the value and marks it given.
    void SetValue(int position, double value);

    std::unique_ptr<DexStaEquation> Clone() const { return std::make_unique<DexStaEquation>(*this); }

private:
    double m_values[ValueCount] = {0.0, 0.0, 0.0};
    bool m_given[ValueCount] = {false, false, false};
};

class DexStaEquationSet : public IDexNameInterface, public IDexIdInterface {
public:
    DexStaEquationSet() = default;
    DexStaEquationSet(const DexStaEquationSet&) = delete;
    DexStaEquationSet& operator=(const DexStaEquationSet&) = delete;
    ~DexStaEquationSet() override;

    // Appends a copy. An equation without internal or ahead value is
    // refused; one at an internal value already held adds nothing and
    // gives whether both have the same ahead value.
    bool AddEquation(const DexStaEquation* equation);
    int GetEquationCount() const { return int(m_equations.size()); }
    // Null out of range.
    DexStaEquation* GetEquation(int index) const;

    // Name and id, then a copy of each of the other's complete equations
    // at an internal value this set does not hold yet.
    void CopyFrom(const DexStaEquationSet& other);

    // Sorts the equations by internal value, completes the back values,
    // checks that each back value continues the stations before it, and
    // numbers unnamed equations. Changes the equations as it goes, also
    // when a later check refuses the set. False for an empty set, a first
    // back value off its internal value, a jump that does not go forward
    // or does not match the distance, or a name given twice.
    bool Validate();

    // A rename after the set was listed reaches the dictionary's name index.
    void SetName(const jov_text::CJovStringW& name) override;
    void MarkListed() { m_listed = true; }

private:
    const DexStaEquation* FindInternal(double internal) const;

    std::vector<std::unique_ptr<DexStaEquation>> m_equations;
    bool m_listed = false;
};

class DexStaEquationSetDictionary {
public:
    DexStaEquationSetDictionary() = default;
    DexStaEquationSetDictionary(const DexStaEquationSetDictionary&) = delete;
    DexStaEquationSetDictionary& operator=(const DexStaEquationSetDictionary&) = delete;
    virtual ~DexStaEquationSetDictionary();

    // Takes the set when it validates; refused, the caller keeps it.
    // The set is validated, so its equations may be changed either way.
    bool Add(std::unique_ptr<DexStaEquationSet>&& set);
    // The set of that exact name added last; null for an empty name.
    DexStaEquationSet* FindByName(const jov_text::CJovStringW& name) const;
    int GetCount() const { return int(m_sets.size()); }
    DexStaEquationSet* GetSet(int index) const;

private:
    std::vector<std::unique_ptr<DexStaEquationSet>> m_sets;
    DexNameIndex m_names{DexNameIndex::Match::LastExact};
};

} // namespace jov::ie
