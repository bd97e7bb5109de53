// Triangulated surfaces: the two lists are written as one text element each,
// made and written a group of entries at a time.

#include "writer/OstrelXmlElemWriter.h"

#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IESurface.h"

#include <charconv>
#include <string>

using jov_text::CJovStringW;

namespace jov::ie {

namespace {

constexpr std::uint16_t kSurfaceCoordinatePrecision = 9;
constexpr int kSurfaceLayerCode = 22;
constexpr int kSurfaceBreaklineCode = 8;
// Entries are joined into one line of this many; lines gather in the body,
// which goes out once it holds this many text units.
constexpr int kSurfaceEntriesPerLine = 65;
constexpr std::int64_t kSurfaceFlushUnits = 1 << 17;
constexpr int kSurfaceLastYear = 3000;

struct SurfaceTags {
    CJovStringW name{u"jov:Name"}, layer{u"jov:Layer"}, drawLineProperties{u"jov:DrawLineProperties"};
    CJovStringW triangles{u"jov:Triangles"}, positions{u"jov:Positions"}, count{u"count"};
    CJovStringW breakline{u"jov:Breakline"}, creationTime{u"jov:CreationTime"};
};

const SurfaceTags& SurfaceTagNames()
{
    static const SurfaceTags tags;
    return tags;
}

// The text of one list between its start and end tags: entries separated by
// semicolons. The grouping into lines and body pieces leaves no trace in
// the text; at no time is more than one body of text held.
class SurfaceListText {
public:
    explicit SurfaceListText(XmlWriter& writer) : m_writer(writer) {}

    // The line to append the next entry to, after its separator.
    std::string& NextEntry()
    {
        if (m_entries == kSurfaceEntriesPerLine) {
            EndLine();
        }
        if (m_started) {
            m_line.push_back(';');
        }
        m_started = true;
        ++m_entries;
        return m_line;
    }

    // Writes what is left.
    void Finish()
    {
        EndLine();
        WriteBody();
    }

private:
    void EndLine()
    {
        if (!m_line.empty()) {
            m_body.Append(OstrelXmlWriter::WidenAscii(m_line));
            m_line.clear();
        }
        m_entries = 0;
        if (m_body.GetLength() >= kSurfaceFlushUnits) {
            WriteBody();
        }
    }

    void WriteBody()
    {
        if (m_body.HasPieces()) {
            m_writer.Write(m_body);
            m_body = XmlTextBuffer();
        }
    }

    XmlWriter& m_writer;
    std::string m_line;
    XmlTextBuffer m_body;
    int m_entries = 0;
    bool m_started = false;
};

void AppendSurfaceIndex(std::string& text, std::int32_t index)
{
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, index);
    text.append(digits, result.ptr);
}

} // namespace

void OstrelXmlElemWriter::WriteSurface(const DexSurface& surface)
{
    const SurfaceTags& tags = SurfaceTagNames();
    WriteElement(tags.name, surface.GetName());
    if (surface.GetLayer() != nullptr) {
        WriteReference(tags.layer, kSurfaceLayerCode, surface.GetLayer());
    }
    if (HasLineDrawProperties(surface.GetDrawLineProperties())) {
        WriteStartTag(tags.drawLineProperties);
        WriteLineDrawProperties(*surface.GetDrawLineProperties());
        WriteEndTag(tags.drawLineProperties);
    }
    // Triangles before the positions they refer to, as readers expect.
    WriteSurfaceTriangles(surface);
    WriteSurfacePositions(surface);
    for (std::int32_t i = 0; i < surface.GetBreaklineCount(); ++i) {
        if (const auto breakline = surface.GetBreakline(i)) {
            WriteReference(tags.breakline, kSurfaceBreaklineCode, breakline.get());
        }
    }
    const CTime created = surface.GetTime();
    if (created.GetTime() > 0 && created.GetYear() < kSurfaceLastYear) {
        WriteTime(tags.creationTime, created);
    }
}

void OstrelXmlElemWriter::WriteSurfaceTriangles(const DexSurface& surface)
{
    const std::int32_t count = surface.GetTriangleCount();
    if (count <= 0) {
        return;
    }
    const SurfaceTags& tags = SurfaceTagNames();
    WriteTextStart(tags.triangles, tags.count, jov_text::Format(u"%d", int(count)));
    SurfaceListText text(*this);
    for (std::int32_t i = 0; i < count; ++i) {
        const DexTriangle& triangle = surface.GetTriangle(i);
        std::string& line = text.NextEntry();
        AppendSurfaceIndex(line, triangle.Vertices[0]);
        line.push_back(' ');
        AppendSurfaceIndex(line, triangle.Vertices[1]);
        line.push_back(' ');
        AppendSurfaceIndex(line, triangle.Vertices[2]);
    }
    text.Finish();
    WriteTextEnd(tags.triangles);
}

void OstrelXmlElemWriter::WriteSurfacePositions(const DexSurface& surface)
{
    const std::int32_t count = surface.GetPointCount();
    if (count <= 0) {
        return;
    }
    const SurfaceTags& tags = SurfaceTagNames();
    WriteTextStart(tags.positions, tags.count, jov_text::Format(u"%d", int(count)));
    SurfaceListText text(*this);
    for (std::int32_t i = 0; i < count; ++i) {
        const DexPosition3D& position = surface.GetPoint(i);
        if (!position.IsValid()) {
            Report(__FILE__, __LINE__, true,
                   jov_text::Format(u"Undefined triangle position in Surface %s", surface.GetName().GetString()));
        }
        // An undefined position keeps its place: unset coordinates are
        // empty texts between the blanks.
        std::string& line = text.NextEntry();
        AppendLinear(line, position.X, kSurfaceCoordinatePrecision);
        line.push_back(' ');
        AppendLinear(line, position.Y, kSurfaceCoordinatePrecision);
        line.push_back(' ');
        AppendLinear(line, position.Z, kSurfaceCoordinatePrecision);
    }
    text.Finish();
    WriteTextEnd(tags.positions);
}

} // namespace jov::ie
