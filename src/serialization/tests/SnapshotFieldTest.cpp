/*
 * Checks how a SnapshotField ties its type, data pointer and size together, and that type numbers,
 * names and sizes stay fixed. The first two tests run the static conversions over known types and
 * over values that must be refused. The others build fields on local byte arrays, or on no data,
 * and check validity, string access and equality.
 */
#include "ExpectFailure.h"

#include "serialization/SnapshotField.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

using hl::serialization::test::ExpectFailure;

using hl::serialization::SnapshotField;

TEST(SnapshotField, TypeNamesAndSizesRoundTrip)
{
    // The numbers are written out instead of taken from the enum, so renumbering a type fails
    // here. Size 0 stands for types without a fixed size, such as string and container, and for
    // null, which has no data.
    const struct {
        SnapshotField::Type type;
        int number;
        const char* name;
        std::uint64_t size;
    } table[] = {
        {SnapshotField::FT_NULL, 0, "null", 0},
        {SnapshotField::FT_BOOL, 1, "bool", 1},
        {SnapshotField::FT_UINT8, 2, "uint8", 1},
        {SnapshotField::FT_INT8, 3, "int8", 1},
        {SnapshotField::FT_UINT16, 4, "uint16", 2},
        {SnapshotField::FT_INT16, 5, "int16", 2},
        {SnapshotField::FT_UINT32, 6, "uint32", 4},
        {SnapshotField::FT_INT32, 7, "int32", 4},
        {SnapshotField::FT_UINT64, 10, "uint64", 8},
        {SnapshotField::FT_INT64, 11, "int64", 8},
        {SnapshotField::FT_FLOAT, 12, "float", 4},
        {SnapshotField::FT_DOUBLE, 13, "double", 8},
        {SnapshotField::FT_STRING, 15, "string", 0},
        {SnapshotField::FT_BINARY, 16, "binary", 0},
        {SnapshotField::FT_CONTAINER, 20, "container", 0},
        {SnapshotField::FT_UUID, 26, "uuid", 16},
        {SnapshotField::FT_DATE, 27, "date", 8},
        {SnapshotField::FT_DURATION, 28, "duration", 8},
        {SnapshotField::FT_COLOR, 29, "color", 4},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(static_cast<int>(row.type), row.number);
        EXPECT_STREQ(SnapshotField::ToString(row.type), row.name);
        // Together with the check above, this shows that a name leads back to the type it came
        // from.
        EXPECT_EQ(SnapshotField::FromString(row.name), row.type);
        EXPECT_EQ(SnapshotField::GetSize(row.type), row.size);
    }
}

TEST(SnapshotField, UnknownTypesAndNamesAreRefused)
{
    // "uint9" and "dote" share the length and the letters a name is filed by
    // with "uint8" and "date".
    for (const char* text : {"Bool", "uint8 ", " uint8", "", "int", "u", "uint9", "dote"}) {
        SCOPED_TRACE(text);
        // Names match exactly: a capital letter, a space at either end or a mere beginning such as
        // "u" is refused.
        ExpectFailure([text] { SnapshotField::FromString(text); }, "false");
    }
    // Numbers in gaps between the known types, such as 8 and 9 between int32 and uint64, and
    // numbers beyond either end, such as 30 and -1.
    for (int number : {8, 9, 14, 17, 21, 25, 30, -1}) {
        SCOPED_TRACE(number);
        const auto type = static_cast<SnapshotField::Type>(number);
        EXPECT_FALSE(SnapshotField::IsValidType(number));
        ExpectFailure([type] { SnapshotField::ToString(type); }, "false");
        ExpectFailure([type] { SnapshotField::GetSize(type); }, "false");
        // Asking an unknown type for its validity ends in a failure, not in a plain false.
        ExpectFailure([type] { SnapshotField("x", type, nullptr, 0).IsValid(); }, "false");
    }
}

