// The collection sections of the exporter: one section element per
// collection, one item element per object, content by the element writer.

#include "exporter/OstrelXmlExporter.h"
#include "exporter/OstrelXmlItemList.h"

#include "ieObjects/IEAlignment.h"
#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieObjects/IEBackgroundImage.h"
#include "ieObjects/IEBimData.h"
#include "ieObjects/IEBlockDefinition.h"
#include "ieObjects/IECodesDataInterface.h"
#include "ieObjects/IECustomStyles.h"
#include "ieObjects/IEData.h"
#include "ieObjects/IEDataDictionary.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IEFieldReport.h"
#include "ieObjects/IELayer.h"
#include "ieObjects/IEManagement.h"
#include "ieObjects/IEObjectList.h"
#include "ieObjects/IEOrientationJob.h"
#include "ieObjects/IEPlane.h"
#include "ieObjects/IERegion.h"
#include "ieObjects/IERoadTemplate.h"
#include "ieObjects/IEScanningSession.h"
#include "ieObjects/IEStaEquation.h"
#include "ieObjects/IEStakeoutReports.h"
#include "ieObjects/IESurface.h"
#include "ieObjects/IESurveyXSection.h"
#include "ieObjects/IEZelvioCalibration.h"
#include "ieUtils/IEEventCollector.h"

#include <set>

