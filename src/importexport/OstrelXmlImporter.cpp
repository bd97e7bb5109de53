/*
 * Reads exchange documents into a project, creating or updating its materials, locations,
 * intersections, tasks, dependencies and background images. The constructor reads each file once,
 * to fail early and to collect its length unit and messages; Run reads the files again and hands
 * each document to Import. Import fixes the units first and then runs one step per kind of object.
 * The steps share no table from record to object: each looks its objects up again in the project
 * by uuid, id text or name, so several records that refer to one object meet there. That also
 * makes the order of steps matter, because a lookup creates what it does not find.
 */
#include "importexport/OstrelXmlImporter.h"

#include "domain/Dependency.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/RollUpBatch.h"
#include "domain/Task.h"
#include "domain/TaskSplit.h"
#include "importexport/CartivoImportSettings.h"
#include "importexport/Exception.h"
#include "importexport/OstrelCenterline.h"
#include "importexport/OstrelExchangeMessages.h"
#include "importexport/OstrelGuid.h"
#include "importexport/UnitNames.h"
#include "importexport/Utf8Path.h"
#include "importexport/WorkspaceObjects.h"
#include "presentation/Image.h"
#include "presentation/MapViewSettings.h"
#include "presentation/Settings.h"
#include "serialization/Color.h"
#include "utils/Exception.h"
#include "utils/Logging.h"
#include "utils/Numeric.h"
#include "utils/TemporaryDirectory.h"

#include "ieDefinitions/IEFormatsData.h"
#include "ieObjects/IEAlignment.h"
#include "ieObjects/IEBackgroundImage.h"
#include "ieObjects/IEData.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IEManagement.h"
#include "ieObjects/IEPolyLine.h"
#include "ieObjects/IERegion.h"
#include "ieUtils/IEImporter.h"
#include "ieUtils/IEUtils.h"
#include "importer/OstrelXmlZipImporter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <numbers>
#include <sstream>
#include <type_traits>
#include <vector>

