/*
 * Pins the exact text that ObjectPrinter produces for scalars, pointers, containers and types it
 * cannot stream, in compact and multi-line layout. Most checks go through Printed, which runs a
 * fresh printer over one value and returns all it wrote, so the expected strings include the line
 * end. The types in printer_test supply one value with a stream operator, one without, and one
 * converted through toUtf8. The last test calls the single writers in sequence on one printer.
 */
#include "serialization/ObjectPrinter.h"

#include <gtest/gtest.h>

#include <any>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using hl::serialization::GetTypeName;
using hl::serialization::ObjectPrinter;

namespace printer_test {

struct Thing {
    int id;
};

// Stands in Thing's own namespace so that the printer's templates find it by argument-dependent
// lookup.
std::ostream& operator<<(std::ostream& stream, const Thing& thing)
{
    return stream << "<Thing " << thing.id << ">";
}

struct Opaque {
};

// Stands in for Qt's string class.
struct FakeQString {
    struct Bytes {
        // The text is a literal, so the pointer outlives the temporary Bytes that toUtf8 returns.
        const char* constData() const { return "say \"hi\""; }
    };
    Bytes toUtf8() const { return {}; }
};

} // namespace printer_test

namespace {

template <class T>
std::string Printed(const T& value, bool compact = true, bool quote = true)
{
    std::ostringstream stream;
    ObjectPrinter(stream, "\n", 2, quote, compact).Print(value);
    return stream.str();
}

} // namespace

TEST(ObjectPrinter, Scalars)
{
    EXPECT_EQ(Printed(std::string()), "\"\"\n");
    // Quotes are put around the text, but one inside it is written as it is, without an escape.
    EXPECT_EQ(Printed(std::string("a\"b")), "\"a\"b\"\n");
    EXPECT_EQ(Printed(std::string("plain"), true, false), "plain\n");
    EXPECT_EQ(Printed(printer_test::FakeQString()), "say \"hi\"\n");
    EXPECT_EQ(Printed(true), "true\n");
    // A byte comes out as its number, not as the character 'A'.
    EXPECT_EQ(Printed(static_cast<unsigned char>(65)), "65\n");
    EXPECT_EQ(Printed(2.5), "2.5\n");
    EXPECT_EQ(Printed(1.0 / 3.0), "0.333333\n");
    EXPECT_EQ(Printed(std::optional<int>()), "nullopt\n");
    EXPECT_EQ(Printed(std::optional<int>(4)), "4\n");
    EXPECT_EQ(Printed(printer_test::Thing{3}), "<Thing 3>\n");
}

TEST(ObjectPrinter, PointersAndOpaqueValues)
{
    const printer_test::Thing thing{7};
    const printer_test::Thing* null = nullptr;
    EXPECT_EQ(Printed(null), "nullptr\n");
    // The pointee is printed in place of its address, which keeps the text the same from run to
    // run.
    EXPECT_EQ(Printed(&thing), "<printer_test::Thing at <Thing 7>>\n");
    EXPECT_EQ(Printed(printer_test::Opaque()), "<Object printer_test::Opaque>\n");
    EXPECT_EQ(Printed(std::any(1)), "<Object std::any>\n");
}

TEST(ObjectPrinter, ContainersPrintInline)
{
    EXPECT_EQ(Printed(std::vector<double>{1, 2.5, 3}), "[1, 2.5, 3]\n");
    EXPECT_EQ(Printed(std::vector<std::vector<int>>{{1, 2}, {3}}), "[[1, 2], [3]]\n");
    EXPECT_EQ(Printed(std::map<std::string, int>{{"a", 1}, {"b", 2}, {"c", 3}}), "{\"a\" : 1, \"b\" : 2, \"c\" : 3}\n");
    EXPECT_EQ(Printed(std::map<int, int>()), "{}\n");
    EXPECT_EQ(Printed(std::set<std::string>{"x", "y"}, true, false), "{x, y}\n");
    const printer_test::Thing a{1};
    const printer_test::Thing b{2};
    EXPECT_EQ(Printed(std::list<const printer_test::Thing*>{&a, nullptr, &b}),
        "[<printer_test::Thing at <Thing 1>>, nullptr, <printer_test::Thing at <Thing 2>>]\n");
    EXPECT_EQ(Printed(std::map<int, std::vector<int>>{{1, {2}}}), "{1 : [2]}\n");
}

TEST(ObjectPrinter, MultiLineFormOnlyAtTheOutermostLevel)
{
    EXPECT_EQ(Printed(std::vector<int>(), false), "[]\n");
    EXPECT_EQ(Printed(std::vector<int>{5}, false), "[5]\n");
    // Only the outer list breaks its lines. The separator keeps its space, so a blank stands
    // before the line break.
    EXPECT_EQ(Printed(std::vector<std::vector<int>>{{1, 2}, {3}}, false), "[\n  [1, 2], \n  [3]\n]\n");
    std::ostringstream stream;
    // Starting at indent 2 with a step of 4, the brackets stand at column 2 and the elements at 2
    // + 4 = 6.
    ObjectPrinter(stream, "\n", 4, true, false).PrintValue(std::vector<int>{1, 2}, 2, "\n", 0);
    EXPECT_EQ(stream.str(), "  [\n      1, \n      2\n  ]\n");
}

TEST(ObjectPrinter, WritersAndTypeNames)
{
    std::ostringstream stream;
    ObjectPrinter printer(stream);
    // The number is the count of spaces written before the text, and the last argument follows it
    // directly.
    printer.WriteText("{", 3, "");
    printer.WriteNull(0, ";");
    printer.WriteInt(-4, 1, "|");
    printer.WriteString("s", 0, "\n");
    EXPECT_EQ(stream.str(), "   {nullptr; -4|\"s\"\n");
#if defined(__GNUG__)
    EXPECT_EQ(GetTypeName(typeid(printer_test::Thing)), "printer_test::Thing");
    // Only the beginning is compared, because the spelling of the remaining template arguments
    // depends on the standard library.
    EXPECT_EQ(GetTypeName(typeid(std::map<int, int>)).rfind("std::map<int, int", 0), 0u);
#else
    EXPECT_EQ(GetTypeName(typeid(printer_test::Thing)), typeid(printer_test::Thing).name());
#endif
}
