/*
 * Builds a sample road earthworks project in a new document and saves it to a file. The work runs
 * as three committed edits: the plan with its calendar, materials, sections, crews and linked
 * tasks, then the haul calculation, then the baseline and the views. The order counts, since the
 * later edits work on a scheduled plan, and a check after the first one throws when there is no
 * schedule. The small helpers each create one kind of object and are called from inside those
 * edits.
 */
#include "gui/app/RoadTemplate.h"

#include "gui/framework/Document.h"

#include "date/ExceptionGenerator.h"
#include "date/WorkWeekGenerator.h"
#include "domain/Baseline.h"
#include "domain/Calendar.h"
#include "domain/Dependency.h"
#include "domain/HaulResource.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "haulcalc/HaulCalculator.h"
#include "presentation/Chart.h"
#include "presentation/GanttViewSettings.h"
#include "presentation/Image.h"
#include "presentation/MapViewSettings.h"
#include "presentation/MassCurve.h"
#include "presentation/Report.h"
#include "presentation/Settings.h"
#include "serialization/ObjectFactory.h"
#include "serialization/StateManager.h"
#include "serialization/Transaction.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <atomic>
#include <stdexcept>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace hl::gui {

namespace {

using domain::Location;
using domain::Material;
using domain::Task;

// The road runs east from this point of the site's grid, in metres.
constexpr double kOriginX = 3000.0;
constexpr double kOriginY = 1000.0;
// BuildRoadTemplate splits this length into two sections of 1200 m and writes that figure out in
// its sections, intersections and quantities, so a new length means changing those as well.
constexpr double kRoadLength = 2400.0;
// A Monday at 07:00, when the calendar's first work span opens.
const date::Date kProjectStart(2027, 4, 5, 7);

// The road's centerline at a station: a gentle bend to the north.
Location::Centerline::value_type RoadPoint(double station, double offset = 0.0)
{
    const double x = kOriginX + station;
    // Half a sine wave: no shift at either end and 120 m in the middle, so station 1200 lies at x
    // 4200, y 1120, and station 900 at x 3900, y about 1110.9.
    const double y = kOriginY + 120.0 * std::sin(station / kRoadLength * 3.14159265358979) + offset;
    return {station - offset, {x, y}};
}

Location* MakeLocation(domain::Object& parent, const std::string& name, const Location::Centerline& centerline)
{
    auto* location = serialization::Create<Location>(&parent);
    location->SetName(name);
    // The centerline maps a station to its grid point, so the keys set the location's own
    // stationing.
    location->GetProperty("centerline")->SetValue(std::any(centerline));
    return location;
}

// A section of the road with its own stationing from 0.
Location* MakeSection(Location& road, const std::string& name, double from, double to)
{
    Location::Centerline centerline;
    // The half metre of slack keeps rounding from losing the end point. From 0 to 1200 this gives
    // 13 points. Only whole steps of 100 m are taken, so a section ending at 1250 would stop at
    // 1200.
    for (double station = from; station <= to + 0.5; station += 100.0) {
        const auto point = RoadPoint(station);
        // Only the grid point is kept from RoadPoint, as its station counts from the start of the
        // road. In the second section road station 1200 becomes 0 and 2400 becomes 1200.
        centerline.emplace(station - from, point.second);
    }
    return MakeLocation(road, name, centerline);
}

Material* MakeMaterial(domain::Project& project, const std::string& name)
{
    auto* material = serialization::Create<Material>(static_cast<domain::Object*>(&project));
    material->SetName(name);
    // The string is built explicitly because std::any would otherwise hold a plain character
    // pointer, which is a different type to whoever reads it back.
    material->GetProperty("unit")->SetValue(std::any(std::string("m3")));
    return material;
}

// Quantities per station interval: each entry is from, to and the amount per
// metre of road.
struct Interval {
    double from;
    double to;
    double perMetre;
};

// The intervals are in the stationing of the given location, not of the whole road: station 200 in
// the second section is road station 1400.
Task* MakeTask(Task& parent, const std::string& name, Material& material, Location& location,
    const std::vector<Interval>& quantities, int startDay, double hours)
{
    Task::Intervals intervals;
    for (const Interval& interval : quantities) {
        // Half-open, so a shared boundary such as station 350 belongs to the interval that begins
        // there and not to the one that ends there.
        intervals.add({boost::icl::interval<double>::right_open(interval.from, interval.to), interval.perMetre});
    }
    auto* task = serialization::Create<Task>(parent, &material, &location, intervals);
    task->SetName(name);
    // Planned where its links allow it, on a Monday to Friday week.
    date::Date start = kProjectStart;
    // Counts calendar days, weekends included, and keeps the hour: 3 gives Thursday 8 April at
    // 07:00 and 28 gives Monday 3 May.
    start.AddDays(startDay);
    task->GetProperty("startTime")->SetValue(std::any(start));
    task->GetProperty("duration")->SetValue(std::any(date::TimeDuration::FromHours(hours)));
    return task;
}

// A task directly under the project's root with no material, location or quantities of its own;
// the section's work tasks become its children.
Task* MakeSummary(domain::Project& project, const std::string& name)
{
    auto* task = serialization::Create<Task>(*project.rootTask());
    task->SetName(name);
    return task;
}

// The type says which ends are tied and the lag is added between them: StartStart with 16 hours
// lets the successor start 16 hours after the predecessor's start.
void Link(Task& predecessor, Task& successor, domain::DependencyType type, double lagHours)
{
    serialization::Create<domain::Dependency>(
        predecessor, successor, type, date::TimeDuration::FromHours(lagHours), false, true);
}

domain::Calendar* MakeCalendar(domain::Project& project)
{
    auto* calendar = serialization::Create<domain::Calendar>(static_cast<domain::Object*>(&project));
    calendar->SetName("Site week");
    auto week = std::make_unique<date::WorkWeekGenerator>();
    // Each day is cleared before spans are added, so that only the spans given here remain,
    // whatever the generator begins with.
    for (date::WeekDay day : {date::SUN, date::SAT}) {
        week->ClearWorkTimeSpans(day);
    }
    for (date::WeekDay day : {date::MON, date::TUE, date::WED, date::THU, date::FRI}) {
        week->ClearWorkTimeSpans(day);
        // Spans are in seconds from midnight: 07:00 to 11:00 and 11:30 to 17:00, which makes 9.5
        // hours of work a day.
        week->AddWorkTimeSpan(day, 7 * 3600, 11 * 3600);
        week->AddWorkTimeSpan(day, 11 * 3600 + 1800, 17 * 3600);
    }
    calendar->SetGenerator(std::move(week));
    // Holidays: days without work time.
    const struct Holiday {
        const char* name;
        date::Date first;
        date::Date last;
    } holidays[] = {
        {"Ascension Day", date::Date(2027, 5, 6), date::Date(2027, 5, 6)},
        {"Midsummer", date::Date(2027, 6, 25), date::Date(2027, 6, 25)},
        {"Summer break", date::Date(2027, 7, 12), date::Date(2027, 7, 23)},
    };
    for (const Holiday& holiday : holidays) {
        auto exception = std::make_unique<date::ExceptionGenerator>();
        exception->SetName(holiday.name);
        // A one-day holiday has the same first and last date. The summer break runs from a Monday
        // to the Friday of the next week.
        exception->SetBegin(holiday.first);
        exception->SetEnd(holiday.last);
        calendar->InsertGenerator(std::move(exception), -1);
    }
    // Comes last, when the week and all the holidays are in the calendar.
    calendar->CalculateTimePeriods();
    return calendar;
}

// An aerial picture of the site drawn here, so that the map shows the road's
// surroundings without a network.
QByteArray DrawSitePicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(196, 214, 170));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto toPixel = [&](double x, double y) {
        // The picture covers x 2800 to 5600 and y 700 to 1500 on the grid. Pixel rows grow
        // downwards, so y is flipped: at 1300 by 400 pixels the road's start (3000, 1000) falls at
        // about (92.9, 250). AddSitePicture gives the same extent as corner points; change both
        // together or the picture shifts against the road.
        return QPointF((x - (kOriginX - 200.0)) / (kRoadLength + 400.0) * width,
            height - (y - (kOriginY - 300.0)) / 800.0 * height);
    };
    // Fields and a forest beside the road.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(150, 186, 120));
    painter.drawEllipse(QRectF(toPixel(3300.0, 1450.0), toPixel(3900.0, 1250.0)));
    painter.setBrush(QColor(222, 214, 160));
    painter.drawRect(QRectF(toPixel(4300.0, 950.0), toPixel(5000.0, 800.0)));
    painter.setBrush(QColor(160, 196, 222));
    painter.drawEllipse(QRectF(toPixel(4950.0, 1400.0), toPixel(5250.0, 1250.0)));
    QPainterPath road;
    // Steps of 50 m, finer than the centerline's 100 m, draw the bend smoothly.
    for (double station = 0.0; station <= kRoadLength; station += 50.0) {
        const auto point = RoadPoint(station).second;
        const QPointF pixel = toPixel(point.x, point.y);
        station == 0.0 ? road.moveTo(pixel) : road.lineTo(pixel);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(120, 110, 100), 6.0));
    painter.drawPath(road);
    painter.setPen(QPen(QColor(150, 140, 120), 4.0));
    // The same junction and 300 m length as the access road in BuildRoadTemplate, so the drawn
    // track lies under the modelled one.
    const auto junction = RoadPoint(900.0).second;
    painter.drawLine(toPixel(junction.x, junction.y), toPixel(junction.x, junction.y - 300.0));
    // Painting has to be finished before the image is read for saving.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void AddSitePicture(presentation::Settings& settings)
{
    constexpr int width = 1300;
    constexpr int height = 400;
    const QByteArray bytes = DrawSitePicture(width, height);
    auto* picture = serialization::Create<presentation::Image>(
        reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()),
        *settings.mapViewSettings());
    picture->SetProperty("name", std::string("Site picture"));
    // Two corners of the picture and the grid points they show.
    picture->SetProperty("imageX1", 0.0);
    // The first pair is the lower left corner, pixel (0, 400) at grid (2800, 700); the second is
    // the upper right, pixel (1300, 0) at (5600, 1500).
    picture->SetProperty("imageY1", static_cast<double>(height));
    picture->SetProperty("worldX1", kOriginX - 200.0);
    picture->SetProperty("worldY1", kOriginY - 300.0);
    picture->SetProperty("imageX2", static_cast<double>(width));
    picture->SetProperty("imageY2", 0.0);
    picture->SetProperty("worldX2", kOriginX + kRoadLength + 200.0);
    picture->SetProperty("worldY2", kOriginY + 500.0);
    picture->SetProperty("locked", true);
}

