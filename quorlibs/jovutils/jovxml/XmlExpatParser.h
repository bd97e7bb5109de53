#pragma once

// An object face on one expat parser: it installs the handlers and forwards
// expat's UTF-8 events to virtual operations. Besides what expat reads
// itself, documents in "Windows-1252", "Windows-1251" and "ISO-8859-2" are
// accepted.
//
// An exception thrown by an event operation stops expat and leaves the
// parse call of the derived class as it was thrown.

#include "jovsys/jov_exception.h"

#include <expat.h>

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

namespace jov {

namespace detail {
struct XmlEventTape;
}

class XmlExpatParser {
public:
    // Thrown to end a parse early; the parse then counts as a success.
    class StopParseException : public jov_core::runtime_exception, public std::runtime_error {
    public:
        StopParseException() : std::runtime_error("") { }
    };

    XmlExpatParser();
    XmlExpatParser(const XmlExpatParser&) = delete;
    XmlExpatParser& operator=(const XmlExpatParser&) = delete;
    virtual ~XmlExpatParser();

    // Creates the parser on first use, resets it later. Without an encoding
    // name expat follows the declaration or byte-order mark.
    virtual void Reset(const char* encoding);

    virtual void OnStartElement(const char* name, const char** attributes) = 0;
    // A start handed on from a tape, whose names are numbered: the same
    // number, the same name, until OnNameNumbering starts them again.
    virtual void OnNumberedStartElement(const char* name, std::uint32_t, const char** attributes)
    {
        OnStartElement(name, attributes);
    }
    virtual void OnNameNumbering() { }
    virtual void OnEndElement(const char* name) = 0;
    virtual void OnCharacterData(const char* text, int length) = 0;
    // Fills expat's map for the three extra encodings; false for others.
    virtual bool OnUnknownEncoding(const char* name, XML_Encoding* info);

    // Of the event being handled, also while a tape is handed on, and in
    // the whole document when expat reads only the rest of it.
    std::uint64_t GetCurrentLineNumber() const;
    std::uint32_t GetCurrentByteIndex() const;

protected:
    XML_Parser GetParser() const { return m_parser; }
    // Creates or resets expat only, with this parser's handlers.
    void ResetExpat(const char* encoding);
    // Hands the recorded events on to the event operations; the chunk
    // starts after `lineBreaks` line ends of the document. An exception of
    // an event operation leaves here as it was thrown.
    void ReplayTape(const detail::XmlEventTape& tape, std::uint64_t lineBreaks);
    // For expat reading the document from within: the line ends and bytes
    // before what it is given, and how many of the start tags it is given
    // first only restore the open elements and are no events.
    void SetInputStart(std::uint64_t lineBreaks, std::int64_t byteOffset, std::uint32_t restoredStarts)
    {
        m_lineOffset = lineBreaks;
        m_byteOffset = byteOffset;
        m_restoredStarts = restoredStarts;
    }
    // XML_ParseBuffer; an exception that an event operation threw during
    // the call is thrown again here.
    XML_Status ParseBuffer(int length, bool isFinal);

    std::uint64_t m_inputSize = 0;

private:
    friend struct XmlExpatHandlers;
    // Keeps an event's exception until expat has returned.
    void Capture(std::exception_ptr error);
    bool Failed() const { return static_cast<bool>(m_error); }

    XML_Parser m_parser = nullptr;
    XML_Memory_Handling_Suite m_memory;
    std::uint64_t m_lineOffset = 0;
    std::int64_t m_byteOffset = 0;
    std::uint32_t m_restoredStarts = 0;
    // The event of a tape being handed on.
    bool m_replaying = false;
    std::uint64_t m_eventLine = 0;
    std::uint64_t m_eventByte = 0;
    std::exception_ptr m_error;
};

} // namespace jov
