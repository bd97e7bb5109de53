/*
 * Turns fetched haul tickets into haul objects of a project in two steps that share the list
 * m_hauls and the cursor m_nextAfter. LoadHauls fills the list: it converts positions and times,
 * drops hauls whose position cannot be converted and unticks those the project already holds. The
 * caller may then change the ticks and the type mappings before Import creates objects from the
 * list and writes the cursor to the settings. The next LoadHauls through a connection starts from
 * that stored cursor.
 */
#include "importexport/CartivoImporter.h"

#include "importexport/CartivoImportSettings.h"
#include "importexport/VeyraConnection.h"

#include "domain/ActualHaul.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "geometry/CoordinateSystemManager.h"
#include "geometry/Exception.h"
#include "serialization/ObjectFactory.h"
#include "utils/Logging.h"
#include "utils/Numeric.h"

#include <algorithm>
#include <optional>
#include <set>
#include <tuple>

namespace hl::importexport {
namespace {

geometry::Point ToPoint(const std::pair<double, double>& position)
{
    return {position.first, position.second};
}

// What tells a recorded haul: its times and its two ends.
using HaulKey = std::tuple<date::Date, date::Date, double, double, double, double>;

// The fields must come in the same order as in CollectRecordedHauls. Doubles are compared exactly,
// so a key is comparable only once the haul has its final coordinates and local times. Material
// and amount are left out, so a changed mapping or factor does not hide a match.
HaulKey MakeKey(const CartivoHaul& haul)
{
    return {haul.loadTime, haul.dumpTime, haul.loadPosition.first, haul.loadPosition.second, haul.dumpPosition.first,
        haul.dumpPosition.second};
}

std::set<HaulKey> CollectRecordedHauls(const domain::Project& project)
{
    std::set<HaulKey> keys;
    for (const domain::Object* child : project.GetChildrenOfClass(domain::ActualHaul::ClassId())) {
        const auto& haul = static_cast<const domain::ActualHaul&>(*child);
        keys.emplace(haul.startTime(), haul.finishTime(), haul.from().x, haul.from().y, haul.to().x, haul.to().y);
    }
    return keys;
}

} // namespace

CartivoImporter::CartivoImporter(domain::Project& project, CartivoImportSettings& settings)
    : m_project(project)
    , m_settings(settings)
{
}

bool CartivoImporter::LoadHauls(VeyraConnection& connection)
{
    return LoadHauls(connection.GetHauls(m_settings.nextAfter()), connection.IsMock());
}

bool CartivoImporter::LoadHauls(std::vector<CartivoHaul> fetched, bool simulated)
{
    m_hauls.clear();
    m_skipped = 0;
    const std::string& system = m_project.coordinateSystem();
    bool transform = !system.empty() && !simulated;
    const std::set<HaulKey> recorded = CollectRecordedHauls(m_project);
    for (CartivoHaul& haul : fetched) {
        // This comes before any conversion, so a haul that is skipped below still moves the
        // cursor. Sequences 7, 9, 8 give 10.
        m_nextAfter = std::max(m_nextAfter, haul.sequence + 1);
        if (transform) {
            try {
                auto& service = geometry::CoordinateSystemManager::GetInstance();
                // Both ends are converted before either is stored, so a haul whose second
                // conversion throws still has both positions as delivered.
                const geometry::Point load = service.TransformFromWgs84(system, ToPoint(haul.loadPosition));
                const geometry::Point dump = service.TransformFromWgs84(system, ToPoint(haul.dumpPosition));
                haul.loadPosition = {load.x, load.y};
                haul.dumpPosition = {dump.x, dump.y};
            } catch (const geometry::Exception& error) {
                if (error.GetCode() != geometry::ExceptionCode::TRANSFORMATION_FAILED) {
                    // No transformation to this system at all: positions
                    // stay as delivered, for every haul.
                    HL_LOG(warning) << "CartivoImporter: no transformation to " << system;
                    transform = false;
                } else {
                    HL_LOG(warning) << "CartivoImporter: haul " << haul.sequence << " has a position outside " << system;
                    ++m_skipped;
                    continue;
                }
            }
        }
        // Import stores these local times in the project, so they must be converted before the key
        // is built, or no recorded haul would match.
        haul.loadTime = haul.loadTime.ToLocalTime();
        haul.dumpTime = haul.dumpTime.ToLocalTime();
        // A haul fetched again behind a haul of a type mapped only later is
        // in the project already: it starts unticked.
        if (recorded.count(MakeKey(haul))) {
            haul.selected = false;
        }
        m_hauls.push_back(std::move(haul));
    }
    return !m_hauls.empty();
}

bool CartivoImporter::IsTypeDecided(const CartivoHaul& haul) const
{
    // GetMaterial returns a null material both for a missing key and for a type that is not
    // imported, so the key itself is looked up.
    return m_settings.materials().count(haul.materialId) > 0;
}

void CartivoImporter::Import()
{
    std::optional<std::uint64_t> firstUnshown;
    for (const CartivoHaul& haul : m_hauls) {
        // This test comes before the tick, so an unticked haul of an undecided type holds the
        // cursor back too.
        if (!IsTypeDecided(haul)) {
            firstUnshown = std::min(firstUnshown.value_or(haul.sequence), haul.sequence);
            continue;
        }
        const auto [material, factor] = m_settings.GetMaterial(haul.materialId);
        if (!haul.selected || !material) {
            continue;
        }
        const double quantity = factor * haul.amount;
        if (utils::AreEqual(quantity, 0.0)) {
            continue;
        }
        serialization::Create<domain::ActualHaul>(m_project, ToPoint(haul.loadPosition), ToPoint(haul.dumpPosition),
            quantity, *material, haul.loadedDistance, haul.loadTime, haul.dumpTime);
    }
    // With hauls 5 to 9 loaded and the type of 7 undecided, the cursor becomes 7 instead of 10.
    // Hauls 8 and 9 are then fetched again, and LoadHauls unticks those already created.
    m_settings.SetNextAfter(firstUnshown ? std::min(*firstUnshown, m_nextAfter) : m_nextAfter);
}

} // namespace hl::importexport
