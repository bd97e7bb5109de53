#include "restUtils/RegisterForEventsCallback.h"

#include <fs/utf_lenient.h>

#include <cstring>

namespace jov::cloud {

namespace {

// Where the UTF-8 text stops being complete: the start of a last sequence
// whose bytes have not all arrived, else the end.
std::size_t CompleteUtf8Length(const std::string& bytes)
{
    const std::size_t size = bytes.size();
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(bytes[size - back]);
        if ((byte & 0xC0) == 0x80)
            continue;   // a continuation byte: look further back
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? size - back : size;
    }
    return size;
}

} // namespace

std::u16string StreamBlockToText(const void* data, std::size_t elementSize, std::size_t elementCount)
{
    if (!data || elementCount == 0)
        return {};
    if (elementSize == 1)
        return jov::fs::utf8ToUtf16Lenient(static_cast<const char*>(data), elementCount);
    if (elementSize == 2) {
        std::u16string text(elementCount, u'\0');
        std::memcpy(text.data(), data, elementCount * 2);
        return text;
    }
    return {};
}

std::size_t RegisterForEventsCallback::OnDataReceived(const void* data, std::size_t size, std::size_t count)
{
    std::u16string text;
    if (size == 1) {
        m_partialUtf8.append(static_cast<const char*>(data), count);
        const std::size_t complete = CompleteUtf8Length(m_partialUtf8);
        text = StreamBlockToText(m_partialUtf8.data(), 1, complete);
        m_partialUtf8.erase(0, complete);
    } else {
        text = StreamBlockToText(data, size, count);
    }
    if (text.empty())
        return size * count;
    if (AcceptChunk(text)) {
        m_pending += text;
        ProcessEvents();
    } else {
        OnRejectedChunk(text);
    }
    return size * count;
}

} // namespace jov::cloud
