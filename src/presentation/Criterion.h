#pragma once

// One node of an object filter's rule tree: a group that combines its child
// criteria with AND, OR or NOT, or a rule that reads one property of the
// candidate object and compares it with a stored value.

#include "domain/Object.h"
#include "domain/Value.h"
#include "presentation/ValueProperty.h"
#include "serialization/PropertyInfo.h"
#include "serialization/StaticProperty.h"
#include "utils/EnumNames.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace hl::presentation {

class Criterion : public domain::Object {
public:
    // The stored number of each operator is its value: never renumber.
    enum Operator : std::int32_t {
        AND = 0,
        OR = 1,
        NOT = 2,
        // The end of the group operators; as a rule, membership.
        MAX_BOOLEAN_OPERATORS = 3,
        IS_IN = 3,
        IS_NOT_IN = 4,
        EQUAL = 5,
        NOT_EQUAL = 6,
        LESS = 7,
        LESS_EQUAL = 8,
        GREATER = 9,
        GREATER_EQUAL = 10,
        CONTAINS = 11,
        DOES_NOT_CONTAIN = 12,
        STARTS_WITH = 13,
        ENDS_WITH = 14,
        // Compares nothing: a criterion with a rule of its own.
        MAX_OPERATORS = 15,
    };

    friend constexpr auto EnumNames(Operator)
    {
        return std::to_array<utils::EnumName<Operator>>({{AND, "AND"}, {OR, "OR"}, {NOT, "NOT"},
            {MAX_BOOLEAN_OPERATORS, "MAX_BOOLEAN_OPERATORS"}, {IS_NOT_IN, "IS_NOT_IN"}, {EQUAL, "EQUAL"},
            {NOT_EQUAL, "NOT_EQUAL"}, {LESS, "LESS"}, {LESS_EQUAL, "LESS_EQUAL"}, {GREATER, "GREATER"},
            {GREATER_EQUAL, "GREATER_EQUAL"}, {CONTAINS, "CONTAINS"}, {DOES_NOT_CONTAIN, "DOES_NOT_CONTAIN"},
            {STARTS_WITH, "STARTS_WITH"}, {ENDS_WITH, "ENDS_WITH"}, {MAX_OPERATORS, "MAX_OPERATORS"}});
    }

    static const boost::uuids::uuid& ClassId();

    // A rule comparing the property at the path with the value.
    Criterion(domain::Object* parent, const std::string& property, Operator op, const domain::Value& value);
    // A group (or, with MAX_OPERATORS, a criterion that compares nothing).
    Criterion(domain::Object* parent, Operator op);
    Criterion(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    // Copies the fields; Clone adds copies of the child criteria.
    Criterion(const Criterion& other);

    const char* GetClassName() const override { return "hl::presentation::Criterion"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    // Renames properties that older versions wrote under other names.
    void ManageState(serialization::Memento& memento) override;
    // Binds the rule to the object its value names.
    void RestoreSubjects() override;
    // The copy with copies of the whole subtree of criteria.
    domain::Object* Clone() const override;
    bool IsPresent(const domain::Object& object) const override;

    bool IsGroup() const { return op() < MAX_BOOLEAN_OPERATORS; }

    const std::string& property() const { return m_property.GetValueRef(); }
    Operator op() const { return m_op.GetValueRef(); }
    const domain::Value& value() const { return m_value.GetValueRef(); }

    // The parent when it is a criterion, else null.
    Criterion* GetCriterionParent() const;
    // The children that are criteria, in child order: a group's operands.
    std::vector<Criterion*> GetCriteria() const;

    void SetProperty(const std::string& property);
    // Turning a group into a rule destroys its children; a rule into a
    // group empties its property and value.
    void SetOperator(Operator op);
    // An object filter held before is destroyed: the rule owns it.
    void SetValue(const domain::Value& value);

    // The operators a rule may use on a property of that description, in
    // the order the filter dialog lists them.
    static std::vector<Operator> GetOperators(const serialization::PropertyInfo& info);

protected:
    // The object's value at the property path, as the comparison sees it.
    static domain::Value ReadValue(const domain::Object& object, const std::string& path);

private:
    void ApplyOperator(const Operator& op);
    void ApplyValue(const domain::Value& value);
    bool IsRulePresent(const domain::Object& object) const;

    serialization::StaticReadProxyProperty<Criterion*, "criterionParent",
        serialization::CustomGet<&Criterion::GetCriterionParent>>
        m_criterionParent {this};
    serialization::StaticValueProperty<std::string, "property"> m_property {this};
    serialization::StaticValueProperty<Operator, "op", serialization::DefaultGet,
        serialization::CustomSet<&Criterion::ApplyOperator>>
        m_op {this, AND};
    ValueProperty<"value", serialization::CustomSet<&Criterion::ApplyValue>> m_value {this};
    serialization::StaticReadProxyProperty<std::vector<Criterion*>, "criteria",
        serialization::CustomGet<&Criterion::GetCriteria>>
        m_criteria {this};
};

// Compares two values by a rule operator: only values of one kind compare;
// empty values and quantities never pass.
bool CompareValues(const domain::Value& left, Criterion::Operator op, const domain::Value& right);

} // namespace hl::presentation