namespace jov::ie {

using jov_text::CJovStringW;

namespace {

// Writes the collection sections, from layers and codes to roads, images and prism data, each as a
// section element around its items. Document-wide collections are looped here or passed to
// item_list::WriteItemList, while collections held by datasets mostly go through
// WriteDatasetSection, which takes a counting and a writing callback. Items get their id from
// m_ids by code and address, and references such as csIdRef ask for the same pair with true as the
// last argument. Nearly every section is left out when it has nothing to hold. A false result
// means the section is incomplete, with its end tag not reliably written.
constexpr int kCodeDescriptionCode = 1;
constexpr int kBreaklineCode = 8;
constexpr int kStaEquationSetCode = 14;
constexpr int kRoadTemplateCode = 18;
// Used for the layer elements and again for the default layer's idRef; both have to pass the same
// code to get the same id.
constexpr int kLayerCode = 22;
constexpr int kSurfaceCode = 24;
constexpr int kSurveyXSectionCode = 30;
constexpr int kFieldReportCode = 31;
constexpr int kScanningSessionCode = 32;
constexpr int kOrientationJobCode = 33;
constexpr int kRegionCode = 35;
constexpr int kObjectListCode = 36;
constexpr int kBlockDefinitionCode = 38;
constexpr int kTextureImageCode = 42;
constexpr int kLocationCode = 44;
constexpr int kMaterialCode = 45;
constexpr int kQuantityCode = 46;
constexpr int kDependencyCode = 48;
constexpr int kIntersectionCode = 49;
// Background and inserted images share this code, so the section an image lands in has no part in
// its id.
constexpr int kImageCode = 50;
constexpr int kStakeReportConfigCode = 51;
constexpr int kStakeReportCode = 52;
constexpr int kTransmitterDataCode = 53;
constexpr int kTransmitterInfoCode = 54;
constexpr int kCalibrationCode = 55;
constexpr int kPlaneCode = 62;
constexpr int kBimProjectCode = 63;
constexpr int kPrismInfoCode = 69;
constexpr int kAlignmentCode = 73;

// The section, item and code of each kind of alignment part.
struct ExporterAlignmentPartNames {
    const char16_t* section;
    const char16_t* item;
    int code;
};

// The row order is part of the logic: the switch in WriteAlignmentParts casts by the same number.
// Row 2, for example, gives the cross section names and code 19, and case 2 casts to
// DexCrossSectionSet. Moving a row without its case would write one type under another's name.
constexpr ExporterAlignmentPartNames kAlignmentPartNames[IDexAlignmentPart::KindCount] = {
    {u"jov:HorizontalAlignments", u"jov:HorizontalAlignment", 15},
    {u"jov:VerticalAlignments", u"jov:VerticalAlignment", 16},
    {u"jov:CrossSectionSets", u"jov:CrossSectionSet", 19},
    {u"jov:RoadStringSets", u"jov:RoadStringSet", 20},
};

} // namespace

// Looks first for a dataset with items, then opens the section and calls write for each index
// below the count. With counts 0, 3 and 2 the search stops at the second dataset, and write runs
// five times, for indexes 0 to 2 and then 0 to 1. The count callback runs again in the second
// loop, so it must give the same answer twice and change nothing. The template is defined in this
// source file, so calls from other source files could not instantiate it.
template <class Count, class Write>
bool OstrelXmlExporter::WriteDatasetSection(const char16_t* section, Count count, Write write)
{
    bool any = false;
    for (int d = 0; d < m_document->GetDatasetCount() && !any; ++d) {
        any = count(*m_document->GetDataset(d)) > 0;
    }
    if (!any) {
        return true;
    }
    try {
        m_writer->WriteStartTag(CJovStringW(section));
        for (int d = 0; d < m_document->GetDatasetCount(); ++d) {
            DexDataset& dataset = *m_document->GetDataset(d);
            // This is the upper bound of the index, not a promise of that many elements: a write
            // callback may return without output, as those for surfaces and images do.
            const int items = count(dataset);
            for (int i = 0; i < items; ++i) {
                write(dataset, i);
            }
        }
        // The one handler covers the callbacks as well, so they can let a writer exception pass
        // and need no handling of their own.
        m_writer->WriteEndTag(CJovStringW(section));
    } catch (const XmlWriter::Exception&) {
        return false;
    }
    return true;
}

// Writes the layers and then a pointer to the default one. A missing dictionary and an empty one
// are treated alike: no section and no default layer element.
bool OstrelXmlExporter::WriteLayers()
{
    const DexDrawDictionary* layers = m_document->FindLayers();
    if (!layers || layers->GetLayerCount() == 0) {
        return true;
    }
    try {
        m_writer->WriteStartTag(CJovStringW(u"jov:Layers"));
        for (int i = 0; i < layers->GetLayerCount(); ++i) {
            const DexLayer* layer = layers->GetLayer(i);
            WriteItemStart(u"jov:Layer", kLayerCode, layer);
            m_writer->WriteLayer(*layer);
            m_writer->WriteEndTag(CJovStringW(u"jov:Layer"));
        }
        if (const DexLayer* active = layers->GetDefaultLayer()) {
            // Refers to a layer by id, hence the true given to GetId. The element has no content
            // and is closed by the first flag here, so no WriteEndTag follows; adding one would
            // close jov:Layers too early.
            m_writer->WriteStartTag(CJovStringW(u"jov:DefaultLayer"), CJovStringW(u"idRef"),
                                    m_ids.GetId(kLayerCode, active, true), true, false);
        }
        m_writer->WriteEndTag(CJovStringW(u"jov:Layers"));
    } catch (const XmlWriter::Exception&) {
        return false;
    }
    return true;
}

// Walks the library with the cursor kept inside it, which is why the library is taken as
// non-const.
bool OstrelXmlExporter::WriteCodeDescriptions()
{
    DexCodeLibrary& library = m_document->GetCodeLibrary();
    if (library.GetEntryCount() == 0) {
        return true;
    }
    try {
        m_writer->WriteStartTag(CJovStringW(u"jov:CodeDescriptions"));
        // The cursor may stand anywhere after earlier use; without the reset the loop could start
        // midway and leave out entries. The loop ends at the first null entry.
        library.ResetIteration();
        while (const DexCodeDescription* entry = library.GetNextEntry()) {
            WriteItemStart(u"jov:CodeDescription", kCodeDescriptionCode, entry);
            m_writer->WriteCodeDescription(*entry);
            m_writer->WriteEndTag(CJovStringW(u"jov:CodeDescription"));
        }
        m_writer->WriteEndTag(CJovStringW(u"jov:CodeDescriptions"));
    } catch (const XmlWriter::Exception&) {
        return false;
    }
    return true;
}

// The count is checked here so that a document without blocks gets no section tags. The getter
// takes an unsigned index, hence the cast; the index does not go below zero.
bool OstrelXmlExporter::WriteBlockDefinitions()
{
    const DexBlockDefinitionsDictionary& blocks = m_document->GetBlockDefinitions();
    if (blocks.GetBlockDefinitionCount() == 0) {
        return true;
    }
    return item_list::WriteItemList(
        *m_writer, m_ids, u"jov:BlockDefinitions", u"jov:BlockDefinition", kBlockDefinitionCode,
        blocks.GetBlockDefinitionCount(), [&](int i) { return blocks.GetBlockDefinition(unsigned(i)); },
        [this](const DexBlockDefinition& definition) { m_writer->WriteBlockDefinition(definition); });
}

// Writes the objects of each dataset and then the breaklines of its surfaces into one section. It
// has its own loops because a dataset supplies two kinds of items here, which the single index of
// WriteDatasetSection does not cover.
bool OstrelXmlExporter::WritePlanEntities()
{
    // Counts breaklines along with objects, so a dataset with no objects can still open the
    // section. With no objects and two surfaces, one null and one with 3 breaklines, the count is
    // 3.
    const auto count = [](const DexDataset& dataset) {
        int items = dataset.GetObjectCount();
        for (int s = 0; s < dataset.GetSurfaceCount(); ++s) {
            if (const DexSurface* surface = dataset.GetSurface(s)) {
                items += surface->GetBreaklineCount();
            }
        }
        return items;
    };
    bool any = false;
    for (int d = 0; d < m_document->GetDatasetCount() && !any; ++d) {
        any = count(*m_document->GetDataset(d)) > 0;
    }
    if (!any) {
        return true;
    }
    try {
        m_writer->WriteStartTag(CJovStringW(u"jov:PlanEntities"));
        for (int d = 0; d < m_document->GetDatasetCount(); ++d) {
            const DexDataset& dataset = *m_document->GetDataset(d);
            // The dataset's coordinate system goes along with each entity and breakline by
            // address, the same address under which its id is asked for elsewhere.
            const void* system = &dataset.GetCoordinateSystem();
            for (int i = 0; i < dataset.GetObjectCount(); ++i) {
                m_writer->WritePlanEntity(*dataset.GetObject(i), false, false, system);
            }
            for (int s = 0; s < dataset.GetSurfaceCount(); ++s) {
                const DexSurface* surface = dataset.GetSurface(s);
                if (!surface) {
                    continue;
                }
                for (std::int32_t b = 0; b < surface->GetBreaklineCount(); ++b) {
                    // Held in a local for the whole element, so the pointer used for the id and
                    // the object written are the same and stay valid up to the end tag.
                    const auto breakline = surface->GetBreakline(b);
                    m_writer->WriteStartTagWithId(CJovStringW(u"jov:Breakline"), breakline.get(), kBreaklineCode,
                                                  false, system);
                    m_writer->WriteBreakline(*breakline);
                    m_writer->WriteEndTag(CJovStringW(u"jov:Breakline"));
                }
            }
        }
        m_writer->WriteEndTag(CJovStringW(u"jov:PlanEntities"));
    } catch (const XmlWriter::Exception&) {
        return false;
    }
    return true;
}

// Writes the road section with its parts in a fixed order: station equations, horizontal and
// vertical alignments, templates, cross sections, road strings and finally the alignments. The
// tags are written even if all parts are empty. The helpers return nothing and report failure by
// exception, which is turned into false here; a new caller of a helper has to catch it too.
bool OstrelXmlExporter::WriteRoads()
{
    try {
        m_writer->WriteStartTag(CJovStringW(u"jov:Roads"));
        WriteStaEquationSets();
        WriteAlignmentParts(0);
        WriteAlignmentParts(1);
        // Templates sit between kinds 1 and 2, which is why the kinds are listed one by one and
        // not run in a loop.
        WriteRoadTemplates();
        WriteAlignmentParts(2);
        WriteAlignmentParts(3);
        WriteAlignments();
        m_writer->WriteEndTag(CJovStringW(u"jov:Roads"));
    } catch (const XmlWriter::Exception&) {
        return false;
    }
    return true;
}

// Returns before any tag when there are no sets, so jov:Roads gets no empty child from here.
void OstrelXmlExporter::WriteStaEquationSets()
{
    const DexStaEquationSetDictionary& sets = m_document->GetStaEquationSets();
    if (sets.GetCount() == 0) {
        return;
    }
    m_writer->WriteStartTag(CJovStringW(u"jov:StaEquationSets"));
    for (int i = 0; i < sets.GetCount(); ++i) {
        const DexStaEquationSet* set = sets.GetSet(i);
        WriteItemStart(u"jov:StaEquationSet", kStaEquationSetCode, set);
        m_writer->WriteStaEquationSet(*set);
        m_writer->WriteEndTag(CJovStringW(u"jov:StaEquationSet"));
    }
    m_writer->WriteEndTag(CJovStringW(u"jov:StaEquationSets"));
}

// Writes the parts of one kind, with the names taken from kAlignmentPartNames. The kind must be 0
// to 3, since it is used as an index without a check. Null parts are passed over, but they are in
// the count, so a list of nulls still gives an empty section.
void OstrelXmlExporter::WriteAlignmentParts(int kind)
{
    const DexAlignmentPartsDictionary& parts = m_document->GetAlignmentParts();
    if (parts.GetPartCount(kind) == 0) {
        return;
    }
    const ExporterAlignmentPartNames& names = kAlignmentPartNames[kind];
    m_writer->WriteStartTag(CJovStringW(names.section));
    // Created anew for each call, so names need to be unique only within a kind: a horizontal and
    // a vertical alignment may share one.
    std::set<CJovStringW> written;
    for (int i = 0; i < parts.GetPartCount(kind); ++i) {
        const IDexAlignmentPart* part = parts.GetPart(kind, i);
        if (!part) {
            continue;
        }
        const CJovStringW& name = part->GetName();
        // The first part with a name wins. For parts named A, B and A the first two are written,
        // and the third is logged and left out without an error result. The check comes before
        // WriteItemStart, so a dropped part asks for no id and leaves no open tag.
        if (!written.insert(name).second) {
            DexEventCollector::Instance()->LogText(
                true, CJovStringW(u"The file to export contains alignment parts with the same name: ") + name);
            continue;
        }
        WriteItemStart(names.item, names.code, part);
        // The casts are unchecked and depend on the dictionary returning parts of the requested
        // kind. The default branch stands for kind 3, so a further kind would need its own case or
        // it would be written as a road string set.
        switch (kind) {
        case 0: m_writer->WriteHorizontalAlignment(static_cast<const DexHorizontalAlignment&>(*part)); break;
        case 1: m_writer->WriteVerticalAlignment(static_cast<const DexVerticalAlignment&>(*part)); break;
        case 2: m_writer->WriteCrossSectionSet(static_cast<const DexCrossSectionSet&>(*part)); break;
        default: m_writer->WriteRoadStringSet(static_cast<const DexRoadStringSet&>(*part)); break;
        }
        m_writer->WriteEndTag(CJovStringW(names.item));
    }
    m_writer->WriteEndTag(CJovStringW(names.section));
}

// The dictionary is walked by callback and not by index. A writer exception thrown in the callback
// has to travel out through ForEach to reach the handler in WriteRoads.
void OstrelXmlExporter::WriteRoadTemplates()
{
    const DexRoadTemplatesDictionary* templates = m_document->GetRoadTemplates();
    if (!templates || templates->GetCount() == 0) {
        return;
    }
    m_writer->WriteStartTag(CJovStringW(u"jov:RoadTemplates"));
    templates->ForEach([this](const DexRoadTemplate& roadTemplate) {
        WriteItemStart(u"jov:RoadTemplate", kRoadTemplateCode, &roadTemplate);
        m_writer->WriteRoadTemplate(roadTemplate);
        m_writer->WriteEndTag(CJovStringW(u"jov:RoadTemplate"));
    });
    m_writer->WriteEndTag(CJovStringW(u"jov:RoadTemplates"));
}

// Collects the alignments of all datasets into one section under jov:Roads. HasAlignments is asked
// first, so that the tags appear only when there is something to put between them.
void OstrelXmlExporter::WriteAlignments()
{
    if (!HasAlignments()) {
        return;
    }
    m_writer->WriteStartTag(CJovStringW(u"jov:Alignments"));
    for (int d = 0; d < m_document->GetDatasetCount(); ++d) {
        const DexDataset& dataset = *m_document->GetDataset(d);
        for (int i = 0; i < dataset.GetAlignmentCount(); ++i) {
            const DexAlignment* alignment = dataset.GetAlignment(i);
            // Which dataset it belongs to: the format ties alignments to none.
            WriteItemStart(u"jov:Alignment", kAlignmentCode, alignment, u"csIdRef",
                           m_ids.GetId(object_code::CoordinateSystem, &dataset.GetCoordinateSystem(), true));
            m_writer->WriteAlignment(*alignment);
            m_writer->WriteEndTag(CJovStringW(u"jov:Alignment"));
        }
    }
    m_writer->WriteEndTag(CJovStringW(u"jov:Alignments"));
}

// Surface slots may be null, so counting and writing both have to allow for gaps.
bool OstrelXmlExporter::WriteSurfaces()
{
    const auto count = [](const DexDataset& dataset) {
        int items = 0;
        for (int s = 0; s < dataset.GetSurfaceCount(); ++s) {
            items += dataset.GetSurface(s) ? 1 : 0;
        }
        // Returns the number of slots, not of surfaces, as soon as one is filled. For slots null,
        // S, null one surface is found but 3 is returned, and the callback then skips indexes 0
        // and 2. Returning 1 would visit index 0 alone and lose S. With no filled slot the result
        // is 0, which keeps an empty section out.
        return items > 0 ? dataset.GetSurfaceCount() : 0;
    };
    return WriteDatasetSection(u"jov:Surfaces", count, [this](DexDataset& dataset, int i) {
        const DexSurface* surface = dataset.GetSurface(i);
        if (!surface) {
            return;
        }
        // The start tag carries the surface's own id as a definition and the coordinate system's
        // id as a reference, so the surface can be traced back to its dataset.
        WriteItemStart(u"jov:Surface", kSurfaceCode, surface, u"csIdRef",
                       m_ids.GetId(object_code::CoordinateSystem, &dataset.GetCoordinateSystem(), true));
        m_writer->WriteSurface(*surface);
        m_writer->WriteEndTag(CJovStringW(u"jov:Surface"));
    });
}

// Gives the start tag the dataset's coordinate system, unlike the sections built with
// WriteDatasetItem, whose items carry no link to it.
bool OstrelXmlExporter::WriteScanningSessions()
{
    return WriteDatasetSection(
        u"jov:ScanningSessions", [](const DexDataset& dataset) { return dataset.GetScanningSessionCount(); },
        [this](DexDataset& dataset, int i) {
            const DexScanningSession* session = dataset.GetScanningSession(i);
            m_writer->WriteStartTagWithId(CJovStringW(u"jov:ScanningSession"), session, kScanningSessionCode, false,
                                          &dataset.GetCoordinateSystem());
            m_writer->WriteScanningSession(*session);
            m_writer->WriteEndTag(CJovStringW(u"jov:ScanningSession"));
        });
}

namespace {

// The item element of a per-dataset section whose items carry "id" alone.
template <class Record, class Write>
void WriteDatasetItem(OstrelXmlElemWriter& writer, IdGenerator& ids, const char16_t* item, int code,
                      const Record& record, Write write)
{
    writer.WriteStartTag(CJovStringW(item), CJovStringW(u"id"), ids.GetId(code, item_list::RecordAddress(record), false),
                         false, false);
    write(*record);
    writer.WriteEndTag(CJovStringW(item));
}

} // namespace

// The dataset loop, the section tags and the handling of writer exceptions come from
// WriteDatasetSection; the callback adds just the element for one job.
bool OstrelXmlExporter::WriteOrientationJobs()
{
    return WriteDatasetSection(
        u"jov:OrientationJobs", [](const DexDataset& dataset) { return dataset.GetOrientationJobCount(); },
        [this](DexDataset& dataset, int i) {
            WriteDatasetItem(*m_writer, m_ids, u"jov:OrientationJob", kOrientationJobCode, dataset.GetOrientationJob(i),
                             [this](const DexOrientationJob& record) { m_writer->WriteOrientationJob(record); });
        });
}

bool OstrelXmlExporter::WriteFieldReports()
{
    return WriteDatasetSection(
        u"jov:FieldReports", [](const DexDataset& dataset) { return dataset.GetFieldReportCount(); },
        [this](DexDataset& dataset, int i) {
            // One pointer serves for both the id and the content, so the id always belongs to the
            // report that is written.
            const DexFieldReport* report = dataset.GetFieldReport(i);
            m_writer->WriteStartTagWithId(CJovStringW(u"jov:FieldReport"), report, kFieldReportCode, false,
                                          &dataset.GetCoordinateSystem());
            m_writer->WriteFieldReport(*report);
            m_writer->WriteEndTag(CJovStringW(u"jov:FieldReport"));
        });
}

bool OstrelXmlExporter::WriteRegions()
{
    return WriteDatasetSection(
        u"jov:Regions", [](const DexDataset& dataset) { return dataset.GetRegionCount(); },
        [this](DexDataset& dataset, int i) {
            WriteDatasetItem(*m_writer, m_ids, u"jov:Region", kRegionCode, dataset.GetRegion(i),
                             [this](const DexRegion& record) { m_writer->WriteRegion(record); });
        });
}

// The list is taken as non-const, which the callback can do because WriteDatasetSection passes it
// a non-const dataset.
bool OstrelXmlExporter::WriteObjectLists()
{
    return WriteDatasetSection(
        u"jov:ObjectLists", [](const DexDataset& dataset) { return dataset.GetObjectListCount(); },
        [this](DexDataset& dataset, int i) {
            DexObjectList* list = dataset.GetObjectList(i);
            WriteItemStart(u"jov:ObjectList", kObjectListCode, list);
            m_writer->WriteObjectList(*list);
            m_writer->WriteEndTag(CJovStringW(u"jov:ObjectList"));
        });
}

// Wraps up to three sub-sections in one element: symbols, line styles and textures. Each is tried
// only when its count is not zero, and a false from one returns at once, without the end tag. With
// no symbols, 2 line styles and no textures, jov:CustomStyles holds jov:CustomLines alone.
bool OstrelXmlExporter::WriteCustomStyles()
{
    const DexCustomStylesDictionary& styles = m_document->GetCustomStyles();
    if (styles.GetPointSymbolCount() == 0 && styles.GetLineStyleCount() == 0 && styles.GetTextureCount() == 0) {
        return true;
    }
    m_writer->WriteStartTag(CJovStringW(u"jov:CustomStyles"));
    if (styles.GetPointSymbolCount() != 0 && !WriteCustomPoints()) {
        return false;
    }
    if (styles.GetLineStyleCount() != 0 && !WriteCustomLines()) {
        return false;
    }
    if (styles.GetTextureCount() != 0 && !WriteTextures()) {
        return false;
    }
    m_writer->WriteEndTag(CJovStringW(u"jov:CustomStyles"));
    return true;
}

// Does not check for an empty list itself; WriteCustomStyles calls it only when there is a symbol.
// The same holds for WriteCustomLines.
bool OstrelXmlExporter::WriteCustomPoints()
{
    const DexCustomStylesDictionary& styles = m_document->GetCustomStyles();
    return item_list::WriteItemList(
        *m_writer, m_ids, u"jov:CustomPoints", u"jov:PointSymbol", object_code::PointSymbol,
        styles.GetPointSymbolCount(), [&](int i) { return styles.GetPointSymbol(unsigned(i)); },
        [this](const DexCustomPointSymbol& symbol) { m_writer->WritePointSymbol(symbol); });
}

bool OstrelXmlExporter::WriteCustomLines()
{
    const DexCustomStylesDictionary& styles = m_document->GetCustomStyles();
    return item_list::WriteItemList(
        *m_writer, m_ids, u"jov:CustomLines", u"jov:LineStyle", object_code::LineStyle, styles.GetLineStyleCount(),
        [&](int i) { return styles.GetLineStyle(unsigned(i)); },
        [this](const DexCustomLineStyle& style) { m_writer->WriteLineStyle(style); });
}

// Writes two lists into one section, all images first and then the textures, each with its own
// code. That is why it loops by hand and does not use the item list writer. It is reached only
// when there is at least one texture.
bool OstrelXmlExporter::WriteTextures()
{
    const DexCustomStylesDictionary& styles = m_document->GetCustomStyles();
    try {
        m_writer->WriteStartTag(CJovStringW(u"jov:Textures"));
        for (int i = 0; i < styles.GetTextureImageCount(); ++i) {
            const auto image = styles.GetTextureImage(unsigned(i));
            // The tag is built by hand because it carries the image format next to the id. The
            // format has to be known from the start tag, as the content is written after it.
            XmlTag tag(CJovStringW(u"jov:TextureImage"));
            tag.AddAttribute(CJovStringW(u"id"), m_ids.GetId(kTextureImageCode, image.get(), false));
            tag.AddAttribute(CJovStringW(u"Format"), OstrelXmlElemWriter::ImageFormatWord(unsigned(image->GetFormat())));
            m_writer->WriteStartTag(tag, false, false);
            m_writer->WriteTextureImage(*image);
            m_writer->WriteEndTag(CJovStringW(u"jov:TextureImage"));
        }
        for (int i = 0; i < styles.GetTextureCount(); ++i) {
            const auto texture = styles.GetTexture(unsigned(i));
            WriteItemStart(u"jov:Texture", object_code::Texture, texture.get());
            m_writer->WriteTexture(*texture);
            m_writer->WriteEndTag(CJovStringW(u"jov:Texture"));
        }
        m_writer->WriteEndTag(CJovStringW(u"jov:Textures"));
    } catch (const XmlWriter::Exception&) {
        return false;
    }
    return true;
}

namespace {

// A management sub-section; nothing for an empty list.
template <class Get, class Write>
bool WriteManagementPart(OstrelXmlElemWriter& writer, IdGenerator& ids, const char16_t* section,
                         const char16_t* item, int code, int count, Get get, Write write)
{
    return count == 0 || item_list::WriteItemList(writer, ids, section, item, code, count, get, write);
}

} // namespace

// Writes six sub-sections in a fixed order inside one element, which is left out when all six
// lists are empty.
bool OstrelXmlExporter::WriteManagement()
{
    const DexManagement& management = m_document->GetManagement();
    if (management.GetLocationCount() == 0 && management.GetMaterialCount() == 0 &&
        management.GetQuantityCount() == 0 && management.GetTaskCount() == 0 &&
        management.GetDependencyCount() == 0 && management.GetLocationIntersectionCount() == 0) {
        return true;
    }
    OstrelXmlElemWriter& w = *m_writer;
    w.WriteStartTag(CJovStringW(u"jov:Management"));
    // The && chain runs from left to right and stops at the first failure, so it sets both the
    // output order and the error handling. With only 2 materials, the part for locations returns
    // true without output, the materials are written, and the remaining four pass in the same way.
    // Replacing && by & would keep writing after a failure.
    const bool written =
        WriteManagementPart(
            w, m_ids, u"jov:Locations", u"jov:Location", kLocationCode, management.GetLocationCount(),
            [&](int i) { return management.GetLocation(i); }, [&](const auto& r) { w.WriteLocation(r); }) &&
        WriteManagementPart(
            w, m_ids, u"jov:Materials", u"jov:Material", kMaterialCode, management.GetMaterialCount(),
            [&](int i) { return management.GetMaterial(i); }, [&](const auto& r) { w.WriteMaterial(r); }) &&
        WriteManagementPart(
            w, m_ids, u"jov:Quantities", u"jov:Quantity", kQuantityCode, management.GetQuantityCount(),
            [&](int i) { return management.GetQuantity(i); }, [&](const auto& r) { w.WriteQuantity(r); }) &&
        WriteManagementPart(
            w, m_ids, u"jov:Tasks", u"jov:Task", object_code::Task, management.GetTaskCount(),
            [&](int i) { return management.GetTask(i); }, [&](const auto& r) { w.WriteTask(r); }) &&
        WriteManagementPart(
            w, m_ids, u"jov:Dependencies", u"jov:Dependency", kDependencyCode, management.GetDependencyCount(),
            [&](int i) { return management.GetDependency(i); }, [&](const auto& r) { w.WriteDependency(r); }) &&
        WriteManagementPart(
            w, m_ids, u"jov:LocationIntersections", u"jov:LocationIntersection", kIntersectionCode,
            management.GetLocationIntersectionCount(), [&](int i) { return management.GetLocationIntersection(i); },
            [&](const auto& r) { w.WriteLocationIntersection(r); });
    // After a failed part the end tag is not written; the false tells the caller that the element
    // is incomplete.
    if (!written) {
        return false;
    }
    w.WriteEndTag(CJovStringW(u"jov:Management"));
    return true;
}

// Both kinds of image lie in one list per dataset, so each section goes through the full list and
// picks its own kind by the flag.
bool OstrelXmlExporter::WriteImages(bool inserted)
{
    // Returns the length of the full list once one image of the wanted kind is found, and 0
    // otherwise. For the images background, inserted, background and a call with true it returns
    // 3, and only index 1 is written. A count of matches, 1, would stop after index 0 and miss the
    // inserted image.
    const auto count = [inserted](const DexDataset& dataset) {
        for (int i = 0; i < dataset.GetImageCount(); ++i) {
            if (dataset.GetImage(i)->IsInserted() == inserted) {
                return dataset.GetImageCount();
            }
        }
        return 0;
    };
    const char16_t* item = inserted ? u"jov:InsertedImage" : u"jov:BkgImage";
    return WriteDatasetSection(inserted ? u"jov:InsertedImages" : u"jov:BackgroundImages", count,
                               [this, inserted, item](DexDataset& dataset, int i) {
                                   const auto image = dataset.GetImage(i);
                                   // Has to apply the same test as the count above; if they
                                   // differed, the section could be opened with nothing in it or
                                   // leave images out.
                                   if (image->IsInserted() != inserted) {
                                       return;
                                   }
                                   m_writer->WriteStartTagWithId(CJovStringW(item), image.get(), kImageCode, false,
                                                                 &dataset.GetCoordinateSystem());
                                   m_writer->WriteImage(*image);
                                   m_writer->WriteEndTag(CJovStringW(item));
                               });
}

bool OstrelXmlExporter::WriteBackgroundImages()
{
    return WriteImages(false);
}

bool OstrelXmlExporter::WriteInsertedImages()
{
    return WriteImages(true);
}

// Writes the quick code groups in library order. The library is looked up and may be null, which
// is treated like a library without groups.
bool OstrelXmlExporter::WriteFavorites()
{
    const DexCodeLibrary* library = m_document->FindCodeLibrary();
    if (!library || library->GetQuickCodesGroupCount() == 0) {
        return true;
    }
    try {
        m_writer->WriteStartTag(CJovStringW(u"jov:Favorites"));
        for (int i = 0; i < library->GetQuickCodesGroupCount(); ++i) {
            const auto group = library->GetQuickCodesGroup(i);
            // The attribute appears only on default groups, so a reader has to take its absence as
            // not default. Groups carry no id, and so nothing here asks the generator for one.
            if (group->IsDefault()) {
                m_writer->WriteStartTag(CJovStringW(u"jov:QuickCodesGroup"), CJovStringW(u"default"),
                                        CJovStringW(u"true"), false, false);
            } else {
                m_writer->WriteStartTag(CJovStringW(u"jov:QuickCodesGroup"));
            }
            m_writer->WriteQuickCodesGroup(*group);
            m_writer->WriteEndTag(CJovStringW(u"jov:QuickCodesGroup"));
        }
        m_writer->WriteEndTag(CJovStringW(u"jov:Favorites"));
    } catch (const XmlWriter::Exception&) {
        return false;
    }
    return true;
}

// Puts three lists into one section: transmitter data, transmitter infos and calibrations, in that
// order. One entry in one of them is enough to open it, and the empty lists then add no element.
bool OstrelXmlExporter::WriteEquipmentCalibrations()
{
    const DexData& document = *m_document;
    if (document.GetTransmitterDataCount() == 0 && document.GetTransmitterInfoCount() == 0 &&
        document.GetZelvioCalibrationCount() == 0) {
        return true;
    }
    try {
        m_writer->WriteStartTag(CJovStringW(u"jov:EquipmentCalibrations"));
        // Each entry is held in a local while its element is written, so the address given for the
        // id stays that of a live object. The two loops below do the same.
        for (int i = 0; i < document.GetTransmitterDataCount(); ++i) {
            const auto data = document.GetTransmitterData(i);
            WriteItemStart(u"jov:ZelvioTransmitterData", kTransmitterDataCode, data.get());
            m_writer->WriteTransmitterData(*data);
            m_writer->WriteEndTag(CJovStringW(u"jov:ZelvioTransmitterData"));
        }
        for (int i = 0; i < document.GetTransmitterInfoCount(); ++i) {
            const auto info = document.GetTransmitterInfo(i);
            WriteItemStart(u"jov:ZelvioTransmitterInfo", kTransmitterInfoCode, info.get());
            m_writer->WriteTransmitterInfo(*info);
            m_writer->WriteEndTag(CJovStringW(u"jov:ZelvioTransmitterInfo"));
        }
        for (int i = 0; i < document.GetZelvioCalibrationCount(); ++i) {
            const auto calibration = document.GetZelvioCalibration(i);
            // Needs its own tag, as it states the default flag as an attribute beside the id.
            // Unlike for the quick code groups, the flag is passed for each calibration, whether
            // true or not.
            XmlTag tag(CJovStringW(u"jov:ZelvioCalibration"));
            tag.AddAttribute(CJovStringW(u"id"), m_ids.GetId(kCalibrationCode, calibration.get(), false));
            XmlWriter::AddAttribute(tag, CJovStringW(u"default"), calibration->IsDefault(), false);
            m_writer->WriteStartTag(tag, false, false);
            m_writer->WriteZelvioCalibration(*calibration);
            m_writer->WriteEndTag(CJovStringW(u"jov:ZelvioCalibration"));
        }
        m_writer->WriteEndTag(CJovStringW(u"jov:EquipmentCalibrations"));
    } catch (const XmlWriter::Exception&) {
        return false;
    }
    return true;
}

// The configurations belong to the document, so they are written as one list; the stake reports of
// the next method belong to the datasets and go through the dataset loop.
bool OstrelXmlExporter::WriteStakeReportConfigs()
{
    const DexStakeReportConfigDictionary& configs = m_document->GetStakeReportConfigs();
    if (configs.GetCount() == 0) {
        return true;
    }
    return item_list::WriteItemList(
        *m_writer, m_ids, u"jov:StakeReportConfigs", u"jov:StakeReportConfig", kStakeReportConfigCode,
        configs.GetCount(), [&](int i) { return configs.GetAt(i); },
        [this](const DexStakeReportConfig& config) { m_writer->WriteStakeReportConfig(config); });
}

// Reports of all datasets end up side by side in one section. Their elements carry an id and no
// coordinate system reference, so the element start does not show which dataset a report came
// from.
bool OstrelXmlExporter::WriteStakeReports()
{
    return WriteDatasetSection(
        u"jov:StakeReports", [](const DexDataset& dataset) { return dataset.GetStakeReportCount(); },
        [this](DexDataset& dataset, int i) {
            WriteDatasetItem(*m_writer, m_ids, u"jov:StakeReport", kStakeReportCode, dataset.GetStakeReport(i),
                             [this](const DexStakeReport& record) { m_writer->WriteStakeReport(record); });
        });
}

// The count and the getter must speak of the same list, as the index given to GetPlane runs up to
// the count just taken.
bool OstrelXmlExporter::WritePlanes()
{
    return WriteDatasetSection(
        u"jov:Planes", [](const DexDataset& dataset) { return dataset.GetPlaneCount(); },
        [this](DexDataset& dataset, int i) {
            WriteDatasetItem(*m_writer, m_ids, u"jov:Plane", kPlaneCode, dataset.GetPlane(i),
                             [this](const DexPlane& record) { m_writer->WritePlane(record); });
        });
}

// Writes the cross section sets with a link to the coordinate system of their dataset.
bool OstrelXmlExporter::WriteSurveyXSections()
{
    return WriteDatasetSection(
        u"jov:SurveyXSections", [](const DexDataset& dataset) { return dataset.GetSurveyXSectionSetCount(); },
        [this](DexDataset& dataset, int i) {
            const DexSurveyXSectionSet* set = dataset.GetSurveyXSectionSet(i);
            XmlTag tag(CJovStringW(u"jov:SurveyXSectionSet"));
            // The two ids have different roles: false asks for the id this element defines, true
            // for the id of an element defined elsewhere. Swapping the flags would mix up
            // definition and reference.
            tag.AddAttribute(CJovStringW(u"id"), m_ids.GetId(kSurveyXSectionCode, set, false));
            tag.AddAttribute(CJovStringW(u"csIdRef"),
                             m_ids.GetId(object_code::CoordinateSystem, &dataset.GetCoordinateSystem(), true));
            m_writer->WriteStartTag(tag, false, false);
            m_writer->WriteSurveyXSectionSet(*set);
            m_writer->WriteEndTag(CJovStringW(u"jov:SurveyXSectionSet"));
        });
}

// Returns true for no projects, because leaving out an empty section is a success; false is kept
// for output that failed.
bool OstrelXmlExporter::WriteBimProjects()
{
    const DexBimProjectDictionary& projects = m_document->GetBimProjects();
    if (projects.GetProjectCount() == 0) {
        return true;
    }
    return item_list::WriteItemList(
        *m_writer, m_ids, u"jov:BIMProjects", u"jov:BIMProject", kBimProjectCode, projects.GetProjectCount(),
        [&](int i) { return projects.GetProject(i); },
        [this](const DexBimProject& project) { m_writer->WriteBimProject(project); });
}

// Prism infos are held by the document itself and not by a dictionary, so the getter captures this
// and asks m_document for each index.
bool OstrelXmlExporter::WritePrismInfos()
{
    if (m_document->GetPrismInfoCount() == 0) {
        return true;
    }
    return item_list::WriteItemList(
        *m_writer, m_ids, u"jov:PrismInfos", u"jov:PrismInfo", kPrismInfoCode, m_document->GetPrismInfoCount(),
        [this](int i) { return m_document->GetPrismInfo(i); },
        [this](const DexPrismInfo& prism) { m_writer->WritePrismInfo(prism); });
}

} // namespace jov::ie
