/*
 * Loads a whole workbook into memory while the XlsxWorkbook constructor runs. Package opens the
 * zip archive and streams one XML part at a time through expat into an XmlHandler, and each
 * handler collects what its kind of part holds. The path leads from the package relationships to
 * the workbook part, from there to its own relationships and the shared strings, and last to the
 * sheets. The strings have to be complete before the first sheet, because cells refer to them by
 * index. XlsxSheet then sorts the cells and indexes them by row, so that FindCell searches a
 * single row.
 */
#include "importexport/XlsxWorkbook.h"

#include "fs/UnzipArchive.h"
#include "jovtext/JovString.h"

#include <expat.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>

namespace hl::importexport::detail {

namespace {

// No part of a workbook is allowed to inflate beyond this.
constexpr std::uint64_t MaxEntryBytes = 256ull * 1024 * 1024;
// Column 16384 is XFD: X, F and D count 24, 6 and 4, and 24 * 676 + 6 * 26 + 4 = 16384. Both
// limits are inclusive, as rows and columns count from 1.
constexpr std::int32_t MaxRow = 1048576;
constexpr std::int32_t MaxColumn = 16384;

[[noreturn]] void Fail(const std::string& path, const std::string& reason)
{
    throw XlsxError("Cannot read the workbook " + path + ": " + reason);
}

// The element or attribute name without its prefix.
std::string_view LocalName(const XML_Char* name)
{
    // The parser is created without namespace handling, so names arrive with the prefix the
    // document chose: "r:id" and "id" both give "id".
    const std::string_view text(name);
    const std::size_t colon = text.find(':');
    return colon == std::string_view::npos ? text : text.substr(colon + 1);
}

// The array holds name and value in turn and ends with a null name, hence the step of two. The
// result points into the parser's memory and holds only during the callback, so callers copy what
// they keep.
const char* FindAttribute(const XML_Char** attributes, std::string_view name)
{
    for (const XML_Char** a = attributes; *a != nullptr; a += 2) {
        if (LocalName(a[0]) == name) {
            return a[1];
        }
    }
    return nullptr;
}

// The receiver of one part's XML events.
class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    // The declared size of the part, before its first event.
    virtual void Begin(std::uint64_t) { }
    // Names and attributes are valid only during the call.
    virtual void Start(std::string_view name, const XML_Char** attributes) = 0;
    virtual void End(std::string_view name) = 0;
    // One run of text may come in several pieces, and a piece has no terminating zero: handlers
    // append by length and take the text as complete only at the end tag.
    virtual void Text(const XML_Char* text, int length) = 0;
};

// Owns the open archive and runs one parse at a time on it. Failures of the archive, the XML and
// the handlers all leave Parse as an XlsxError that names the workbook, except for lack of memory
// in Parse itself.
class Package {
public:
    explicit Package(const std::string& path)
        : m_path(path)
    {
        const jov_text::CJovStringW wide(path.c_str(), jov::text_traits::cpUtf8);
        if (!m_zip.Open(wide.GetString()) || !m_zip.ReadEntries(false)) {
            Fail(m_path, "it is not a workbook (no zip archive)");
        }
    }

    ~Package() { m_zip.Close(); }

    bool Has(const std::string& entry) const
    {
        std::size_t index = 0;
        return m_zip.FindEntry(ToWide(entry).c_str(), index);
    }