namespace hl::importexport {

namespace {

using jov_text::CJovStringW;

std::string ToUtf8Text(const CJovStringW& text)
{
    const jov_text::CJovStringUtf8 utf8(text);
    // The length is passed along, so a zero character inside the text does not cut it short.
    return std::string(utf8.GetString(), std::size_t(utf8.GetLength()));
}

CJovStringW ToExchangeText(const std::string& utf8)
{
    // Reads up to the first zero character and takes the bytes as UTF-8, whatever the system's
    // code page.
    return CJovStringW(utf8.c_str(), jov::text_traits::cpUtf8);
}

std::string GetRecordName(const jov::ie::IDexNameInterface& record)
{
    return ToUtf8Text(record.GetName());
}

date::Date FromExchangeTime(const CTime& time)
{
    // Zero stands for an unset time and gives a default Date instead of the start of 1970; other
    // values are taken as seconds since then.
    return time.GetTime() == 0 ? date::Date() : date::Date::FromAbsoluteSeconds(time.GetTime());
}

// The object the record stands for, named with the name: the object of the
// record's uuid, else the one keyed by its id text, else by the name. A new
// task takes the constructor arguments; an existing object keeps all but its
// name.
template <class T, class D, class... Args>
T& MakeObjectWithName(domain::Project& project, const D& record, const std::string& name, Args&&... args)
{
    // A nil uuid means the record has no usable guid, and the search falls back to the id text and
    // then the name. A record must lead to the same object on each call, since the import steps
    // look up one record several times.
    const boost::uuids::uuid id = MakeUuidFromOstrelGuid(record.GetGuid());
    T* p = nullptr;
    if (!id.is_nil()) {
        if constexpr (std::is_same_v<T, domain::Location>) {
            p = &FindOrCreateLocationById(project, id);
        } else if constexpr (std::is_same_v<T, domain::Material>) {
            p = &FindOrCreateMaterialById(project, id);
        } else {
            p = &FindOrCreateTaskById(project, id, std::forward<Args>(args)...);
        }
    } else {
        const std::string idText = ToUtf8Text(record.GetId());
        const std::string& key = idText.empty() ? name : idText;
        if constexpr (std::is_same_v<T, domain::Location>) {
            p = &FindOrCreateLocationByName(project, key);
        } else if constexpr (std::is_same_v<T, domain::Material>) {
            p = &FindOrCreateMaterialByName(project, key);
        } else {
            p = &FindOrCreateTaskByName(project, key, std::forward<Args>(args)...);
        }
    }
    HL_ASSERT(p);
    // Set after the lookup because the object may have been found or created under its uuid or id
    // text rather than under this name.
    p->SetName(name);
    return *p;
}

// As above with the record's own name; a location also takes the record's
// colour 0xRRGGBB.
template <class T, class D, class... Args>
T& MakeObjectWithUUID(domain::Project& project, const D& record, Args&&... args)
{
    T* result = &MakeObjectWithName<T>(project, record, GetRecordName(record), std::forward<Args>(args)...);
    HL_ASSERT(result);
    if constexpr (std::is_same_v<T, domain::Location>) {
        // Only the low 24 bits are colour. The top byte is dropped and replaced by full opacity:
        // 0x05112233 becomes 0xff112233.
        const std::uint32_t rgb = std::uint32_t(record.GetColor()) & 0xffffffu;
        result->SetProperty("color", serialization::Color(0xff000000u | rgb));
    }
    return *result;
}

domain::Location* FindRecordLocation(
    domain::Project& project, const boost::shared_ptr<jov::ie::DexTaskLocation>& record)
{
    // Not a plain search: the location is created when the project lacks it, and its name and
    // colour are set from the record again. An empty record gives null, which the callers must
    // expect.
    return record ? &MakeObjectWithUUID<domain::Location>(project, *record) : nullptr;
}

domain::Material* FindRecordMaterial(
    domain::Project& project, const boost::shared_ptr<jov::ie::DexTaskMaterial>& record)
{
    return record ? &MakeObjectWithUUID<domain::Material>(project, *record) : nullptr;
}

domain::Task& FindRecordTask(domain::Project& project, const jov::ie::DexTask& record)
{
    // The null material and location count only if the task has to be created here. ImportTasks
    // must therefore have made the tasks with their real material and location first, as a task
    // that already exists does not take these arguments.
    return MakeObjectWithUUID<domain::Task>(project, record, *project.rootTask(), nullptr, nullptr);
}

// The collector's messages of the read go to `messages` when given; a
// refused document throws with them attached.
std::unique_ptr<jov::ie::DexData> MakeDexData(
    const std::string& path, const std::string& temporaryDirectory, std::vector<std::string>* messages = nullptr)
{
    jov::ie::DexSettings settings;
    // The folder goes into the settings with a trailing separator and travels with the data, where
    // Import reads it back to find packaged images. The caller's temporary directory has to stay
    // alive as long as the data is used.
    settings.PackageFilesFolder
        = ToExchangeText(temporaryDirectory + char(std::filesystem::path::preferred_separator));
    auto data = std::make_unique<jov::ie::DexData>(settings);

    const std::string extension = MakeUtf8String(MakeUtf8Path(path).extension());
    // The extension includes its dot. A path without one, such as "plans", gives no format and
    // ends in UNKNOWN_FORMAT before anything is read.
    const jov::ie::DexFormat* format = extension.empty()
        ? nullptr
        : jov::ie::DexFormatsData::Instance()->FindFormatByExtension(ToExchangeText(extension), true);
    if (format == nullptr) {
        HL_THROW(Exception(ExceptionCode::UNKNOWN_FORMAT));
    }
    const OstrelExchangeMessages collected;
    const int result
        = jov::ie::ImportData(data.get(), ToExchangeText(path), format, nullptr, &jov::ie::CreateOstrelXmlImporter);
    // Logged before the result is checked, so the messages of a refused document reach the log as
    // well as the exception.
    for (const std::string& text : collected.GetTexts()) {
        HL_LOG(warning) << "Import of " << path << ": " << text;
    }
    // A result below 1 counts as a refused document and throws the same code as an unknown
    // extension; here the exception carries the collected messages too.
    if (result < 1) {
        HL_THROW(Exception(ExceptionCode::UNKNOWN_FORMAT) << OstrelMessagesInfo(collected.GetTexts()));
    }
    if (messages) {
        *messages = collected.GetTexts();
    }
    return data;
}

// Converts lengths from metres and amounts from cubic metres.
struct Units {
    // Exchange codes of the target units, set once in Import and used for every length and amount
    // of the document.
    int length = 0;
    int volume = 0;

