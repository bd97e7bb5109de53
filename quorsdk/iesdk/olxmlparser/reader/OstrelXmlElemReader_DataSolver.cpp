// The data solver: writes a linked record into the record that referred to
// it by id, once both are known. The request's kind says which reference of
// the target it is; the type code of the linked record decides what is set.

#include "reader/OstrelXmlElemReader.h"

#include "ieObjects/IEAlignment.h"
#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieObjects/IEBackgroundImage.h"
#include "ieObjects/IEBimData.h"
#include "ieObjects/IEBlockDefinition.h"
#include "ieObjects/IEBlockInsert.h"
#include "ieObjects/IECustomStyles.h"
#include "ieObjects/IEDLRawData.h"
#include "ieObjects/IEDataDictionary.h"
#include "ieObjects/IEDatum.h"
#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IEGpsRawData.h"
#include "ieObjects/IEGrid.h"
#include "ieObjects/IELayer.h"
#include "ieObjects/IEManagement.h"
#include "ieObjects/IEObjects.h"
#include "ieObjects/IEPlane.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IEPolyLine.h"
#include "ieObjects/IERegion.h"
#include "ieObjects/IEStaEquation.h"
#include "ieObjects/IEStakeoutReports.h"
#include "ieObjects/IESurface.h"
#include "ieObjects/IESurveyXSection.h"
#include "ieObjects/IETSRawSights.h"
#include "ieObjects/IEZelvioCalibration.h"