TEST(SnapshotField, ValidityFollowsTheType)
{
    const std::uint8_t bytes[16] = {1, 2, 3, 4};
    EXPECT_TRUE(SnapshotField("a", SnapshotField::FT_NULL, nullptr, 0).IsValid());
    // A null field must not have a data pointer, even with size 0.
    EXPECT_FALSE(SnapshotField("a", SnapshotField::FT_NULL, bytes, 0).IsValid());
    EXPECT_TRUE(SnapshotField("a", SnapshotField::FT_UINT16, bytes, 2).IsValid());
    // The size must equal that of the type: a uint16 takes 2 bytes, so 4 are refused although data
    // is there.
    EXPECT_FALSE(SnapshotField("a", SnapshotField::FT_UINT16, bytes, 4).IsValid());
    EXPECT_FALSE(SnapshotField("a", SnapshotField::FT_UINT16, nullptr, 2).IsValid());
    EXPECT_TRUE(SnapshotField("a", SnapshotField::FT_STRING, nullptr, 0).IsValid());
    EXPECT_FALSE(SnapshotField("a", SnapshotField::FT_STRING, nullptr, 3).IsValid());
    // Empty data is expressed by a null pointer with size 0, so a pointer with size 0 is invalid
    // here.
    EXPECT_FALSE(SnapshotField("a", SnapshotField::FT_BINARY, bytes, 0).IsValid());
    // A container is the reverse of the other sized types: it has a size but must have no data
    // pointer.
    EXPECT_TRUE(SnapshotField("a", SnapshotField::FT_CONTAINER, nullptr, 12).IsValid());
    EXPECT_FALSE(SnapshotField("a", SnapshotField::FT_CONTAINER, bytes, 12).IsValid());
    EXPECT_TRUE(SnapshotField("a", SnapshotField::FT_UUID, bytes, 16).IsValid());
}

TEST(SnapshotField, StringViewAndEquality)
{
    const char text[] = "abc";
    const auto* data = reinterpret_cast<const std::uint8_t*>(text);
    // Size 3 leaves out the terminating zero of the array, as the size alone bounds the string.
    const SnapshotField field("s", SnapshotField::FT_STRING, data, 3);
    EXPECT_EQ(field.GetString(), "abc");
    EXPECT_EQ(SnapshotField("s", SnapshotField::FT_STRING, nullptr, 0).GetString(), "");
    // The type decides, not the bytes: the same data under a uint8 field is not readable as a
    // string.
    ExpectFailure([data] { SnapshotField("s", SnapshotField::FT_UINT8, data, 1).GetString(); }, "not a string");
    ExpectFailure([] { SnapshotField("", SnapshotField::FT_NULL, nullptr, 0); }, "field id cannot be empty");

    const char copy[] = "abd";
    const auto* other = reinterpret_cast<const std::uint8_t*>(copy);
    // Both hold "ab" at different addresses, so equality compares the bytes and not the pointers.
    // With size 3 the last letters, c and d, make them differ.
    EXPECT_TRUE(SnapshotField("s", SnapshotField::FT_STRING, data, 2)
        == SnapshotField("s", SnapshotField::FT_STRING, other, 2));
    EXPECT_FALSE(field == SnapshotField("s", SnapshotField::FT_STRING, other, 3));
    // The same bytes under another id, or under another type, make a different field.
    EXPECT_FALSE(field == SnapshotField("t", SnapshotField::FT_STRING, data, 3));
    EXPECT_FALSE(field == SnapshotField("s", SnapshotField::FT_BINARY, data, 3));
    // Containers have no bytes to compare, so their sizes tell them apart: 4 equals 4 but not 5.
    EXPECT_TRUE(SnapshotField("c", SnapshotField::FT_CONTAINER, nullptr, 4)
        == SnapshotField("c", SnapshotField::FT_CONTAINER, nullptr, 4));
    EXPECT_FALSE(SnapshotField("c", SnapshotField::FT_CONTAINER, nullptr, 4)
        == SnapshotField("c", SnapshotField::FT_CONTAINER, nullptr, 5));
}