    double Length(double meters) const { return jov::ie::ConvertLengthFromMeters(meters, length); }
    double Volume(double cubicMeters) const { return jov::ie::ConvertVolumeFromCubicMeters(cubicMeters, volume); }
    // Swaps the axes: the exchange y becomes the first coordinate. With metres as the target, x =
    // 3 and y = 7 give Point(7, 3).
    geometry::Point Point(double x, double y) const { return geometry::Point(Length(y), Length(x)); }
};

// Serves task and quantity records alike, as both offer GetAmountCount and GetAmount. A record
// without amounts gives an empty set of intervals.
template <class D>
domain::Task::Intervals MakeIntervals(const D& record, const Units& units)
{
    domain::Task::Intervals intervals;
    for (int i = 0; i < record.GetAmountCount(); ++i) {
        const jov::ie::DexStationAmount amount = record.GetAmount(i);
        const double start = units.Length(amount.StartStation);
        double end = units.Length(amount.EndStation);
        // An amount with no stations has both ends at zero, an interval of no length that could
        // not hold it. It is spread over 0 to 1 in the target length unit instead: 500 at 0 to 0
        // becomes 500 at 0 to 1.
        if (start == 0.0 && end == 0.0) {
            end = 1.0;
        }
        intervals += domain::Task::MakeMapValue(start, end, units.Volume(amount.Amount));
    }
    return intervals;
}

void ImportMaterials(domain::Project& project, const jov::ie::DexManagement& management, const std::string& unit)
{
    std::vector<domain::Material*> cuts;
    std::vector<domain::Material*> fills;
    for (int i = 0; i < management.GetMaterialCount(); ++i) {
        const auto record = management.GetMaterial(i);
        domain::Material& material = MakeObjectWithUUID<domain::Material>(project, *record);
        // The project's volume unit is the default; usage 0 replaces it below with the record's
        // own unit, while the other usages keep it.
        material.SetUnit(unit);
        switch (record->GetUsage()) {
        case 0:
            material.SetUnit(ToUtf8Text(record->GetUnit()));
            break;
        case 1:
            cuts.push_back(&material);
            break;
        case 2:
            fills.push_back(&material);
            break;
        default:
            break;
        }
    }
    // Linked only after all records are read, because a fill may come before its cuts in the
    // document. Every fill gets every cut as a source with factor 1.0, so 2 fills and 3 cuts make
    // 6 links.
    for (domain::Material* fill : fills) {
        for (domain::Material* cut : cuts) {
            fill->AddOrUpdateSource(*cut, 1.0);
        }
    }
}

void ImportLocations(domain::Project& project, const jov::ie::DexManagement& management, const Units& units)
{
    for (int i = 0; i < management.GetLocationCount(); ++i) {
        const auto record = management.GetLocation(i);
        // One point list for the whole record: the vertices of its areas come first, then those of
        // its regions, each in document order.
        domain::Location::Polygon polygon;
        for (int a = 0; a < record->GetAreaCount(); ++a) {
            if (const jov::ie::DexArea* area = record->GetArea(a)) {
                for (int v = 0; v < area->GetVertexCount(); ++v) {
                    const jov::ie::DexStation& vertex = area->GetVertex(v);
                    polygon.push_back(units.Point(vertex.X, vertex.Y));
                }
            }
        }
        for (int r = 0; r < record->GetRegionCount(); ++r) {
            if (const jov::ie::DexRegion* region = record->GetRegion(r)) {
                for (int v = 0; v < region->GetVertexCount(); ++v) {
                    // Only X and Y of the vertex are taken, so neighbouring vertices are joined by
                    // straight edges.
                    const jov::ie::DexPositionWithBulge& vertex = region->GetVertex(v);
                    polygon.push_back(units.Point(vertex.X, vertex.Y));
                }
            }
        }
        domain::Location::Centerline centerline;
        for (int a = 0; a < record->GetAlignmentCount(); ++a) {
            if (jov::ie::DexAlignment* alignment = record->GetAlignment(a)) {
                // Samples of several alignments are added to the same centerline, in the order of
                // the record.
                AddOstrelCenterlineSamples(*alignment, units.length, centerline);
            }
        }
        domain::Location& location = MakeObjectWithUUID<domain::Location>(project, *record);
        // Replaces the outline and the centerline even when the lists are empty, so importing
        // again overwrites what the location had.
        location.SetPolygonPoints(polygon);
        location.SetCenterlinePoints(centerline);
    }
}

void ImportIntersections(domain::Project& project, const jov::ie::DexManagement& management, const Units& units)
{
    for (int i = 0; i < management.GetLocationIntersectionCount(); ++i) {
        const auto record = management.GetLocationIntersection(i);
        // Stations and distance are optional in the record; an absent one counts as 0.
        const double from = record->HasFromStation() ? units.Length(record->GetFromStation()) : 0.0;
        const double to = record->HasToStation() ? units.Length(record->GetToStation()) : 0.0;
        const double length = record->HasDistance() ? units.Length(record->GetDistance()) : 0.0;
        domain::Location* fromLocation = FindRecordLocation(project, record->GetFromLocation());
        domain::Location* toLocation = FindRecordLocation(project, record->GetToLocation());
        const std::string name = GetRecordName(*record);
        domain::Intersection* intersection = FindIntersectionByName(project, name);
        // Both locations and their stations are used only to create an intersection. One already
        // found by its name takes just the length and the two-way flag from the record.
        if (intersection == nullptr) {
            HL_ASSERT(fromLocation && toLocation);
            intersection = &CreateIntersectionByName(project, name, *fromLocation, from, *toLocation, to);
        }
        intersection->SetName(name);
        intersection->SetLength(length);
        intersection->SetProperty("twoWay", record->IsBidirectional());
    }
}

// Only a changed time is set: every set rolls the task's summaries up.
template <class Get, class Set>
void SetTaskTime(domain::Task& task, const CTime& time, Get get, Set set)
{
    // An unset exchange time becomes a default Date, so it also resets a time the task already
    // has.
    const date::Date value = FromExchangeTime(time);
    if (!((task.*get)() == value)) {
        (task.*set)(value);
    }
}

void SetTaskTimes(domain::Task& task, const jov::ie::DexTask& record)
{
    SetTaskTime(task, record.GetStartTime(), &domain::Task::startTime, &domain::Task::SetStartTime);
    SetTaskTime(task, record.GetFinishTime(), &domain::Task::finishTime, &domain::Task::SetFinishTime);
    const std::int32_t type = record.GetConstraintType();
    // A record without a constraint leaves the task's own constraint as it is.
    if (type != jov::ie::DexTask::ConstraintNone) {
        // The number is cast directly, so both sides must number these types alike from 0 to 7. A
        // number outside that range leaves the type unchanged, yet a constraint date is still
        // taken.
        if (type >= 0 && type <= 7) {
            task.SetConstraintType(static_cast<domain::Task::ConstraintType>(type));
        }
        if (CTime date; record.GetConstraintDate(date)) {
            task.SetConstraintDate(FromExchangeTime(date));
        }
    }
    SetTaskTime(task, record.GetActualStart(), &domain::Task::actualStartTime, &domain::Task::SetActualStartTime);
    SetTaskTime(task, record.GetActualFinish(), &domain::Task::actualFinishTime, &domain::Task::SetActualFinishTime);
}

// True when a record carried amounts.
bool ImportTasks(domain::Project& project, const jov::ie::DexManagement& management, const Units& units)
{
    // Decides in Import whether the separate quantity records are used: one task record with an
    // amount is enough to leave them out.
    bool withAmounts = false;
    for (int i = 0; i < management.GetTaskCount(); ++i) {
        const auto record = management.GetTask(i);
        const domain::Task::Intervals intervals = MakeIntervals(*record, units);
        withAmounts = withAmounts || record->GetAmountCount() > 0;
        domain::Location* location = FindRecordLocation(project, record->GetLocation());
        domain::Material* material = FindRecordMaterial(project, record->GetMaterial());
        // This is where a new task gets its material and location, so it has to run before any
        // FindRecordTask for the same record.
        domain::Task& task = MakeObjectWithName<domain::Task>(
            project, *record, GetRecordName(*record), *project.rootTask(), material, location);
        task.SetIntervals(intervals);
        SetTaskTimes(task, *record);
    }
    // Parents are set in a second pass because a child may stand before its parent in the
    // document, and the parent must already exist with its own material and location.
    for (int i = 0; i < management.GetTaskCount(); ++i) {
        const auto record = management.GetTask(i);
        domain::Task& task = FindRecordTask(project, *record);
        // The parent is held weakly; if there is none, the task stays where it is.
        if (const auto parent = record->GetParentTask().lock()) {
            task.SetTaskParent(&FindRecordTask(project, *parent));
        }
    }
    return withAmounts;
}

std::optional<domain::DependencyType> FromExchangeDependencyType(std::int32_t type)
{
    // Maps the exchange numbers one by one. An unknown number gives no type, and
    // ImportDependencies then logs the record and skips it.
    switch (type) {
    case 0:
        return domain::DependencyType::FinishFinish;
    case 1:
        return domain::DependencyType::FinishStart;
    case 2:
        return domain::DependencyType::StartFinish;
    case 3:
        return domain::DependencyType::StartStart;
    default:
        return std::nullopt;
    }
}

bool AreLinked(const domain::Task& predecessor, const domain::Task& successor, domain::DependencyType type)
{
    for (const domain::Dependency* dependency : predecessor.successors()) {
        // The type is part of the match, so the same two tasks may be linked once as finish-start
        // and once more as start-start.
        if (dependency->successor() == &successor && dependency->type() == type) {
            return true;
        }
    }
    return false;
}

void ImportDependencies(domain::Project& project, const jov::ie::DexManagement& management)
{
    for (int i = 0; i < management.GetDependencyCount(); ++i) {
        const auto record = management.GetDependency(i);
        // Checked before the tasks are looked up, since both ends are dereferenced below.
        if (!record->GetPredecessor() || !record->GetSuccessor()) {
            continue;
        }
        const std::optional<domain::DependencyType> type = FromExchangeDependencyType(record->GetType());
        if (!type) {
            HL_LOG(warning) << "Exchange import: dependency of unknown type " << record->GetType() << " left out";
            continue;
        }
        domain::Task& predecessor = FindRecordTask(project, *record->GetPredecessor());
        domain::Task& successor = FindRecordTask(project, *record->GetSuccessor());
        // Importing a file again must not link the tasks twice.
        if (AreLinked(predecessor, successor, *type)) {
            continue;
        }
        const std::int64_t minimum = record->GetMinDelay().GetTotalSeconds();
        const std::int64_t maximum = record->GetMaxDelay().GetTotalSeconds();
        // A dependency takes a single delay, with a flag telling whether it is the minimum. The
        // maximum is used only when no minimum is given: 0 and 3600 seconds give 3600 with false,
        // 600 and 3600 give 600 with true, and 0 and 0 give 0 with true.
        const bool useMaximum = minimum == 0 && maximum > 0;
        CreateImportDependency(predecessor, successor, *type,
            date::TimeDuration::FromSeconds(useMaximum ? maximum : minimum), !useMaximum);
    }
}

void ImportQuantities(domain::Project& project, const jov::ie::DexManagement& management, const Units& units)
{
    std::map<const domain::Material*, int> counts;
    domain::Task::Tasks tasks;
    for (int i = 0; i < management.GetQuantityCount(); ++i) {
        const auto record = management.GetQuantity(i);
        const domain::Task::Intervals intervals = MakeIntervals(*record, units);
        // Skipped before the counting below, so quantities without amounts leave no gap in the
        // numbers.
        if (intervals.empty()) {
            continue;
        }
        domain::Material* material = FindRecordMaterial(project, record->GetMaterial());
        domain::Location* location = FindRecordLocation(project, record->GetLocation());
        // Counts the quantities of each material within this document; the first keeps the plain
        // name, the next become "Gravel 2", "Gravel 3". The number matters beyond looks: a record
        // with neither uuid nor id text is looked up by this name, and without it would find the
        // previous quantity's task and replace its intervals.
        const int count = ++counts[material];
        std::string name = material != nullptr ? material->GetName() : std::string();
        if (count >= 2) {
            name += " " + std::to_string(count);
        }
        domain::Task& task
            = MakeObjectWithName<domain::Task>(project, *record, name, *project.rootTask(), material, location);
        task.SetIntervals(intervals);
        task.SetAutoname(false);
        tasks.insert(&task);
    }
    // Merged in one call after the loop, when all the quantity tasks have their intervals.
    domain::MergeTasks(tasks);
}

// The whole file, or nothing when it lies outside every folder, cannot be
// read or is empty.
std::string ReadImageFile(const std::filesystem::path& file, const std::vector<std::filesystem::path>& folders)
{
    std::error_code error;
    // Resolves links and ".." elements, so that the comparison below works on the real location
    // and not on the path as written. The folders are resolved the same way.
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(file, error);
    if (error) {
        return {};
    }
    bool inside = false;
    for (const std::filesystem::path& folder : folders) {
        const std::filesystem::path root = std::filesystem::weakly_canonical(folder, error);
        if (error || root.empty()) {
            continue;
        }
        // Compares whole path elements, so /data/job does not match /data/job2/a.png although the
        // text begins alike. Something must also remain of the file path, which rules out the
        // folder itself.
        const auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), canonical.begin(), canonical.end());
        // An empty last element stands for a trailing separator.
        if ((rootEnd == root.end() || (std::next(rootEnd) == root.end() && rootEnd->empty()))
            && fileAt != canonical.end()) {
            inside = true;
            break;
        }
    }
    if (!inside) {
        HL_LOG(warning) << "Exchange import: background image " << file.string()
                        << " lies outside the document's folders and is left out";
        return {};
    }
    // Binary mode keeps Windows from translating line ends inside the image data.
    std::ifstream stream(canonical, std::ios::binary);
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    // A file that cannot be opened and a file without content both give an empty string, which
    // ImportImages skips.
    return stream ? bytes.str() : std::string();
}

