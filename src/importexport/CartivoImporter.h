#pragma once

// Brings the truck hauls recorded on the cloud site into a project as
// recorded hauls: fetches the tickets after the settings' paging cursor,
// moves their positions into the project's coordinate system and their times
// into local time, and imports the selected hauls whose type maps to a
// project material. Import writes into the project and opens no
// transaction.

#include "importexport/VeyraObject.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hl::domain {
class Project;
} // namespace hl::domain

namespace hl::importexport {

class CartivoImportSettings;
class VeyraConnection;

class CartivoImporter {
public:
    CartivoImporter(domain::Project& project, CartivoImportSettings& settings);

    // Replaces the hauls with those fetched from the cursor on; true when
    // there is at least one. Hauls with a position the project's coordinate
    // system rejects are left out (GetSkippedCount). Errors of the
    // connection propagate.
    bool LoadHauls(VeyraConnection& connection);
    // The same with hauls fetched already; simulated hauls come in project
    // coordinates.
    bool LoadHauls(std::vector<CartivoHaul> fetched, bool simulated);
    // Creates the recorded hauls of the selected hauls whose type is mapped
    // with a non-zero amount, then stores the cursor: past every loaded haul,
    // but never past a haul of a type that has no mapping yet (neither a
    // material nor "not imported"): the user never saw it, and it is offered
    // again once its type is mapped.
    void Import();

    std::vector<CartivoHaul>& GetHauls() { return m_hauls; }
    const std::vector<CartivoHaul>& GetHauls() const { return m_hauls; }
    // Hauls of the last load left out for positions that do not transform.
    std::size_t GetSkippedCount() const { return m_skipped; }
    CartivoImportSettings& GetSettings() const { return m_settings; }
    domain::Project& GetProject() const { return m_project; }

private:
    // Whether the user mapped the haul's type, to a material or to none.
    bool IsTypeDecided(const CartivoHaul& haul) const;

    domain::Project& m_project;
    CartivoImportSettings& m_settings;
    std::vector<CartivoHaul> m_hauls;
    std::uint64_t m_nextAfter = 0;
    std::size_t m_skipped = 0;
};

} // namespace hl::importexport
