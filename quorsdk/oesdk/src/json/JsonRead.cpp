/*
 * Reads typed fields and lists out of parsed JSON values and reports by a bool whether a value was
 * taken. Readers by name first look the member up, with null counting as absent, and most then
 * pass it to a shared scalar or list reader that is given a type test and a conversion. What a
 * failed read does to the old content differs between the functions, so they are not
 * interchangeable.
 */
#include "json/JsonRead.h"

#include <cstring>
#include <limits>

namespace jov::cloud::json {

const Value* FindPresentMember(const Value& object, std::u16string_view name)
{
    if (!object.IsObject())
        return nullptr;
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
        const Value& key = it->name;
        // The first member of the name decides, even when null: {"a":null,"a":1} gives nullptr for
        // "a". The pointer returned refers into the object and lasts no longer than it.
        if (key.GetStringLength() == name.size() &&
            std::memcmp(key.GetString(), name.data(), name.size() * sizeof(char16_t)) == 0)
            return it->value.IsNull() ? nullptr : &it->value;
    }
    return nullptr;
}

std::u16string StringUpToNul(const Value& string)
{
    const std::u16string_view text(string.GetString(), string.GetStringLength());
    // Without a NUL, find gives npos and substr keeps the whole text.
    return std::u16string(text.substr(0, text.find(u'\0')));
}

std::int64_t NumberToInt64(const Value& number)
{
    if (number.IsInt64())
        return number.GetInt64();
    // Reached only above the signed range: 18446744073709551615 becomes -1.
    if (number.IsUint64())
        return static_cast<std::int64_t>(number.GetUint64());
    const double value = number.GetDouble();
    // -2^63 is exact as a double; 2^63 is the first value above the range.
    constexpr double lowest = -9223372036854775808.0;
    // Casting a double outside this range is undefined, so the test comes first. -1.9 gives -1;
    // 1e19 fails the test and gives the smallest int64, as would a NaN.
    if (value >= lowest && value < -lowest)
        return static_cast<std::int64_t>(value);
    return std::numeric_limits<std::int64_t>::min();
}

namespace {

// One optional scalar member: absent or null leaves the field untouched; a
// value that `accepts` sets it through `convert`, any other clears it.
template <class Field, class Accepts, class Convert>
bool ReadOptionalScalar(const Value* member, std::optional<Field>& field, Accepts accepts, Convert convert)
{
    if (!member)
        return false;
    field.reset();
    if (!accepts(*member))
        return false;
    field = convert(*member);
    return true;
}

bool IsJsonNumber(const Value& value)
{
    return value.IsNumber();
}

} // namespace

bool ReadOptionalString(const Value* member, OptionalText& field)
{
    return ReadOptionalScalar(member, field, [](const Value& v) { return v.IsString(); }, StringUpToNul);
}

bool ReadOptionalInt64(const Value* member, std::optional<std::int64_t>& field)
{
    return ReadOptionalScalar(member, field, IsJsonNumber, NumberToInt64);
}

bool ReadOptionalDouble(const Value* member, std::optional<double>& field)
{
    // Integers are taken too, but beyond 2^53 they may be rounded.
    return ReadOptionalScalar(member, field, IsJsonNumber, [](const Value& v) { return v.GetDouble(); });
}

bool GetOptionalString(std::u16string_view name, OptionalText& field, const Value& object)
{
    return ReadOptionalString(FindPresentMember(object, name), field);
}

bool GetOptionalInt64(std::u16string_view name, std::optional<std::int64_t>& field, const Value& object)
{
    return ReadOptionalInt64(FindPresentMember(object, name), field);
}

bool GetOptionalInt32(std::u16string_view name, std::optional<std::int32_t>& field, const Value& object)
{
    // The low 32 bits of the int64 reading.
    return ReadOptionalScalar(FindPresentMember(object, name), field, IsJsonNumber, [](const Value& v) {
        // No range check: 4294967297 gives 1 and 3000000000 gives -1294967296. A double of 1e19
        // first becomes the smallest int64, whose low half is 0.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(NumberToInt64(v))));
    });
}

bool GetOptionalDouble(std::u16string_view name, std::optional<double>& field, const Value& object)
{
    return ReadOptionalDouble(FindPresentMember(object, name), field);
}

bool GetOptionalBool(std::u16string_view name, std::optional<bool>& field, const Value& object)
{
    // Only true and false count; a number or a string such as "true" clears the field.
    return ReadOptionalScalar(FindPresentMember(object, name), field, [](const Value& v) { return v.IsBool(); },
                              [](const Value& v) { return v.GetBool(); });
}

bool GetMarker(std::u16string_view name, bool& marker, const Value& object)
{
    // The value itself is not looked at, so even false sets the marker.
    if (!FindPresentMember(object, name))
        return false;
    marker = true;
    return true;
}

namespace {

// A list of scalars from an array: elements that `accepts` refuses keep their
// default. A single object empties the list and fails; other types leave it.
template <class Element, class Accepts, class Convert>
bool ReadScalarList(std::vector<Element>& list, const Value& value, Accepts accepts, Convert convert)
{
    if (value.IsArray()) {
        // Old content is replaced as a whole and positions are kept: ["a",5,"b"] as texts gives
        // "a", "", "b".
        list.assign(value.Size(), Element{});
        for (rapidjson::SizeType i = 0; i < value.Size(); ++i)
            if (accepts(value[i]))
                list[i] = convert(value[i]);
        return true;
    }
    if (value.IsObject())
        list.clear();
    return false;
}

} // namespace

bool GetStringList(TextList& list, const Value& value)
{
    return ReadScalarList(list, value, [](const Value& v) { return v.IsString(); }, StringUpToNul);
}

bool GetNumberList(NumberList& list, const Value& value)
{
    return ReadScalarList(list, value, IsJsonNumber, [](const Value& v) { return v.GetDouble(); });
}

bool GetDoubleArray(const Value& value, std::vector<double>& list)
{
    // Cleared before the type test, unlike GetNumberList, which leaves the list alone for a value
    // that is neither array nor object.
    list.clear();
    if (!value.IsArray())
        return false;
    list.reserve(value.Size());
    for (const Value& element : value.GetArray())
        list.push_back(element.IsNumber() ? element.GetDouble() : 0.0);
    return true;
}

bool GetIntArray(std::u16string_view name, std::vector<std::int32_t>& list, const Value& object)
{
    // An absent or null member therefore empties the list too, where the named GetStringList would
    // keep it.
    list.clear();
    const Value* value = FindPresentMember(object, name);
    if (!value || !value->IsArray())
        return false;
    list.reserve(value->Size());
    for (const Value& element : value->GetArray())
        list.push_back(element.IsNumber() ? static_cast<std::int32_t>(NumberToInt64(element)) : 0);
    return true;
}

bool GetStringList(std::u16string_view name, TextList& list, const Value& object)
{
    const Value* member = FindPresentMember(object, name);
    return member && GetStringList(list, *member);
}

bool GetOptionalStringList(std::u16string_view name, OptionalTextList& field, const Value& object)
{
    const Value* member = FindPresentMember(object, name);
    if (!member)
        return false;
    // From here on old content is gone. The field is filled only after a successful read, so a
    // wrong type leaves it without a value while an empty array gives a present, empty list.
    field.reset();
    TextList list;
    if (!GetStringList(list, *member))
        return false;
    field = std::move(list);
    return true;
}

} // namespace jov::cloud::json