void ImportImages(domain::Project& project, const jov::ie::DexData& data, const Units& units,
    const std::vector<std::filesystem::path>& folders)
{
    for (int d = 0; d < data.GetDatasetCount(); ++d) {
        const jov::ie::DexDataset* dataset = data.GetDataset(d);
        for (int i = 0; dataset != nullptr && i < dataset->GetImageCount(); ++i) {
            const auto record = dataset->GetImage(i);
            std::string name = ToUtf8Text(record->GetImageFile().GetFileName());
#ifndef _WIN32
            // Outside Windows a backslash is an ordinary character of a file name, so the folders
            // of a path written on Windows would not be recognised.
            std::replace(name.begin(), name.end(), '\\', '/');
#endif
            const std::string bytes = name.empty() ? std::string() : ReadImageFile(MakeUtf8Path(name), folders);
            if (bytes.empty()) {
                continue;
            }
            presentation::Settings* settings = presentation::FindSettings(project);
            presentation::MapViewSettings* mapViewSettings = settings != nullptr ? settings->mapViewSettings() : nullptr;
            HL_ASSERT(mapViewSettings);
            presentation::Image& image = FindOrCreateImageByName(project, GetRecordName(*record),
                reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), *mapViewSettings);
            const jov::ie::DexPosition2D& insert = record->GetInsertPoint();
            const double x0 = units.Length(insert.X);
            const double y0 = units.Length(insert.Y);
            const double sx = units.Length(record->GetScaleX());
            const double sy = units.Length(record->GetScaleY());
            // The record holds degrees, while the cosine and sine below need radians.
            const double theta = record->GetRotation() * std::numbers::pi / 180.0;
            image.SetProperty("locked", true);
            image.SetProperty("visible", record->IsVisible());
            image.SetProperty("maintainAspectRatio", true);
            // Transparency is a percentage and opacity a fraction: 25 becomes 0.75.
            image.SetProperty("opacity", 1.0 - record->GetTransparency() * 0.01);
            image.SetProperty("imageX1", 0.0);
            image.SetProperty("imageY1", 0.0);
            image.SetProperty("imageX2", double(record->GetWidth()));
            image.SetProperty("imageY2", double(record->GetHeight()));
            image.SetProperty("worldX1", x0);
            image.SetProperty("worldY1", y0);
            // Two point pairs place the image: pixel (0, 0) lies on the insertion point, and pixel
            // (width, height) on that point plus the vector (sx, sy) turned by the rotation.
            // Insertion at (10, 20) with sx = 4, sy = 3 and 90 degrees puts the far corner at (7,
            // 24).
            image.SetProperty("worldX2", x0 + sx * std::cos(theta) - sy * std::sin(theta));
            image.SetProperty("worldY2", y0 + sx * std::sin(theta) + sy * std::cos(theta));
            image.SetProperty("invertY", true);
        }
    }
}

