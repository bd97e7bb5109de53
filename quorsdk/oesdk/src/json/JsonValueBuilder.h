#pragma once

#include "json/JsonTypes.h"

#include <cstdint>
#include <vector>

namespace jov::cloud::json {

// Builds one JSON value from reader events in a document's allocator. The
// parse keeps its own stack of values instead of the document's, whose
// library code does arithmetic on a null pointer before its first push.
class ValueBuilder
{
public:
    using Ch = Encoding::Ch;

    explicit ValueBuilder(Document::AllocatorType& allocator) : m_allocator(allocator) {}

    bool Null() { return Push(Value()); }
    bool Bool(bool b) { return Push(Value(b)); }
    bool Int(int i) { return Push(Value(i)); }
    bool Uint(unsigned u) { return Push(Value(u)); }
    bool Int64(std::int64_t i) { return Push(Value(i)); }
    bool Uint64(std::uint64_t u) { return Push(Value(u)); }
    bool Double(double d) { return Push(Value(d)); }
    bool String(const Ch* s, rapidjson::SizeType length, bool copy);
    bool Key(const Ch* s, rapidjson::SizeType length, bool copy) { return String(s, length, copy); }
    bool StartObject() { return true; }
    bool EndObject(rapidjson::SizeType count);
    bool StartArray() { return true; }
    bool EndArray(rapidjson::SizeType count);

    // Moves the finished value into `target`; false when no single value
    // was built.
    bool MoveInto(Value& target);

private:
    bool Push(Value&& value);

    Document::AllocatorType& m_allocator;
    std::vector<Value> m_stack;
};

} // namespace jov::cloud::json