// Runs the edit at once inside a transaction, so lambdas may capture locals by reference. If the
// edit throws, Commit is not reached and the exception goes on to the caller.
void Edit(Document& document, const std::string& description, const std::function<void()>& edit)
{
    serialization::Transaction transaction(document.GetStateManager().GetTransactionManager());
    edit();
    transaction.Commit(description);
}

} // namespace

void BuildRoadTemplate(Document& document)
{
    domain::Project& project = *document.GetProject();
    presentation::Settings& settings = *document.GetSettings();
    // Lives outside the edits because the schedule check after the first commit reads it.
    std::vector<Task*> tasks;
    Edit(document, "Road plan", [&] {
        project.SetName("Main road earthworks");
        project.GetProperty("lengthUnit")->SetValue(std::any(std::string("m")));
        project.GetProperty("startTime")->SetValue(std::any(kProjectStart));
        domain::Calendar* calendar = MakeCalendar(project);
        project.GetProperty("defaultCalendar")->SetValue(std::any(calendar));

        Material* topsoil = MakeMaterial(project, "Topsoil");
        Material* cut = MakeMaterial(project, "Cut");
        Material* rock = MakeMaterial(project, "Rock");
        rock->GetProperty("unitConversions")->SetValue(std::any(Material::UnitConversions {{"t", 0.45}}));
        Material* fill = MakeMaterial(project, "Fill");
        fill->AddOrUpdateSource(*cut, 1.0);
        fill->AddOrUpdateSource(*rock, 1.2);

        Location::Centerline roadLine;
        // Multiples of 100 are exact in a double, so the end station 2400 is reached without
        // slack, giving 25 points.
        for (double station = 0.0; station <= kRoadLength; station += 100.0) {
            roadLine.insert(RoadPoint(station));
        }
        Location* road = MakeLocation(*project.rootLocation(), "Main road", roadLine);
        Location* north = MakeSection(*road, "Section 1", 0.0, 1200.0);
        Location* south = MakeSection(*road, "Section 2", 1200.0, kRoadLength);
        const auto junction = RoadPoint(900.0).second;
        // Its own stationing runs from 0 at the junction to 300 at the southern end.
        Location* access = MakeLocation(*project.rootLocation(), "Access road",
            {{0.0, {junction.x, junction.y}}, {300.0, {junction.x, junction.y - 300.0}}});
        // Station 900 holds for the road and for its first section alike, since that section
        // starts at road station 0. The second intersection ties the end of one section to the
        // start of the next, which are the same grid point.
        serialization::Create<domain::Intersection>(*north, 900.0, *access, 0.0, 10.0, true);
        serialization::Create<domain::Intersection>(*north, 1200.0, *south, 0.0, 0.0, true);

        auto* excavators = serialization::Create<domain::Resource>(static_cast<domain::Object*>(&project));
        excavators->SetName("Excavator crew");
        excavators->SetProductionRate(*topsoil, 120.0);
        excavators->SetProductionRate(*cut, 90.0);
        auto* drillers = serialization::Create<domain::Resource>(static_cast<domain::Object*>(&project));
        drillers->SetName("Drill and blast crew");
        drillers->SetProductionRate(*rock, 60.0);
        auto* dozers = serialization::Create<domain::Resource>(static_cast<domain::Object*>(&project));
        dozers->SetName("Dozer and roller crew");
        dozers->SetProductionRate(*fill, 110.0);
        // Topsoil has a rate for two crews because the excavators strip it and the dozers spread
        // it.
        dozers->SetProductionRate(*topsoil, 150.0);
        auto* trucks = serialization::Create<domain::HaulResource>(static_cast<domain::Object*>(&project));
        trucks->SetName("Dump trucks 25 t");

        // Per section: the first cuts 7600 m3 and fills 5400, the second cuts 4950 and fills 7100.
        // Leaving rock aside, the first has a surplus and the second a shortage, while the totals
        // nearly balance at 12550 cut against 12500 fill. Keep this in mind when changing an
        // interval.
        for (const auto& [section, name, cutAt, fillAt] : {
                 std::tuple {north, "Section 1", std::vector<Interval> {{0.0, 350.0, 14.0}, {700.0, 1000.0, 9.0}},
                     std::vector<Interval> {{350.0, 700.0, 12.0}, {1000.0, 1200.0, 6.0}}},
                 std::tuple {south, "Section 2", std::vector<Interval> {{200.0, 650.0, 11.0}},
                     std::vector<Interval> {{0.0, 200.0, 8.0}, {650.0, 1200.0, 10.0}}}}) {
            Task* summary = MakeSummary(project, name);
            // The second section follows the first one's cut by four weeks.
            const int day = tasks.empty() ? 0 : 28;
            Task* strip = MakeTask(*summary, std::string("Strip topsoil ") + name, *topsoil, *section,
                {{0.0, 1200.0, 2.5}}, day, 80.0);
            Task* excavate =
                MakeTask(*summary, std::string("Excavate cut ") + name, *cut, *section, cutAt, day + 3, 160.0);
            // Rock lies in the first 150 m of the section's first cut, so stations 0 to 150 and
            // 200 to 350, with 900 m3 in each section.
            Task* blast = MakeTask(*summary, std::string("Blast rock ") + name, *rock, *section,
                {{cutAt.front().from, cutAt.front().from + 150.0, 6.0}}, day + 8, 96.0);
            Task* place = MakeTask(*summary, std::string("Place fill ") + name, *fill, *section, fillAt, day + 7, 200.0);
            // Spreads less than was stripped over the same length: 1800 m3 against 3000.
            Task* spread = MakeTask(*summary, std::string("Spread topsoil ") + name, *topsoil, *section,
                {{0.0, 1200.0, 1.5}}, day + 42, 64.0);
            strip->SetResourceUnits(*excavators, 1.0);
            excavate->SetResourceUnits(*excavators, 2.0);
            excavate->SetHaulResources({trucks});
            blast->SetResourceUnits(*drillers, 1.0);
            blast->SetHaulResources({trucks});
            place->SetResourceUnits(*dozers, 1.0);
            spread->SetResourceUnits(*dozers, 1.0);
            // Excavation starts while stripping still runs, and blasting and filling start while
            // excavation runs. Filling can't finish until 8 hours after blasting does, and topsoil
            // is spread only once filling is complete.
            Link(*strip, *excavate, domain::DependencyType::StartStart, 16.0);
            Link(*excavate, *blast, domain::DependencyType::StartStart, 8.0);
            Link(*excavate, *place, domain::DependencyType::StartStart, 24.0);
            Link(*blast, *place, domain::DependencyType::FinishFinish, 8.0);
            Link(*place, *spread, domain::DependencyType::FinishStart, 0.0);
            if (!tasks.empty()) {
                // The second section starts when the first one's cut is done.
                Link(*tasks[1], *strip, domain::DependencyType::FinishStart, 0.0);
            }
            // The order matters: index 1 must stay the first section's excavation for the link
            // above, and the front is the task whose start is checked below.
            tasks.insert(tasks.end(), {strip, excavate, blast, place, spread});
        }
    });
    // Read after the commit, and only for the first task. Throwing here keeps WriteRoadTemplate
    // from reaching Save; the message carries the scheduler's reason when there is one.
    if (!tasks.front()->startTime().IsValid()) {
        const auto& failure = project.GetSchedulingFailure();
        throw std::runtime_error("the road plan is not scheduled: " + (failure ? failure->message : std::string("no run")));
    }
    Edit(document, "Calculate hauls", [&] {
        // Given the root task, so the calculation spans both sections and not one summary.
        haulcalc::HaulCalculator calculator(project, *project.rootTask());
        // Stays false, so nothing here stops the calculation early.
        const std::atomic<bool> cancel = false;
        calculator.Calculate(cancel);
    });
    Edit(document, "Baseline, map, report, chart and mass curve", [&] {
        auto* baseline = serialization::Create<domain::Baseline>(static_cast<domain::Object*>(&project));
        baseline->SetName("Tender baseline");
        // Placed after the schedule check, so that the baseline is taken from a plan whose first
        // task has a valid start.
        baseline->SetAllTimings();
        AddSitePicture(settings);
        auto* report = serialization::Create<presentation::Report>(static_cast<domain::Object*>(&settings));
        report->SetName("Task quantities");
        auto* chart = serialization::Create<presentation::Chart>(static_cast<domain::Object*>(&settings));
        chart->SetName("Resource use");
        auto* curve = serialization::Create<presentation::MassCurve>(static_cast<domain::Object*>(&settings));
        curve->SetName("Mass curve");
        // Wide enough for the longest task name on one line: the grid's
        // default wraps it into a tall row and breaks the first word.
        settings.ganttViewSettings()->SetProperty("column/name/width", 240);
    });
}

// The document lives only for this call. An exception while building leaves before Save, so no
// file is written from a partly built plan.
void WriteRoadTemplate(const QString& fileName)
{
    Document document(QString(), false);
    BuildRoadTemplate(document);
    document.Save(fileName);
}

} // namespace hl::gui
