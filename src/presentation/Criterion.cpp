/*
 * Decides whether an object matches a tree of criteria, in which groups join their children with
 * AND, OR or NOT and rules compare one property with a value. IsPresent walks the tree; at a rule,
 * IsRulePresent reads the property and CompareValues picks the comparison by the type held. An
 * operator that does not suit the type makes the comparison false. ApplyOperator and ApplyValue
 * keep the tree consistent when a criterion changes its kind or its value, and RestoreSubjects
 * ties a rule's life to the object it names.
 */
#include "presentation/Criterion.h"

#include "domain/UpdatePropertyName.h"
#include "presentation/ObjectFilter.h"
#include "serialization/Memento.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"
#include "serialization/StringConversion.h"
#include "utils/CaseFold.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <cmath>
#include <optional>
#include <typeindex>

namespace hl::presentation {

namespace {

// Numbers equal to the hundredth are equal. The hundredfolds are rounded
// as doubles: exact wherever a 64-bit integer holds them, and defined
// beyond that too.
bool CompareNumbers(double left, Criterion::Operator op, double right)
{
    // For example 1.001 and 1.004 both become 100, so they are equal and neither is less; 1.006
    // becomes 101 and is greater than both.
    const double a = std::round(left * 100.0);
    const double b = std::round(right * 100.0);
    switch (op) {
    case Criterion::EQUAL:
        return a == b;
    case Criterion::NOT_EQUAL:
        return a != b;
    case Criterion::LESS:
        return a < b;
    case Criterion::LESS_EQUAL:
        return a <= b;
    case Criterion::GREATER:
        return a > b;
    case Criterion::GREATER_EQUAL:
        return a >= b;
    default:
        return false;
    }
}

bool CompareTexts(const std::string& left, Criterion::Operator op, const std::string& right)
{
    switch (op) {
    case Criterion::EQUAL:
        return utils::EqualFolded(left, right);
    case Criterion::NOT_EQUAL:
        return !utils::EqualFolded(left, right);
    case Criterion::CONTAINS:
        // The empty text is found nowhere.
        return !right.empty() && utils::ContainsFolded(left, right);
    case Criterion::DOES_NOT_CONTAIN:
        // The exact opposite of CONTAINS, the empty text included: every text counts as not
        // containing it.
        return right.empty() || !utils::ContainsFolded(left, right);
    case Criterion::STARTS_WITH:
        return utils::StartsWithFolded(left, right);
    case Criterion::ENDS_WITH:
        return utils::EndsWithFolded(left, right);
    default:
        return false;
    }
}

// Dates and durations: a special value (not-a-date-time, infinities) is
// invalid, and any two invalid values are equal.
template <class T>
bool CompareTimes(const T& left, Criterion::Operator op, const T& right)
{
    const bool leftValid = left.IsValid();
    const bool rightValid = right.IsValid();
    // With one side invalid only NOT_EQUAL holds, so a missing date is neither before nor after a
    // real one.
    if (leftValid != rightValid) {
        return op == Criterion::NOT_EQUAL;
    }
    // Two invalid values match under EQUAL alone; LESS_EQUAL and GREATER_EQUAL fail although the
    // values count as equal.
    if (!leftValid) {
        return op == Criterion::EQUAL;
    }
    // Everything is built from == and <, so the type needs no other comparison operators.
    switch (op) {
    case Criterion::EQUAL:
        return left == right;
    case Criterion::NOT_EQUAL:
        return !(left == right);
    case Criterion::LESS:
        return left < right;
    case Criterion::LESS_EQUAL:
        return left < right || left == right;
    case Criterion::GREATER:
        return right < left;
    case Criterion::GREATER_EQUAL:
        return right < left || left == right;
    default:
        return false;
    }
}

// Null and the invisible internal objects (root task, null material,
// default filter...) all count as none.
const domain::Object* AsSome(const domain::Object* object)
{
    return object != nullptr && !object->IsInvisible() ? object : nullptr;
}

bool CompareObjects(const domain::Object* left, Criterion::Operator op, const domain::Object* right)
{
    // Both sides are reduced first, so null equals an invisible object, and two different
    // invisible objects equal each other.
    left = AsSome(left);
    right = AsSome(right);
    switch (op) {
    case Criterion::EQUAL:
        // Objects are compared by identity, not by content.
        return left == right;
    case Criterion::NOT_EQUAL:
        return left != right;
    case Criterion::IS_IN:
    case Criterion::IS_NOT_IN: {
        // The right side is asked whether it contains the left one. If either is none the answer
        // is no, so IS_IN fails and IS_NOT_IN holds.
        const bool in = left != nullptr && right != nullptr && right->IsPresent(*left);
        return in == (op == Criterion::IS_IN);
    }
    default:
        return false;
    }
}

} // namespace

bool CompareValues(const domain::Value& left, Criterion::Operator op, const domain::Value& right)
{
    // Different types fail under every operator, NOT_EQUAL included: the number 5 is not reported
    // as unequal to the text "5".
    if (left.index() != right.index()) {
        return false;
    }
    return std::visit(
        [op, &right](const auto& a) -> bool {
            using T = std::decay_t<decltype(a)>;
            // The indexes were found equal above, so this get cannot throw.
            const T& b = std::get<T>(right);
            if constexpr (std::is_same_v<T, bool>) {
                return op == Criterion::EQUAL ? a == b : op == Criterion::NOT_EQUAL && a != b;
            } else if constexpr (std::is_same_v<T, double>) {
                return CompareNumbers(a, op, b);
            } else if constexpr (std::is_same_v<T, std::string>) {
                return CompareTexts(a, op, b);
            } else if constexpr (std::is_same_v<T, date::Date> || std::is_same_v<T, date::TimeDuration>) {
                return CompareTimes(a, op, b);
            } else if constexpr (std::is_same_v<T, domain::Object*>) {
                return CompareObjects(a, op, b);
            } else if constexpr (std::is_same_v<T, serialization::Color>) {
                return op == Criterion::EQUAL     ? a.GetValue() == b.GetValue()
                    : op == Criterion::NOT_EQUAL ? a.GetValue() != b.GetValue()
                                                  : false;
            } else {
                // Empty values and quantities never compare.
                return false;
            }
        },
        left);
}

const boost::uuids::uuid& Criterion::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("314b6307-093b-5ab7-bf96-c8392b455b6a");
    return id;
}

