/*
 * Connects expat's C callbacks to the virtual event operations of one parser object and keeps the
 * position of the current event. Events come in by two ways: from expat during ParseBuffer,
 * through the static handlers and Forward, or from a recorded tape in ReplayTape, which calls the
 * operations directly. The position getters serve both, with m_replaying choosing the source.
 * ResetExpat has to run before ParseBuffer, since it creates expat and installs the handlers.
 */
#include "jovxml/XmlExpatParser.h"

#include "jovsys/jov_logging.h"
#include "jovxml/XmlEventTape.h"
#include "jovxml/XmlExpatEncodings.h"

#include <cstdlib>
#include <cstring>
#include <vector>
#include <utility>

namespace jov {

// The C handlers that expat calls, with the parser object as user data.
// An exception must not cross expat's C frames: it is kept, expat is
// stopped, and ParseBuffer throws it again.
struct XmlExpatHandlers {
    static void XMLCALL Start(void* data, const XML_Char* name, const XML_Char** attributes)
    {
        auto* parser = static_cast<XmlExpatParser*>(data);
        if (parser == nullptr || name == nullptr) {
            jov_logging::DbgChk("XmlExpatParser", __LINE__, "");
            if (parser == nullptr) {
                return;
            }
        }
        // Start tags that only reopen elements are counted off here. With a count of 2 the first
        // two starts vanish and the third is an event; End has no such count, so the end tags of
        // those elements are events.
        if (parser->m_restoredStarts > 0) {
            --parser->m_restoredStarts;
            return;
        }
        Forward(parser, [&] { parser->OnStartElement(name, attributes); });
    }

    static void XMLCALL End(void* data, const XML_Char* name)
    {
        auto* parser = static_cast<XmlExpatParser*>(data);
        if (parser == nullptr) {
            jov_logging::DbgChk("XmlExpatParser", __LINE__, "");
            return;
        }
        Forward(parser, [&] { parser->OnEndElement(name); });
    }

    static void XMLCALL Characters(void* data, const XML_Char* text, int length)
    {
        auto* parser = static_cast<XmlExpatParser*>(data);
        if (parser == nullptr) {
            jov_logging::DbgChk("XmlExpatParser", __LINE__, "");
            return;
        }
        Forward(parser, [&] { parser->OnCharacterData(text, length); });
    }

    static int XMLCALL UnknownEncoding(void* data, const XML_Char* name, XML_Encoding* info)
    {
        auto* parser = static_cast<XmlExpatParser*>(data);
        if (parser == nullptr) {
            jov_logging::DbgChk("XmlExpatParser", __LINE__, "");
            return XML_STATUS_ERROR;
        }
        bool handled = false;
        Forward(parser, [&] { handled = parser->OnUnknownEncoding(name, info); });
        // When the operation throws, handled is still false, so expat gets an error for the
        // encoding.
        return handled ? XML_STATUS_OK : XML_STATUS_ERROR;
    }

