/*
 * Writes hauls to a text file as coloured 3D points, one per line: x, y, height and three colour
 * channels. ExportHaulPoints opens the stream and passes the outgoing hauls of located tasks to
 * ExportHaul, which raises a parabola over the straight line between both ends and fades the
 * colour along it. MakeHaulArc knows only distance and height; ExportHaul turns its distances into
 * plan coordinates. The stream must be open before ExportHaul runs.
 */
#include "importexport/HaulPointExporter.h"

#include "domain/Haul.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "importexport/Exception.h"
#include "importexport/Utf8Path.h"
#include "serialization/Color.h"
#include "utils/Numeric.h"
#include "utils/StringConversion.h"

#include <algorithm>
#include <any>
#include <cmath>

namespace hl::importexport {

namespace {

constexpr int HaulPointCount = 100;

// The arc length of the parabola up to slope s, up to a constant factor.
double HaulArcMeasure(double s)
{
    // Odd in s, so the falling half of an arc mirrors the rising half with negative values.
    return std::asinh(s) + s * std::sqrt(s * s + 1.0);
}

bool HasPlanCoordinates(const domain::Location* location)
{
    return location != nullptr && location->HasCoordinates();
}

} // namespace

HaulPointExporter::HaulPointExporter(const domain::Project& project)
    : m_project(project)
{
}

void HaulPointExporter::ExportHaulPoints(const std::string& utf8Path)
{
    m_stream.open(MakeUtf8Path(utf8Path), std::ios::out | std::ios::trunc);
    if (!m_stream) {
        HL_THROW(Exception(ExceptionCode::EXPORT_ERROR));
    }
    for (const domain::Task* task : m_project.GetTasks(true)) {
        if (!HasPlanCoordinates(task->location())) {
            continue;
        }
        for (const domain::Haul* haul : task->GetOutgoingHauls()) {
            ExportHaul(*haul);
        }
    }
    // Buffered lines reach the file only here, so a late write failure shows in the check below;
    // earlier failures stay set in the stream.
    m_stream.flush();
    if (!m_stream) {
        HL_THROW(Exception(ExceptionCode::EXPORT_ERROR));
    }
}

void HaulPointExporter::ExportHaul(const domain::Haul& haul)
{
    const domain::Task* source = haul.source();
    const domain::Task* destination = haul.destination();
    if (source == nullptr || destination == nullptr) {
        return;
    }
    const domain::Location* from = source->location();
    const domain::Location* to = destination->location();
    if (!HasPlanCoordinates(from) || !HasPlanCoordinates(to)) {
        return;
    }
    const geometry::Point a = from->GetCoordinateAtStation(haul.sourceCenterStation());
    const geometry::Point b = to->GetCoordinateAtStation(haul.destinationCenterStation());
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    // Coinciding ends have no direction to divide out below, so such a haul writes nothing.
    if (utils::AreEqual(length, 0.0)) {
        return;
    }
    const double ux = (b.x - a.x) / length;
    const double uy = (b.y - a.y) / length;
    const std::vector<ArcPoint> arc = MakeHaulArc(length, length / 2.0, HaulPointCount);
    const Rgb sourceColor = GetEndColor(*source);
    const Rgb destinationColor = GetEndColor(*destination);
    const std::size_t count = arc.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Points are equally spaced along the curve, so colour fades evenly: at i = 33 of 100
        // points t is 1/3, and a channel going from 0 to 255 gives 85.
        const double t = double(i) / double(count - 1);
        const auto& [s, h] = arc[i];
        m_line.clear();
        m_line += utils::ToString(a.x + ux * s);
        m_line += ' ';
        m_line += utils::ToString(a.y + uy * s);
        m_line += ' ';
        m_line += utils::ToString(h);
        for (std::size_t c = 0; c < 3; ++c) {
            const double from = sourceColor[c];
            const double to = destinationColor[c];
            m_line += ' ';
            m_line += utils::ToString(from + (to - from) * t);
        }
        m_line += '\n';
        m_stream.write(m_line.data(), std::streamsize(m_line.size()));
    }
}

// Caches by object address, so a colour changed after its first lookup is not picked up from the
// cached entry.
const HaulPointExporter::Rgb& HaulPointExporter::GetEndColor(const domain::Object& task)
{
    const auto found = m_endColors.find(&task);
    if (found != m_endColors.end()) {
        return found->second;
    }
    return m_endColors.emplace(&task, GetHaulPointColor(task)).first->second;
}

HaulPointExporter::Rgb HaulPointExporter::GetHaulPointColor(const domain::Object& object)
{
    const domain::Object* colored = &object;
    if (const auto* task = dynamic_cast<const domain::Task*>(&object)) {
        const domain::Material* material = task->material();
        if (material != nullptr && !material->IsInvisible()) {
            colored = material;
        }
    }
    const std::any value = colored->GetPropertyValue("color");
    // The pointer form yields null instead of throwing when the property is empty or of another
    // type; white then stands in.
    const auto* color = std::any_cast<serialization::Color>(&value);
    if (color == nullptr) {
        return {255, 255, 255};
    }
    const std::uint32_t argb = color->GetValue();
    // Narrowing drops the higher bits, alpha included: 0x80FF4000 gives 255, 64, 0.
    return {std::uint8_t(argb >> 16), std::uint8_t(argb >> 8), std::uint8_t(argb)};
}

std::vector<HaulPointExporter::ArcPoint> HaulPointExporter::MakeHaulArc(double length, double height, int count)
{
    std::vector<ArcPoint> points;
    if (utils::AreEqual(length, 0.0)) {
        return points;
    }
    // Three points keep both ends and the apex, and keep count - 1 from being zero.
    count = std::max(count, 3);
    points.reserve(std::size_t(count));
    const double r = 4.0 * height / length;
    if (utils::AreEqual(r, 0.0)) {
        // A flat arc is the chord itself, equally divided.
        for (int i = 0; i < count; ++i) {
            points.emplace_back(length * i / double(count - 1), 0.0);
        }
        return points;
    }
    const double total = HaulArcMeasure(r);
    for (int i = 0; i < count; ++i) {
        // The slope falls from r to -r, in equal steps of arc measure. Length 100, height 50 and
        // count 3 give r = 2, slopes near 2, 0, -2 and points near (0, 0), (50, 50), (100, 0).
        const double e = (1.0 - 2.0 * i / double(count - 1)) * total;
        // Newton steps on the arc measure, whose derivative is 2 sqrt(s² + 1).
        double s = 0.0;
        double f = -e;
        // The tolerance applies to the measure; as its derivative is at least 2, the slope is off
        // by at most about 0.005.
        while (std::abs(f) > 0.01) {
            s -= 0.5 * f / std::sqrt(s * s + 1.0);
            f = HaulArcMeasure(s) - e;
        }
        // k runs from about 0 at the start through 1 at the apex to about 2 at the end.
        const double k = 1.0 - s / r;
        points.emplace_back(k * 0.5 * length, (k * 0.5 - k * k * 0.25) * 4.0 * height);
    }
    return points;
}

} // namespace hl::importexport
