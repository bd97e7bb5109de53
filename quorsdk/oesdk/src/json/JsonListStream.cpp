/*
 * Parses JSON text while diverting the elements of one top-level array to a callback. A handler
 * stands between the parser and the document's builder and routes each event by nesting depth: 1
 * is directly inside the outermost container, 2 directly inside a member's array. Events of list
 * elements go to a small stack builder, which passes on each finished value and then frees it. The
 * document receives the start and end of that array and everything outside it.
 */
#include "json/JsonListStream.h"

#include "json/JsonText.h"

#include <vector>

namespace jov::cloud::json {

namespace {

// Builds one value from parser events in an allocator of its own that is
// emptied after every value.
class StreamedElementBuilder
{
public:
    using Ch = Encoding::Ch;

    void Scalar(Value&& value) { m_stack.push_back(std::move(value)); }
    // Copies the characters into the allocator, so the value does not depend on the parser's
    // buffer.
    void Text(const Ch* s, rapidjson::SizeType length) { m_stack.emplace_back(s, length, m_allocator); }
    void EndObject(rapidjson::SizeType count)
    {
        Value object(rapidjson::kObjectType);
        // The members are the topmost entries, name and value in turn. For {"a":1,"b":2} the stack
        // ends in a, 1, b, 2 and count is 2, so the object takes the last four; entries below
        // belong to containers still open.
        const std::size_t first = m_stack.size() - 2 * static_cast<std::size_t>(count);
        for (std::size_t i = first; i < m_stack.size(); i += 2)
            object.AddMember(m_stack[i], m_stack[i + 1], m_allocator);
        // AddMember has moved the contents out, so these entries are empty shells by now.
        m_stack.resize(first);
        m_stack.push_back(std::move(object));
    }
    void EndArray(rapidjson::SizeType count)
    {
        Value array(rapidjson::kArrayType);
        array.Reserve(count, m_allocator);
        const std::size_t first = m_stack.size() - count;
        for (std::size_t i = first; i < m_stack.size(); ++i)
            array.PushBack(m_stack[i], m_allocator);
        m_stack.resize(first);
        m_stack.push_back(std::move(array));
    }
    // Hands the finished value over and forgets it.
    void Finish(const std::function<void(const Value&)>& onElement)
    {
        // The reference holds only during the call: the value's strings and members live in the
        // allocator emptied below, so a callback must copy what it keeps.
        onElement(m_stack.back());
        m_stack.clear();
        m_allocator.Clear();
    }

private:
    // Declared before the stack and so destroyed after the values that point into it.
    rapidjson::MemoryPoolAllocator<> m_allocator;
    std::vector<Value> m_stack;
};

// Sends the events of the streamed list's elements to the element builder
// and all others to the document.
class ListStreamingHandler
{
public:
    using Ch = Encoding::Ch;

    // The builder, the name and the callback are held by reference or view and must outlive the
    // handler.
    ListStreamingHandler(ValueBuilder& document, std::u16string_view listName,
                         const std::function<void(const Value&)>& onElement)
        : m_document(document), m_listName(listName), m_onElement(onElement) {}

    bool Streamed() const { return m_listSeen && m_streamed; }

