// Whole sample documents must be well formed, and every reference must name
// exactly one defined id.

#include "OstrelIdCensus.h"
#include "OstrelWriterTestSupport.h"

#include "ieObjects/IECoords.h"
#include "ieObjects/IECustomStyles.h"
#include "ieObjects/IEDrawProperties.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelTestDocument;
using test::Wide;

using test::OstrelIdCensus;
using test::ParseOstrelDocument;

// Ties each written object it is told about to one measurement session by adding a reference
// attribute. It keeps a reference to the generator and a bare address for the session, so both
// must outlive it, and the generator must be the one the writer uses or the ids would not match.
class OstrelSampleListener : public OstrelXmlElemWriter::IWriterListener {
public:
    OstrelSampleListener(IdGenerator& ids, const void* session) : m_ids(ids), m_session(session) {}
    void OnObjectWritten(XmlTag& tag, const void*) override
    {
        // Passing true asks for the id as a reference, as the jov:DatumRef call below does. The
        // session element is written later with the same 34 and the same address, which makes the
        // two ids agree.
        tag.AddAttribute(Wide("measIdRef"), m_ids.GetId(34, m_session, true));
    }

private:
    IdGenerator& m_ids;
    const void* m_session;
};

// Writes one document for each kind from 0 to 3, then parses it back and counts ids and
// references. Generator, objects and folder are made anew in each round, so no id carries over
// from one kind to the next.
TEST(OstrelSampleDocumentTest, DocumentsAreWellFormedAndReferencesResolve)
{
    for (int kind = 0; kind <= 3; ++kind) {
        jov::test::TempFolder folder;
        IdGenerator_Exporter ids;
        // The values of these three integers are never read. Their addresses stand for a datum, a
        // coordinate system and a session, so they must be separate variables that live as long as
        // the generator is used.
        const int datum = 0;
        const int coordinateSystem = 0;
        const int session = 0;
        OstrelSampleListener listener(ids, &session);
        DexCustomPointSymbol symbol;
        DexCustomLineStyle lineStyle;
        DexStation point(DexStation::DefaultPointFlags, 2);
        point.Set(100.5, 200.25, 3.125);
        // The name holds a quote, an ampersand and angle brackets, and the notes an apostrophe.
        // Written without escaping, the ampersand or the opening bracket alone would make the
        // parse below fail.
        point.SetName(Wide("P\"1\" & <2>"));
        point.SetNotes(Wide("it's"));
        point.SetTimeStamp(CTime(1700000000));
        DexStation raw(DexStation::DefaultPointFlags, 1);
        raw.Set(35.5, 139.75, 12);
        {
            // The writer has its own scope, so it is closed and destroyed before the file is read
            // back.
            OstrelXmlElemWriter writer(folder.Wide("sample.oxl"), kind, &ids, &listener);
            ASSERT_TRUE(writer.Open());
            ASSERT_TRUE(writer.WriteRootAttributes());
            writer.WriteMeasure(Wide("jov:Scale"), 1.0, 0, 6);
            writer.SetLinearUnits(1);
            // A reference before its definition, a datum written by two
            // coordinate systems, and a raw record tied to its session.
            writer.WriteStartTagWithId(Wide("jov:DesignPoint"), &point, 2, false, &coordinateSystem);
            writer.WriteStationStartTag(Wide("jov:Station"), point, ids.GetId(0, &point, false), 0.0);
            writer.WriteStation(point, true);
            writer.WriteEndTag(Wide("jov:Station"));
            DexDrawPointProperties drawing;
            drawing.SetColor(0x102030);
            // The symbol, like the line style further down, is referred to here and defined only
            // after its use, so the references run forward.
            drawing.SetCustomSymbolInfo(DexCustomSymbolInfo(&symbol, 0));
            writer.WriteStartTag(Wide("jov:PointDrawProperties"));
            writer.WritePointDrawProperties(drawing);
            writer.WriteEndTag(Wide("jov:PointDrawProperties"));
            writer.WriteEndTag(Wide("jov:DesignPoint"));
            writer.WriteStartTagWithId(Wide("jov:TSRaw"), &raw, 28, false, &coordinateSystem);
            writer.WriteStation(raw, false);
            writer.WriteEndTag(Wide("jov:TSRaw"));
            // Both rounds use the same two addresses. The census thereby shows whether a second
            // writing of the same object defines its id again, which would break the rule of
            // exactly one definition.
            for (int system = 0; system < 2; ++system) {
                writer.WriteStartTag(Wide("jov:CoordSystemInfo"), Wide("id"), ids.GetId(21, &coordinateSystem, false),
                                     false, false);
                writer.WriteStartTag(Wide("jov:Datum"), Wide("id"), ids.GetId(57, &datum, false), false, false);
                writer.WriteEndTag(Wide("jov:Datum"));
                // A start tag written with true after the id, as here and for the session, symbol
                // and line style, closes its own element. It has no WriteEndTag, and adding one
                // would unbalance the document.
                writer.WriteStartTag(Wide("jov:DatumRef"), Wide("idRef"), ids.GetId(57, &datum, true), true, false);
                writer.WriteEndTag(Wide("jov:CoordSystemInfo"));
            }
            writer.WriteStartTag(Wide("jov:MeasurementSession"), Wide("id"), ids.GetId(34, &session, false), true,
                                 false);
            writer.WriteStartTag(Wide("jov:PointSymbol"), Wide("id"), ids.GetId(40, &symbol, false), true, false);
            DexDrawLineProperties line;
            line.SetCustomLineStyle(&lineStyle);
            writer.WriteStartTag(Wide("jov:LineDrawProperties"));
            writer.WriteLineDrawProperties(line);
            writer.WriteEndTag(Wide("jov:LineDrawProperties"));
            writer.WriteStartTag(Wide("jov:LineStyle"), Wide("id"), ids.GetId(41, &lineStyle, false), true, false);
            // No call above ends the root element, so closing the writer has to leave the document
            // complete.
            writer.Close();
        }
        OstrelIdCensus census;
        // An empty error text means the document parsed. The census is filled during the same
        // parse, so its references mean something only if this text is empty.
        const std::string error = ParseOstrelDocument(jov::test::ReadAll(folder.Path() / "sample.oxl"), census);
        EXPECT_EQ(error, "") << kind;
        test::ExpectOstrelReferencesResolve(census);
    }
}

} // namespace
} // namespace jov::ie
