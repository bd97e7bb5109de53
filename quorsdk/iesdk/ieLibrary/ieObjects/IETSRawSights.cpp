/*
 * Copies observation records and checks the index or kind used to reach their lists. Each CopyFrom
 * runs its parent's first, then tests with a dynamic_cast whether the source has the parts this
 * class adds, so copying between different kinds carries over what both share and leaves the rest
 * alone. Measurements are duplicated through CloneMeasurement, while a backsight point is only
 * pointed at.
 */
#include "ieObjects/IETSRawSights.h"

#include "ieObjects/IEDataCloner.h"

#include "jovsys/jov_logging.h"

namespace jov::ie {

namespace {

constexpr const char* IETSRawSightsSource = "IETSRawSights";

} // namespace

DexTSRawDataSightInterface::~DexTSRawDataSightInterface() = default;

void DexTSRawDataSightInterface::CopyFrom(const IDexTSRawDataInterface& other, DexDataCloner* cloner)
{
    IDexTSRawDataInterface::CopyFrom(other, cloner);
    const auto* sight = dynamic_cast<const DexTSRawDataSightInterface*>(&other);
    // A self-copy stops here: going on would replace the XYZ measurement by its own duplicate and
    // leave pointers handed out by GetXYZ dangling.
    if (!sight || sight == this)
        return;
    m_note = sight->m_note;
    SetState(sight->GetState());
    m_xyz = CloneMeasurement(sight->m_xyz.get(), cloner);
}

DexTSRawBackSightBase::~DexTSRawBackSightBase() = default;

void DexTSRawBackSightBase::CopyFrom(const IDexTSRawDataInterface& other, DexDataCloner* cloner)
{
    DexTSRawDataSightInterface::CopyFrom(other, cloner);
    const auto* sight = dynamic_cast<const DexTSRawBackSightBase*>(&other);
    if (!sight || !sight->m_bsPoint)
        return;
    // The cloner is also told which dataset the point comes from. The result is held as a plain
    // pointer, so destroying the sight does not delete the point.
    m_bsPoint = cloner ? cloner->CloneObjectInDataset(sight->m_bsPoint, cloner->GetSourceDataset()) : sight->m_bsPoint;
}

DexTSRawBkb::~DexTSRawBkb() = default;

void DexTSRawBkb::CopyFrom(const IDexTSRawDataInterface& other, DexDataCloner* cloner)
{
    DexTSRawBackSightBase::CopyFrom(other, cloner);
    if (const auto* check = dynamic_cast<const DexTSRawBkb*>(&other))
        m_bkbFlag = check->m_bkbFlag;
}

DexTSRawBS::~DexTSRawBS() = default;

DexTSRawFS::~DexTSRawFS() = default;

void DexTSRawFS::CopyFrom(const IDexTSRawDataInterface& other, DexDataCloner* cloner)
{
    DexTSRawDataSightInterface::CopyFrom(other, cloner);
    const auto* foresight = dynamic_cast<const DexTSRawFS*>(&other);
    // The codes are appended, so without the self test a record copied onto itself would double
    // them.
    if (!foresight || foresight == this)
        return;
    CopyCodesFrom(*foresight, cloner);
    m_secondRawData = CloneMeasurement(foresight->m_secondRawData.get(), cloner);
    // Missing photo notes leave those already held, whereas a missing second measurement clears
    // the one held.
    if (foresight->m_photoNotes)
        m_photoNotes = foresight->m_photoNotes->Clone();
}

DexTSRawSS::~DexTSRawSS() = default;

// The one place that decides which image kinds exist; null means an unknown kind, and callers test
// for it before using the list.
const std::vector<jov_text::CJovStringW>* DexTSRawSS::Images(int kind) const
{
    switch (kind) {
    case ImageWideview:
        return &m_wideviewImages;
    case ImageTelescopic:
        return &m_telescopicImages;
    default:
        return nullptr;
    }
}

void DexTSRawSS::AddImage(int kind, const jov_text::CJovStringW& image)
{
    // Images gives a const list, so it serves only to test the kind here. After that test anything
    // but wideview must be telescopic; a third kind would need its own branch in the choice below.
    if (!Images(kind)) {
        jov_logging::DbgChk(IETSRawSightsSource, __LINE__);
        return;
    }
    (kind == ImageWideview ? m_wideviewImages : m_telescopicImages).push_back(image);
}

int DexTSRawSS::GetImageCount(int kind) const
{
    const auto* images = Images(kind);
    if (!images) {
        jov_logging::DbgChk(IETSRawSightsSource, __LINE__);
        return 0;
    }
    return int(images->size());
}

jov_text::CJovStringW DexTSRawSS::GetImage(int kind, int index) const
{
    const auto* images = Images(kind);
    // The kind is tested first, since an unknown one has no list to measure. With two images, 0
    // and 1 pass while -1 and 2 are reported.
    if (!images || index < 0 || index >= int(images->size())) {
        jov_logging::DbgChk(IETSRawSightsSource, __LINE__);
        return {};
    }
    return (*images)[std::size_t(index)];
}

void DexTSRawSS::CopyFrom(const IDexTSRawDataInterface& other, DexDataCloner* cloner)
{
    DexTSRawFS::CopyFrom(other, cloner);
    if (const auto* sideshot = dynamic_cast<const DexTSRawSS*>(&other)) {
        m_wideviewImages = sideshot->m_wideviewImages;
        m_telescopicImages = sideshot->m_telescopicImages;
    }
}

DexTSRawMlm::~DexTSRawMlm() = default;

void DexTSRawMlm::CopyFrom(const IDexTSRawDataInterface& other, DexDataCloner* cloner)
{
    IDexTSRawDataInterface::CopyFrom(other, cloner);
    if (const auto* line = dynamic_cast<const DexTSRawMlm*>(&other))
        m_secondPointName = line->m_secondPointName;
}

// One entry per station position: if StationCount grows, a position without an entry here would
// not be made with these default flags and coordinate kind.
DexTSRawStakeout::DexTSRawStakeout(int historyKind)
    : DexJobHistoryInterface(historyKind),
      m_stations{DexStation(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind),
                 DexStation(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind),
                 DexStation(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind),
                 DexStation(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind)}
{
}

DexTSRawStakeout::~DexTSRawStakeout() = default;

void DexTSRawStakeout::SetStakeoutStation(int index, const DexStation& station)
{
    if (index >= 0 && index < StationCount)
        m_stations[std::size_t(index)] = station;
}

const DexStation& DexTSRawStakeout::GetStakeoutStation(int index) const
{
    if (index < 0 || index >= StationCount) {
        jov_logging::DbgChk(IETSRawSightsSource, __LINE__);
        // A reference has to refer to something, so a bad index yields the design station; the
        // caller cannot tell it from a real answer.
        return m_stations[0];
    }
    return m_stations[std::size_t(index)];
}

void DexTSRawStakeout::CopyFrom(const IDexTSRawDataInterface& other, DexDataCloner* cloner)
{
    IDexTSRawDataInterface::CopyFrom(other, cloner);
    if (const auto* stakeout = dynamic_cast<const DexTSRawStakeout*>(&other); stakeout && stakeout != this)
        m_stations = stakeout->m_stations;
}

} // namespace jov::ie
