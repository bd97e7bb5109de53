/*
 * Turns in-memory rows and part lists into files on disk by two routes. WriteXlsx hands typed
 * cells to libxlsxwriter, which builds the package itself, while WriteZip and WriteZipWithBlanks
 * store whatever names and bytes they are given, so a package can be wrong on purpose. SheetXml
 * and MinimalWorkbookParts prepare input for the second route: rows go into sheet XML, that into a
 * part list, and the list into a zip writer. The writers check with ASSERT macros, which return
 * from the helper only, so they must return void and their caller carries on after a failed write.
 */
#pragma once

// Workbooks and zip files that the quantity import tests write and read
// back: real workbooks through libxlsxwriter, and hand-made packages for
// the broken cases.

#include <xlsxwriter.h>
#include <zip.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace hl::importexport::test {

// An empty cell, a number or a text.
using XlsxValue = std::variant<std::monostate, double, std::string>;
using XlsxRows = std::vector<std::vector<XlsxValue>>;

struct XlsxSheetContent {
    std::string title;
    // From row 1 and column 1 (cell A1).
    XlsxRows rows;
};

// The title goes into the workbook's core properties when it is not empty.
inline void WriteXlsx(
    const std::filesystem::path& path, const std::vector<XlsxSheetContent>& sheets, const std::string& title = {})
{
    // The library gathers the workbook behind this handle and completes the file only in
    // workbook_close, so nothing can be read back earlier.
    lxw_workbook* workbook = workbook_new(path.string().c_str());
    ASSERT_NE(workbook, nullptr);
    lxw_doc_properties properties {};
    // The properties take a bare pointer; this named copy supplies writable characters that
    // outlive the call.
    std::string titleText = title;
    if (!title.empty()) {
        properties.title = titleText.data();
        workbook_set_properties(workbook, &properties);
    }
    for (const XlsxSheetContent& sheet : sheets) {
        lxw_worksheet* worksheet = workbook_add_worksheet(workbook, sheet.title.c_str());
        // Indexes count from zero here, so rows[2][1] lands in B3, which a one-based reader finds
        // at row 3, column 2. Rows may differ in length.
        for (std::size_t row = 0; row < sheet.rows.size(); ++row) {
            for (std::size_t column = 0; column < sheet.rows[row].size(); ++column) {
                const XlsxValue& value = sheet.rows[row][column];
                // A monostate matches neither branch, so its cell is left out of the sheet instead
                // of being written as a blank.
                if (const auto* number = std::get_if<double>(&value)) {
                    worksheet_write_number(worksheet, lxw_row_t(row), lxw_col_t(column), *number, nullptr);
                } else if (const auto* text = std::get_if<std::string>(&value)) {
                    worksheet_write_string(worksheet, lxw_row_t(row), lxw_col_t(column), text->c_str(), nullptr);
                }
            }
        }
    }
    // Closing also frees the workbook, so the handle must not be used after this line.
    ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
}