void ImportCloudSite(domain::Project& project, const jov::ie::DexData& data)
{
    std::istringstream comment(ToUtf8Text(data.GetJobInfo().Comment));
    const std::vector<std::string> words((std::istream_iterator<std::string>(comment)), std::istream_iterator<std::string>());
    // The job comment counts as account id and site id only when it consists of exactly two words
    // separated by white space; otherwise the settings stay untouched.
    if (words.size() == 2) {
        CartivoImportSettings& settings = CartivoImportSettings::Get(project);
        settings.SetAccountId(words[0]);
        settings.SetSiteId(words[1]);
    }
}

} // namespace

OstrelXmlImporter::OstrelXmlImporter(const std::unordered_set<std::string>& files)
    : m_files(files)
{
    for (const std::string& file : m_files) {
        const utils::TemporaryDirectory folder;
        std::vector<std::string> messages;
        // Throws for a file that cannot be read, so an importer exists only when every file was
        // readable. The data is dropped after its unit and messages are taken.
        const auto data = MakeDexData(file, MakeUtf8String(folder.GetPath()), &messages);
        m_fileUnits[file] = UnitName(data->GetJobInfo().DistanceUnits);
        m_messages.insert(m_messages.end(), messages.begin(), messages.end());
    }
}

void OstrelXmlImporter::Run(domain::Project& project, const std::string& lengthUnit) const
{
    project.SetDynamicProperty("import/useDefaultCalendar", true);
    for (const std::string& file : m_files) {
        HL_LOG(info) << "Import: " << file;
        // Declared before the data so that it outlives it: the images unpacked into this folder
        // are read during Import.
        const utils::TemporaryDirectory folder;
        const auto data = MakeDexData(file, MakeUtf8String(folder.GetPath()));
        Import(project, *data, lengthUnit, MakeUtf8Path(file));
    }
}

