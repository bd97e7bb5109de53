/*
 * Turns a project into an exchange document and writes that document to a file. The constructor
 * does all the building, in an order where each step finds the records it refers to: locations,
 * intersections, materials, tasks, dependencies. A shared map leads from each project object to
 * its record. Objects the document refuses stay in that map but are also listed as refused, so
 * that references to them are dropped with a note instead of failing. Export then picks the format
 * by file extension, writes the finished document and returns the notes together with the messages
 * of the write.
 */
#include "importexport/OstrelXmlExporter.h"

#include "domain/Dependency.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "importexport/Exception.h"
#include "importexport/OstrelExchangeMessages.h"
#include "importexport/OstrelGuid.h"
#include "importexport/UnitNames.h"
#include "serialization/Color.h"
#include "utils/Logging.h"
#include "utils/Numeric.h"

#include "exporter/OstrelXmlZipExporter.h"
#include "ieDefinitions/IEFormatsData.h"
#include "ieObjects/IEAlignment.h"
#include "ieObjects/IEAlignmentElements.h"
#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieObjects/IEData.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IEManagement.h"
#include "ieObjects/IEPolyLine.h"
#include "ieUtils/IEExporter.h"
#include "ieUtils/IEUtils.h"

#include <boost/make_shared.hpp>

#include <any>
#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