    // Streams the entry through the handler; false when there is no such
    // entry.
    bool Parse(const std::string& entry, XmlHandler& handler)
    {
        std::size_t index = 0;
        if (!m_zip.FindEntry(ToWide(entry).c_str(), index)) {
            return false;
        }
        // The declared size refuses an oversized part before anything is inflated. The loop below
        // counts the real bytes too, because the declaration need not match the data.
        if (m_zip.GetEntries()[index].info.uncompressed_size > MaxEntryBytes) {
            Fail(m_path, entry + " is larger than 256 MB");
        }
        if (!m_zip.OpenEntry(index)) {
            Fail(m_path, "cannot open " + entry);
        }
        // A null encoding leaves it to the document's own declaration or byte order mark. The
        // smart pointer frees the parser on the throwing paths as well.
        const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(
            XML_ParserCreate(nullptr), &XML_ParserFree);
        if (!parser) {
            throw std::bad_alloc();
        }
        // Called directly and not through Guard: no parser frame is on the stack yet, so an
        // exception may simply propagate. The size is only what the archive declares.
        handler.Begin(m_zip.GetEntries()[index].info.uncompressed_size);
        // The parser keeps a pointer to this local, which has to stay in place until the last
        // XML_ParseBuffer call.
        Context context {handler, parser.get(), {}};
        XML_SetUserData(parser.get(), &context);
        XML_SetElementHandler(parser.get(), &OnStart, &OnEnd);
        XML_SetCharacterDataHandler(parser.get(), &OnText);
        // The parse stops at the declaration itself, before any reference to the entity could be
        // expanded.
        XML_SetEntityDeclHandler(parser.get(), &OnEntity);
        XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);

        std::uint64_t total = 0;
        for (;;) {
            // The archive inflates straight into the parser's own buffer, which saves a copy. A
            // buffer has to be fetched anew before each read.
            void* buffer = XML_GetBuffer(parser.get(), BufferSize);
            if (buffer == nullptr) {
                throw std::bad_alloc();
            }
            const int read = m_zip.ReadCurrentEntry(buffer, BufferSize);
            if (read < 0) {
                Fail(m_path, entry + " is damaged");
            }
            total += std::uint64_t(read);
            if (total > MaxEntryBytes) {
                Fail(m_path, entry + " is larger than 256 MB");
            }
            // The empty read at the end of the entry is still passed on, as the final block: only
            // then does the parser report a document that breaks off with open elements. That is
            // why the loop is left after this call and not before it.
            if (XML_ParseBuffer(parser.get(), read, read == 0) != XML_STATUS_OK) {
                // A parse stopped by a handler also ends here, with a parser error that says only
                // that it was aborted, so the recorded reason goes first.
                if (!context.error.empty()) {
                    Fail(m_path, entry + ": " + context.error);
                }
                Fail(m_path,
                    entry + ": " + XML_ErrorString(XML_GetErrorCode(parser.get())) + " at line "
                        + std::to_string(XML_GetCurrentLineNumber(parser.get())));
            }
            if (read == 0) {
                break;
            }
        }
        return true;
    }

    // Stops the parse from a handler with the reason.
    static void Stop(XML_Parser parser, const std::string& reason)
    {
        auto* context = static_cast<Context*>(XML_GetUserData(parser));
        // The first reason wins, as later ones may only follow from it.
        if (context->error.empty()) {
            context->error = reason;
        }
        // XML_FALSE makes the stop final, so XML_ParseBuffer returns an error and Parse raises the
        // reason.
        XML_StopParser(parser, XML_FALSE);
    }

private:
    static constexpr int BufferSize = 1 << 16;

    // What the C callbacks reach through the parser's user data. An empty error means that the
    // parse goes on.
    struct Context {
        XmlHandler& handler;
        XML_Parser parser;
        std::string error;
    };

    static std::u16string ToWide(const std::string& entry)
    {
        const jov_text::CJovStringW wide(entry.c_str(), jov::text_traits::cpUtf8);
        return std::u16string(wide.GetString(), std::size_t(wide.GetLength()));
    }

