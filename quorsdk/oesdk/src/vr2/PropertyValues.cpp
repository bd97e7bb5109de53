#include "vr2/PropertyValues.h"

#include <cstddef>
#include <utility>

namespace jov::cloud::vr2 {

jov_option_string::jov_option_string(std::u16string v, OptionList o) : value(std::move(v)), options(std::move(o))
{
    if (!options.empty() && IndexOf(u"") < 0)
        value = std::as_const(options).front().first;   // reading leaves a shared table shared
}

std::int32_t jov_option_string::IndexOf(std::u16string_view key) const
{
    const std::u16string_view wanted = key.empty() ? std::u16string_view(value) : key;
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i].first == wanted)
            return static_cast<std::int32_t>(i);
    return -1;
}

bool operator==(const jov_property& a, const jov_property& b)
{
    return PropertyValueEquals(a.key, b.key) && PropertyValueEquals(a.value, b.value) && a.kind == b.kind &&
           a.readOnly == b.readOnly && a.visible == b.visible;
}

bool operator==(const jov_properties& a, const jov_properties& b)
{
    if (a.items.size() != b.items.size() || a.templates.size() != b.templates.size())
        return false;
    if (a.extra1 != b.extra1 || a.extra2 != b.extra2 || a.extraFlag1 != b.extraFlag1 || a.extraFlag2 != b.extraFlag2)
        return false;
    for (std::size_t i = 0; i < a.items.size(); ++i)
        if (!(a.items[i] == b.items[i]))
            return false;
    for (auto left = a.templates.begin(), right = b.templates.begin(); left != a.templates.end(); ++left, ++right)
        if (left->first != right->first || !PropertyValueEquals(left->second, right->second))
            return false;
    return true;
}

namespace {

template <class T>
bool HeldEqual(const boost::any& a, const boost::any& b)
{
    return *boost::any_cast<T>(&a) == *boost::any_cast<T>(&b);
}

template <class T>
bool ScalarValuesEqual(const boost::any& a, const boost::any& b)
{
    return boost::any_cast<const jov_scalar_value<T>&>(a).value == boost::any_cast<const jov_scalar_value<T>&>(b).value;
}

bool DoubleScalarsEqual(const boost::any& a, const boost::any& b)
{
    const double x = boost::any_cast<const jov_scalar_value<double>&>(a).value;
    const double y = boost::any_cast<const jov_scalar_value<double>&>(b).value;
    return !(x < y) && !(x > y);
}

template <class T>
bool PairsEqual(const boost::any& a, const boost::any& b)
{
    const auto& x = boost::any_cast<const std::pair<T, T>&>(a);
    const auto& y = boost::any_cast<const std::pair<T, T>&>(b);
    return x.first == y.first && x.second == y.second;
}

template <class T>
void AppendValues(const jov_properties& list, std::vector<T>& out)
{
    out.clear();
    for (const jov_property& item : list.items)
        out.push_back(boost::any_cast<const T&>(item.value));
}

} // namespace

bool PropertyValueEquals(const boost::any& a, const boost::any& b)
{
    if (a.empty() || b.empty())
        return a.empty() && b.empty();
    const std::type_info& type = a.type();
    if (type != b.type())
        return false;
    if (type == typeid(bool))
        return HeldEqual<bool>(a, b);
    if (type == typeid(jov_scalar_value<std::int32_t>))
        return ScalarValuesEqual<std::int32_t>(a, b);
    if (type == typeid(jov_scalar_value<std::uint64_t>))
        return ScalarValuesEqual<std::uint64_t>(a, b);
    if (type == typeid(jov_scalar_value<double>))
        return DoubleScalarsEqual(a, b);
    if (type == typeid(jov_scalar_value<std::uint32_t>))
        return HeldEqual<jov_scalar_value<std::uint32_t>>(a, b);
    if (type == typeid(std::u16string))
        return HeldEqual<std::u16string>(a, b);
    if (type == typeid(jov_option_string))
        return HeldEqual<jov_option_string>(a, b);
    if (type == typeid(jov_property))
        return HeldEqual<jov_property>(a, b);
    if (type == typeid(jov_properties))
        return HeldEqual<jov_properties>(a, b);
    if (type == typeid(OptionPair))
        return PairsEqual<std::u16string>(a, b);
    if (type == typeid(std::pair<jov_option_string, jov_option_string>))
        return PairsEqual<jov_option_string>(a, b);
    if (type == typeid(std::pair<jov_property, jov_property>))
        return PairsEqual<jov_property>(a, b);
    return false;
}

void GetStringValues(const jov_properties& list, std::vector<std::u16string>& out)
{
    AppendValues(list, out);
}

void GetOptionValues(const jov_properties& list, std::vector<jov_option_string>& out)
{
    AppendValues(list, out);
}

void GetListValues(const jov_properties& list, std::vector<jov_properties>& out)
{
    AppendValues(list, out);
}

} // namespace jov::cloud::vr2
