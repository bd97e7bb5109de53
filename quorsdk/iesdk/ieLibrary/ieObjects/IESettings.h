/*
 * Holds the options of an exchange, the facts about the job and the callback for progress.
 * DexJobInfo starts with its unit fields at the "not set" codes, and DexSettings carries overrides
 * that use the same codes, so its Resolve methods can tell a chosen unit from none. DexSettings
 * owns its receiver, which is why copying it means cloning the receiver as well.
 */
#pragma once

// The exchange settings a document is made with and the description of the
// job it carries, and the receiver of import progress.

#include "ieObjects/IEExternalDataFile.h"

#include "jovtext/JovString.h"

#include <cstdint>
#include <memory>

namespace jov::ie {

// Hears how far an import got; the settings own one and clone it with
// themselves.
class IDexProgressReceiver {
public:
    // Virtual because the settings destroy the receiver through a pointer to this base.
    virtual ~IDexProgressReceiver();
    // Called whenever settings holding a receiver are copied. The result belongs to the copy, and
    // a null result leaves the copy without a receiver.
    virtual std::unique_ptr<IDexProgressReceiver> Clone() const = 0;
    virtual void Progress(int dataTypeId, std::int64_t value, std::int64_t maximum) = 0;

protected:
    // Protected, so that derived classes can copy themselves in Clone while outside code cannot
    // slice a receiver through the base.
    IDexProgressReceiver() = default;
    IDexProgressReceiver(const IDexProgressReceiver&) = default;
    IDexProgressReceiver& operator=(const IDexProgressReceiver&) = default;
};

// How coordinates are shown: 1 writes "ENH", any other order "NEH".
class DexDisplayCoordSystem {
public:
    explicit DexDisplayCoordSystem(std::int32_t displayType = 3, std::int32_t planeOrder = 0)
        : m_displayType(displayType), m_planeOrder(planeOrder)
    {
    }

    std::int32_t GetDisplayType() const { return m_displayType; }
    void SetDisplayType(std::int32_t type) { m_displayType = type; }
    const jov_text::CJovStringW& GetGridName() const { return m_gridName; }
    void SetGridName(const jov_text::CJovStringW& name) { m_gridName = name; }
    const jov_text::CJovStringW& GetDatumName() const { return m_datumName; }
    void SetDatumName(const jov_text::CJovStringW& name) { m_datumName = name; }
    const jov_text::CJovStringW& GetThirdText() const { return m_thirdText; }
    void SetThirdText(const jov_text::CJovStringW& text) { m_thirdText = text; }
    std::int32_t GetPlaneOrder() const { return m_planeOrder; }
    void SetPlaneOrder(std::int32_t order) { m_planeOrder = order; }
    // Returns a string literal, so the pointer stays valid after the object is gone. The default
    // order 0 gives "NEH".
    const char16_t* GetPlaneOrderText() const { return m_planeOrder == 1 ? u"ENH" : u"NEH"; }

private:
    std::int32_t m_displayType;
    jov_text::CJovStringW m_gridName;
    jov_text::CJovStringW m_datumName;
    jov_text::CJovStringW m_thirdText;
    std::int32_t m_planeOrder;
};

// Unit codes that say "not set": the job's own units apply.
inline constexpr std::int32_t UnsetLinearUnits = 27;
// The codes differ by kind of unit and must not be mixed: 6 means unset for angles only, and in a
// linear field it would be taken as a real unit.
inline constexpr std::int32_t UnsetAngleUnits = 6;
inline constexpr std::int32_t UnsetPressureUnits = 2;
inline constexpr std::int32_t UnsetTemperatureUnits = 4;

// A plain record that copies member by member. Setting a value does not raise its matching Set
// flag, so whoever fills the record must do both.
class DexJobInfo {
public:
    DexJobInfo() = default;
    DexJobInfo(const DexJobInfo&) = default;
    DexJobInfo& operator=(const DexJobInfo&) = default;
    virtual ~DexJobInfo();

    jov_text::CJovStringW Application;
    jov_text::CJovStringW SerialNumber;
    jov_text::CJovStringW Description;
    jov_text::CJovStringW Version;
    jov_text::CJovStringW JobName;
    jov_text::CJovStringW Comment;
    jov_text::CJovStringW Surveyor;
    jov_text::CJovStringW FurtherText;
    bool DisplayCoordSystemSet = false;
    DexDisplayCoordSystem DisplayCoordSystem;
    // Tells a missing time from a real one, since a CreationTime of 0 is itself a valid moment,
    // the start of 1601.
    bool CreationTimeSet = false;
    // 100-nanosecond intervals since 1601-01-01 UTC.
    std::int64_t CreationTime = 0;
    // A job left at these codes passes them on through the Resolve methods, so their callers can
    // still receive "not set".
    std::int32_t DistanceUnits = UnsetLinearUnits;
    std::int32_t AngleUnits = UnsetAngleUnits;
    std::int32_t PressureUnits = UnsetPressureUnits;
    std::int32_t TemperatureUnits = UnsetTemperatureUnits;
    std::int32_t VolumeUnits = UnsetLinearUnits;
};

// No move operations are declared, so moving settings falls back to copying and clones the
// receiver.
class DexSettings {
public:
    DexSettings();
    DexSettings(const DexSettings& other);
    DexSettings& operator=(const DexSettings& other);
    virtual ~DexSettings();

    void SetDefaults();

    // The override, or the job's units while the override says "not set".
    std::int32_t ResolveDistanceUnits(const DexJobInfo& job) const;
    std::int32_t ResolveAngleUnits(const DexJobInfo& job) const;
    std::int32_t ResolveVolumeUnits(const DexJobInfo& job) const;

    // Destroys the receiver held before; passing null just removes it.
    void SetProgressReceiver(std::unique_ptr<IDexProgressReceiver> receiver) { m_progress = std::move(receiver); }
    // A borrowed pointer, which ends with the next SetProgressReceiver, SetDefaults or assignment
    // from other settings.
    IDexProgressReceiver* GetProgressReceiver() const { return m_progress.get(); }

    jov_text::CJovStringW StakeReportTitle;
    jov_text::CJovStringW FieldReportTitle;
    DexExternalDataFile LogoFile;
    DexExternalDataFile SecondFile;
    bool ReportSettingsPresent = false;
    // The initial values here repeat those of SetDefaults, which the default constructor runs
    // afterwards, so a changed default belongs in both places.
    std::int32_t DistanceUnitsOverride = UnsetLinearUnits;
    std::int32_t AngleUnitsOverride = UnsetAngleUnits;
    std::int32_t VolumeUnitsOverride = UnsetLinearUnits;
    bool UpdateRoadTemplatesAfterImport = false;
    bool ExplodeBlockInserts = false;
    bool SuppressTriangulationAfterImport = false;
    bool RebuildAlignmentPartsAfterImport = false;
    bool SkipSurfaceCleanUpAfterImport = false;
    jov_text::CJovStringW PackageFilesFolder;
    double CustomSymbolSize = 1.0;
    double ProposedScale = 1.0;

private:
    // Cannot be copied by itself, hence the handwritten copy constructor and assignment.
    std::unique_ptr<IDexProgressReceiver> m_progress;
};

} // namespace jov::ie
