/*
 * Builds and copies station setups together with the resections and reference shots they own. A
 * setup's CopyFrom hands its lists to DexTSRawShotList::CopyFrom, which asks CreateEmptyTSRawData
 * for an empty record of each shot's kind, fills it through that record's own CopyFrom and stores
 * it with AddShot. Lists grow by appending, so a target that should mirror its source has to start
 * empty.
 */
#include "ieObjects/IETSRawStn.h"

#include "ieObjects/IEDataCloner.h"
#include "ieObjects/IEIndexedValues.h"
#include "ieObjects/IETSRawSights.h"

#include "jovsys/jov_logging.h"

namespace jov::ie {

namespace {

constexpr const char* IETSRawStnSource = "IETSRawStn";

// The history is a separate base class, so the cast goes sideways from the record. A record
// without one gives -1, the same kind a sideshot passes to its base.
int HistoryKindOf(const IDexTSRawDataInterface& record)
{
    const auto* history = dynamic_cast<const DexJobHistoryInterface*>(&record);
    return history ? history->GetKind() : -1;
}

// Sideshots derive from the foresight class, so they report their own measure type too; other
// records fall back to the simple shot, 0.
int MeasureTypeOf(const IDexTSRawDataInterface& record)
{
    const auto* foresight = dynamic_cast<const DexTSRawFS*>(&record);
    return foresight ? foresight->GetTypeMeasure() : DexTSRawFS::MeasureSimpleShot;
}

} // namespace

DexTSRawResShot::~DexTSRawResShot() = default;

void DexTSRawResShot::CopyFrom(const IDexTSRawDataInterface& other, DexDataCloner* cloner)
{
    IDexTSRawDataInterface::CopyFrom(other, cloner);
    const auto* shot = dynamic_cast<const DexTSRawResShot*>(&other);
    // Going on with a self-copy would swap the residuals for a duplicate and destroy the object
    // that others may still point at.
    if (!shot || shot == this)
        return;
    m_usedData = shot->m_usedData;
    m_usedCoordinates = shot->m_usedCoordinates;
    m_hvsResiduals = CloneMeasurement(shot->m_hvsResiduals.get(), cloner);
}

DexTSRawRefShotBase::~DexTSRawRefShotBase() = default;

void DexTSRawRefShotBase::CopyFrom(const IDexTSRawDataInterface& other, DexDataCloner* cloner)
{
    IDexTSRawDataInterface::CopyFrom(other, cloner);
    if (const auto* shot = dynamic_cast<const DexTSRawRefShotBase*>(&other))
        m_usedData = shot->m_usedData;
}

DexTSRawRefLineShot::~DexTSRawRefLineShot() = default;

void DexTSRawRefLineShot::CopyFrom(const IDexTSRawDataInterface& other, DexDataCloner* cloner)
{
    DexTSRawRefShotBase::CopyFrom(other, cloner);
    if (const auto* shot = dynamic_cast<const DexTSRawRefLineShot*>(&other)) {
        m_horizontalOffset = shot->m_horizontalOffset;
        m_verticalOffset = shot->m_verticalOffset;
    }
}

DexTSRawRefDirectionShot::~DexTSRawRefDirectionShot() = default;

template <class Shot>
DexTSRawShotList<Shot>::~DexTSRawShotList() = default;

// Keeps list and shot names in step while one of them is empty. In a list named P1 an unnamed shot
// becomes P1; an unnamed list takes P7 from the first shot named P7. Two different names both
// stay, and shots stored before the list got its name are not renamed.
template <class Shot>
void DexTSRawShotList<Shot>::AddShot(std::unique_ptr<Shot> shot)
{
    if (shot) {
        if (shot->GetName().IsEmpty() && !GetName().IsEmpty())
            shot->SetName(GetName());
        else if (!shot->GetName().IsEmpty() && GetName().IsEmpty())
            SetName(shot->GetName());
    }
    // A null shot is stored as well and takes up an index.
    m_shots.push_back(std::move(shot));
}

template <class Shot>
Shot* DexTSRawShotList<Shot>::GetShot(int index) const
{
    return GetOwnedAt(m_shots, index);
}

template <class Shot>
void DexTSRawShotList<Shot>::CopyFrom(const DexTSRawShotList& other, DexDataCloner* cloner)
{
    // Appending to the list being walked would invalidate the loop's iterators, so a self-copy
    // must not get past this point.
    if (this == &other)
        return;
    // Set before the loop because AddShot passes the list's name on to unnamed shots.
    SetName(other.GetName());
    for (const auto& source : other.m_shots) {
        std::unique_ptr<Shot> copy;
        // Ownership is released only after the cast has shown the new record to be a Shot. A null
        // source or an unsuitable kind leaves the copy null, and it is still added, so three
        // source shots always give three new entries in the same order.
        if (auto record = CreateEmptyTSRawData(source.get()); dynamic_cast<Shot*>(record.get())) {
            copy.reset(static_cast<Shot*>(record.release()));
            copy->CopyFrom(*source, cloner);
        }
        AddShot(std::move(copy));
    }
}

// The member templates are defined in this source file, so other sources can link only against the
// instantiations listed here; a new shot type needs its own line.
template class DexTSRawShotList<DexTSRawResShot>;
template class DexTSRawShotList<DexTSRawRefLineShot>;
template class DexTSRawShotList<DexTSRawRefDirectionShot>;

DexTSRawResection::~DexTSRawResection() = default;

DexTSRawRefLine::~DexTSRawRefLine() = default;

void DexTSRawRefLine::CopyFrom(const DexTSRawRefLine& other, DexDataCloner* cloner)
{
    DexTSRawShotList::CopyFrom(other, cloner);
    m_hold = other.m_hold;
}

DexTSRawRefDirection::~DexTSRawRefDirection() = default;

DexAdditionalResectionData::~DexAdditionalResectionData() = default;

DexTSRawStn::~DexTSRawStn() = default;

// A setup is where the borrowing of weather, surveyor and pattern records ends, so it refuses
// every station, even null. Setups pointing at one another could send that lookup round in a
// circle.
bool DexTSRawStn::SetStation(IDexTSRawDataInterface*)
{
    jov_logging::DbgChk(IETSRawStnSource, __LINE__);
    return false;
}

DexTSRawResection* DexTSRawStn::GetResection(int index) const
{
    return GetOwnedAt(m_resections, index);
}

void DexTSRawStn::CopyFrom(const IDexTSRawDataInterface& other, DexDataCloner* cloner)
{
    IDexTSRawDataInterface::CopyFrom(other, cloner);
    const auto* setup = dynamic_cast<const DexTSRawStn*>(&other);
    // The self test also protects the resection loop below, which appends to the list it would be
    // reading.
    if (!setup || setup == this)
        return;
    CopyCodesFrom(*setup, cloner);
    m_note = setup->m_note;
    m_scale = setup->m_scale;
    if (setup->m_photoNotes)
        m_photoNotes = setup->m_photoNotes->Clone();
    // Filled as a new object and then swapped in, because copying into the line already held would
    // add to its shots. When the source has none, the held line stays; the direction below works
    // the same way.
    if (setup->m_referenceLine) {
        auto line = std::make_unique<DexTSRawRefLine>();
        line->CopyFrom(*setup->m_referenceLine, cloner);
        m_referenceLine = std::move(line);
    }
    if (setup->m_referenceDirection) {
        auto direction = std::make_unique<DexTSRawRefDirection>();
        direction->CopyFrom(*setup->m_referenceDirection, cloner);
        m_referenceDirection = std::move(direction);
    }
    if (setup->m_additionalResectionData)
        m_additionalResectionData = std::make_unique<DexAdditionalResectionData>(*setup->m_additionalResectionData);
    // Resections are added after those already held: two held and three copied make five. Null
    // entries are copied as null to keep the order.
    for (const auto& resection : setup->m_resections) {
        std::unique_ptr<DexTSRawResection> copy;
        if (resection) {
            copy = std::make_unique<DexTSRawResection>();
            copy->CopyFrom(*resection, cloner);
        }
        m_resections.push_back(std::move(copy));
    }
}

// Makes a record of the model's kind, taking over just what the constructor needs; the caller
// fills in the rest with CopyFrom. A null model or an unlisted kind gives null, so the result must
// be tested.
std::unique_ptr<IDexTSRawDataInterface> CreateEmptyTSRawData(const IDexTSRawDataInterface* model)
{
    if (!model)
        return nullptr;
    // Choosing by kind number rather than by cast keeps a sideshot, which is also a foresight by
    // inheritance, from being made as a plain foresight.
    switch (model->GetTSKind()) {
    case IDexTSRawDataInterface::KindBackSightCheck:
        return std::make_unique<DexTSRawBkb>();
    case IDexTSRawDataInterface::KindBackSight:
        return std::make_unique<DexTSRawBS>();
    case IDexTSRawDataInterface::KindForeSight:
        return std::make_unique<DexTSRawFS>(MeasureTypeOf(*model), HistoryKindOf(*model));
    case IDexTSRawDataInterface::KindSideShot:
        return std::make_unique<DexTSRawSS>(MeasureTypeOf(*model));
    case IDexTSRawDataInterface::KindMissingLine:
        return std::make_unique<DexTSRawMlm>();
    case IDexTSRawDataInterface::KindResectionShot:
        return std::make_unique<DexTSRawResShot>();
    case IDexTSRawDataInterface::KindRefLineShot:
        return std::make_unique<DexTSRawRefLineShot>();
    case IDexTSRawDataInterface::KindRefDirectionShot:
        return std::make_unique<DexTSRawRefDirectionShot>();
    case IDexTSRawDataInterface::KindStation:
        return std::make_unique<DexTSRawStn>(HistoryKindOf(*model));
    case IDexTSRawDataInterface::KindStakeout:
        return std::make_unique<DexTSRawStakeout>(HistoryKindOf(*model));
    default:
        return nullptr;
    }
}

} // namespace jov::ie
