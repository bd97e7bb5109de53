#include "importexport/OstrelCenterline.h"

#include "utils/Logging.h"

#include "ieObjects/IEAlignment.h"
#include "ieObjects/IEAlignmentElements.h"
#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieUtils/IEUtils.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace hl::importexport {

namespace {

// A centerline never takes more samples than this, whatever interval the
// document gives.
constexpr double MaxCenterlineSamples = 1'000'000.0;
// Stations of a chain of lines agree when they differ by no more than this,
// in the project's length unit; the exchange writer rounds stations to six
// decimals and lengths to nine. Every line must also be longer than this, so
// that the rounded stations still increase when the chain is written again.
constexpr double StationAgreement = 1e-5;

struct Vertex {
    double station;
    jov::ie::DexPosition2D point;
};

// The points of an alignment made only of lines, each starting where the one
// before ends, at the stations the lines give (in the project's length unit):
// such a polyline is exactly its points, which sampling would only move.
// Empty for any other alignment, or when the lines' stations and lengths do
// not run from the alignment's start to its end in increasing order.
std::vector<Vertex> PolylineVertices(const jov::ie::DexAlignment& alignment, double start, double end, int lengthUnit)
{
    const auto convert = [lengthUnit](double meters) { return jov::ie::ConvertLengthFromMeters(meters, lengthUnit); };
    const auto* horizontal = dynamic_cast<const jov::ie::DexHorizontalAlignment*>(alignment.GetHorizontalAlignment());
    if (horizontal == nullptr || horizontal->GetElementCount() == 0) {
        return {};
    }
    const auto finite = [](const jov::ie::DexPosition2D& point) {
        return std::isfinite(point.X) && std::isfinite(point.Y);
    };
    // A centerline of a single point is written as one line of no length
    // at that point.
    if (const auto* line = dynamic_cast<const jov::ie::DexLine2D*>(horizontal->GetElement(0));
        horizontal->GetElementCount() == 1 && line != nullptr && std::abs(end - start) <= StationAgreement
        && line->IsPointSet(jov::ie::DexLine2D::PointStart) && line->IsPointSet(jov::ie::DexLine2D::PointEnd)) {
        const jov::ie::DexPosition2D& from = line->GetPoint(jov::ie::DexLine2D::PointStart);
        const jov::ie::DexPosition2D& to = line->GetPoint(jov::ie::DexLine2D::PointEnd);
        const double length = convert(line->GetValue(jov::ie::DexLine2D::Length));
        if (finite(from) && from.X == to.X && from.Y == to.Y && std::isfinite(length)
            && std::abs(length) <= StationAgreement) {
            return {{start, from}};
        }
    }
    std::vector<Vertex> vertices;
    vertices.reserve(std::size_t(horizontal->GetElementCount()) + 1);
    double expected = start; // where the next line must start
    const jov::ie::DexPosition2D* previousEnd = nullptr;
    for (int i = 0; i < horizontal->GetElementCount(); ++i) {
        const auto* line = dynamic_cast<const jov::ie::DexLine2D*>(horizontal->GetElement(i));
        if (line == nullptr || !line->IsPointSet(jov::ie::DexLine2D::PointStart)
            || !line->IsPointSet(jov::ie::DexLine2D::PointEnd)) {
            return {};
        }
        const jov::ie::DexPosition2D& from = line->GetPoint(jov::ie::DexLine2D::PointStart);
        const double station = convert(line->GetValue(jov::ie::DexLine2D::StartStation));
        const double length = convert(line->GetValue(jov::ie::DexLine2D::Length));
        if (!std::isfinite(station) || !std::isfinite(length) || length <= StationAgreement || !finite(from)
            || std::abs(station - expected) > StationAgreement
            || (previousEnd != nullptr && (from.X != previousEnd->X || from.Y != previousEnd->Y))) {
            return {};
        }
        vertices.push_back({i == 0 ? start : station, from});
        expected = station + length;
        previousEnd = &line->GetPoint(jov::ie::DexLine2D::PointEnd);
    }
    if (!finite(*previousEnd) || std::abs(end - expected) > StationAgreement
        || end - vertices.back().station <= StationAgreement) {
        return {};
    }
    vertices.push_back({end, *previousEnd});
    return vertices;
}

} // namespace

void AddOstrelCenterlineSamples(
    jov::ie::DexAlignment& alignment, int lengthUnit, domain::Location::Centerline& centerline)
{
    const double start = alignment.GetStartStation();
    const double length = alignment.GetLength();
    const double end = start + length;
    if (!std::isfinite(start) || !std::isfinite(end)) {
        const jov_text::CJovStringUtf8 name(alignment.GetName());
        HL_LOG(warning) << "Exchange import: alignment \"" << name.GetString()
                        << "\" has no finite station range and adds no centerline";
        return;
    }
    const auto convert = [lengthUnit](double meters) { return jov::ie::ConvertLengthFromMeters(meters, lengthUnit); };
    double step = 1.0;
    if (double interval = 0.0; alignment.GetStationInterval(interval) && interval > 0.0 && std::isfinite(interval)) {
        step = interval;
    } else if (const std::vector<Vertex> vertices = PolylineVertices(alignment, convert(start), convert(end), lengthUnit);
               !vertices.empty()) {
        for (const Vertex& vertex : vertices) {
            centerline[vertex.station] = geometry::Point(convert(vertex.point.Y), convert(vertex.point.X));
        }
        return;
    }
    step = std::max(step, std::abs(length) / MaxCenterlineSamples);
    for (double s = start;; s += step) {
        const bool last = s >= end;
        s = std::min(s, end);
        double x = 0.0;
        double y = 0.0;
        if (alignment.GetPointAtStation(s, x, y)) {
            centerline[convert(s)] = geometry::Point(convert(y), convert(x));
        }
        if (last) {
            break;
        }
    }
}

} // namespace hl::importexport
