/*
 * Supplies the plain functions that the printer's templates end in: they write straight to the
 * caller's stream, which is held by reference and must outlive the printer. Text goes out as
 * indent, text, terminator, so an empty terminator lets a container continue on the same line.
 */
#include "serialization/ObjectPrinter.h"

#if defined(__GNUG__)
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#endif

namespace hl::serialization {

std::string GetTypeName(const std::type_info& type)
{
#if defined(__GNUG__)
    int status = 0;
    // __cxa_demangle returns memory from malloc, so it must go back through free, not delete. On
    // failure the mangled name is returned below.
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    if (status == 0 && demangled) {
        return demangled.get();
    }
#endif
    return type.name();
}

ObjectPrinter::ObjectPrinter(
    std::ostream& stream, std::string lineTerminator, std::uint64_t indentStep, bool quoteStrings, bool compact)
    : m_stream(stream)
    , m_lineTerminator(std::move(lineTerminator))
    , m_indentStep(indentStep)
    , m_quoteStrings(quoteStrings)
    , m_compact(compact)
{
}

void ObjectPrinter::WriteIndent(std::uint64_t indent)
{
    for (std::uint64_t i = 0; i < indent; ++i) {
        m_stream << ' ';
    }
}

void ObjectPrinter::WriteText(std::string_view text, std::uint64_t indent, std::string_view terminator)
{
    WriteIndent(indent);
    m_stream << text << terminator;
}

void ObjectPrinter::WriteNull(std::uint64_t indent, std::string_view terminator)
{
    WriteText("nullptr", indent, terminator);
}

void ObjectPrinter::WriteInt(int value, std::uint64_t indent, std::string_view terminator)
{
    WriteIndent(indent);
    m_stream << value << terminator;
}

void ObjectPrinter::WriteString(std::string_view text, std::uint64_t indent, std::string_view terminator)
{
    WriteIndent(indent);
    // Only values convertible to a string view come here; those with toUtf8 go through WriteText
    // and get no quotes.
    if (m_quoteStrings) {
        m_stream << '"' << text << '"';
    } else {
        m_stream << text;
    }
    m_stream << terminator;
}

} // namespace hl::serialization
