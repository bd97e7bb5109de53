/*
 * Adds typed fields to JSON objects and fills JSON arrays. The named setters end in AppendMember,
 * and strings go through MakeString, so the text is copied into the document's allocator and the
 * caller's buffers may go away afterwards.
 */
#include "json/JsonWrite.h"

namespace jov::cloud::json {

Value MakeString(std::u16string_view text, Document& document)
{
    // Without a NUL, find gives npos and substr keeps the whole text; a text of a, NUL, b becomes
    // just "a".
    text = text.substr(0, text.find(u'\0'));
    return Value(text.data(), static_cast<rapidjson::SizeType>(text.size()), document.GetAllocator());
}

void AppendMember(std::u16string_view name, Value&& value, Value& object, Document& document)
{
    // AddMember takes over both key and value, and it does not look for an existing name:
    // appending the same name twice gives two members. The target must already be an object.
    Value key(name.data(), static_cast<rapidjson::SizeType>(name.size()), document.GetAllocator());
    object.AddMember(key, value, document.GetAllocator());
}

bool SetOptionalString(std::u16string_view name, const OptionalText& field, Value& object, Document& document)
{
    if (!field)
        return false;
    AppendMember(name, MakeString(*field, document), object, document);
    return true;
}

bool SetOptionalInt64(std::u16string_view name, const std::optional<std::int64_t>& field, Value& object,
                      Document& document)
{
    if (!field)
        return false;
    // The cast wraps negative numbers: -1 is written as 18446744073709551615. The int32 setter
    // below keeps the sign.
    AppendMember(name, Value(static_cast<std::uint64_t>(*field)), object, document);
    return true;
}

bool SetOptionalInt32(std::u16string_view name, const std::optional<std::int32_t>& field, Value& object,
                      Document& document)
{
    if (!field)
        return false;
    AppendMember(name, Value(static_cast<int>(*field)), object, document);
    return true;
}

bool SetOptionalDouble(std::u16string_view name, const std::optional<double>& field, Value& object,
                       Document& document)
{
    if (!field)
        return false;
    // A NaN or infinity is accepted here and only makes WriteJsonText fail later, when the text is
    // produced.
    AppendMember(name, Value(*field), object, document);
    return true;
}

bool SetOptionalBool(std::u16string_view name, const std::optional<bool>& field, Value& object, Document& document)
{
    if (!field)
        return false;
    // The result tells that the field was present, not its value: a present false is written and
    // returns true.
    AppendMember(name, Value(*field), object, document);
    return true;
}

bool SetMarker(std::u16string_view name, bool marker, Value& object, Document& document)
{
    if (!marker)
        return false;
    AppendMember(name, Value(rapidjson::kObjectType), object, document);
    return true;
}

bool SetStringList(const TextList& list, Value& target, Document& document)
{
    target.SetArray();
    target.Reserve(static_cast<rapidjson::SizeType>(list.size()), document.GetAllocator());
    for (const std::u16string& text : list)
        target.PushBack(MakeString(text, document), document.GetAllocator());
    return true;
}

bool SetNumberList(const NumberList& list, Value& target, Document& document)
{
    target.SetArray();
    target.Reserve(static_cast<rapidjson::SizeType>(list.size()), document.GetAllocator());
    for (double number : list)
        target.PushBack(Value(number), document.GetAllocator());
    return true;
}

bool SetStringList(std::u16string_view name, const TextList& list, Value& object, Document& document)
{
    Value value;
    SetStringList(list, value, document);
    AppendMember(name, std::move(value), object, document);
    return true;
}

bool SetOptionalStringList(std::u16string_view name, const OptionalTextList& field, Value& object,
                           Document& document)
{
    // A present but empty list still writes []; only an absent one leaves the member out.
    return field && SetStringList(name, *field, object, document);
}

} // namespace jov::cloud::json
