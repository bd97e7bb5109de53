/*
 * Holds the state of one road alignment and answers geometry questions from whichever horizontal
 * and vertical parts are current. Each part kind has a list of borrowed pointers whose front is
 * the current one, and setting a part swaps it to the front. Counts, created elements and the
 * start point are passed on to the front part at the time of the call, so nothing has to be
 * refreshed here when that part changes. Copying either shares the other object's layer and parts
 * or, given a cloner, replaces them by the target document's counterparts.
 */
#include "ieObjects/IEAlignment.h"

#include "ieObjects/IEDataCloner.h"

#include "alignment/AlntHe.h"
#include "alignment/VertAlntElemBase.h"
#include "jovsys/jov_logging.h"

#include <algorithm>
#include <cmath>

namespace jov::ie {

namespace {

constexpr const char* IEAlignmentSource = "IEAlignment";
// Fixed numbers handed to DbgChk in the place of a source line, so a report keeps naming the same
// check when the code moves.
constexpr int NoPartLine = 304;
constexpr int WrongKindLine = 323;
constexpr int WrongKindGetLine = 341;
// A part the cloner has no copy of, per list.
constexpr int UnmappedLines[IDexAlignmentPart::KindCount] = {194, 211, 228, 242};

bool IsKind(int kind)
{
    // Kinds arrive as plain integers and index m_parts directly, so both ends of the range are
    // tested.
    return kind >= 0 && kind < IDexAlignmentPart::KindCount;
}

} // namespace

DexAlignment::DexAlignment()
{
    SetState(StateExisting);
}

DexAlignment::~DexAlignment() = default;

void DexAlignment::SetCorridorLeftOffset(double offset)
{
    // A given offset of 0 and a NaN both read back as 0; only the flag tells them apart.
    m_hasLeftOffset = !std::isnan(offset);
    m_leftOffset = m_hasLeftOffset ? offset : 0.0;
}

void DexAlignment::SetCorridorRightOffset(double offset)
{
    m_hasRightOffset = !std::isnan(offset);
    m_rightOffset = m_hasRightOffset ? offset : 0.0;
}

bool DexAlignment::SetStationInterval(double interval)
{
    // Written as a negated comparison so that NaN is refused as well. A refused value leaves the
    // earlier interval in place.
    if (!(interval > 0.0))
        return false;
    m_stationInterval = interval;
    return true;
}

bool DexAlignment::GetStationInterval(double& interval) const
{
    // The initial 0 means that no interval was set; the caller's variable is then left untouched.
    if (!(m_stationInterval > 0.0))
        return false;
    interval = m_stationInterval;
    return true;
}

// Swaps instead of shifting, so the order behind the front is not a history. From [A, B, C],
// making C current gives [C, B, A]; making a new D current gives [D, B, C, A].
void DexAlignment::MakeCurrent(PartList& list, IDexAlignmentPart* part)
{
    if (list.empty()) {
        list.push_back(part);
        return;
    }
    if (list.front() == part)
        return;
    const auto held = std::find(list.begin(), list.end(), part);
    IDexAlignmentPart* previous = list.front();
    list.front() = part;
    if (held != list.end())
        *held = previous;
    else
        list.push_back(previous);
}

void DexAlignment::SetPart(IDexAlignmentPart* part)
{
    if (!part) {
        jov_logging::DbgChk(IEAlignmentSource, NoPartLine);
        return;
    }
    const int kind = part->GetPartKind();
    if (!IsKind(kind)) {
        jov_logging::DbgChk(IEAlignmentSource, WrongKindLine);
        return;
    }
    // The rebuild is requested even when the part is already the current one, unlike in
    // SetHorizontalAlignment.
    if (kind == IDexAlignmentPart::KindHorizontal || kind == IDexAlignmentPart::KindVertical)
        SetGeometryStatus(StatusRebuild);
    MakeCurrent(m_parts[kind], part);
}

void DexAlignment::SetHorizontalAlignment(IDexAlignmentPart* part)
{
    PartList& list = m_parts[IDexAlignmentPart::KindHorizontal];
    if (list.empty() || list.front() != part)
        SetGeometryStatus(StatusRebuild);
    MakeCurrent(list, part);
}

IDexAlignmentPart* DexAlignment::GetPart(int kind) const
{
    if (!IsKind(kind)) {
        jov_logging::DbgChk(IEAlignmentSource, WrongKindGetLine);
        return nullptr;
    }
    return m_parts[kind].empty() ? nullptr : m_parts[kind].front();
}

int DexAlignment::GetPartCount(int kind) const
{
    return IsKind(kind) ? int(m_parts[kind].size()) : 0;
}

const DexHorizontalAlignment* DexAlignment::CurrentHorizontal() const
{
    // The cast gives null both for an empty list and for a part of another class, so callers need
    // one test before falling back to 0, null or the origin.
    return dynamic_cast<const DexHorizontalAlignment*>(GetPart(IDexAlignmentPart::KindHorizontal));
}

const DexVerticalAlignment* DexAlignment::CurrentVertical() const
{
    return dynamic_cast<const DexVerticalAlignment*>(GetPart(IDexAlignmentPart::KindVertical));
}

int DexAlignment::GetHorizontalElementCount() const
{
    const auto* horizontal = CurrentHorizontal();
    return horizontal ? horizontal->GetHorizontalElementCount() : 0;
}

int DexAlignment::GetVerticalElementCount() const
{
    const auto* vertical = CurrentVertical();
    return vertical ? vertical->GetVerticalElementCount() : 0;
}

std::unique_ptr<CAlntHe> DexAlignment::CreateHorizontalElement(int index) const
{
    const auto* horizontal = CurrentHorizontal();
    return horizontal ? horizontal->CreateHorizontalElement(index) : nullptr;
}

std::unique_ptr<CAlntVe> DexAlignment::CreateVerticalElement(int index) const
{
    const auto* vertical = CurrentVertical();
    return vertical ? vertical->CreateVerticalElement(index) : nullptr;
}

void DexAlignment::GetStartPoint(double& x, double& y) const
{
    if (const auto* horizontal = CurrentHorizontal()) {
        horizontal->GetStartPoint(x, y);
        return;
    }
    x = 0.0;
    y = 0.0;
}

void DexAlignment::CopyFrom(const DexAlignment& other, DexDataCloner* cloner)
{
    // With a cloner the draw properties are reset before they are cloned, so copying an object
    // onto itself would lose them.
    if (this == &other)
        return;
    IDexAlignmentStaEq::CopyFrom(other, cloner);
    DexAlignmentGeometry::CopyFrom(other);
    SetName(other.GetName());
    SetId(other.GetId());
    SetState(other.GetState());
    m_startStation = other.m_startStation;
    m_length = other.m_length;
    m_stationInterval = other.m_stationInterval;
    m_leftOffset = other.m_leftOffset;
    m_rightOffset = other.m_rightOffset;
    m_hasLeftOffset = other.m_hasLeftOffset;
    m_hasRightOffset = other.m_hasRightOffset;

    const auto cloneDrawProperties = [&] {
        auto clone = other.m_drawProperties->Clone(cloner);
        // Only line properties can be kept. The clone is released before the reset so that it has
        // one owner; a clone of another class is destroyed when the lambda returns.
        if (auto* line = dynamic_cast<DexDrawLineProperties*>(clone.get())) {
            clone.release();
            m_drawProperties.reset(line);
        }
    };

    // Without a cloner the layer and parts are shared as pointers, while the draw properties,
    // which this object owns, are still cloned.
    if (!cloner) {
        if (other.m_drawProperties)
            cloneDrawProperties();
        m_layer = other.m_layer;
        for (int kind = 0; kind < IDexAlignmentPart::KindCount; ++kind)
            m_parts[kind] = other.m_parts[kind];
        return;
    }

    m_drawProperties.reset();
    m_layer = nullptr;
    if (other.m_drawProperties)
        cloneDrawProperties();
    if (other.m_layer)
        m_layer = cloner->CloneLayer(other.m_layer);
    for (int kind = 0; kind < IDexAlignmentPart::KindCount; ++kind) {
        PartList& list = m_parts[kind];
        for (IDexAlignmentPart* part : other.m_parts[kind]) {
            IDexAlignmentPart* mapped = cloner->CloneAlignmentPart(part);
            if (!mapped) {
                jov_logging::DbgChk(IEAlignmentSource, UnmappedLines[kind]);
                continue;
            }
            // The first part put into an empty list becomes the current one, which for these two
            // kinds changes the geometry.
            if (list.empty() && (kind == IDexAlignmentPart::KindHorizontal || kind == IDexAlignmentPart::KindVertical))
                SetGeometryStatus(StatusRebuild);
            // Two source parts may map to the same target part; it is entered once.
            if (std::find(list.begin(), list.end(), mapped) == list.end())
                list.push_back(mapped);
        }
    }
}

} // namespace jov::ie