    bool Null() { return ScalarValue(Value()); }
    bool Bool(bool b) { return ScalarValue(Value(b)); }
    bool Int(int i) { return ScalarValue(Value(i)); }
    bool Uint(unsigned u) { return ScalarValue(Value(u)); }
    bool Int64(std::int64_t i) { return ScalarValue(Value(i)); }
    bool Uint64(std::uint64_t u) { return ScalarValue(Value(u)); }
    bool Double(double d) { return ScalarValue(Value(d)); }
    bool String(const Ch* s, rapidjson::SizeType length, bool copy)
    {
        if (InElement()) {
            m_element.Text(s, length);
            FinishIfComplete();
            return true;
        }
        TopLevelValue();
        return m_document.String(s, length, copy);
    }
    bool Key(const Ch* s, rapidjson::SizeType length, bool copy)
    {
        if (InElement()) {
            // A name completes no value, so the check for a finished element is left out here.
            m_element.Text(s, length);
            return true;
        }
        // Only names directly in the outermost object count, and only until one match has had its
        // value.
        m_listKeyPending = m_depth == 1 && !m_listSeen && std::u16string_view(s, length) == m_listName;
        return m_document.Key(s, length, copy);
    }
    bool StartObject()
    {
        if (!Enter())
            return false;
        // No start event is needed for elements: the builder assembles a container from the count
        // given at its end.
        if (m_depth > ListDepth + 0 && m_streaming)
            return true;
        TopLevelValue();
        return m_document.StartObject();
    }
    bool EndObject(rapidjson::SizeType count)
    {
        // Lowered first, so the depth is that of the surrounding container: an object element
        // closes from 3 to 2 and still counts as part of the list.
        --m_depth;
        if (m_streaming && m_depth >= ListDepth) {
            m_element.EndObject(count);
            FinishIfComplete();
            return true;
        }
        return m_document.EndObject(count);
    }
    bool StartArray()
    {
        if (!Enter())
            return false;
        if (m_depth > ListDepth && m_streaming)
            return true;
        // Must be read before TopLevelValue, which clears the pending flag.
        const bool list = m_listKeyPending && m_depth == ListDepth;
        TopLevelValue();
        if (list)
            m_streaming = m_streamed = true;
        return m_document.StartArray();
    }
    bool EndArray(rapidjson::SizeType count)
    {
        --m_depth;
        if (m_streaming && m_depth >= ListDepth) {
            m_element.EndArray(count);
            FinishIfComplete();
            return true;
        }
        // The list itself closes, from depth 2 to 1. The document's builder got none of its
        // elements, so it must be told 0 rather than the parser's count.
        if (m_streaming && m_depth == ListDepth - 1) {
            m_streaming = false;
            return m_document.EndArray(0);
        }
        return m_document.EndArray(count);
    }

private:
    // The streamed array is the value of a member of the top-level object.
    static constexpr unsigned ListDepth = 2;

    bool Enter() { return ++m_depth <= MaxJsonDepth; }
    bool InElement() const { return m_streaming && m_depth >= ListDepth; }
    // A value at the top level's member position settles whether the first
    // member of the list's name was an array.
    void TopLevelValue()
    {
        // Any value settles it: in {"items":null,"items":[1]} the null uses up the name "items",
        // and the later array goes to the document as usual.
        if (m_listKeyPending)
            m_listSeen = true;
        m_listKeyPending = false;
    }
    bool ScalarValue(Value&& value)
    {
        if (InElement()) {
            m_element.Scalar(std::move(value));
            FinishIfComplete();
            return true;
        }
        TopLevelValue();
        return PushToDocument(value);
    }
    bool PushToDocument(const Value& value)
    {
        switch (value.GetType()) {
        case rapidjson::kNullType: return m_document.Null();
        case rapidjson::kFalseType: return m_document.Bool(false);
        case rapidjson::kTrueType: return m_document.Bool(true);
        default: break;
        }
        // The narrowest type comes first. A Uint event of 5 reaches the document as Int(5), while
        // 3000000000 stays Uint.
        if (value.IsInt()) return m_document.Int(value.GetInt());
        if (value.IsUint()) return m_document.Uint(value.GetUint());
        if (value.IsInt64()) return m_document.Int64(value.GetInt64());
        if (value.IsUint64()) return m_document.Uint64(value.GetUint64());
        return m_document.Double(value.GetDouble());
    }
    void FinishIfComplete()
    {
        // Depth 2 means no container is open within the element. In [{"a":1},2] the 1 arrives at
        // depth 3 and waits for its object to close; the 2 is complete at once.
        if (m_depth == ListDepth)
            m_element.Finish(m_onElement);
    }

    ValueBuilder& m_document;
    std::u16string_view m_listName;
    const std::function<void(const Value&)>& m_onElement;
    StreamedElementBuilder m_element;
    unsigned m_depth = 0;
    bool m_listKeyPending = false;
    bool m_listSeen = false;
    bool m_streaming = false;
    bool m_streamed = false;
};

} // namespace

rapidjson::ParseResult ParseJsonTextStreamingList(Document& document, std::string_view text,
                                                  std::u16string_view listName,
                                                  const std::function<void(const Value&)>& onElement, bool& streamed)
{
    streamed = false;
    return ParseJsonTextThrough(document, text, [&](ValueBuilder& target, auto parse) {
        ListStreamingHandler handler(target, listName, onElement);
        parse(handler);
        // Read after a failed parse as well: elements may already have gone to the callback by
        // then, so the caller must check the parse result too.
        streamed = handler.Streamed();
    });
}

} // namespace jov::cloud::json