    static void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes)
    {
        Guard(data, [&](XmlHandler& handler) { handler.Start(LocalName(name), attributes); });
    }

    static void XMLCALL OnEnd(void* data, const XML_Char* name)
    {
        Guard(data, [&](XmlHandler& handler) { handler.End(LocalName(name)); });
    }

    static void XMLCALL OnText(void* data, const XML_Char* text, int length)
    {
        Guard(data, [&](XmlHandler& handler) { handler.Text(text, length); });
    }

    // No exception may pass through the parser's C frames: it stops the
    // parse and is raised again once the parser returns.
    template <class F>
    static void Guard(void* data, const F& call)
    {
        auto* context = static_cast<Context*>(data);
        // The parser may still deliver an event or two after it was stopped; they must not reach a
        // handler that has already failed.
        if (!context->error.empty()) {
            return;
        }
        try {
            call(context->handler);
        } catch (const XlsxError& error) {
            Stop(context->parser, error.what());
        } catch (const std::exception& error) {
            Stop(context->parser, error.what());
        }
    }

    static void XMLCALL OnEntity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
        const XML_Char*, const XML_Char*, const XML_Char*)
    {
        Stop(static_cast<Context*>(data)->parser, "entity declarations are not allowed");
    }

    std::string m_path;
    // Mutable because the const Has searches the archive through it.
    mutable CUnZipArchive m_zip;
};

// The relationships of one part: id to the target's entry name.
class RelationshipsHandler : public XmlHandler {
public:
    // The folder is empty or ends with a slash, as FolderOf returns it, because Resolve puts the
    // target directly behind it.
    explicit RelationshipsHandler(std::string folder)
        : m_folder(std::move(folder))
    {
    }

    void Start(std::string_view name, const XML_Char** attributes) override
    {
        if (name != "Relationship") {
            return;
        }
        const char* id = FindAttribute(attributes, "Id");
        const char* type = FindAttribute(attributes, "Type");
        const char* target = FindAttribute(attributes, "Target");
        if (id == nullptr || target == nullptr) {
            return;
        }
        const std::string entry = Resolve(target);
        // With a repeated id the last target stays, whereas byType below keeps the first of a
        // type.
        targets[id] = entry;
        if (type != nullptr) {
            const std::string_view kind(type);
            const std::size_t slash = kind.rfind('/');
            byType.emplace(std::string(slash == std::string_view::npos ? kind : kind.substr(slash + 1)), entry);
        }
    }
    void End(std::string_view) override { }
    void Text(const XML_Char*, int) override { }

    std::map<std::string, std::string> targets;
    // The last word of the type ("officeDocument", "sharedStrings") to the
    // first target of that type.
    std::map<std::string, std::string> byType;

private:
    // A target relative to the part's folder, or from the package root with
    // a leading slash; ".." steps up.
    std::string Resolve(std::string_view target) const
    {
        // In the folder "xl/", the target "../docProps/core.xml" makes the path
        // "xl/../docProps/core.xml"; ".." drops "xl" again and the result is "docProps/core.xml".
        // The result has no leading slash, which is the form the entries are looked up in.
        std::vector<std::string> parts;
        std::string path = target.starts_with('/') ? std::string(target.substr(1)) : m_folder + std::string(target);
        std::size_t begin = 0;
        while (begin <= path.size()) {
            // Without a further slash the part runs to the end of the path, and begin then passes
            // the size and ends the loop.
            const std::size_t end = std::min(path.find('/', begin), path.size());
            const std::string part = path.substr(begin, end - begin);
            if (part == "..") {
                // A ".." at the root has nothing to drop and is ignored.
                if (!parts.empty()) {
                    parts.pop_back();
                }
            } else if (!part.empty() && part != ".") {
                parts.push_back(part);
            }
            begin = end + 1;
        }
        std::string result;
        for (const std::string& part : parts) {
            result += (result.empty() ? "" : "/") + part;
        }
        return result;
    }

    std::string m_folder;
};

// Keeps the slash: "xl/workbook.xml" gives "xl/", and an entry at the root gives an empty string.
std::string FolderOf(const std::string& entry)
{
    const std::size_t slash = entry.rfind('/');
    return slash == std::string::npos ? std::string() : entry.substr(0, slash + 1);
}

// The relationships of "xl/workbook.xml" are in "xl/_rels/workbook.xml.rels".
std::string RelationshipsOf(const std::string& entry)
{
    const std::size_t slash = entry.rfind('/');
    const std::string name = slash == std::string::npos ? entry : entry.substr(slash + 1);
    return FolderOf(entry) + "_rels/" + name + ".rels";
}