    template <class Event> static void Forward(XmlExpatParser* parser, Event event)
    {
        // Expat may still deliver an event or two after it was stopped.
        if (parser->Failed()) {
            return;
        }
        try {
            event();
        } catch (...) {
            parser->Capture(std::current_exception());
        }
    }
};

XmlExpatParser::XmlExpatParser() : m_memory{std::malloc, std::realloc, std::free} { }

XmlExpatParser::~XmlExpatParser()
{
    if (m_parser != nullptr) {
        XML_ParserFree(m_parser);
    }
}

void XmlExpatParser::Reset(const char* encoding)
{
    ResetExpat(encoding);
}

void XmlExpatParser::ResetExpat(const char* encoding)
{
    // The offsets and restored starts go back to zero here, so SetInputStart has to be called
    // after the reset.
    m_lineOffset = 0;
    m_byteOffset = 0;
    m_restoredStarts = 0;
    m_replaying = false;
    if (m_parser == nullptr) {
        m_parser = XML_ParserCreate_MM(encoding, &m_memory, nullptr);
        if (m_parser == nullptr) {
            throw std::bad_alloc();
        }
    } else {
        XML_ParserReset(m_parser, encoding);
    }
    m_error = nullptr;
    // XML_ParserReset clears the element and text handlers and the user data, so they are set
    // again after a reset as well as after creation.
    XML_SetElementHandler(m_parser, &XmlExpatHandlers::Start, &XmlExpatHandlers::End);
    XML_SetCharacterDataHandler(m_parser, &XmlExpatHandlers::Characters);
    XML_SetUserData(m_parser, this);
    XML_SetUnknownEncodingHandler(m_parser, &XmlExpatHandlers::UnknownEncoding, this);
}

bool XmlExpatParser::OnUnknownEncoding(const char* name, XML_Encoding* info)
{
    return FillSingleByteEncoding(name, info);
}

std::uint64_t XmlExpatParser::GetCurrentLineNumber() const
{
    if (m_replaying) {
        return m_eventLine;
    }
    return m_parser != nullptr ? std::uint64_t(XML_GetCurrentLineNumber(m_parser)) + m_lineOffset : 0;
}

std::uint32_t XmlExpatParser::GetCurrentByteIndex() const
{
    if (m_replaying) {
        return static_cast<std::uint32_t>(m_eventByte);
    }
    return m_parser != nullptr ? static_cast<std::uint32_t>(XML_GetCurrentByteIndex(m_parser) + m_byteOffset) : 0;
}

void XmlExpatParser::ReplayTape(const detail::XmlEventTape& tape, std::uint64_t lineBreaks)
{
    // Clears the flag on the way out, also by an exception; otherwise the getters would go on
    // reporting the last tape event.
    struct Replaying {
        bool& flag;
        ~Replaying() { flag = false; }
    } replaying{m_replaying};
    m_replaying = true;
    const char* at = tape.bytes.data();
    const char* const end = at + tape.bytes.size();
    std::vector<const char*> attributes;
    // Name numbers belong to one tape, so anything remembered under an earlier tape's numbers has
    // to go before the first start.
    OnNameNumbering();
    while (at < end) {
        detail::XmlEventTape::Header header;
        // Text of any length may precede a header, which can therefore lie at an unaligned address
        // and is copied out.
        std::memcpy(&header, at, sizeof header);
        at += sizeof header;
        m_eventLine = header.line + lineBreaks;
        m_eventByte = tape.offset + header.byte;
        if (header.kind == detail::XmlEventTape::text) {
            OnCharacterData(at, int(header.count));
            at += header.count;
            continue;
        }
        const char* name = tape.names[header.name].c_str();
        if (header.kind == detail::XmlEventTape::end) {
            OnEndElement(name);
            continue;
        }
        attributes.clear();
        // An attribute is two null-terminated strings, name and value. A count of 2 gives four
        // pointers into the tape plus the closing null, as expat lays them out.
        for (std::uint32_t i = 0; i < 2 * header.count; ++i) {
            attributes.push_back(at);
            at += std::strlen(at) + 1;
        }
        attributes.push_back(nullptr);
        OnNumberedStartElement(name, header.name, attributes.data());
    }
}

void XmlExpatParser::Capture(std::exception_ptr error)
{
    m_error = std::move(error);
    // XML_FALSE makes the stop final: the running parse call returns an error and cannot be
    // resumed.
    XML_StopParser(m_parser, XML_FALSE);
}

XML_Status XmlExpatParser::ParseBuffer(int length, bool isFinal)
{
    const XML_Status status = XML_ParseBuffer(m_parser, length, isFinal ? XML_TRUE : XML_FALSE);
    if (m_error) {
        // The exchange empties m_error before the throw, because Forward drops events while it is
        // set.
        std::rethrow_exception(std::exchange(m_error, nullptr));
    }
    return status;
}

} // namespace jov
