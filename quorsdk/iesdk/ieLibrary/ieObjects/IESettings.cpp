/*
 * Sets, copies and resolves the exchange settings. Both constructors end in a full assignment of
 * the fields, one through SetDefaults and the other through operator=, so a new field has to be
 * added to both of these. The Resolve methods then choose between an override held here and the
 * unit code of a given job.
 */
#include "ieObjects/IESettings.h"

namespace jov::ie {

IDexProgressReceiver::~IDexProgressReceiver() = default;
DexJobInfo::~DexJobInfo() = default;

DexSettings::DexSettings() { SetDefaults(); }

DexSettings::DexSettings(const DexSettings& other) { *this = other; }

DexSettings& DexSettings::operator=(const DexSettings& other)
{
    // Without this test, self-assignment would replace the receiver by its own clone and leave
    // pointers from GetProgressReceiver dangling.
    if (&other == this)
        return *this;
    // The clone is made before anything else changes, so if Clone throws, the target keeps its old
    // receiver and fields.
    m_progress = other.m_progress ? other.m_progress->Clone() : nullptr;
    StakeReportTitle = other.StakeReportTitle;
    FieldReportTitle = other.FieldReportTitle;
    LogoFile = other.LogoFile;
    SecondFile = other.SecondFile;
    ReportSettingsPresent = other.ReportSettingsPresent;
    DistanceUnitsOverride = other.DistanceUnitsOverride;
    AngleUnitsOverride = other.AngleUnitsOverride;
    VolumeUnitsOverride = other.VolumeUnitsOverride;
    UpdateRoadTemplatesAfterImport = other.UpdateRoadTemplatesAfterImport;
    ExplodeBlockInserts = other.ExplodeBlockInserts;
    SuppressTriangulationAfterImport = other.SuppressTriangulationAfterImport;
    RebuildAlignmentPartsAfterImport = other.RebuildAlignmentPartsAfterImport;
    SkipSurfaceCleanUpAfterImport = other.SkipSurfaceCleanUpAfterImport;
    PackageFilesFolder = other.PackageFilesFolder;
    CustomSymbolSize = other.CustomSymbolSize;
    ProposedScale = other.ProposedScale;
    return *this;
}

DexSettings::~DexSettings() = default;

void DexSettings::SetDefaults()
{
    // Resetting also destroys the progress receiver, so one that is to survive must be set after
    // this call.
    m_progress.reset();
    StakeReportTitle = jov_text::CJovStringW();
    FieldReportTitle = jov_text::CJovStringW();
    LogoFile = DexExternalDataFile();
    SecondFile = DexExternalDataFile();
    ReportSettingsPresent = false;
    DistanceUnitsOverride = UnsetLinearUnits;
    AngleUnitsOverride = UnsetAngleUnits;
    VolumeUnitsOverride = UnsetLinearUnits;
    UpdateRoadTemplatesAfterImport = false;
    ExplodeBlockInserts = false;
    SuppressTriangulationAfterImport = false;
    RebuildAlignmentPartsAfterImport = false;
    SkipSurfaceCleanUpAfterImport = false;
    PackageFilesFolder = jov_text::CJovStringW();
    CustomSymbolSize = 1.0;
    ProposedScale = 1.0;
}

std::int32_t DexSettings::ResolveDistanceUnits(const DexJobInfo& job) const
{
    // An override of 27 with a job value of 3 gives 3, and an override of 5 gives 5 whatever the
    // job holds. If the job is unset too, the result is 27.
    return DistanceUnitsOverride == UnsetLinearUnits ? job.DistanceUnits : DistanceUnitsOverride;
}

std::int32_t DexSettings::ResolveAngleUnits(const DexJobInfo& job) const
{
    return AngleUnitsOverride == UnsetAngleUnits ? job.AngleUnits : AngleUnitsOverride;
}

std::int32_t DexSettings::ResolveVolumeUnits(const DexJobInfo& job) const
{
    // Volume shares the linear "not set" code but has its own override and job field, so a
    // distance override does not affect it.
    return VolumeUnitsOverride == UnsetLinearUnits ? job.VolumeUnits : VolumeUnitsOverride;
}

} // namespace jov::ie