void OstrelXmlImporter::Import(domain::Project& project, const jov::ie::DexData& data, const std::string& lengthUnit,
    const std::filesystem::path& sourceFile) const
{
    Units units;
    units.length = UnitCode(lengthUnit, 0);
    const std::int32_t volume = data.GetJobInfo().VolumeUnits;
    // Without a volume unit of its own, the document's amounts are converted to the cube of the
    // target length unit.
    units.volume = volume == jov::ie::UnsetLinearUnits ? units.length : volume;
    const std::string volumeUnit = UnitName(units.volume) + "\xc2\xb3";

    const jov::ie::DexManagement& management = data.GetManagement();
    ImportMaterials(project, management, volumeUnit);
    ImportLocations(project, management, units);
    ImportIntersections(project, management, units);
    {
        // Sum tasks add up their children once, not once per imported task.
        domain::RollUpBatch batch;
        const bool withAmounts = ImportTasks(project, management, units);
        // Must follow ImportTasks: a dependency looks its tasks up with no material or location,
        // and would create them that way if they did not exist yet.
        ImportDependencies(project, management);
        if (!withAmounts) {
            ImportQuantities(project, management, units);
        }
        batch.Flush();
    }

    std::vector<std::filesystem::path> folders;
    if (!sourceFile.empty()) {
        // Made absolute first, because the parent of a bare file name would be an empty path, and
        // ReadImageFile passes over empty folders.
        folders.push_back(std::filesystem::absolute(sourceFile).parent_path());
    }
    if (const std::string package = ToUtf8Text(data.GetSettings().PackageFilesFolder); !package.empty()) {
        folders.push_back(MakeUtf8Path(package));
    }
    ImportImages(project, data, units, folders);
    ImportCloudSite(project, data);
}

} // namespace hl::importexport