// Collects the sheets in document order, which becomes the order of the workbook's sheets. Where a
// sheet's cells are stored is known only through its relationship id.
class WorkbookHandler : public XmlHandler {
public:
    struct Sheet {
        std::string name;
        std::string relationship;
    };

    void Start(std::string_view name, const XML_Char** attributes) override
    {
        if (name == "sheet") {
            const char* title = FindAttribute(attributes, "name");
            // Finds "r:id" by its local name; "sheetId" is a different name and does not match.
            const char* id = FindAttribute(attributes, "id");
            sheets.push_back({title != nullptr ? title : "", id != nullptr ? id : ""});
        }
    }
    void End(std::string_view) override { }
    void Text(const XML_Char*, int) override { }

    std::vector<Sheet> sheets;
};

// The text of every string item; phonetic runs are left out.
class SharedStringsHandler : public XmlHandler {
public:
    void Start(std::string_view name, const XML_Char**) override
    {
        if (name == "si") {
            m_current.clear();
            m_inItem = true;
        } else if (name == "rPh") {
            // Text inside a phonetic run is skipped until the count is back at 0.
            ++m_phonetic;
        } else if (name == "t" && m_inItem && m_phonetic == 0) {
            m_inText = true;
        }
    }
    void End(std::string_view name) override
    {
        if (name == "si") {
            // A cell refers to a string by its position, so an empty item is stored too; leaving
            // it out would shift all that follow. An item with several formatted runs has several
            // "t" elements, which are joined into one string.
            strings.push_back(std::move(m_current));
            m_current.clear();
            m_inItem = false;
        } else if (name == "rPh") {
            --m_phonetic;
        } else if (name == "t") {
            m_inText = false;
        }
    }
    void Text(const XML_Char* text, int length) override
    {
        if (m_inText) {
            m_current.append(text, std::size_t(length));
        }
    }

    std::vector<std::string> strings;

private:
    std::string m_current;
    bool m_inItem = false;
    bool m_inText = false;
    int m_phonetic = 0;
};

// Takes the text directly inside "title" elements. Any other start tag, and any end tag, switches
// the collecting off.
class CoreHandler : public XmlHandler {
public:
    void Start(std::string_view name, const XML_Char**) override { m_inTitle = name == "title"; }
    void End(std::string_view) override { m_inTitle = false; }
    void Text(const XML_Char* text, int length) override
    {
        if (m_inTitle) {
            title.append(text, std::size_t(length));
        }
    }

    std::string title;

private:
    bool m_inTitle = false;
};

// "B12" as row 12, column 2; throws for a reference outside the sheet.
void ParseReference(std::string_view reference, std::int32_t& row, std::int32_t& column)
{
    std::size_t i = 0;
    std::int64_t col = 0;
    // The letters are digits from 1 to 26: "AA" is 1 * 26 + 1 = 27. The bound on col ends the loop
    // before a long run of letters can overflow: "ZZZZ" stops at "ZZZ" (18278), and the check
    // below refuses it.
    while (i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z' && col <= MaxColumn) {
        col = col * 26 + (reference[i] - 'A' + 1);
        ++i;
    }
    std::int64_t r = 0;
    const auto [end, error] = std::from_chars(reference.data() + i, reference.data() + reference.size(), r);
    // The number has to take up the whole rest, so "B", "B0", "B1x" and "$B$1" are all refused.
    // The outputs are set only after this check.
    if (col == 0 || col > MaxColumn || error != std::errc() || end != reference.data() + reference.size() || r < 1
        || r > MaxRow) {
        throw XlsxError("the cell reference \"" + std::string(reference) + "\" lies outside A1:XFD1048576");
    }
    row = std::int32_t(r);
    column = std::int32_t(col);
}

// Turns a sheet's events into cells in document order; sorting and duplicates are left to
// XlsxSheet. m_row and m_column follow the last position, so that rows and cells without a
// reference can be placed after it.
class SheetHandler : public XmlHandler {
public:
    explicit SheetHandler(const std::vector<std::string>& strings)
        : m_strings(strings)
    {
    }