namespace jov::ie {

using jov_text::CJovStringW;

namespace {

const char* const kSolverSource = "quorsdk\\iesdk\\olxmlparser\\reader\\OstrelXmlElemReader_DataSolver";

// Type codes of linked records.
enum OstrelLinkedType : std::int32_t {
    LinkedCodeDescription = 1,
    LinkedDesignPoint = 2,
    LinkedArea = 7,
    LinkedStaEquationSet = 14,
    LinkedHorizontalAlignment = 15,
    LinkedVerticalAlignment = 16,
    LinkedCrossSectionSet = 19,
    LinkedRoadStringSet = 20,
    LinkedLayer = 22,
    LinkedSurface = 24,
    LinkedGnssRaw = 26,
    LinkedRegion = 35,
    LinkedBlockDefinition = 38,
    LinkedPointSymbol = 40,
    LinkedLineStyle = 41,
    LinkedTexture = 43,
    LinkedTaskQuantity = 46,
    LinkedTask = 47,
    LinkedStakeReportConfig = 51,
    LinkedTransmitterData = 53,
    LinkedTransmitterInfo = 54,
    LinkedBimElement = 64,
    LinkedBimAttributeSet = 65,
    LinkedBimGroup = 66,
    LinkedBimLayer = 67,
    LinkedBimModel = 68,
    LinkedPrismInfo = 69,
    LinkedAlignment = 73,
    LinkedEllipsoid = 56,
    LinkedDatum = 57,
    LinkedDatumTransformation = 58,
};

// The shared owner of a record that enables sharing of itself; empty when no
// shared pointer holds it.
template <class T> boost::shared_ptr<T> OstrelSharedOf(void* linked)
{
    return static_cast<T*>(linked)->weak_from_this().lock();
}

// These four types are linked as IDexAlignmentPart pointers, so one cast serves them all when an
// alignment takes its parts.
bool IsAlignmentPartType(std::int32_t type)
{
    return type == LinkedHorizontalAlignment || type == LinkedVerticalAlignment || type == LinkedCrossSectionSet ||
           type == LinkedRoadStringSet;
}

DexLayer* LayerOf(void* linked)
{
    return static_cast<DexLayer*>(linked);
}

// Design points and areas arrive as DexObject pointers. Where the derived class is needed, callers
// go through this base and then use dynamic_cast; casting the void pointer straight to the derived
// class could give a wrong address.
DexObject* PlanObjectOf(void* linked)
{
    return static_cast<DexObject*>(linked);
}

} // namespace

// The flag is set only on success, so a failed request can be tried again when another call
// supplies a fitting record. The request is a by-value copy, and the reset lets go of that copy
// alone.
bool OstrelXmlElemReader::FinishReference(RequestPtr request, bool solved)
{
    if (solved && request) {
        request->solved = true;
    }
    request.reset();
    return solved;
}

// The kind fixes the class of the target, the type code the class of the linked record, and the
// fitting setter joins the two. Casts from void* are unchecked, so both pointers must be live and
// must have been stored as exactly the type each case casts to. The result is true if the
// reference is now solved or was before. A type that does not fit the kind leaves the target
// untouched and returns false.
bool OstrelXmlElemReader::SolveReferences(const RequestPtr& request, void* linked)
{
    if (!request) {
        Report(kSolverSource, __LINE__, severityWarning, CJovStringW(u"Bad request to solve"));
        return false;
    }
    // Returning early keeps a second call from adding the same record twice, which matters for the
    // targets that collect records through Add calls, such as task locations, tasks and BIM
    // elements.
    if (request->solved) {
        return true;
    }
    const std::int32_t type = request->id.type;
    void* target = request->target;
    bool done = false;
    switch (request->kind) {
    case 1:
        // The assignment takes the result of the comparison, and the extra parentheses show that
        // it is intended. The same form is used in the cases below: done is true exactly when the
        // setter runs.
        if ((done = type == LinkedLayer)) {
            static_cast<DexCodeDescription*>(target)->SetLayer(LayerOf(linked));
        }
        break;
    case 4:
        if (type == LinkedVerticalAlignment) {
            // The linked pointer is an IDexAlignmentPart, so it is restored as that first and then
            // narrowed. If the object is not a DexVerticalAlignment despite its type code, the
            // profile stays unset and the request unsolved.
            auto* profile = dynamic_cast<DexVerticalAlignment*>(static_cast<IDexAlignmentPart*>(linked));
            if ((done = profile != nullptr)) {
                static_cast<DexPolyLine*>(target)->SetProfile(profile);
            }
        }
        break;
    case 15:
        if ((done = type == LinkedLayer)) {
            static_cast<DexHorizontalAlignment*>(target)->SetLayer(LayerOf(linked));
        }
        break;
    case 24:
        if ((done = type == LinkedLayer)) {
            static_cast<DexSurface*>(target)->SetLayer(LayerOf(linked));
        }
        break;
    case 30:
        if ((done = type == LinkedCodeDescription)) {
            static_cast<DexSurveyXSectionPoint*>(target)->SetCodeDescription(static_cast<DexCodeDescription*>(linked));
        }
        break;
    // A region has two references under this one kind, told apart by the type code. Its surfaces
    // come under kinds 101 and 102.
    case 35:
        if (type == LinkedLayer) {
            static_cast<DexRegion*>(target)->SetLayer(LayerOf(linked));
            done = true;
        } else if (type == LinkedAlignment) {
            static_cast<DexRegion*>(target)->SetAlignment(static_cast<DexAlignment*>(linked));
            done = true;
        }
        break;
    case 39:
        if (type == LinkedBlockDefinition) {
            // The insert is given shared ownership of the definition, so a definition that no
            // shared pointer holds cannot be linked.
            const auto definition = OstrelSharedOf<DexBlockDefinition>(linked);
            if ((done = static_cast<bool>(definition))) {
                static_cast<DexBlockInsert*>(target)->SetBlockDefinition(definition);
            }
        }
        break;
    // Both kinds take a block definition and differ only in the class of the target, so the kind
    // is tested again before the cast.
    case 40:
    case 41:
        if (type == LinkedBlockDefinition) {
            const auto definition = OstrelSharedOf<DexBlockDefinition>(linked);
            if ((done = static_cast<bool>(definition))) {
                if (request->kind == 40) {
                    static_cast<DexCustomPointSymbol*>(target)->SetEntities(definition);
                } else {
                    static_cast<DexCustomLineStyle*>(target)->SetEntities(definition);
                }
            }
        }
        break;
    // A location gathers any number of areas, alignments and regions, one request for each. Only
    // the area needs the checked cast, because it is linked through its DexObject base.
    case 44: {
        auto* location = static_cast<DexTaskLocation*>(target);
        if (type == LinkedArea) {
            auto* area = dynamic_cast<DexArea*>(PlanObjectOf(linked));
            if ((done = area != nullptr)) {
                location->AddArea(area);
            }
        } else if (type == LinkedAlignment) {
            location->AddAlignment(static_cast<DexAlignment*>(linked));
            done = true;
        } else if (type == LinkedRegion) {
            location->AddRegion(static_cast<DexRegion*>(linked));
            done = true;
        }
        break;
    }
    case 45:
        if ((done = type == LinkedCodeDescription)) {
            static_cast<DexTaskMaterial*>(target)->SetCodeDescription(static_cast<DexCodeDescription*>(linked));
        }
        break;
    // Kinds 47 and 97 are handled alike and make a linked task a child; kind 96 makes it the
    // parent.
    case 47:
    case 97:
        done = SolveTaskReference(target, type, linked, false);
        break;
    case 96:
        done = SolveTaskReference(target, type, linked, true);
        break;
    case 50:
        if ((done = type == LinkedLayer)) {
            static_cast<DexBackgroundImage*>(target)->SetLayer(LayerOf(linked));
        }
        break;
    case 51:
        if (type == LinkedStakeReportConfig) {
            const auto config = OstrelSharedOf<DexStakeReportConfig>(linked);
            if ((done = static_cast<bool>(config))) {
                static_cast<DexStakeReport*>(target)->SetConfig(config);
            }
        }
        break;
    case 54:
        done = SolveTransmitterDataReference(target, type, linked);
        break;
    // Both kinds have the same target and the same linked type, so the kind alone tells which of
    // the two points is set. The target class is the one SolveTransmitterDataReference uses for
    // kind 54.
    case 98:
    case 99:
        if (type == LinkedDesignPoint) {
            auto* point = dynamic_cast<DexDesignPoint*>(PlanObjectOf(linked));
            auto* info = static_cast<DexTransmitterInfo*>(target);
            if ((done = point != nullptr)) {
                if (request->kind == 98) {
                    info->SetTransmitterPoint(point);
                } else {
                    info->SetKnownPoint(point);
                }
            }
        }
        break;
    case 55:
        if (type == LinkedTransmitterInfo) {
            const auto info = OstrelSharedOf<DexTransmitterInfo>(linked);
            if ((done = static_cast<bool>(info))) {
                static_cast<DexZelvioCalibration*>(target)->AddTransmitterInfo(info);
            }
        }
        break;
    case 62:
        if (type == LinkedLayer) {
            static_cast<DexPlane*>(target)->SetLayer(LayerOf(linked));
            done = true;
        } else if (type == LinkedDesignPoint) {
            auto* point = dynamic_cast<DexDesignPoint*>(PlanObjectOf(linked));
            if ((done = point != nullptr)) {
                // The plane is given the point's station and not the point itself, unlike the BIM
                // project below, which takes the design point.
                static_cast<DexPlane*>(target)->SetPoint(point->GetStation());
            }
        }
        break;
    case 63: {
        auto* project = static_cast<DexBimProject*>(target);
        if (type == LinkedDesignPoint) {
            auto* point = dynamic_cast<DexDesignPoint*>(PlanObjectOf(linked));
            if ((done = point != nullptr)) {
                project->SetInsertionPoint(point);
            }
        } else if (type == LinkedBimElement) {
            // The root element is passed as a shared pointer, whereas the insertion point above is
            // passed as a plain one.
            const auto element = OstrelSharedOf<DexBimElement>(linked);
            if ((done = static_cast<bool>(element))) {
                project->SetRootElement(element);
            }
        }
        break;
    }
    case 57:
        done = SolveDatumReference(target, type, linked);
        break;
    case 60:
        done = SolveProjectionDatumReference(target, type, linked);
        break;
    case 100:
        done = SolveOriginPointReference(target, type, linked);
        break;
    case 64:
        done = SolveBimElementReference(target, type, linked);
        break;
    case 66:
        if (type == LinkedBimGroup) {
            const auto group = OstrelSharedOf<DexBimGroup>(linked);
            if ((done = static_cast<bool>(group))) {
                static_cast<DexBimGroup*>(target)->AddChildGroup(group);
            }
        }
        break;
    case 72:
        if ((done = type == LinkedLayer)) {
            // For a general plan object the setter also needs to know whether the object is drawn
            // by its code, so IsDrawnByCode is asked about the target before the layer is set.
            static_cast<DexObject*>(target)->SetLayer(LayerOf(linked), IsDrawnByCode(target));
        }
        break;
    case 73: {
        auto* alignment = static_cast<DexAlignment*>(target);
        // Horizontal and vertical alignments, cross-section sets and road string sets all go
        // through the one SetPart call, which receives only the interface pointer and no type
        // code.
        if (IsAlignmentPartType(type)) {
            alignment->SetPart(static_cast<IDexAlignmentPart*>(linked));
            done = true;
        } else if (type == LinkedLayer) {
            alignment->SetLayer(LayerOf(linked));
            done = true;
        }
        break;
    }
    case 74:
        if ((done = type == LinkedStaEquationSet)) {
            static_cast<IDexAlignmentStaEq*>(target)->SetStaEquationSet(static_cast<DexStaEquationSet*>(linked));
        }
        break;
    case 75:
        if ((done = type == LinkedDesignPoint)) {
            // The DexObject pointer is passed on as it is, as in the cases for sights and back
            // sights below. No dynamic_cast is needed because these setters accept the base class;
            // the type code alone vouches for a design point.
            static_cast<IDexAlignmentPart*>(target)->SetReference(PlanObjectOf(linked));
        }
        break;
    case 76: {
        // A pair holds one alignment of each sort, and only the type code separates them, since
        // both are linked as the same interface type.
        auto* pair = static_cast<DexRoadStringPair*>(target);
        if (type == LinkedHorizontalAlignment) {
            pair->SetHorizontalAlignment(static_cast<IDexAlignmentPart*>(linked));
            done = true;
        } else if (type == LinkedVerticalAlignment) {
            pair->SetVerticalAlignment(static_cast<IDexAlignmentPart*>(linked));
            done = true;
        }
        break;
    }
    case 77:
        if ((done = type == LinkedDesignPoint)) {
            static_cast<DexDLRawDataSight*>(target)->SetTargetPoint(PlanObjectOf(linked));
        }
        break;
    case 82:
        if ((done = type == LinkedGnssRaw)) {
            // GNSS raw data is linked through its IDexRawDataInterface base, so the cast must name
            // that interface and not a concrete class.
            static_cast<DexGpsPosition*>(target)->SetBaseStation(static_cast<IDexRawDataInterface*>(linked));
        }
        break;
    case 83:
    case 84:
        if ((done = type == LinkedDesignPoint)) {
            static_cast<DexTSRawBackSightBase*>(target)->SetBSPoint(PlanObjectOf(linked));
        }
        break;
    case 91:
        if ((done = type == LinkedPrismInfo)) {
            static_cast<DexTSRawData*>(target)->SetPrism(static_cast<DexPrismInfo*>(linked));
        }
        break;
    case 92:
        if ((done = type == LinkedPointSymbol)) {
            // This kind builds a new entry around the symbol, with no rotation and a scale of 1 in
            // both directions. Kind 93 below instead puts the symbol into an entry that already
            // exists.
            DexCustomSymbolInfo entry(static_cast<DexCustomPointSymbol*>(linked), 0);
            entry.SetRotation(0.0);
            entry.SetScale(1.0, 1.0);
            static_cast<DexDrawPointProperties*>(target)->SetCustomSymbolInfo(entry);
        }
        break;
    case 93:
        if (type == LinkedPointSymbol) {
            auto* properties = static_cast<DexDrawPointProperties*>(target);
            // The request's value is the index of the entry. It is compared as an unsigned 64-bit
            // number before it is narrowed to int, so a huge value cannot wrap round to a valid
            // index. With three entries, 0 to 2 are accepted, while 3 gives a null entry and
            // leaves the request unsolved. The entries must therefore be in place before the link
            // is solved.
            DexCustomSymbolInfo* entry =
                request->value < std::uint64_t(properties->GetCustomSymbolCount())
                    ? properties->GetCustomSymbol(int(request->value))
                    : nullptr;
            if ((done = entry != nullptr)) {
                // Passing the entry's own GetDefinedBy value back keeps that setting while the
                // symbol is replaced.
                entry->SetSymbol(static_cast<DexCustomPointSymbol*>(linked), entry->GetDefinedBy());
            }
        }
        break;
    case 94:
        if ((done = type == LinkedLineStyle)) {
            static_cast<DexDrawLineProperties*>(target)->SetCustomLineStyle(static_cast<DexCustomLineStyle*>(linked));
        }
        break;
    case 95:
        if ((done = type == LinkedTexture)) {
            static_cast<DexDrawAreaProperties*>(target)->SetTexture(static_cast<DexTexture*>(linked));
        }
        break;
    case 101:
    case 102:
        if ((done = type == LinkedSurface)) {
            // Kind 102 passes true and kind 101 false, so one region can receive two surfaces
            // through separate requests.
            static_cast<DexRegion*>(target)->SetSurface(request->kind == 102, static_cast<DexSurface*>(linked));
        }
        break;
    // Returning here skips FinishReference, so the request's solved flag stays false.
    default:
        // Kinds without a completion stay unsolved.
        return false;
    }
    return FinishReference(request, done);
}

// The asParent flag matters only when the linked record is a task. Quantities and surfaces are
// handled the same way for all three kinds that lead here.
bool OstrelXmlElemReader::SolveTaskReference(void* target, std::int32_t type, void* linked, bool asParent)
{
    auto* task = static_cast<DexTask*>(target);
    switch (type) {
    case LinkedTaskQuantity: {
        const auto quantity = OstrelSharedOf<DexTaskQuantity>(linked);
        if (!quantity) {
            return false;
        }
        task->AddQuantity(quantity);
        return true;
    }
    case LinkedSurface:
        // Only the name is handed over, not the surface, so the surface must already have its name
        // when the link is solved.
        task->SetSurfaceName(static_cast<DexSurface*>(linked)->GetName());
        return true;
    case LinkedTask: {
        const auto other = OstrelSharedOf<DexTask>(linked);
        if (!other) {
            return false;
        }
        // The direction is seen from the target: with asParent the linked task stands above it,
        // otherwise it is added below it.
        if (asParent) {
            task->SetParentTask(other);
        } else {
            task->AddChildTask(other);
        }
        return true;
    }
    default:
        return false;
    }
}

// The transmitter data of a transmitter information. Its transmitter and
// known points are design points, as the writer names them (kinds 98, 99).
bool OstrelXmlElemReader::SolveTransmitterDataReference(void* target, std::int32_t type, void* linked)
{
    if (type != LinkedTransmitterData) {
        return false;
    }
    const auto data = OstrelSharedOf<DexTransmitterData>(linked);
    if (!data) {
        return false;
    }
    static_cast<DexTransmitterInfo*>(target)->SetData(data);
    return true;
}

// Child elements, groups and layers are added one by one, while the attribute set and the model
// are single values that a later link would set again. Each branch returns false when no shared
// pointer holds the record, which leaves the request open.
bool OstrelXmlElemReader::SolveBimElementReference(void* target, std::int32_t type, void* linked)
{
    auto* element = static_cast<DexBimElement*>(target);
    switch (type) {
    case LinkedBimElement:
        // The shared pointer is declared inside the condition, so the branch runs only if it holds
        // a record. The pointer keeps that record alive during the call.
        if (const auto child = OstrelSharedOf<DexBimElement>(linked)) {
            element->AddChildElement(child);
            return true;
        }
        return false;
    case LinkedBimAttributeSet:
        if (const auto set = OstrelSharedOf<DexBimAttributeSet>(linked)) {
            element->SetAttributeSet(set);
            return true;
        }
        return false;
    case LinkedBimGroup:
        if (const auto group = OstrelSharedOf<DexBimGroup>(linked)) {
            element->AddGroup(group);
            return true;
        }
        return false;
    case LinkedBimLayer:
        if (const auto layer = OstrelSharedOf<DexBimLayer>(linked)) {
            element->AddLayer(layer);
            return true;
        }
        return false;
    case LinkedBimModel:
        if (const auto model = OstrelSharedOf<DexBimModel>(linked)) {
            element->SetModel(model);
            return true;
        }
        return false;
    default:
        return false;
    }
}

// The ellipsoid or the active transformation of a datum.
bool OstrelXmlElemReader::SolveDatumReference(void* target, std::int32_t type, void* linked)
{
    auto* datum = static_cast<cs_utils::DexDatum*>(target);
    if (type == LinkedEllipsoid) {
        const auto ellipsoid = OstrelSharedOf<cs_utils::DexEllipsoidDefinition>(linked);
        if (ellipsoid) {
            datum->SetEllipsoid(ellipsoid);
        }
        return static_cast<bool>(ellipsoid);
    }
    if (type == LinkedDatumTransformation) {
        const auto transformation = OstrelSharedOf<cs_utils::DexDatumTransformation>(linked);
        if (transformation) {
            datum->SetActiveTransformation(transformation);
        }
        return static_cast<bool>(transformation);
    }
    return false;
}

// Datums are added, not set, so a projection can collect several through separate requests.
bool OstrelXmlElemReader::SolveProjectionDatumReference(void* target, std::int32_t type, void* linked)
{
    if (type != LinkedDatum) {
        return false;
    }
    const auto datum = OstrelSharedOf<cs_utils::DexDatum>(linked);
    if (datum) {
        static_cast<cs_utils::DexProjection*>(target)->AddDatum(datum);
    }
    return static_cast<bool>(datum);
}

bool OstrelXmlElemReader::SolveOriginPointReference(void* target, std::int32_t type, void* linked)
{
    // Plan objects are linked as DexObject pointers.
    const bool planObject = (type >= LinkedDesignPoint && type <= 9) || type == 39;
    if (!planObject) {
        return false;
    }
    // RefPoint gets a plain pointer to the plan object, with no shared ownership taken here, so
    // the object has to outlive its use through the origin.
    static_cast<cs_utils::Grid2GroundOrigin*>(target)->RefPoint = PlanObjectOf(linked);
    return true;
}

} // namespace jov::ie