namespace hl::importexport {

namespace {

using jov_text::CJovStringW;

// The text is read up to its first null character.
CJovStringW ToDexText(const std::string& utf8)
{
    return CJovStringW(utf8.c_str(), jov::text_traits::cpUtf8);
}

// A date that is not valid becomes a default-constructed time, so callers can pass optional dates
// without testing them.
CTime ToDexTime(const date::Date& date)
{
    return date.IsValid() ? CTime(date.GetAbsoluteSeconds()) : CTime();
}

CTimeSpan ToDexSpan(const date::TimeDuration& duration)
{
    return duration.IsValid() ? CTimeSpan(duration.GetTotalSeconds()) : CTimeSpan();
}

// "Task" for a hl::domain::Task: what a note calls an object.
std::string KindName(const domain::Object& object)
{
    // In "hl::domain::Task" the last colon is at index 11, so the text from index 12 on is kept. A
    // name without a colon is returned whole.
    const std::string name = object.GetClassName();
    const std::size_t colon = name.rfind(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

// The exchange document holds lengths in metres, whatever unit its file is
// written in: a project length in the project's unit code, converted.
double ToMetres(double length, int unit)
{
    return jov::ie::ConvertLengthToMeters(length, unit);
}

// A project point as an exchange point: the project's y first.
jov::ie::DexPosition2D ToDexPosition(const geometry::Point& point, int unit)
{
    // With metres as the project unit, x = 10 and y = 20 become X = 20 and Y = 10. Areas and
    // centerlines both go through here, which keeps them in the same axis order.
    return jov::ie::DexPosition2D(ToMetres(point.y, unit), ToMetres(point.x, unit));
}

// 0xAARRGGBB as the exchange colour 0xBBGGRR; none when the object has no colour.
std::optional<std::int32_t> GetDexColor(const domain::Object& object)
{
    // The pointer form of any_cast gives null for an empty value or another type, where the
    // reference form would throw.
    const std::any value = object.GetPropertyValue("color");
    const auto* color = std::any_cast<serialization::Color>(&value);
    if (color == nullptr) {
        return std::nullopt;
    }
    const std::uint32_t argb = color->GetValue();
    // 0xFF112233 gives 0x330000, 0x2200 and 0x11, together 0x332211: red and blue change places
    // and the alpha is dropped.
    return std::int32_t((argb & 0xff) << 16 | (argb & 0xff00) | (argb >> 16 & 0xff));
}

std::int32_t ToDexConstraint(domain::Task::ConstraintType type)
{
    // Values 0 to 7 pass through by number, so both enumerations have to keep the same numbering;
    // renumbering the project's one would change the exported constraints without any error.
    const int value = static_cast<int>(type);
    return value >= 0 && value <= 7 ? value : jov::ie::DexTask::ConstraintNone;
}

// Compared with a tolerance, so a completion a rounding error away from 0 or 1 still counts as not
// started or complete. 0.4 gives 1, and so does any other value in between.
std::int32_t ToDexStatus(double completion)
{
    if (utils::AreEqual(completion, 0.0)) {
        return 0;
    }
    if (utils::AreEqual(completion, 1.0)) {
        return 3;
    }
    return 1;
}

// Mapped case by case because the exchange numbers need not follow the project's enumeration.
// There is no default, so a compiler can warn about a new type; the last return only serves values
// outside the enumeration.
std::int32_t ToDexDependencyType(domain::DependencyType type)
{
    switch (type) {
    case domain::DependencyType::FinishFinish:
        return 0;
    case domain::DependencyType::FinishStart:
        return 1;
    case domain::DependencyType::StartFinish:
        return 2;
    case domain::DependencyType::StartStart:
        return 3;
    }
    return 0;
}

// An object without a colour leaves the record's own default in place.
template <class T>
void SetDexColor(T& record, const domain::Object& object)
{
    if (const std::optional<std::int32_t> color = GetDexColor(object)) {
        record.SetColor(*color);
    }
}

} // namespace

// The management pointer leads into the document owned by m_data, so m_data has to be initialised
// first and must not be replaced later. The project is held by reference and its objects'
// addresses serve as map keys, so it has to outlive the exporter.
OstrelXmlExporter::OstrelXmlExporter(const domain::Project& project, const std::string& application)
    : m_project(project)
    , m_data(std::make_unique<jov::ie::DexData>(jov::ie::DexSettings()))
    , m_management(&m_data->GetManagement())
    , m_lengthUnit(UnitCode(project.lengthUnit(), 0))
{
    // A copy of the job data: the changes reach the document only through CopyJobInfo.
    jov::ie::DexJobInfo job = m_data->GetJobInfo();
    job.Application = ToDexText(application);
    job.JobName = ToDexText(project.GetName());
    job.DistanceUnits = m_lengthUnit;
    m_data->CopyJobInfo(job);

    AddLocations();
    AddIntersections();
    AddMaterials();
    AddTasks();
    AddDependencies();
}

OstrelXmlExporter::~OstrelXmlExporter() = default;

// Creates the record with the fields all kinds share and enters it in the map. This happens before
// the document accepts or refuses the record, so a refused object can still be looked up. An
// object may be added only once. Tasks are exported without a colour.
template <class T>
boost::shared_ptr<T> OstrelXmlExporter::AddObject(const domain::Object& object)
{
    HL_ASSERT(m_map.find(&object) == m_map.end());
    auto record = boost::make_shared<T>();
    record->SetName(ToDexText(object.GetName()));
    record->SetGuid(MakeOstrelGuid(object.GetObjectId()));
    if constexpr (!std::is_same_v<T, jov::ie::DexTask>) {
        SetDexColor(*record, object);
    }
    m_map.emplace(&object, Record(record));
    return record;
}

// The object must have been added already, which the assertion checks; a record of another kind
// than the one asked for throws bad_cast.
template <class T>
boost::shared_ptr<T> OstrelXmlExporter::RequireObject(const domain::Object& object) const
{
    const auto i = m_map.find(&object);
    HL_ASSERT(i != m_map.end());
    const auto* record = std::get_if<boost::shared_ptr<T>>(&i->second);
    if (record == nullptr) {
        throw std::bad_cast();
    }
    return *record;
}

// Looks up the record for a reference and returns an empty pointer if the object was refused. The
// lookup comes first, so an object that was never added is caught by the assertion and not
// mistaken for a refused one. Each dropped reference gets its own note, such as: Task "Paving"
// leaves out its reference to Location 12, which has no name. The note gives the id because there
// is no name to show.
template <class T>
boost::shared_ptr<T> OstrelXmlExporter::RequireReferred(
    const domain::Object& object, const domain::Object& referrer) const
{
    boost::shared_ptr<T> record = RequireObject<T>(object);
    if (m_refused.count(&object) != 0) {
        m_notes.push_back(KindName(referrer) + " \"" + referrer.GetName() + "\" leaves out its reference to "
            + KindName(object) + " " + std::to_string(object.id()) + ", which has no name");
        return {};
    }
    return record;
}

// Called when the document does not accept a record. It only remembers the object: the caller goes
// on filling the record, and RequireReferred drops references to it later.
void OstrelXmlExporter::Refuse(const domain::Object& object)
{
    m_refused.insert(&object);
    m_notes.push_back(KindName(object) + " " + std::to_string(object.id())
        + " is left out: the exchange document takes no object without a name");
}

void OstrelXmlExporter::AddLocations()
{
    auto owned = std::make_unique<jov::ie::DexDataset>(CJovStringW());
    // The reference is taken before ownership moves to the document; the dataset itself stays
    // where it is, so the reference remains usable for all locations below.
    jov::ie::DexDataset& dataset = *owned;
    m_data->AddDataset(std::move(owned));

    for (const domain::Location* location : m_project.GetLocations(true)) {
        auto record = AddObject<jov::ie::DexTaskLocation>(*location);
        if (!m_management->AddLocation(record)) {
            Refuse(*location);
        }
        const CJovStringW name = ToDexText(location->GetName());

        if (!location->polygon().empty()) {
            auto area = std::make_unique<jov::ie::DexArea>(false);
            area->SetName(name);
            for (const geometry::Point& point : location->polygon()) {
                jov::ie::DexStation vertex(jov::ie::DexStation::DefaultPointFlags, jov::ie::DexStation::DefaultCoordinateKind);
                const jov::ie::DexPosition2D position = ToDexPosition(point, m_lengthUnit);
                // The position is already in metres. Project points used here have no height, so
                // zero is written.
                vertex.Set(position.X, position.Y, 0.0);
                area->AddVertex(vertex, false);
            }
            // The record gets a plain pointer while the dataset becomes the owner. The pointer has
            // to be taken before the move, which leaves the local one null.
            record->AddArea(area.get());
            // AddObject takes a named pointer of the base type, hence the conversion into a local
            // first.
            std::unique_ptr<jov::ie::DexObject> object(std::move(area));
            dataset.AddObject(object);
        }

        const domain::Location::Centerline& centerline = location->centerline();
        if (!centerline.empty()) {
            auto alignment = std::make_unique<jov::ie::DexAlignment>();
            alignment->SetName(name);
            auto horizontal = std::make_unique<jov::ie::DexHorizontalAlignment>();
            horizontal->SetName(name);
            // The centerline is ordered by station, so its first and last entries bound it.
            // Stations 100, 150 and 230 give a start of 100 and a length of 130.
            alignment->SetStartStation(ToMetres(centerline.begin()->first, m_lengthUnit));
            alignment->SetLength(ToMetres(centerline.rbegin()->first - centerline.begin()->first, m_lengthUnit));
            // Walks neighbouring pairs: stations 100, 150 and 230 give one line from 100 of length
            // 50 and one from 150 of length 80. With a single point the second iterator is already
            // at the end and no line is made.
            for (auto from = centerline.begin(), to = std::next(from); to != centerline.end(); ++from, ++to) {
                auto line = std::make_unique<jov::ie::DexLine2D>();
                line->SetStartPoint(ToDexPosition(from->second, m_lengthUnit));
                line->SetEndPoint(ToDexPosition(to->second, m_lengthUnit));
                // The centerline's own stations, which the import keeps.
                line->SetValue(jov::ie::DexLine2D::StartStation, ToMetres(from->first, m_lengthUnit));
                line->SetValue(jov::ie::DexLine2D::Length, ToMetres(to->first - from->first, m_lengthUnit));
                horizontal->AddElement(std::move(line));
            }
            if (centerline.size() == 1) {
                // A single point: a line of no length there, which the
                // import takes back as that point.
                auto line = std::make_unique<jov::ie::DexLine2D>();
                line->SetStartPoint(ToDexPosition(centerline.begin()->second, m_lengthUnit));
                line->SetEndPoint(ToDexPosition(centerline.begin()->second, m_lengthUnit));
                line->SetValue(jov::ie::DexLine2D::StartStation, ToMetres(centerline.begin()->first, m_lengthUnit));
                line->SetValue(jov::ie::DexLine2D::Length, 0.0);
                horizontal->AddElement(std::move(line));
            }
            // As with the area, plain pointers are handed out before the moves: the alignment
            // parts own the horizontal alignment, the dataset owns the alignment.
            alignment->SetHorizontalAlignment(horizontal.get());
            m_data->GetAlignmentParts().AddPart(std::move(horizontal));
            record->AddAlignment(alignment.get());
            dataset.AddAlignment(std::move(alignment));
        }
    }
}

void OstrelXmlExporter::AddIntersections()
{
    for (const domain::Location* location : m_project.GetLocations(true)) {
        for (const domain::Object* child : location->children()) {
            // A location's children can be of other classes, which the cast filters out.
            const auto* intersection = dynamic_cast<const domain::Intersection*>(child);
            if (intersection == nullptr) {
                continue;
            }
            // Built without AddObject, since no later step looks up an intersection. Each end is
            // looked up separately and may leave its own note.
            auto record = boost::make_shared<jov::ie::DexLocationIntersection>(
                RequireReferred<jov::ie::DexTaskLocation>(*intersection->locationFrom(), *intersection),
                RequireReferred<jov::ie::DexTaskLocation>(*intersection->locationTo(), *intersection));
            record->SetName(ToDexText(intersection->GetName()));
            record->SetFromStation(ToMetres(intersection->stationFrom(), m_lengthUnit));
            record->SetToStation(ToMetres(intersection->stationTo(), m_lengthUnit));
            record->SetDistance(ToMetres(intersection->length(), m_lengthUnit));
            record->SetBidirectional(intersection->twoWay());
            m_management->AddLocationIntersection(record);
        }
    }
}

void OstrelXmlExporter::AddMaterials()
{
    for (const domain::Material* material : m_project.GetMaterials()) {
        // An invisible material gets no record, so a task must test for it before looking its
        // material up.
        if (material->IsInvisible()) {
            continue;
        }
        auto record = AddObject<jov::ie::DexTaskMaterial>(*material);
        if (!m_management->AddMaterial(record)) {
            Refuse(*material);
        }
        // All usages are listed without a default, so a compiler can point out a new one here.
        // None and Facility keep the record's initial usage.
        switch (material->massUsage()) {
        case domain::MassUsage::Cut:
            record->SetUsage(1);
            break;
        case domain::MassUsage::Fill:
            record->SetUsage(2);
            break;
        case domain::MassUsage::None:
        case domain::MassUsage::Facility:
            break;
        }
        record->SetUnit(ToDexText(material->unit()));
    }
}

// A parent is looked up while its child is being added, so the project has to list parents before
// their children.
void OstrelXmlExporter::AddTasks()
{
    for (const domain::Task* task : m_project.GetTasks(true)) {
        auto record = AddObject<jov::ie::DexTask>(*task);
        if (!m_management->AddTask(record)) {
            Refuse(*task);
        }
        record->SetSurfaceName(ToDexText(task->GetName()));
        const domain::Task* parent = task->GetTaskParent();
        // An invisible parent is not looked up at all. A refused one gives an empty record and a
        // note, and the task is then exported without a parent.
        if (parent != nullptr && !parent->IsInvisible()) {
            if (auto parentRecord = RequireReferred<jov::ie::DexTask>(*parent, *task)) {
                record->SetParentTask(parentRecord);
                // The link is entered on both records, so the tree can be followed either way.
                parentRecord->AddChildTask(record);
            }
        }
        record->SetStartTime(ToDexTime(task->startTime()));
        record->SetFinishTime(ToDexTime(task->finishTime()));
        record->SetDuration(ToDexSpan(task->duration()));
        record->SetActualStart(ToDexTime(task->actualStartTime()));
        record->SetActualFinish(ToDexTime(task->actualFinishTime()));
        // Kept in a local because SetConstraint takes its address. It is passed whatever the
        // constraint type, and holds the default time when there is no date.
        const CTime constraintDate = ToDexTime(task->constraintDate());
        record->SetConstraint(ToDexConstraint(task->constraintType()), &constraintDate);
        record->SetStatus(ToDexStatus(task->completion()));
        const domain::Location* location = task->location();
        // Visibility is tested before the lookup, because a missing record would stop at the
        // assertion. The material below follows the same rule.
        if (location != nullptr && !location->IsInvisible()) {
            record->SetLocation(RequireReferred<jov::ie::DexTaskLocation>(*location, *task));
        }
        const domain::Material* material = task->material();
        if (material != nullptr && !material->IsInvisible()) {
            record->SetMaterial(RequireReferred<jov::ie::DexTaskMaterial>(*material, *task));
        }
        // The stored amount is per project length unit, so the total is taken before any
        // conversion. In feet, 100 to 150 at 2 per foot gives a total of 100, with bounds of 30.48
        // and 45.72 metres.
        for (const auto& [interval, amount] : task->intervals()) {
            const double lower = boost::icl::lower(interval);
            const double upper = boost::icl::upper(interval);
            // Amounts keep their own unit, which the materials name.
            record->AddAmount(ToMetres(lower, m_lengthUnit), ToMetres(upper, m_lengthUnit), (upper - lower) * amount);
        }
    }
}

void OstrelXmlExporter::AddDependencies()
{
    for (const domain::Task* task : m_project.GetTasks(true)) {
        // Only successors are followed, so a link is met from its predecessor's side and not a
        // second time from the other end.
        for (const domain::Dependency* dependency : task->successors()) {
            auto record = boost::make_shared<jov::ie::DexTaskDependency>(
                RequireReferred<jov::ie::DexTask>(*task, *dependency),
                RequireReferred<jov::ie::DexTask>(*dependency->successor(), *dependency));
            const CTimeSpan delay = ToDexSpan(dependency->delay());
            // The flag decides which limit the one delay is; the other limit keeps the record's
            // default.
            if (dependency->min()) {
                record->SetMinDelay(delay);
            } else {
                record->SetMaxDelay(delay);
            }
            record->SetType(ToDexDependencyType(dependency->type()));
            m_management->AddDependency(record);
        }
    }
}

std::vector<std::string> OstrelXmlExporter::Export(const std::string& utf8Path) const
{
    // The extension keeps its dot, so "plan.xml" gives ".xml". A name without one finds no format
    // and ends in UNKNOWN_FORMAT before anything is written.
    const std::string extension = std::filesystem::path(utf8Path).filename().extension().string();
    const jov::ie::DexFormat* format = extension.empty()
        ? nullptr
        : jov::ie::DexFormatsData::Instance()->FindFormatByExtension(ToDexText(extension), true);
    if (format == nullptr) {
        HL_THROW(Exception(ExceptionCode::UNKNOWN_FORMAT));
    }
    // Has to exist before the write starts, since its texts are read as the messages of that
    // write.
    const OstrelExchangeMessages collected;
    const int result = jov::ie::ExportData(m_data.get(), ToDexText(utf8Path), format, nullptr, &jov::ie::CreateOstrelXmlExporter);
    // A copy, so that a second Export starts again from the notes made during construction and
    // does not repeat the messages of the first.
    std::vector<std::string> messages = m_notes;
    const std::vector<std::string> texts = collected.GetTexts();
    messages.insert(messages.end(), texts.begin(), texts.end());
    // Logged before the result is judged, so the messages are in the log even when the export
    // throws.
    for (const std::string& text : messages) {
        HL_LOG(warning) << "Export to " << utf8Path << ": " << text;
    }
    // A result below 1 counts as failure, and the exception carries the messages. On success the
    // same list is returned, so a list that is not empty does not mean the export failed.
    if (result < 1) {
        HL_THROW(Exception(ExceptionCode::EXPORT_ERROR) << OstrelMessagesInfo(messages));
    }
    return messages;
}

} // namespace hl::importexport
