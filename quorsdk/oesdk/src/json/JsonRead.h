#pragma once

#include "json/JsonTypes.h"

#include <string_view>

namespace jov::cloud::json {

// The member of `object` with exactly this name, or nullptr when it is
// missing, null, or `object` is not an object at all.
const Value* FindPresentMember(const Value& object, std::u16string_view name);

// Scalar members: an absent or null member leaves the field untouched and
// returns false; a member of the wrong type clears the field and returns
// false; otherwise the field is set and true returned.
bool GetOptionalString(std::u16string_view name, OptionalText& field, const Value& object);
bool GetOptionalInt64(std::u16string_view name, std::optional<std::int64_t>& field, const Value& object);
bool GetOptionalInt32(std::u16string_view name, std::optional<std::int32_t>& field, const Value& object);
bool GetOptionalDouble(std::u16string_view name, std::optional<double>& field, const Value& object);
bool GetOptionalBool(std::u16string_view name, std::optional<bool>& field, const Value& object);
// The same readings of a member already found (nullptr: absent or null).
bool ReadOptionalString(const Value* member, OptionalText& field);
bool ReadOptionalInt64(const Value* member, std::optional<std::int64_t>& field);
bool ReadOptionalDouble(const Value* member, std::optional<double>& field);
// Any non-null value sets the marker; absent or null leaves it as it was.
bool GetMarker(std::u16string_view name, bool& marker, const Value& object);

// A JSON number as int64: integers unchanged, unsigned integers above the
// signed range keep their bit pattern, doubles truncated toward zero and
// outside the signed range the smallest int64.
std::int64_t NumberToInt64(const Value& number);
// A JSON string up to its first NUL.
std::u16string StringUpToNul(const Value& string);

// Lists of text and of numbers read from the list's value itself. An array
// resizes the list (wrong-typed elements become empty texts / 0.0) and gives
// true; a single object empties the list and gives false; any other type
// gives false and leaves the list unchanged.
bool GetStringList(TextList& list, const Value& value);
bool GetNumberList(NumberList& list, const Value& value);

// Arrays of numbers: a list of the array's length, numbers converted (a
// double to int truncated toward zero), other elements 0. A value that is not
// an array leaves the list empty and gives false.
bool GetDoubleArray(const Value& value, std::vector<double>& list);
bool GetIntArray(std::u16string_view name, std::vector<std::int32_t>& list, const Value& object);

// Named list members; absent or null leaves the list unchanged.
bool GetStringList(std::u16string_view name, TextList& list, const Value& object);
bool GetOptionalStringList(std::u16string_view name, OptionalTextList& field, const Value& object);

// A nested record member: cleared, then read afresh and present even when the
// value holds none of its members. Absent or null (nullptr) leaves it
// untouched.
template <class Record>
bool ReadOptionalRecord(const Value* member, std::optional<Record>& field)
{
    if (!member)
        return false;
    field.reset();
    Record record;
    record.Read(*member);
    field = std::move(record);
    return true;
}

template <class Record>
bool GetOptionalRecord(std::u16string_view name, std::optional<Record>& field, const Value& object)
{
    return ReadOptionalRecord(FindPresentMember(object, name), field);
}

// A list of records from an array (one element per array element) or from a
// single object (a list of one); any other type leaves the list unchanged.
template <class Record>
bool GetRecordList(std::vector<Record>& list, const Value& value)
{
    if (value.IsArray()) {
        list.assign(value.Size(), Record{});
        for (rapidjson::SizeType i = 0; i < value.Size(); ++i)
            list[i].Read(value[i]);
        return true;
    }
    if (value.IsObject()) {
        list.assign(1, Record{});
        if (!list.front().Read(value)) {
            list.clear();
            return false;
        }
        return true;
    }
    return false;
}

template <class Record>
bool GetRecordList(std::u16string_view name, std::vector<Record>& list, const Value& object)
{
    const Value* member = FindPresentMember(object, name);
    return member && GetRecordList(list, *member);
}

template <class Record>
bool GetOptionalRecordList(std::u16string_view name, std::optional<std::vector<Record>>& field, const Value& object)
{
    const Value* member = FindPresentMember(object, name);
    if (!member)
        return false;
    field.reset();
    std::vector<Record> list;
    if (!GetRecordList(list, *member))
        return false;
    field = std::move(list);
    return true;
}

} // namespace jov::cloud::json