    // Reserves room from the declared size: 32 MB gives 1,048,576 cells. It is only an estimate,
    // and the vector still grows beyond it.
    void Begin(std::uint64_t size) override
    {
        // A stored number cell takes some 30 bytes at least.
        cells.reserve(std::size_t(std::min<std::uint64_t>(size / 32, 1u << 24)));
    }

    void Start(std::string_view name, const XML_Char** attributes) override
    {
        if (name == "c") {
            m_inCell = true;
            m_hasValue = false;
            m_hasFormula = false;
            m_value.clear();
            m_formula.clear();
            m_kind = 'n';
            // Without a reference the cell stands to the right of the previous one: after C5 comes
            // D5. A reference replaces both row and column.
            std::int32_t row = m_row;
            std::int32_t column = m_column + 1;
            for (const XML_Char** a = attributes; *a != nullptr; a += 2) {
                if (std::strcmp(a[0], "r") == 0) {
                    ParseReference(a[1], row, column);
                } else if (std::strcmp(a[0], "t") == 0) {
                    m_kind = KindOf(a[1]);
                }
            }
            // Catches the implied positions, which ParseReference never saw: a cell before any row
            // has row 0, and one after XFD has column 16385.
            if (row < 1 || column > MaxColumn) {
                throw XlsxError("a cell lies outside A1:XFD1048576");
            }
            m_row = row;
            m_column = column;
        } else if (name == "row") {
            std::int32_t row = m_row + 1;
            if (const char* r = FindAttribute(attributes, "r")) {
                std::int64_t value = 0;
                const std::string_view text(r);
                const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
                if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > MaxRow) {
                    throw XlsxError("the row number \"" + std::string(text) + "\" lies outside 1 to 1048576");
                }
                row = std::int32_t(value);
            }
            if (row > MaxRow) {
                throw XlsxError("a row lies beyond row 1048576");
            }
            m_row = row;
            // The first cell of the row without a reference thus lands in column 1.
            m_column = 0;
        } else if (m_inCell && (name == "v" || (name == "t" && m_kind == 'i'))) {
            // "t" counts only in an inline string. An empty "v" still sets m_hasValue, so the cell
            // is kept with empty text.
            m_inValue = true;
            m_hasValue = true;
        } else if (m_inCell && name == "f") {
            m_inFormula = true;
            m_hasFormula = true;
        }
    }

    void End(std::string_view name) override
    {
        if (name == "c") {
            // A stored value goes before the formula, whose text is used only when there is none.
            // A cell with neither, such as one that only carries a style, is dropped.
            if (m_hasValue) {
                AddCell();
            } else if (m_hasFormula) {
                XlsxCell cell;
                cell.row = m_row;
                cell.column = m_column;
                cell.type = XlsxCellType::Formula;
                cell.text = "=" + m_formula;
                cells.push_back(std::move(cell));
            }
            m_inCell = false;
        } else if (name == "v" || name == "t") {
            m_inValue = false;
        } else if (name == "f") {
            m_inFormula = false;
        }
    }

    void Text(const XML_Char* text, int length) override
    {
        if (m_inValue) {
            m_value.append(text, std::size_t(length));
        } else if (m_inFormula) {
            m_formula.append(text, std::size_t(length));
        }
    }

    std::vector<XlsxCell> cells;

