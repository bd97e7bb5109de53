#pragma once

#include "json/JsonTypes.h"

#include <string_view>

namespace jov::cloud::json {

// Appends a member to `object`; the name is copied into the document.
void AppendMember(std::u16string_view name, Value&& value, Value& object, Document& document);
// A string value holding a copy of the text up to its first NUL.
Value MakeString(std::u16string_view text, Document& document);

// Absent fields write nothing and return false; present ones append their
// member and return true. int64 values go out as their unsigned bit pattern.
bool SetOptionalString(std::u16string_view name, const OptionalText& field, Value& object, Document& document);
bool SetOptionalInt64(std::u16string_view name, const std::optional<std::int64_t>& field, Value& object,
                      Document& document);
bool SetOptionalInt32(std::u16string_view name, const std::optional<std::int32_t>& field, Value& object,
                      Document& document);
bool SetOptionalDouble(std::u16string_view name, const std::optional<double>& field, Value& object,
                       Document& document);
bool SetOptionalBool(std::u16string_view name, const std::optional<bool>& field, Value& object, Document& document);
// A set marker is written as {}.
bool SetMarker(std::u16string_view name, bool marker, Value& object, Document& document);

// Makes `target` an array of one string per text.
bool SetStringList(const TextList& list, Value& target, Document& document);
bool SetNumberList(const NumberList& list, Value& target, Document& document);
// Named lists, always written ([] when empty).
bool SetStringList(std::u16string_view name, const TextList& list, Value& object, Document& document);
bool SetOptionalStringList(std::u16string_view name, const OptionalTextList& field, Value& object,
                           Document& document);

template <class Record>
bool SetOptionalRecord(std::u16string_view name, const std::optional<Record>& field, Value& object,
                       Document& document)
{
    if (!field)
        return false;
    Value value(rapidjson::kObjectType);
    field->Write(value, document);
    AppendMember(name, std::move(value), object, document);
    return true;
}

template <class Record>
bool SetRecordList(const std::vector<Record>& list, Value& target, Document& document)
{
    target.SetArray();
    target.Reserve(static_cast<rapidjson::SizeType>(list.size()), document.GetAllocator());
    for (const Record& record : list) {
        Value element(rapidjson::kObjectType);
        if (record.Write(element, document))
            target.PushBack(element, document.GetAllocator());
    }
    return true;
}

template <class Record>
bool SetRecordList(std::u16string_view name, const std::vector<Record>& list, Value& object, Document& document)
{
    Value value;
    SetRecordList(list, value, document);
    AppendMember(name, std::move(value), object, document);
    return true;
}

template <class Record>
bool SetOptionalRecordList(std::u16string_view name, const std::optional<std::vector<Record>>& field, Value& object,
                           Document& document)
{
    return field && SetRecordList(name, *field, object, document);
}

} // namespace jov::cloud::json