Criterion::Criterion(domain::Object* parent, const std::string& property, Operator op, const domain::Value& value)
    : domain::Object(parent)
{
    m_property.SetValueDirect(property);
    m_op.SetValueDirect(op);
    m_value.SetValueDirect(value);
}

Criterion::Criterion(domain::Object* parent, Operator op)
    : domain::Object(parent)
{
    m_op.SetValueDirect(op);
}

Criterion::Criterion(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : domain::Object(manager, objectId)
{
}

// Takes only the criterion's own three values; Clone adds the children.
Criterion::Criterion(const Criterion& other)
    : domain::Object(other)
{
    m_property.SetValueDirect(other.property());
    m_op.SetValueDirect(other.op());
    m_value.SetValueDirect(other.value());
}

bool Criterion::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || domain::Object::IsKindOf(classId);
}

domain::Object* Criterion::Clone() const
{
    auto* copy = serialization::Create<Criterion>(*this);
    for (const Criterion* child : GetCriteria()) {
        // Each child clones its own subtree before it is attached, so the whole tree is copied in
        // order. Children that are not criteria are left out.
        child->Clone()->SetParent(copy);
    }
    return copy;
}

Criterion* Criterion::GetCriterionParent() const
{
    domain::Object* owner = parent();
    // Null for a criterion without a parent and for the top of a tree, whose parent is some other
    // kind of object.
    return owner != nullptr && owner->IsKindOf(ClassId()) ? static_cast<Criterion*>(owner) : nullptr;
}

std::vector<Criterion*> Criterion::GetCriteria() const
{
    std::vector<Criterion*> result;
    for (domain::Object* child : children()) {
        if (child->IsKindOf(ClassId())) {
            result.push_back(static_cast<Criterion*>(child));
        }
    }
    return result;
}

void Criterion::SetProperty(const std::string& property)
{
    m_property.SetValueImpl(property);
}

void Criterion::SetOperator(Operator op)
{
    m_op.SetValueImpl(op);
}

void Criterion::SetValue(const domain::Value& value)
{
    m_value.SetValueImpl(value);
}

void Criterion::ApplyOperator(const Operator& op)
{
    // Must be read before the new operator is stored, since the operator decides whether this is a
    // group.
    const bool wasGroup = IsGroup();
    // The group operators are numbered below MAX_BOOLEAN_OPERATORS. A change within one kind, such
    // as AND to OR or EQUAL to LESS, keeps the children or the property and value.
    const bool becomesGroup = op < MAX_BOOLEAN_OPERATORS;
    if (wasGroup && !becomesGroup) {
        // By id: destroying one child may take others with it.
        std::vector<boost::uuids::uuid> ids;
        for (const domain::Object* child : children()) {
            ids.push_back(child->GetObjectId());
        }
        auto& objects = GetStateManager().GetObjectManager();
        for (const auto& id : ids) {
            // An id whose object has already gone with an earlier child yields null and is
            // skipped.
            if (serialization::StateObject* child = objects.GetObject(id)) {
                child->Destroy();
            }
        }
    } else if (!wasGroup && becomesGroup) {
        // A group has no use for a property or a value, so what the rule held is cleared.
        SetProperty("");
        SetValue(domain::Value());
    }
    m_op.SetValueDirect(op);
}

