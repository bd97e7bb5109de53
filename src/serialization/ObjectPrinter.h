#pragma once

// Writes a value of any stored kind (texts, numbers, optionals, object
// pointers, sequences, sets and maps) as readable text into a stream. Log
// records naming objects, selections and property changes are made with it.
// A printer is made for one value, used once and dropped; it owns nothing.

#include <cstdint>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace hl::serialization {

// The readable name of a type: demangled where the compiler's names are
// mangled, the platform's own name elsewhere.
std::string GetTypeName(const std::type_info& type);

namespace detail {

template <class T>
concept Streamable = requires(std::ostream& stream, const T& value) { stream << value; };

// Qt's string class and its kin, printed as UTF-8 without this header
// depending on them.
template <class T>
concept Utf8Convertible = requires(const T& value) { value.toUtf8().constData(); };

template <class T>
concept Range = requires(const T& value) {
    std::begin(value);
    std::end(value);
};

template <class T>
concept MapLike = Range<T> && requires {
    typename T::key_type;
    typename T::mapped_type;
};

template <class T>
concept SetLike = Range<T> && requires { typename T::key_type; } && !MapLike<T>;

template <class T>
struct IsOptional : std::false_type {
};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
};

} // namespace detail

class ObjectPrinter {
public:
    explicit ObjectPrinter(std::ostream& stream, std::string lineTerminator = "\n", std::uint64_t indentStep = 2,
        bool quoteStrings = true, bool compact = true);

    // The value at indent 0 and level 0, followed by the line terminator.
    template <class T>
    void Print(const T& value)
    {
        PrintValue(value, 0, m_lineTerminator, 0);
    }

    // Indent is a count of blanks, terminator the text after the value and
    // level the nesting depth (0 for the outermost value).
    template <class T>
    void PrintValue(const T& value, std::uint64_t indent, std::string_view terminator, std::uint64_t level)
    {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            WriteString(std::string_view(value), indent, terminator);
        } else if constexpr (detail::Utf8Convertible<T>) {
            WriteText(value.toUtf8().constData(), indent, terminator);
        } else if constexpr (std::is_same_v<T, bool>) {
            WriteText(value ? "true" : "false", indent, terminator);
        } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
            WriteNull(indent, terminator);
        } else if constexpr (std::is_arithmetic_v<T>) {
            WriteIndent(indent);
            // 8-bit integers are numbers here, not characters.
            m_stream << +value << terminator;
        } else if constexpr (detail::IsOptional<T>::value) {
            if (value) {
                PrintValue(*value, indent, terminator, level);
            } else {
                WriteText("nullopt", indent, terminator);
            }
        } else if constexpr (std::is_pointer_v<T>) {
            if (value == nullptr) {
                WriteNull(indent, terminator);
            } else {
                using Pointee = std::remove_cv_t<std::remove_pointer_t<T>>;
                WriteIndent(indent);
                m_stream << "<" << GetTypeName(typeid(Pointee)) << " at ";
                if constexpr (detail::Streamable<Pointee>) {
                    m_stream << *value;
                } else {
                    m_stream << static_cast<const void*>(value);
                }
                m_stream << ">" << terminator;
            }
        } else if constexpr (detail::MapLike<T>) {
            PrintRange(value, "{", "}", indent, terminator, level, [this, level](const auto& entry) {
                PrintValue(entry.first, 0, "", level + 1);
                m_stream << " : ";
                PrintValue(entry.second, 0, "", level + 1);
            });
        } else if constexpr (detail::SetLike<T>) {
            PrintRange(value, "{", "}", indent, terminator, level,
                [this, level](const auto& element) { PrintValue(element, 0, "", level + 1); });
        } else if constexpr (detail::Range<T>) {
            PrintRange(value, "[", "]", indent, terminator, level,
                [this, level](const auto& element) { PrintValue(element, 0, "", level + 1); });
        } else if constexpr (detail::Streamable<T>) {
            WriteIndent(indent);
            m_stream << value << terminator;
        } else {
            WriteIndent(indent);
            m_stream << "<Object " << GetTypeName(typeid(T)) << ">" << terminator;
        }
    }

    // Indent blanks, the text and the terminator.
    void WriteText(std::string_view text, std::uint64_t indent, std::string_view terminator);
    // Indent blanks, "nullptr" and the terminator.
    void WriteNull(std::uint64_t indent, std::string_view terminator);
    // Indent blanks, the number in decimal and the terminator.
    void WriteInt(int value, std::uint64_t indent, std::string_view terminator);
    // Indent blanks, the text (in double quotes when quoting, not escaped)
    // and the terminator.
    void WriteString(std::string_view text, std::uint64_t indent, std::string_view terminator);

private:
    void WriteIndent(std::uint64_t indent);

    // Inline unless this is the outermost value and the printer is not compact.
    // An outermost container always ends with the printer's line terminator,
    // a nested one with nothing, whatever terminator the caller passed.
    template <class R, class PrintElement>
    void PrintRange(const R& range, std::string_view open, std::string_view close, std::uint64_t indent,
        [[maybe_unused]] std::string_view terminator, std::uint64_t level, PrintElement printElement)
    {
        auto it = std::begin(range);
        const auto end = std::end(range);
        if (m_compact || level > 0) {
            WriteText(open, indent, "");
            for (bool first = true; it != end; ++it, first = false) {
                if (!first) {
                    m_stream << ", ";
                }
                printElement(*it);
            }
            m_stream << close;
            if (level == 0) {
                m_stream << m_lineTerminator;
            }
            return;
        }
        const auto count = std::distance(it, end);
        if (count < 2) {
            WriteText(open, indent, "");
            if (count == 1) {
                printElement(*it);
            }
            WriteText(close, indent, "");
        } else {
            WriteText(open, indent, "\n");
            for (bool first = true; it != end; ++it, first = false) {
                if (!first) {
                    m_stream << ", \n";
                }
                WriteIndent(indent + m_indentStep);
                printElement(*it);
            }
            m_stream << "\n";
            WriteText(close, indent, "");
        }
        m_stream << m_lineTerminator;
    }

    std::ostream& m_stream;
    std::string m_lineTerminator;
    std::uint64_t m_indentStep;
    bool m_quoteStrings;
    bool m_compact;
};

} // namespace hl::serialization