private:
    static char KindOf(std::string_view type)
    {
        if (type == "s") {
            return 's';
        }
        if (type == "inlineStr") {
            return 'i';
        }
        // The string result of a formula and a date in text form are both kept as written.
        if (type == "str" || type == "d") {
            return 't';
        }
        if (type == "b") {
            return 'b';
        }
        if (type == "e") {
            return 'e';
        }
        // A missing or unknown type is tried as a number; AddCell falls back to text when it is
        // none.
        return 'n';
    }

    void AddCell()
    {
        XlsxCell cell;
        cell.row = m_row;
        cell.column = m_column;
        switch (m_kind) {
        case 'n': {
            // Blanks are trimmed by hand because from_chars does not skip them.
            const std::size_t first = m_value.find_first_not_of(" \t\r\n");
            const char* begin = m_value.data() + (first == std::string::npos ? m_value.size() : first);
            const char* end = m_value.data() + m_value.size();
            while (end > begin && std::strchr(" \t\r\n", end[-1]) != nullptr) {
                --end;
            }
            const auto [at, error] = std::from_chars(begin, end, cell.number);
            // Only a value read to its end is a number: " 12.5 " gives 12.5, while "12 kg" stays
            // text, with its blanks.
            if (error != std::errc() || at != end || begin == end) {
                cell.type = XlsxCellType::Text;
                cell.text = m_value;
            } else {
                cell.type = XlsxCellType::Number;
            }
            break;
        }
        case 's': {
            std::size_t index = 0;
            const auto [at, error] = std::from_chars(m_value.data(), m_value.data() + m_value.size(), index);
            // Indices count from 0, so with two strings only 0 and 1 exist. The exception is
            // caught by Guard and reported with the path and the entry.
            if (error != std::errc() || index >= m_strings.size()) {
                throw XlsxError("a cell names the shared string \"" + m_value + "\", which does not exist");
            }
            cell.type = XlsxCellType::Text;
            cell.text = m_strings[index];
            break;
        }
        case 'b':
            cell.type = XlsxCellType::Boolean;
            cell.text = m_value == "1" || m_value == "true" ? "TRUE" : "FALSE";
            break;
        case 'e':
            cell.type = XlsxCellType::Error;
            cell.text = m_value;
            break;
        // Inline strings ('i') and plain text ('t') need no conversion.
        default:
            cell.type = XlsxCellType::Text;
            cell.text = m_value;
            break;
        }
        cells.push_back(std::move(cell));
    }

    // Refers to the caller's list, which must outlive the handler and be complete before the
    // parse.
    const std::vector<std::string>& m_strings;
    std::int32_t m_row = 0;
    std::int32_t m_column = 0;
    std::string m_value;
    char m_kind = 'n';
    bool m_inCell = false;
    bool m_inValue = false;
    bool m_hasValue = false;
    bool m_inFormula = false;
    bool m_hasFormula = false;
    std::string m_formula;
};

} // namespace