void Criterion::ApplyValue(const domain::Value& value)
{
    // A copy, because the stored value is overwritten on the next line and the old object is still
    // needed.
    const domain::Value old = this->value();
    m_value.SetValueDirect(value);
    auto* const* held = std::get_if<domain::Object*>(&old);
    // Only an object filter is destroyed along with its replacement; other objects that the value
    // named live on. The new value is already stored at this point, so RestoreSubjects binds to
    // that one and not to the old filter again.
    if (held != nullptr && *held != nullptr && (*held)->IsKindOf(ObjectFilter::ClassId())) {
        // The rule is bound to what its value names: drop that binding
        // first, or destroying its object filter would destroy the rule.
        RestoreSubjects();
        (*held)->Destroy();
    }
}

void Criterion::ManageState(serialization::Memento& memento)
{
    domain::Object::ManageState(memento);
    // Property names are brought up to date only in the validate step; other operations end with
    // the base class.
    if (memento.GetOperation() != serialization::Memento::VALIDATE) {
        return;
    }
    std::string name = property();
    domain::UpdatePropertyName(name);
    // The name is rewritten in a local copy, so a change is recorded only when it really differs.
    if (name != property()) {
        NotifyChange();
        m_property.SetValueDirect(name);
    }
}

void Criterion::RestoreSubjects()
{
    domain::Object::RestoreSubjects();
    if (auto* const* object = std::get_if<domain::Object*>(&value()); object != nullptr && *object != nullptr) {
        // A rule that names an object goes when that object is destroyed; a null object binds
        // nothing.
        WhenDestroyedDestroy(**object);
    }
}

domain::Value Criterion::ReadValue(const domain::Object& object, const std::string& path)
{
    return domain::ToValue(object.GetPropertyValue(path));
}

bool Criterion::IsPresent(const domain::Object& object) const
{
    if (!IsGroup()) {
        return IsRulePresent(object);
    }
    // The children that are criteria, in order, without collecting them.
    bool any = false;
    for (const domain::Object* child : children()) {
        if (!child->IsKindOf(ClassId())) {
            continue;
        }
        const bool passes = static_cast<const Criterion*>(child)->IsPresent(object);
        // NOT looks only at the first child that is a criterion and returns its opposite; further
        // ones are never asked.
        if (op() == NOT) {
            return !passes;
        }
        // OR stops at the first child that passes and AND at the first that fails, so the order of
        // the children affects the work but not the result.
        if (op() == OR && passes) {
            return true;
        }
        if (op() == AND && !passes) {
            return false;
        }
        any = true;
    }
    // Without children every group fails.
    return any && op() == AND;
}

bool Criterion::IsRulePresent(const domain::Object& object) const
{
    const domain::Value* right = &value();
    // Declared outside the if because right may point to it until the comparison is done.
    domain::Value named;
    // "[startTime]" names another property of the same object; "[]" is a text.
    if (const auto* text = std::get_if<std::string>(right);
        text != nullptr && text->size() > 2 && text->front() == '[' && text->back() == ']') {
        // "[startTime]" has 11 characters, so substr(1, 9) gives startTime. The value read is used
        // as it is: if it is itself a bracketed text, it is not looked up again.
        named = ReadValue(object, text->substr(1, text->size() - 2));
        right = &named;
    }
    return CompareValues(ReadValue(object, property()), op(), *right);
}

std::vector<Criterion::Operator> Criterion::GetOperators(const serialization::PropertyInfo& info)
{
    static const std::vector<Operator> ordered {EQUAL, NOT_EQUAL, LESS, LESS_EQUAL, GREATER, GREATER_EQUAL};
    static const std::vector<Operator> texts {EQUAL, NOT_EQUAL, CONTAINS, DOES_NOT_CONTAIN, STARTS_WITH, ENDS_WITH};
    static const std::vector<Operator> equality {EQUAL, NOT_EQUAL};
    // The null test must come first, as the type is dereferenced right after it. A property
    // without a value type gets no operators.
    if (info.type == nullptr || *info.type == typeid(void)) {
        return {};
    }
    const std::type_index type(*info.type);
    if (type == typeid(bool)) {
        return equality;
    }
    // An optional number is offered the same operators as a plain one.
    if (type == typeid(double) || type == typeid(std::optional<double>) || type == typeid(date::Date)
        || type == typeid(date::TimeDuration) || type == typeid(boost::posix_time::ptime)
        || type == typeid(boost::posix_time::time_duration)) {
        return ordered;
    }
    if (type == typeid(std::string)) {
        return texts;
    }
    // References to objects, enums and colours have no order, so only equality is offered; IS_IN
    // and IS_NOT_IN are in none of these lists. A type that matches nothing gets an empty list.
    if (!info.classId.is_nil() || info.isEnum || type == typeid(serialization::Color)) {
        return equality;
    }
    return {};
}

} // namespace hl::presentation
