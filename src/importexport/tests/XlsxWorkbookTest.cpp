/*
 * Checks the workbook reader against files written moments before into a temporary folder.
 * Well-formed books are read and compared cell by cell, with rows and columns counted from 1.
 * Damaged or oversized packages must end in an XlsxError whose text gives the cause, and ReadError
 * turns that exception into a string the tests can match.
 */
#include "XlsxTestFiles.h"

#include "importexport/XlsxWorkbook.h"
#include "utils/TemporaryDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace hl::importexport::detail {
namespace {

using test::XlsxRows;
using ::testing::HasSubstr;

class XlsxWorkbookTest : public ::testing::Test {
protected:
    // Google Test builds a new fixture for each test, so file names need to differ only within one
    // test.
    utils::TemporaryDirectory m_folder;

    std::string PathOf(const std::string& name) const { return (m_folder.GetPath() / name).string(); }

    // The read error of a package of the parts.
    std::string ReadError(const std::string& name, const std::vector<std::pair<std::string, std::string>>& parts)
    {
        // Only XlsxError is caught below; an exception of another type leaves the helper and fails
        // the test.
        test::WriteZip(PathOf(name), parts);
        try {
            XlsxWorkbook workbook(PathOf(name));
        } catch (const XlsxError& error) {
            return error.what();
        }
        // ADD_FAILURE is used because a fatal assertion cannot stand in a function that returns a
        // value. The empty text then fails the caller's substring checks as well.
        ADD_FAILURE() << name << " was read";
        return {};
    }
};

TEST_F(XlsxWorkbookTest, ReadsSheetsInOrderWithTypedCellsAndTheTitle)
{
    // The second row starts with an empty value, the number 0.0 is a real cell, and the unit text
    // has outer whitespace that must survive the round trip.
    test::WriteXlsx(PathOf("book.xlsx"),
        {{"Quantities", XlsxRows {{"Station", "Rock"}, {{}, " m3\n"}, {0.0, 12.5}, {100.0, -3.0}}},
            {"Empty", {}}},
        "Road works");

    const XlsxWorkbook workbook(PathOf("book.xlsx"));

    EXPECT_EQ(workbook.GetTitle(), "Road works");
    ASSERT_EQ(workbook.GetSheets().size(), 2u);
    const XlsxSheet& sheet = workbook.GetSheets()[0];
    EXPECT_EQ(sheet.GetTitle(), "Quantities");
    EXPECT_EQ(sheet.GetHighestRow(), 4);
    EXPECT_EQ(sheet.GetHighestColumn(), 2);
    ASSERT_NE(sheet.FindCell(1, 2), nullptr);
    EXPECT_EQ(sheet.FindCell(1, 2)->type, XlsxCellType::Text);
    EXPECT_EQ(sheet.FindCell(1, 2)->GetTextForm(), "Rock");
    EXPECT_EQ(sheet.FindCell(2, 2)->GetTextForm(), " m3\n");
    EXPECT_EQ(sheet.FindCell(3, 2)->type, XlsxCellType::Number);
    EXPECT_EQ(sheet.FindCell(3, 2)->number, 12.5);
    EXPECT_EQ(sheet.FindCell(3, 2)->GetTextForm(), "12.5");
    EXPECT_EQ(sheet.FindCell(4, 1)->GetTextForm(), "100");
    EXPECT_EQ(sheet.FindCell(4, 2)->number, -3.0);
    EXPECT_EQ(sheet.FindCell(2, 1), nullptr) << "an empty cell is not present";
    EXPECT_EQ(sheet.FindCell(5, 1), nullptr);
    // Two cells each in rows 1, 3 and 4 and one in row 2 make 7; the empty A2 is not counted.
    EXPECT_EQ(sheet.GetCells().size(), 7u);
    // A sheet without cells is still listed, with 0 as its highest row.
    EXPECT_EQ(workbook.GetSheets()[1].GetHighestRow(), 0);
    EXPECT_TRUE(workbook.GetSheets()[1].GetCells().empty());
}

TEST_F(XlsxWorkbookTest, ReadsInlineBooleanAndUnreferencedCells)
{
    // The first cell is placed by its reference C2, the next has none and must become D2. The
    // second row has no number and must become row 3, its only cell starting at column 1.
    test::WriteZip(PathOf("hand.xlsx"),
        test::MinimalWorkbookParts(test::SheetXml(
            R"(<row r="2"><c r="C2" t="inlineStr"><is><t>Soil</t></is></c><c t="b"><v>1</v></c></row>)"
            R"(<row><c><v>7</v></c></row>)")));

    const XlsxWorkbook workbook(PathOf("hand.xlsx"));

    const XlsxSheet& sheet = workbook.GetSheets().at(0);
    EXPECT_EQ(workbook.GetTitle(), "");
    EXPECT_EQ(sheet.FindCell(2, 3)->GetTextForm(), "Soil");
    ASSERT_NE(sheet.FindCell(2, 4), nullptr) << "a cell without reference follows the one before";
    EXPECT_EQ(sheet.FindCell(2, 4)->type, XlsxCellType::Boolean);
    ASSERT_NE(sheet.FindCell(3, 1), nullptr) << "a row without number follows the one before";
    EXPECT_EQ(sheet.FindCell(3, 1)->number, 7.0);
}

TEST_F(XlsxWorkbookTest, BrokenOrHostileFilesFailWithAnErrorNamingTheFile)
{
    // The temporary stream is flushed and closed at the end of this statement, before the file is
    // read.
    std::ofstream(PathOf("text.xlsx")) << "not a zip archive";
    EXPECT_THROW(
        {
            try {
                XlsxWorkbook workbook(PathOf("text.xlsx"));
            } catch (const XlsxError& error) {
                EXPECT_THAT(error.what(), HasSubstr(PathOf("text.xlsx")));
                // Rethrowing lets EXPECT_THROW check the type after the message has been checked
                // here.
                throw;
            }
        },
        XlsxError);

    struct Case {
        std::string name;
        std::string sheetXml;
        // A piece of text that the error must contain besides the path.
        std::string reason;
    };
    // The cut at 150 characters falls just after the "</" of the closing sheetData tag, so the XML
    // ends inside a tag. XFE is column 24 * 676 + 6 * 26 + 5 = 16385, one past the last column
    // XFD, and 1048577 is one past the last row. The entity b would expand to 4 * 10 = 40
    // characters, yet the declaration alone must be refused or reported. The last case asks for
    // shared string 4 in a package that has none.
    const std::vector<Case> cases {
        {"cut.xlsx", test::SheetXml(R"(<row r="1"><c r="A1"><v>1</v></c></row>)").substr(0, 150), "sheet1.xml"},
        {"column.xlsx", test::SheetXml(R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)"), "XFE1"},
        {"row.xlsx", test::SheetXml(R"(<row r="1048577"><c r="A1048577"><v>1</v></c></row>)"), "1048577"},
        {"entities.xlsx",
            R"(<?xml version="1.0"?><!DOCTYPE w [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;">]>)"
            R"(<worksheet><sheetData><row r="1"><c r="A1" t="str"><v>&b;</v></c></row></sheetData></worksheet>)",
            "entity"},
        {"string.xlsx", test::SheetXml(R"(<row r="1"><c r="A1" t="s"><v>4</v></c></row>)"), "shared string"},
    };
    for (const Case& c : cases) {
        const std::string error = ReadError(c.name, test::MinimalWorkbookParts(c.sheetXml));
        EXPECT_THAT(error, HasSubstr(PathOf(c.name))) << c.name;
        EXPECT_THAT(error, HasSubstr(c.reason)) << c.name;
    }