std::string XlsxCell::GetTextForm() const
{
    if (type != XlsxCellType::Number) {
        return text;
    }
    char buffer[32];
    // The shortest digits that read back as the same number, whatever the locale. The exponent
    // form is taken where it is shorter: a floating-point 100000 becomes "1e+05".
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

XlsxSheet::XlsxSheet(std::string title, std::vector<XlsxCell> cells)
    : m_title(std::move(title))
    , m_cells(std::move(cells))
{
    const auto less = [](const XlsxCell& a, const XlsxCell& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    };
    // Cells mostly arrive in order, and then the sort is skipped. It has to be stable: cells at
    // one position keep their document order, on which the rule for duplicates below relies.
    if (!std::is_sorted(m_cells.begin(), m_cells.end(), less)) {
        std::stable_sort(m_cells.begin(), m_cells.end(), less);
    }
    // A cell written twice keeps its last value.
    const auto same = [](const XlsxCell& a, const XlsxCell& b) { return a.row == b.row && a.column == b.column; };
    std::vector<XlsxCell> unique;
    if (std::adjacent_find(m_cells.begin(), m_cells.end(), same) != m_cells.end()) {
        for (XlsxCell& cell : m_cells) {
            if (!unique.empty() && same(unique.back(), cell)) {
                unique.back() = std::move(cell);
            } else {
                unique.push_back(std::move(cell));
            }
        }
        m_cells = std::move(unique);
    }
    for (const XlsxCell& cell : m_cells) {
        m_highestRow = std::max(m_highestRow, cell.row);
        m_highestColumn = std::max(m_highestColumn, cell.column);
    }
    // One element more than there are rows, with the cell count as the end of the last one. Cells
    // in rows 1, 1 and 3 first give {3, 3, 3, 3}, after the next loop {0, 3, 2, 3}, and after the
    // last one {0, 2, 2, 3}.
    m_rowStarts.assign(std::size_t(m_highestRow) + 1, m_cells.size());
    // Runs backwards so that the first cell of a row is the last to write its index.
    for (std::size_t i = m_cells.size(); i-- > 0;) {
        m_rowStarts[std::size_t(m_cells[i].row) - 1] = i;
    }
    // Rows without cells begin where the next row does.
    for (std::size_t r = m_rowStarts.size() - 1; r-- > 0;) {
        m_rowStarts[r] = std::min(m_rowStarts[r], m_rowStarts[r + 1]);
    }
}

const XlsxCell* XlsxSheet::FindCell(std::int32_t row, std::int32_t column) const
{
    if (row < 1 || row > m_highestRow || column < 1) {
        return nullptr;
    }
    // Row r spans the indices from m_rowStarts[r - 1] up to m_rowStarts[r]; for a row without
    // cells both are equal and the search finds nothing. The pointer returned leads into the
    // sheet's own cells.
    const auto begin = m_cells.begin() + std::ptrdiff_t(m_rowStarts[std::size_t(row) - 1]);
    const auto end = m_cells.begin() + std::ptrdiff_t(m_rowStarts[std::size_t(row)]);
    const auto i = std::lower_bound(
        begin, end, column, [](const XlsxCell& cell, std::int32_t value) { return cell.column < value; });
    return i != end && i->column == column ? &*i : nullptr;
}

XlsxWorkbook::XlsxWorkbook(const std::string& path)
    : m_path(path)
{
    // Open only while the constructor runs: everything is copied out, and the archive is closed on
    // failure too.
    Package package(path);

    RelationshipsHandler root("");
    if (!package.Parse("_rels/.rels", root)) {
        Fail(path, "it is not a workbook (no package relationships)");
    }
    const auto office = root.byType.find("officeDocument");
    // The usual place serves when the package names no main part.
    const std::string workbookEntry = office != root.byType.end() ? office->second : "xl/workbook.xml";

    WorkbookHandler workbook;
    if (!package.Parse(workbookEntry, workbook)) {
        Fail(path, "it is not a workbook (no " + workbookEntry + ")");
    }
    RelationshipsHandler relationships(FolderOf(workbookEntry));
    package.Parse(RelationshipsOf(workbookEntry), relationships);

    // The list may stay empty when the workbook has no such part; only a cell that refers to a
    // shared string then fails.
    SharedStringsHandler strings;
    const auto shared = relationships.byType.find("sharedStrings");
    package.Parse(shared != relationships.byType.end() ? shared->second : FolderOf(workbookEntry) + "sharedStrings.xml",
        strings);

    // The title is optional: without a core properties part m_title is left as it is, and nothing
    // fails.
    if (auto core = root.byType.find("core-properties"); core != root.byType.end()) {
        CoreHandler handler;
        package.Parse(core->second, handler);
        m_title = handler.title;
    } else if (package.Has("docProps/core.xml")) {
        CoreHandler handler;
        package.Parse("docProps/core.xml", handler);
        m_title = handler.title;
    }

    for (const WorkbookHandler::Sheet& sheet : workbook.sheets) {
        const auto target = relationships.targets.find(sheet.relationship);
        // Relationships that could not be found earlier raise no error there; they show here, at
        // the first sheet.
        if (target == relationships.targets.end()) {
            Fail(path, "the sheet \"" + sheet.name + "\" has no part");
        }
        SheetHandler handler(strings.strings);
        if (!package.Parse(target->second, handler)) {
            Fail(path, "the sheet \"" + sheet.name + "\" is missing (" + target->second + ")");
        }
        m_sheets.emplace_back(sheet.name, std::move(handler.cells));
    }
}

} // namespace hl::importexport::detail