// A zip file of the entries (name, contents), deflated at the level.
inline void WriteZip(const std::filesystem::path& path,
    const std::vector<std::pair<std::string, std::string>>& entries, int level = Z_DEFAULT_COMPRESSION)
{
    zipFile zip = zipOpen64(path.string().c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, contents] : entries) {
        ASSERT_EQ(zipOpenNewFileInZip64(
                      zip, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, level, 1),
            ZIP_OK);
        // minizip takes the length as an unsigned int, so an entry's contents must fit in one.
        ASSERT_EQ(zipWriteInFileInZip(zip, contents.data(), unsigned(contents.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    // The central directory, by which readers find the entries, is written only on closing.
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// A zip file of the entries where the named entry gets the count of blanks
// inserted at the offset, deflated as a stream so that it never sits in
// memory whole.
inline void WriteZipWithBlanks(const std::filesystem::path& path,
    const std::vector<std::pair<std::string, std::string>>& entries, const std::string& padded, std::size_t offset,
    std::uint64_t blanks)
{
    zipFile zip = zipOpen64(path.string().c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, contents] : entries) {
        // Entries under other names are written as they are. If no entry has the padded name, the
        // result is an ordinary zip file.
        if (name != padded) {
            ASSERT_EQ(zipOpenNewFileInZip64(
                          zip, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 1, 1),
                ZIP_OK);
            ASSERT_EQ(zipWriteInFileInZip(zip, contents.data(), unsigned(contents.size())), ZIP_OK);
            ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
            continue;
        }
        z_stream stream {};
        // Negative window bits select raw deflate data without the zlib header and trailer, which
        // is the form a zip entry holds.
        ASSERT_EQ(deflateInit2(&stream, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
        std::string compressed;
        // A zip entry carries the checksum of its uncompressed bytes, so it is carried along over
        // everything that is fed in.
        uLong crc = crc32(0, nullptr, 0);
        // Compresses one piece and appends the output. The stream and the checksum continue from
        // call to call, so the pieces must come in the order of the final text.
        const auto feed = [&](const char* data, std::size_t size, int flush) {
            crc = crc32(crc, reinterpret_cast<const Bytef*>(data), uInt(size));
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
            stream.avail_in = uInt(size);
            char out[1 << 16];
            // A full output buffer may mean that more is pending, so deflate runs again until it
            // leaves room. If the output happened to fit exactly, the extra round appends nothing.
            do {
                stream.next_out = reinterpret_cast<Bytef*>(out);
                stream.avail_out = sizeof out;
                deflate(&stream, flush);
                compressed.append(out, sizeof out - stream.avail_out);
            } while (stream.avail_out == 0);
        };
        const std::string chunk(1 << 20, ' ');
        // The offset must not lie beyond the contents, or the remaining size computed for the last
        // piece would wrap around.
        feed(contents.data(), offset, Z_NO_FLUSH);
        for (std::uint64_t left = blanks; left > 0;) {
            // The last chunk may be shorter: 2.5 MiB of blanks go in as 1 MiB, 1 MiB and 0.5 MiB.
            const std::size_t size = std::size_t(std::min<std::uint64_t>(left, chunk.size()));
            feed(chunk.data(), size, Z_NO_FLUSH);
            left -= size;
        }
        // Z_FINISH ends the deflate stream, so this call is needed even when nothing follows the
        // offset.
        feed(contents.data() + offset, contents.size() - offset, Z_FINISH);
        deflateEnd(&stream);
        // The 1 before the last argument opens the entry raw: minizip stores the bytes as given
        // and does not deflate them a second time.
        ASSERT_EQ(zipOpenNewFileInZip2_64(
                      zip, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 1, 1, 1),
            ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, compressed.data(), unsigned(compressed.size())), ZIP_OK);
        // In raw mode minizip never sees the uncompressed data, so the full size and the checksum
        // have to be supplied here.
        ASSERT_EQ(zipCloseFileInZipRaw64(zip, contents.size() + blanks, crc), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// The parts of a minimal workbook with one sheet whose XML is given.
inline std::vector<std::pair<std::string, std::string>> MinimalWorkbookParts(const std::string& sheetXml)
{
    // The relationships lead from the package to xl/workbook.xml and from there, through rId1, to
    // the sheet. There are no shared strings and no core properties, so a sheet must hold its
    // texts itself and the workbook has no title. Keep the sheet part last: a test drops it with
    // pop_back.
    return {
        {"_rels/.rels",
            R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
            R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
            R"(</Relationships>)"},
        {"xl/workbook.xml",
            R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
            R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
            R"(<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
            R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
            R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
            R"(</Relationships>)"},
        {"xl/worksheets/sheet1.xml", sheetXml},
    };
}

// Sheet XML around the rows' XML.
inline std::string SheetXml(const std::string& rows)
{
    // The rows are inserted unescaped and unchecked, so broken XML passes through; an empty string
    // gives an empty sheetData element.
    return R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
           "<sheetData>"
        + rows + "</sheetData></worksheet>";
}

} // namespace hl::importexport::test