    auto parts = test::MinimalWorkbookParts(test::SheetXml(""));
    // Drops the sheet part while the workbook's relationships still point to it.
    parts.pop_back();
    EXPECT_THAT(ReadError("nosheet.xlsx", parts), HasSubstr("missing"));
}

TEST_F(XlsxWorkbookTest, AnEntryInflatingPastTheLimitFailsTheRead)
{
    // Blanks compress a thousandfold; the sheet XML stays valid as it grows.
    const std::string sheetXml = test::SheetXml("");
    // 257 MiB is one more than the limit named in the expected message. The blanks go between the
    // worksheet and sheetData tags, where XML allows whitespace, so the size is the only thing
    // wrong.
    test::WriteZipWithBlanks(PathOf("bomb.xlsx"), test::MinimalWorkbookParts(sheetXml), "xl/worksheets/sheet1.xml",
        sheetXml.find("<sheetData>"), 257ull * 1024 * 1024);

    try {
        XlsxWorkbook workbook(PathOf("bomb.xlsx"));
        // FAIL records the failure and returns; it does not throw, so the handler below does not
        // see it.
        FAIL() << "the workbook was read";
    } catch (const XlsxError& error) {
        EXPECT_THAT(error.what(), HasSubstr("256 MB"));
    }
}

} // namespace
} // namespace hl::importexport::detail
